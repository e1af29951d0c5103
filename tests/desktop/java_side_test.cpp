// The desktop's Java side on a real JVM, through the engine's JNI helper as the game calls it.
// HotSpot runs one JVM per process, so each test starts its JVM in a child process under
// -Xcheck:jni, with short delays, and catches what the child prints. The child's exit code is
// the number of its checks that failed.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "../support/child_run.h"
#include "engine/jni.h"
#include "java_classes.h"

using namespace engine;

namespace {

constexpr const char* kClass = "FacebookAdsActivity";

using test_support::ChildRun;

// Starts a JVM in a child with the Java side's class path; loads take 0.2 s and a video pays
// out after 0.3 s on screen.
ChildRun withJava(const std::string& ads, const std::function<void(Jni&)>& body) {
    return test_support::inChild("velorine_java_side", [&] {
        auto jni = makeEmbeddedJvm(velorine::desktop::javaClassPath(),
                                   {"-Xcheck:jni", "-Dvelorine.ads=" + ads,
                                    "-Dvelorine.ads.delay=0.2", "-Dvelorine.ads.rewardAfter=0.3"},
                                   nullptr);
        CHILD_CHECK(jni != nullptr);
        if (jni) body(*jni);
    });
}

void call(Jni& jni, const char* method) {
    CHILD_CHECK(jni.callStaticVoid(kClass, method, "()V"));
}

bool ask(Jni& jni, const char* method) {
    bool found = false;
    const bool answer = jni.callStaticBool(kClass, method, "()Z", &found);
    CHILD_CHECK(found);
    return answer;
}

void sleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void startUp(Jni& jni) {
    call(jni, "FacebookAdsInitialize");
    call(jni, "LoadInterstitialAd");
    call(jni, "LoadRewardedVideoAd");
}

TEST(JavaSide, EveryBridgeMethodIsThereWithItsSignature) {
    const ChildRun run = withJava("banner,full,rewarded", [](Jni& jni) {
        for (const char* m : {"FacebookAdsInitialize", "LoadInterstitialAd", "LoadRewardedVideoAd",
                              "ShowInterstitialAd", "ShowRewardedVideoAd", "ShowBanner",
                              "HideBanner", "ShowMessage", "DesktopDismiss"})
            call(jni, m);
        for (const char* m :
             {"BannerLoadStatus", "IsInterstitalLoaded", "IsRewardedLoaded", "ISREWARDGRANT",
              "DesktopBannerShowing", "DesktopInterstitialShowing", "DesktopRewardedShowing"})
            ask(jni, m);
    });
    EXPECT_EQ(run.failures, 0) << run.output;
    EXPECT_EQ(run.output.find("WARNING"), std::string::npos) << run.output;
    // The message for a player with no video to watch.
    EXPECT_NE(run.output.find("no video is ready"), std::string::npos) << run.output;
}

TEST(JavaSide, AdsLoadAfterTheDelayAndAShownOneIsUsedUpUntilClosed) {
    const ChildRun run = withJava("banner,full,rewarded", [](Jni& jni) {
        sleepFor(0.3);  // nothing loads before it is asked for
        CHILD_CHECK(!ask(jni, "BannerLoadStatus"));
        startUp(jni);
        CHILD_CHECK(!ask(jni, "BannerLoadStatus"));
        CHILD_CHECK(!ask(jni, "IsInterstitalLoaded"));
        CHILD_CHECK(!ask(jni, "IsRewardedLoaded"));
        sleepFor(0.3);
        CHILD_CHECK(ask(jni, "BannerLoadStatus"));
        CHILD_CHECK(ask(jni, "IsInterstitalLoaded"));
        CHILD_CHECK(ask(jni, "IsRewardedLoaded"));

        call(jni, "ShowBanner");
        call(jni, "ShowBanner");  // already showing: no harm
        CHILD_CHECK(ask(jni, "DesktopBannerShowing"));
        call(jni, "HideBanner");
        CHILD_CHECK(!ask(jni, "DesktopBannerShowing"));

        call(jni, "ShowInterstitialAd");
        CHILD_CHECK(ask(jni, "DesktopInterstitialShowing"));
        CHILD_CHECK(!ask(jni, "IsInterstitalLoaded"));
        call(jni, "ShowRewardedVideoAd");  // one full-screen ad at a time
        CHILD_CHECK(!ask(jni, "DesktopRewardedShowing"));
        call(jni, "DesktopDismiss");
        CHILD_CHECK(!ask(jni, "DesktopInterstitialShowing"));
        CHILD_CHECK(!ask(jni, "IsInterstitalLoaded"));
        sleepFor(0.3);  // the next one loads after the closed one
        CHILD_CHECK(ask(jni, "IsInterstitalLoaded"));
    });
    EXPECT_EQ(run.failures, 0) << run.output;
}

TEST(JavaSide, AVideoGrantsItsRewardOnceAfterShowingLongEnough) {
    const ChildRun run = withJava("banner,full,rewarded", [](Jni& jni) {
        startUp(jni);
        sleepFor(0.3);
        call(jni, "ShowRewardedVideoAd");
        CHILD_CHECK(ask(jni, "DesktopRewardedShowing"));
        CHILD_CHECK(!ask(jni, "ISREWARDGRANT"));
        sleepFor(0.4);
        CHILD_CHECK(ask(jni, "ISREWARDGRANT"));
        CHILD_CHECK(!ask(jni, "ISREWARDGRANT"));  // picked up once
        call(jni, "DesktopDismiss");
        CHILD_CHECK(!ask(jni, "ISREWARDGRANT"));

        // Closed before it has paid out: no reward, then or later.
        sleepFor(0.3);
        call(jni, "ShowRewardedVideoAd");
        CHILD_CHECK(ask(jni, "DesktopRewardedShowing"));
        call(jni, "DesktopDismiss");
        sleepFor(0.4);
        CHILD_CHECK(!ask(jni, "ISREWARDGRANT"));
    });
    EXPECT_EQ(run.failures, 0) << run.output;
}

TEST(JavaSide, OnlyTheKindsAskedForLoad) {
    const ChildRun run = withJava("banner", [](Jni& jni) {
        startUp(jni);
        sleepFor(0.3);
        CHILD_CHECK(ask(jni, "BannerLoadStatus"));
        CHILD_CHECK(!ask(jni, "IsInterstitalLoaded"));
        CHILD_CHECK(!ask(jni, "IsRewardedLoaded"));
        call(jni, "ShowRewardedVideoAd");
        CHILD_CHECK(!ask(jni, "DesktopRewardedShowing"));
    });
    EXPECT_EQ(run.failures, 0) << run.output;
}

}  // namespace
