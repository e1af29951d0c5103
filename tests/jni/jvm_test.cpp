// The embedded JVM against the classes in java/. Each test starts its JVM in a child process
// under -Xcheck:jni, with the child's stdout and stderr (where HotSpot's checks complain)
// caught in a file. The child's exit code is the number of its checks that failed.

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <functional>

#include "../support/child_run.h"
#include "engine/jni.h"
#include "engine/trace.h"

using namespace engine;

namespace {

const std::string kClasses = VELORINE_JNI_TEST_CLASSES;
constexpr const char* kFull = "velorinetest/FullBridge";
constexpr const char* kPartial = "velorinetest/PartialBridge";

using test_support::ChildRun;

// HotSpot can't create a second JVM in a process, even after the first is destroyed, so tests
// sharing one process would share classes and their static state. What the body changes stays in
// the child; only the failure count and the output come back.
ChildRun inChild(const std::function<void()>& body) {
    return test_support::inChild("velorine_jvm_test", body);
}

// The result can be null, and each test checks it before the first call. A trace passed in has to
// outlive the helper.
std::unique_ptr<Jni> checkedJvm(Trace* trace = nullptr) {
    return makeEmbeddedJvm(kClasses, {"-Xcheck:jni"}, trace);
}

// Nothing is left for the next JNI call to trip over.
bool exceptionPending() {
    JavaVM* vm = nullptr;
    jsize n = 0;
    JNIEnv* env = nullptr;
    // When the question can't be put to the JVM the answer is true, so the caller's check fails
    // instead of passing unseen. That includes a calling thread that isn't attached, for which
    // GetEnv returns an error.
    if (JNI_GetCreatedJavaVMs(&vm, 1, &n) != JNI_OK || n != 1) return true;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return true;
    return env->ExceptionCheck() == JNI_TRUE;
}

// The answer and whether the method was found are two separate results: a false answer has to come
// with found set to true. The calls build on each other, since markCalled changes what wasCalled
// says and grantOnce is true only the first time.
TEST(EmbeddedJvm, FoundMethodsRunAndAnswer) {
    const ChildRun run = inChild([] {
        auto jni = checkedJvm();
        CHILD_CHECK(jni != nullptr);
        if (!jni) return;
        bool found = false;
        CHILD_CHECK(!jni->callStaticBool(kFull, "wasCalled", "()Z", &found) && found);
        CHILD_CHECK(jni->callStaticVoid(kFull, "markCalled", "()V"));
        CHILD_CHECK(jni->callStaticBool(kFull, "wasCalled", "()Z", &found) && found);
        CHILD_CHECK(jni->callStaticBool(kFull, "yes", "()Z", &found) && found);
        // Cleared so that the true left by the call before can't satisfy the next check.
        found = false;
        CHILD_CHECK(!jni->callStaticBool(kFull, "no", "()Z", &found) && found);
        // The dotted name and the slashed one must reach the same class: the grant taken here is
        // gone when it is asked for again below.
        CHILD_CHECK(jni->callStaticBool("velorinetest.FullBridge", "grantOnce", "()Z", &found));
        CHILD_CHECK(!jni->callStaticBool(kFull, "grantOnce", "()Z", &found) && found);
        CHILD_CHECK(!exceptionPending());
    });
    EXPECT_EQ(run.failures, 0) << run.output;
    // The output has to be empty as well, because -Xcheck:jni can print a warning while the call
    // itself still succeeds, which the count of failures wouldn't show.
    EXPECT_EQ(run.output, "") << "-Xcheck:jni or the helper complained";
}

// JNI looks a method up by its name and its whole signature, return type included, so a void
// method asked for as boolean is not found. A static lookup doesn't find an instance method
// either. Each failed lookup raises a Java exception, which the helper has to clear before the
// next JNI call.
TEST(EmbeddedJvm, AMissingClassOrMethodIsNotFoundAndLeavesNoException) {
    const ChildRun run = inChild([] {
        auto jni = checkedJvm();
        CHILD_CHECK(jni != nullptr);
        if (!jni) return;
        struct Call {
            const char* cls;
            const char* method;
            const char* sig;
        } calls[] = {
            {kPartial, "markCalled", "()V"},
            {kPartial, "yes", "()Z"},
            {kPartial, "present", "()Z"},  // there, but void
            {"velorinetest/Nowhere", "markCalled", "()V"},
            {"velorinetest/Nowhere", "yes", "()Z"},
            {kFull, "notStatic", "()V"},
        };
        for (const Call& c : calls) {
            // Starts out true, so a helper that leaves it unwritten fails the check.
            bool found = true;
            bool r = false;
            // The void call has no separate found flag; its return value says that, so it stands
            // for both here.
            if (std::string(c.sig) == "()V")
                found = r = jni->callStaticVoid(c.cls, c.method, c.sig);
            else
                r = jni->callStaticBool(c.cls, c.method, c.sig, &found);
            // Names the case at fault, since the checks below are the same for each entry.
            if (r || found) std::fprintf(stderr, "%s.%s%s was found\n", c.cls, c.method, c.sig);
            CHILD_CHECK(!r);
            CHILD_CHECK(!found);
            CHILD_CHECK(!exceptionPending());
        }
        // The JVM is still fit for use.
        CHILD_CHECK(jni->callStaticVoid(kPartial, "present", "()V"));
    });
    EXPECT_EQ(run.failures, 0) << run.output;
    EXPECT_EQ(run.output, "") << "-Xcheck:jni or the helper complained";
}

TEST(EmbeddedJvm, AMethodThatThrowsIsReportedAndClearedAndAnswersFalse) {
    const ChildRun run = inChild([] {
        auto jni = checkedJvm();
        CHILD_CHECK(jni != nullptr);
        if (!jni) return;
        // True means that the method was found and called, not that it ran to its end.
        CHILD_CHECK(jni->callStaticVoid(kFull, "fails", "()V"));
        CHILD_CHECK(!exceptionPending());
        bool found = false;
        // A thrown exception gives the answer false, but the method still counts as found.
        CHILD_CHECK(!jni->callStaticBool(kFull, "failsToAnswer", "()Z", &found) && found);
        CHILD_CHECK(!exceptionPending());
        CHILD_CHECK(jni->callStaticBool(kFull, "yes", "()Z", &found));
    });
    EXPECT_EQ(run.failures, 0) << run.output;
    // The exceptions' messages are expected here, so the output can't be compared with nothing. It
    // is searched for both messages, and for the words HotSpot's JNI checks begin their complaints
    // with.
    EXPECT_NE(run.output.find("no ad today"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("no answer"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("WARNING"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("FATAL"), std::string::npos) << run.output;
}

// Polled every frame for the life of the game: nothing may pile up.
TEST(EmbeddedJvm, ManyCallsLeaveNoLocalReferencesBehind) {
    const ChildRun run = inChild([] {
        auto jni = checkedJvm();
        CHILD_CHECK(jni != nullptr);
        if (!jni) return;
        bool found = false;
        // A native thread that doesn't return to Java keeps its local references until they are
        // deleted or it detaches, so one left by each call would add up to hundreds here. Each
        // round takes the path where the method is found and the one where it isn't.
        for (int i = 0; i < 200; ++i) {
            jni->callStaticBool(kFull, "grantOnce", "()Z", &found);
            jni->callStaticVoid(kPartial, "markCalled", "()V");
        }
        CHILD_CHECK(found);
        JavaVM* vm = nullptr;
        jsize n = 0;
        JNIEnv* env = nullptr;
        JNI_GetCreatedJavaVMs(&vm, 1, &n);
        vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
        // With every reference released, a frame for 16 more is still granted at once.
        CHILD_CHECK(env->PushLocalFrame(16) == JNI_OK);
        // Pairs with the push above; null because no reference is carried out of the frame.
        env->PopLocalFrame(nullptr);
    });
    EXPECT_EQ(run.failures, 0) << run.output;
    EXPECT_EQ(run.output, "") << "-Xcheck:jni or the helper complained";
}

TEST(EmbeddedJvm, ASecondHelperJoinsTheJvmAlreadyRunning) {
    const ChildRun run = inChild([] {
        auto first = checkedJvm();
        CHILD_CHECK(first != nullptr);
        if (!first) return;
        CHILD_CHECK(first->callStaticVoid(kFull, "markCalled", "()V"));
        auto second = makeEmbeddedJvm("/elsewhere", nullptr);
        CHILD_CHECK(second != nullptr);
        if (!second) return;
        bool found = false;
        // The same JVM: the first helper's call is seen, on the first class path.
        CHILD_CHECK(second->callStaticBool(kFull, "wasCalled", "()Z", &found) && found);
        // Giving up the second helper must not end the JVM, which the first one still uses.
        second.reset();
        CHILD_CHECK(first->callStaticBool(kFull, "yes", "()Z", &found));
        // There is room for two and n reports how many exist, so a second JVM would show.
        JavaVM* vms[2];
        jsize n = 0;
        JNI_GetCreatedJavaVMs(vms, 2, &n);
        CHILD_CHECK(n == 1);
    });
    EXPECT_EQ(run.failures, 0) << run.output;
    EXPECT_EQ(run.output, "") << "-Xcheck:jni or the helper complained";
}

TEST(EmbeddedJvm, ReportsEachCallLikeTheStandIn) {
    const ChildRun run = inChild([] {
        // Declared before the helper, so it is destroyed after it and the helper's pointer to it
        // stays good. The recorded calls exist only in the child, which is why they are checked
        // there.
        struct Log : Trace {
            std::vector<std::vector<TraceField>> calls;
            void record(std::string_view, std::vector<TraceField> f) override {
                calls.push_back(std::move(f));
            }
        } log;
        auto jni = checkedJvm(&log);
        CHILD_CHECK(jni != nullptr);
        if (!jni) return;
        bool found = false;
        jni->callStaticBool(kFull, "yes", "()Z", &found);
        jni->callStaticVoid(kPartial, "markCalled", "()V");
        CHILD_CHECK(log.calls.size() == 2);
        // The lines below index both calls, which would run past the end of a shorter list.
        if (log.calls.size() != 2) return;
        CHILD_CHECK(log.calls[0].size() == 4);
        // Field 0 is the method, field 2 whether it was found and field 3 the answer. A void call
        // has no answer and so only three fields, as the second call shows.
        CHILD_CHECK(log.calls[0][0].value == TraceValue(std::string("yes")));
        CHILD_CHECK(log.calls[0][2].value == TraceValue(true));
        CHILD_CHECK(log.calls[0][3].name == "result");
        CHILD_CHECK(log.calls[0][3].value == TraceValue(true));
        CHILD_CHECK(log.calls[1].size() == 3);
        CHILD_CHECK(log.calls[1][2].value == TraceValue(false));
    });
    EXPECT_EQ(run.failures, 0) << run.output;
}

}  // namespace
