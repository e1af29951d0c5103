#pragma once
// The app's Java side where there is no JVM (the web page, the headless runner's stand-in
// ads): the static methods of FacebookAdsActivity registered in the engine's JNI stand-in,
// answering as the desktop's Java class does (ads load a while after they are asked for, a video
// pays out after it has shown long enough, a shown ad is used up and loads again once closed).
// It answers the host's questions itself, so they never pass through the game's JNI table.
// It runs on the desktop's ad stand-in, so the timing is that one.

#include <memory>
#include <vector>

#include "engine/ads.h"
#include "engine/jni.h"
#include "platform/java_ads.h"

namespace velorine::host {

class JavaStandIn final : public JavaAds, private engine::AdListener {
  public:
    // Ads of the kinds in `loads` fill; the others fail, as the desktop's --ads list says.
    explicit JavaStandIn(std::vector<engine::AdKind> loads);
    // Registers the methods; `jni` keeps calling into this object, which must outlive it.
    void install(engine::JniStandIn& jni);

    // Implements JavaAds.
    bool bannerShowing() override { return ads_->screen().banner; }
    std::optional<engine::AdKind> fullScreen() override;
    void dismiss() override { ads_->dismiss(); }
    bool rewardEarned() override { return ads_->screen().rewardEarned; }
    std::optional<double> rewardIn() override { return ads_->screen().rewardIn; }
    bool takeNoVideoMessage() override;
    void update(double now) override { ads_->update(now); }

  private:
    // Implements AdListener: what the game's queries answer from.
    void adViewDidReceiveAd(const std::string& name) override;
    void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string&) override;
    void adViewWillPresentScreen(const std::string& name) override;
    void adViewDidDismissScreen(const std::string&) override {}
    void adViewWillDismissScreen(const std::string&) override {}
    void adViewWillLeaveApplication(const std::string&) override {}
    void reward(const std::string&, const std::string&, double) override { ++rewardsWaiting_; }

    bool& loaded(const std::string& placement);

    std::unique_ptr<engine::StandInAds> ads_;
    bool bannerLoaded_ = false;
    bool fullLoaded_ = false;
    bool rewardedLoaded_ = false;
    int rewardsWaiting_ = 0;
    int noVideoMessages_ = 0;  // not yet shown by the host
};

}  // namespace velorine::host
