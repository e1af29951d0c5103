/*
 * Answers the host's questions about Java-side ads with static JNI calls on one class. Nothing is
 * remembered between calls, so each question crosses the bridge again. The object borrows the Jni
 * it is given and must not outlive it.
 */
#include "platform/java_ads.h"

namespace velorine::host {

namespace {

constexpr const char* kClass = "FacebookAdsActivity";

class ThroughJni final : public JavaAds {
  public:
    explicit ThroughJni(engine::Jni& jni) : jni_(jni) {}
    bool bannerShowing() override { return ask("DesktopBannerShowing"); }
    std::optional<engine::AdKind> fullScreen() override {
        // The interstitial is asked about first and wins if both would answer true.
        if (ask("DesktopInterstitialShowing")) return engine::AdKind::Full;
        if (ask("DesktopRewardedShowing")) return engine::AdKind::Rewarded;
        return std::nullopt;
    }
    void dismiss() override { jni_.callStaticVoid(kClass, "DesktopDismiss", "()V"); }
    bool rewardEarned() override { return ask("DesktopRewardEarned"); }
    // Asking uses the answer up: JavaStandIn, for one, takes a waiting message off its count with
    // each true.
    bool takeNoVideoMessage() override { return ask("DesktopTakeNoVideoMessage"); }

  private:
    bool ask(const char* method) { return jni_.callStaticBool(kClass, method, "()Z", nullptr); }
    engine::Jni& jni_;
};

}  // namespace

std::unique_ptr<JavaAds> javaAdsThrough(engine::Jni& jni) {
    return std::make_unique<ThroughJni>(jni);
}

}  // namespace velorine::host
