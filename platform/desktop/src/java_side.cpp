/*
 * Asks the Java ads class about its state through static methods that take no arguments, so
 * nothing is cached here and each answer is as fresh as the call.
 */
#include "java_side.h"

namespace velorine::desktop {

namespace {
constexpr const char* kClass = "FacebookAdsActivity";
}

bool JavaSide::ask(const char* method) {
    return jni_.callStaticBool(kClass, method, "()Z", nullptr);
}

bool JavaSide::bannerShowing() {
    return ask("DesktopBannerShowing");
}

std::optional<engine::AdKind> JavaSide::fullScreen() {
    // An interstitial is asked for first, so it wins if both report showing.
    if (ask("DesktopInterstitialShowing")) return engine::AdKind::Full;
    if (ask("DesktopRewardedShowing")) return engine::AdKind::Rewarded;
    return std::nullopt;
}

bool JavaSide::rewardEarned() {
    return ask("DesktopRewardEarned");
}

bool JavaSide::takeNoVideoMessage() {
    return ask("DesktopTakeNoVideoMessage");
}

void JavaSide::dismiss() {
    jni_.callStaticVoid(kClass, "DesktopDismiss", "()V");
}

}  // namespace velorine::desktop
