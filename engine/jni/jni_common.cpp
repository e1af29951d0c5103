/*
 * Settles for the JNI back ends which signatures a call may take, how a class name is spelled and
 * what each call records in the trace.
 */
#include "jni_common.h"

#include <algorithm>
#include <cstdio>

#include "engine/trace.h"

namespace engine {

bool acceptSignature(const std::string& method, const std::string& signature, JavaResult want) {
    const char* expected = want == JavaResult::Void ? "()V" : "()Z";
    if (signature == expected) return true;
    std::fprintf(stderr, "jni: %s%s cannot be called as %s: only \"%s\" is supported here\n",
                 method.c_str(), signature.c_str(), want == JavaResult::Void ? "void" : "boolean",
                 expected);
    return false;
}

// Replaces every dot, so a name already written with slashes passes through unchanged.
std::string jniClassName(const std::string& className) {
    std::string name = className;
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

void recordCall(Trace* trace, const std::string& method, const std::string& signature, bool found,
                bool result) {
    if (!trace) return;
    std::vector<TraceField> f{{"method", method}, {"sig", signature}, {"found", found}};
    // The result goes into the event only for "()Z"; a void call has none to report.
    if (signature == "()Z") f.emplace_back("result", result);
    trace->record("jni", std::move(f));
}

}  // namespace engine
