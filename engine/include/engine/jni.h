#pragma once
// Static Java method calls by class, name and signature. Back ends: real JNI on a JavaVM,
// and an in-process table of native stand-ins for headless runs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Trace;

class Jni {
  public:
    virtual ~Jni() = default;
    // Class names take dots or slashes ("org.example.Ads" or "org/example/Ads"). Only "()V"
    // and "()Z" can be called (the helper passes no arguments); any other signature is
    // refused with a warning on stderr and counts as not found. Every call reports a `jni`
    // event to the trace.
    //
    // Calls a static void method "()V"; returns false when the class or method is missing.
    // A Java exception thrown by the method is printed to stderr and cleared.
    virtual bool callStaticVoid(const std::string& className, const std::string& method,
                                const std::string& signature) = 0;
    // Calls a static boolean method "()Z". `found` tells whether it could be called; the
    // result is false when it could not, and when the method threw.
    virtual bool callStaticBool(const std::string& className, const std::string& method,
                                const std::string& signature, bool* found) = 0;
};

// Stand-in table: a method is found when registered and not marked missing.
class JniStandIn : public Jni {
  public:
    virtual void defineVoid(const std::string& className, const std::string& method,
                            const std::string& signature, std::function<void()> fn) = 0;
    virtual void defineBool(const std::string& className, const std::string& method,
                            const std::string& signature, std::function<bool()> fn) = 0;
    // Marks a method missing from now on; "*" for every method.
    virtual void setMissing(const std::string& method) = 0;
};

std::unique_ptr<JniStandIn> makeJniStandIn(Trace* trace);
// Real JNI on an embedded JVM (desktop) with the given class path; null when no JVM can be
// created. HotSpot allows one JVM per process, so the JVM outlives the returned object: a
// later call joins the JVM already running, with the class path and options it started with.
std::unique_ptr<Jni> makeEmbeddedJvm(const std::string& classPath, Trace* trace);
// The same with extra JVM options (e.g. "-Xcheck:jni"), used when it starts the JVM.
std::unique_ptr<Jni> makeEmbeddedJvm(const std::string& classPath,
                                     const std::vector<std::string>& jvmOptions, Trace* trace);

}  // namespace engine
