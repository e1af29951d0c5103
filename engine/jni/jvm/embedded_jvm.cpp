// Real JNI on a JVM started inside the game's process.
//
// HotSpot runs at most one JVM per process, and one that has been destroyed cannot be started
// again. So the JVM is never destroyed, and a second makeEmbeddedJvm joins the one that is
// already running (JNI_GetCreatedJavaVMs finds it; no global of ours is needed), keeping the
// class path and options it was started with.
//
// Each call looks its class and method up afresh, clears whatever exception the lookup or the
// call left, and releases the class reference: the game calls from its own thread, outside any
// Java frame, where local references would otherwise pile up for the life of the process.
//
// The JVM's library is opened when a JVM is first asked for, not linked: headless runs and
// tools never start one, and need not load it. It is looked for where a JDK keeps it
// (jvm/find_jvm.h); when there is none, the caller says so in its one line.

#include <dlfcn.h>
#include <jni.h>

#include <cstdio>
#include <vector>

#include "engine/jni.h"
#include "jni_common.h"
#include "jvm/find_jvm.h"

namespace engine {

namespace {

constexpr jint kVersion = JNI_VERSION_1_8;

// The two entry points of the JVM's library. Opening it again is cheap, and it is never
// closed: a JVM cannot be unloaded.
struct JvmLibrary {
    decltype(&JNI_GetCreatedJavaVMs) created = nullptr;
    decltype(&JNI_CreateJavaVM) create = nullptr;
};

bool openJvmLibrary(JvmLibrary* lib) {
    for (const std::string& path : jvmLibraryCandidates(jvmSearchHere())) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle) continue;
        lib->created = reinterpret_cast<decltype(&JNI_GetCreatedJavaVMs)>(
            dlsym(handle, "JNI_GetCreatedJavaVMs"));
        lib->create =
            reinterpret_cast<decltype(&JNI_CreateJavaVM)>(dlsym(handle, "JNI_CreateJavaVM"));
        if (lib->created && lib->create) return true;
        std::fprintf(stderr, "jni: %s is not a JVM library\n", path.c_str());
    }
    return false;
}

JavaVM* runningJvm(const JvmLibrary& lib) {
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (lib.created(&vm, 1, &count) != JNI_OK || count < 1) return nullptr;
    return vm;
}

JavaVM* startJvm(const JvmLibrary& lib, const std::string& classPath,
                 const std::vector<std::string>& extra) {
    // -Xrs: the game, not the JVM, decides what Ctrl-C and SIGTERM do.
    std::vector<std::string> texts = {"-Djava.class.path=" + classPath, "-Xrs"};
    texts.insert(texts.end(), extra.begin(), extra.end());
    std::vector<JavaVMOption> options(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) options[i].optionString = texts[i].data();
    JavaVMInitArgs args{};
    args.version = kVersion;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint r = lib.create(&vm, reinterpret_cast<void**>(&env), &args);
    if (r != JNI_OK) {
        std::fprintf(stderr, "jni: cannot start a JVM (error %d)\n", static_cast<int>(r));
        return nullptr;
    }
    return vm;
}

class EmbeddedJvm final : public Jni {
  public:
    EmbeddedJvm(JavaVM* vm, Trace* trace) : vm_(vm), trace_(trace) {}

    bool callStaticVoid(const std::string& className, const std::string& method,
                        const std::string& signature) override {
        Outcome o = Outcome::NotFound;
        if (acceptSignature(method, signature, JavaResult::Void))
            o = invoke(className, method, signature,
                       [](JNIEnv* env, jclass c, jmethodID m) { env->CallStaticVoidMethod(c, m); });
        recordCall(trace_, method, signature, o != Outcome::NotFound, false);
        return o != Outcome::NotFound;
    }

    bool callStaticBool(const std::string& className, const std::string& method,
                        const std::string& signature, bool* found) override {
        Outcome o = Outcome::NotFound;
        bool value = false;
        if (acceptSignature(method, signature, JavaResult::Boolean))
            o = invoke(className, method, signature, [&](JNIEnv* env, jclass c, jmethodID m) {
                value = env->CallStaticBooleanMethod(c, m) != JNI_FALSE;
            });
        const bool result = o == Outcome::Returned && value;  // a method that threw says no
        recordCall(trace_, method, signature, o != Outcome::NotFound, result);
        if (found) *found = o != Outcome::NotFound;
        return result;
    }

  private:
    enum class Outcome { NotFound, Returned, Threw };

    JNIEnv* env() {
        JNIEnv* env = nullptr;
        const jint r = vm_->GetEnv(reinterpret_cast<void**>(&env), kVersion);
        if (r == JNI_EDETACHED &&
            vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK)
            return env;
        return r == JNI_OK ? env : nullptr;
    }

    template <typename Call>
    Outcome invoke(const std::string& className, const std::string& method,
                   const std::string& signature, Call call) {
        JNIEnv* e = env();
        if (!e) return Outcome::NotFound;
        jclass cls = e->FindClass(jniClassName(className).c_str());
        if (e->ExceptionCheck()) e->ExceptionClear();  // NoClassDefFoundError
        if (!cls) return Outcome::NotFound;
        Outcome o = Outcome::NotFound;
        jmethodID id = e->GetStaticMethodID(cls, method.c_str(), signature.c_str());
        if (e->ExceptionCheck()) e->ExceptionClear();  // NoSuchMethodError
        if (id) {
            call(e, cls, id);
            o = Outcome::Returned;
            if (e->ExceptionCheck()) {
                std::fprintf(stderr, "jni: %s.%s threw:\n", className.c_str(), method.c_str());
                e->ExceptionDescribe();
                e->ExceptionClear();
                o = Outcome::Threw;
            }
        }
        e->DeleteLocalRef(cls);
        return o;
    }

    JavaVM* vm_;
    Trace* trace_;
};

}  // namespace

std::unique_ptr<Jni> makeEmbeddedJvm(const std::string& classPath, Trace* trace) {
    return makeEmbeddedJvm(classPath, {}, trace);
}

std::unique_ptr<Jni> makeEmbeddedJvm(const std::string& classPath,
                                     const std::vector<std::string>& jvmOptions, Trace* trace) {
    JvmLibrary lib;
    if (!openJvmLibrary(&lib)) return nullptr;
    JavaVM* vm = runningJvm(lib);
    if (!vm) vm = startJvm(lib, classPath, jvmOptions);
    if (!vm) return nullptr;
    return std::make_unique<EmbeddedJvm>(vm, trace);
}

}  // namespace engine
