/*
 * Checks a JNI helper that needs no JVM: C++ callbacks are registered under a class, method name
 * and signature, then called by those names. The fixture registers three methods whose callbacks
 * change or read its own members, so a test can tell whether a callback really ran. Each call is
 * also reported to a log, and the tests compare the return value, the found flag, the callback's
 * effect and the report with one another. Calls that must fail are held to the same standard: a
 * report with found=false and no callback run.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/jni.h"
#include "engine/trace.h"

using namespace engine;

namespace {

constexpr const char* kClass = "org/velorine/FacebookAdsActivity";

// Keeps the fields of each report and fails the test on an event with another name than "jni".
struct Log : Trace {
    std::vector<std::vector<TraceField>> calls;
    void record(std::string_view ev, std::vector<TraceField> f) override {
        EXPECT_EQ(ev, "jni");
        calls.push_back(std::move(f));
    }
    // The last call's fields as "name=value" text, for compact comparisons.
    std::string last() const {
        // Needs at least one recorded call. Fields keep their reported order, and a value that is
        // neither text nor a boolean leaves nothing after its "=".
        std::string out;
        for (const TraceField& f : calls.back()) {
            out += out.empty() ? "" : " ";
            out += f.name + "=";
            if (auto* s = std::get_if<std::string>(&f.value)) out += *s;
            if (auto* b = std::get_if<bool>(&f.value)) out += *b ? "true" : "false";
        }
        return out;
    }
};

class StandInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        jni_->defineVoid(kClass, "ShowBanner", "()V", [this] { ++shown_; });
        jni_->defineBool(kClass, "BannerLoadStatus", "()Z", [] { return true; });
        // Gives the grant out once: the first call returns true and leaves false behind for later
        // ones.
        jni_->defineBool(kClass, "ISREWARDGRANT", "()Z",
                         [this] { return std::exchange(grant_, false); });
    }
    Log log_;
    // Declared after the log because it is built with the log's address; members are destroyed in
    // reverse, so the log also outlives it.
    std::unique_ptr<JniStandIn> jni_ = makeJniStandIn(&log_);
    int shown_ = 0;
    bool grant_ = true;
};

TEST_F(StandInTest, RegisteredMethodsAreCalledAndReported) {
    EXPECT_TRUE(jni_->callStaticVoid(kClass, "ShowBanner", "()V"));
    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(log_.last(), "method=ShowBanner sig=()V found=true");

    bool found = false;
    EXPECT_TRUE(jni_->callStaticBool(kClass, "BannerLoadStatus", "()Z", &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(log_.last(), "method=BannerLoadStatus sig=()Z found=true result=true");

    EXPECT_TRUE(jni_->callStaticBool(kClass, "ISREWARDGRANT", "()Z", &found));
    // The grant was used up by the line above. The answer is now false while found stays true,
    // which is how a caller tells "no" from "no such method".
    EXPECT_FALSE(jni_->callStaticBool(kClass, "ISREWARDGRANT", "()Z", &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(log_.last(), "method=ISREWARDGRANT sig=()Z found=true result=false");

    // The same class by its dotted name.
    EXPECT_TRUE(jni_->callStaticVoid("org.velorine.FacebookAdsActivity", "ShowBanner", "()V"));
    EXPECT_EQ(shown_, 2);
}

// Class, name and signature must all match, and each entry breaks at least one of them.
TEST_F(StandInTest, AnythingNotRegisteredAsCalledIsNotFound) {
    struct Call {
        const char* cls;
        const char* method;
        const char* sig;
    } calls[] = {
        {kClass, "HideBanner", "()V"},                // never registered
        {"org/velorine/Other", "ShowBanner", "()V"},  // another class
        {kClass, "ShowBanner", "()Z"},                // a void method asked for a boolean
        {kClass, "BannerLoadStatus", "()V"},          // and the other way round
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.method + c.sig);
        // Starts out true, so a call that doesn't write it fails the check.
        bool found = true;
        bool r = false;
        if (std::string(c.sig) == "()V")
            found = r = jni_->callStaticVoid(c.cls, c.method, c.sig);
        else
            r = jni_->callStaticBool(c.cls, c.method, c.sig, &found);
        EXPECT_FALSE(r);
        EXPECT_FALSE(found);
        EXPECT_NE(log_.last().find("found=false"), std::string::npos) << log_.last();
    }
    // ShowBanner was asked for under another class and with another return type; neither may reach
    // its callback.
    EXPECT_EQ(shown_, 0);
}

// Marking goes by method name alone and wins over an earlier registration. Other methods go on
// working until "*" marks them all.
TEST_F(StandInTest, AMethodMarkedMissingIsNotFoundFromThenOn) {
    jni_->setMissing("BannerLoadStatus");
    bool found = true;
    EXPECT_FALSE(jni_->callStaticBool(kClass, "BannerLoadStatus", "()Z", &found));
    EXPECT_FALSE(found);
    EXPECT_EQ(log_.last(), "method=BannerLoadStatus sig=()Z found=false result=false");
    EXPECT_TRUE(jni_->callStaticVoid(kClass, "ShowBanner", "()V"));

    jni_->setMissing("*");
    EXPECT_FALSE(jni_->callStaticVoid(kClass, "ShowBanner", "()V"));
    EXPECT_FALSE(jni_->callStaticBool(kClass, "ISREWARDGRANT", "()Z", &found));
    // Still the one call made before "*"; the refused call did not add to it.
    EXPECT_EQ(shown_, 1);
    EXPECT_TRUE(grant_) << "a missing method is not run";
}

TEST_F(StandInTest, ASignatureWithArgumentsIsRefusedWithAWarning) {
    // Registered under exactly the signature called below, so the refusal comes from the argument
    // in it and not from a missing entry.
    jni_->defineVoid(kClass, "ShowBannerAt", "(I)V", [this] { ++shown_; });
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(jni_->callStaticVoid(kClass, "ShowBannerAt", "(I)V"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("ShowBannerAt(I)V"), std::string::npos);
    EXPECT_EQ(shown_, 0);
    // A refused call is still reported, like one that isn't found.
    EXPECT_EQ(log_.last(), "method=ShowBannerAt sig=(I)V found=false");
}

}  // namespace
