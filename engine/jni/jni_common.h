#pragma once
// What both back ends share: which signatures a call can take, class names, and the `jni`
// event every call reports.

#include <string>

namespace engine {

class Trace;

enum class JavaResult { Void, Boolean };

// The helper passes no arguments, so a call takes exactly "()V" or "()Z". Any other
// signature is a mistake in the caller: it is refused with a warning and counts as not found.
bool acceptSignature(const std::string& method, const std::string& signature, JavaResult want);

// "org.example.Ads" and "org/example/Ads" name the same class; JNI wants the second.
std::string jniClassName(const std::string& className);

void recordCall(Trace* trace, const std::string& method, const std::string& signature, bool found,
                bool result);

}  // namespace engine
