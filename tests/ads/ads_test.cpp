#include <gtest/gtest.h>

#include "engine/ads.h"
#include "engine/trace.h"

using namespace engine;

namespace {

// Writes down every call-back as one short line.
struct Heard : AdListener {
    std::vector<std::string> calls;
    void adViewDidReceiveAd(const std::string& n) override { calls.push_back("loaded " + n); }
    void adViewDidFailToReceiveAdWithError(const std::string& n, const std::string&) override {
        calls.push_back("failed " + n);
    }
    void adViewWillPresentScreen(const std::string& n) override { calls.push_back("present " + n); }
    void adViewDidDismissScreen(const std::string& n) override {
        calls.push_back("dismissed " + n);
    }
    void adViewWillDismissScreen(const std::string&) override {}
    void adViewWillLeaveApplication(const std::string&) override {}
    void reward(const std::string& n, const std::string&, double amount) override {
        calls.push_back("reward " + n + " " + std::to_string(int(amount)));
    }
    // Hands over the list and leaves it empty, so the next take() starts afresh.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

struct Log : Trace {
    std::vector<std::string> events;
    // Makes one line of the event name and its fields in the order given. std::get throws on a
    // field that is not a string, so a number here would fail the test.
    void record(std::string_view ev, std::vector<TraceField> fields) override {
        std::string line(ev);
        for (const TraceField& f : fields)
            line += " " + f.name + "=" + std::get<std::string>(f.value);
        events.push_back(line);
    }
};

// What the game's start-up asks of the plug-in.
void startUp(AdPlugin& ads, AdListener& listener) {
    // The repeated initAdmob() is intended: the trace check below expects both. The listener comes
    // last, after the cache calls, so it would miss a call-back made during them.
    ads.initAdmob();
    ads.initAds();
    ads.initAdmob();
    for (const char* p : {"BannerAd", "FullAd", "RewardedAd"}) ads.cache(p);
    ads.setListener(&listener);
}

TEST(ScriptedAds, NothingHappensUntilTheDriverSaysSo) {
    Log log;
    Heard heard;
    auto ads = makeScriptedAds(&log);
    startUp(*ads, heard);
    for (int frame = 0; frame < 600; ++frame) ads->update(frame / 60.0);
    ads->show("BannerAd");
    ads->show("FullAd");
    EXPECT_TRUE(heard.take().empty());
    EXPECT_FALSE(ads->isShowing("BannerAd"));
    EXPECT_FALSE(ads->isShowing("FullAd"));

    ads->deliverLoad("BannerAd");
    EXPECT_EQ(heard.take(), Calls{"loaded BannerAd"});
    ads->deliverFailure("FullAd");
    EXPECT_EQ(heard.take(), Calls{"failed FullAd"});
    ads->deliverReward("RewardedAd");
    EXPECT_EQ(heard.take(), Calls{"reward RewardedAd 1"});
    ads->deliverLoad("SomethingElse");  // any name reaches the listener
    EXPECT_EQ(heard.take(), Calls{"loaded SomethingElse"});

    // Only requests are traced: seven from startUp() and the two show() calls. The updates and the
    // deliveries add no line.
    EXPECT_EQ(log.events, (std::vector<std::string>{
                              "ad source=admob op=init module=admob",
                              "ad source=admob op=init module=ads",
                              "ad source=admob op=init module=admob",
                              "ad source=admob op=cache placement=BannerAd",
                              "ad source=admob op=cache placement=FullAd",
                              "ad source=admob op=cache placement=RewardedAd",
                              "ad source=admob op=listener",
                              "ad source=admob op=show placement=BannerAd",
                              "ad source=admob op=show placement=FullAd",
                          }));
}

TEST(ScriptedAds, ALoadedPlacementShowsUntilHiddenOrDismissed) {
    Heard heard;
    auto ads = makeScriptedAds(nullptr);
    startUp(*ads, heard);
    ads->deliverLoad("BannerAd");
    ads->deliverLoad("FullAd");
    ads->show("BannerAd");
    ads->show("FullAd");
    EXPECT_TRUE(ads->isShowing("BannerAd"));
    EXPECT_TRUE(ads->isShowing("FullAd"));
    ads->hide("FullAd");  // only a banner hides
    EXPECT_TRUE(ads->isShowing("FullAd"));
    ads->hide("BannerAd");
    EXPECT_FALSE(ads->isShowing("BannerAd"));
    // Drops the loads and whatever showing reported, leaving the dismissal alone for the next
    // check.
    heard.take();
    ads->dismiss();
    EXPECT_FALSE(ads->isShowing("FullAd"));
    EXPECT_EQ(heard.take(), Calls{"dismissed FullAd"});

    ads->deliverFailure("BannerAd");  // a failed reload leaves nothing to show
    ads->show("BannerAd");
    EXPECT_FALSE(ads->isShowing("BannerAd"));
}

// startUp() is left out on purpose, as it would set a listener.
TEST(ScriptedAds, ACallBackWithoutAListenerIsLostButTheLoadCounts) {
    auto ads = makeScriptedAds(nullptr);
    ads->deliverLoad("BannerAd");
    ads->deliverReward("RewardedAd");
    ads->show("BannerAd");
    EXPECT_TRUE(ads->isShowing("BannerAd"));
}

class StandInAdsTest : public ::testing::Test {
  protected:
    // Frames of 1/60 s from t = 10 s, so that times are not measured from zero.
    void run(double seconds) {
        // The 0.5 rounds to whole frames, so 1.6 s gives 96 even if the product falls just short.
        // now_ carries on between calls, so successive runs add up.
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) ads_->update(now_ += 1.0 / 60);
    }
    // The kinds listed in loads are the ones that load; a placement of another kind, or with an
    // unknown name, fails.
    void make(std::vector<AdKind> loads) {
        ads_ = makeStandInAds(nullptr, std::move(loads));
        startUp(*ads_, heard_);
    }
    void loadAll() {
        make({AdKind::Banner, AdKind::Full, AdKind::Rewarded});
        // 1.6 s is just past the load delay, and take() then drops the load reports so a test
        // starts with a silent listener.
        run(1.6);
        heard_.take();
    }

    Heard heard_;
    std::unique_ptr<StandInAds> ads_;
    double now_ = 10.0;
};

TEST_F(StandInAdsTest, CachedPlacementsLoadOrFailAfterTheDelay) {
    make({AdKind::Banner, AdKind::Rewarded});
    ads_->cache("NotConfigured");
    // 84 frames pass without a call-back and 12 more bring them all, which puts the delay between
    // 1.4 and 1.6 s.
    run(1.4);
    EXPECT_TRUE(heard_.take().empty());
    run(0.2);
    // The reports come in name order, not in the order of caching: NotConfigured was cached last
    // but is heard before RewardedAd.
    EXPECT_EQ(heard_.take(), (Calls{"loaded BannerAd", "failed FullAd", "failed NotConfigured",
                                    "loaded RewardedAd"}));
    ads_->cache("BannerAd");  // already loaded: nothing new
    run(5);
    EXPECT_TRUE(heard_.take().empty());
}

TEST_F(StandInAdsTest, ABannerShowsOnceLoadedUntilHidden) {
    make({AdKind::Banner});
    ads_->show("BannerAd");
    EXPECT_FALSE(ads_->screen().banner);
    run(1.6);
    ads_->show("BannerAd");
    EXPECT_TRUE(ads_->screen().banner);
    EXPECT_TRUE(ads_->isShowing("BannerAd"));
    ads_->show("BannerAd");  // again: still one banner
    // Shows are not counted: one hide() is enough after two show() calls, and a second hide() does
    // no harm.
    ads_->hide("BannerAd");
    EXPECT_FALSE(ads_->screen().banner);
    ads_->hide("BannerAd");
    EXPECT_FALSE(ads_->screen().banner);
}

TEST_F(StandInAdsTest, AnInterstitialCoversTheGameUntilDismissedAndThenReloads) {
    loadAll();
    ads_->show("FullAd");
    EXPECT_EQ(heard_.take(), Calls{"present FullAd"});
    run(10);
    EXPECT_EQ(ads_->screen().fullScreen, "FullAd");
    EXPECT_EQ(ads_->screen().fullScreenKind, AdKind::Full);
    ads_->dismiss();
    EXPECT_EQ(heard_.take(), Calls{"dismissed FullAd"});
    EXPECT_EQ(ads_->screen().fullScreen, "");
    ads_->show("FullAd");  // used up: nothing until the next one has loaded
    EXPECT_EQ(ads_->screen().fullScreen, "");
    // No cache() call is made here; the dismissal itself starts the reload.
    run(1.6);
    EXPECT_EQ(heard_.take(), Calls{"loaded FullAd"});
    ads_->show("FullAd");
    EXPECT_EQ(ads_->screen().fullScreen, "FullAd");
}

TEST_F(StandInAdsTest, ARewardedVideoRewardsOnceAfterThreeSecondsShown) {
    loadAll();
    ads_->show("RewardedAd");
    EXPECT_EQ(ads_->screen().fullScreenKind, AdKind::Rewarded);
    // 2.9 s is 174 frames, short of three seconds; the 0.2 s after it brings the total to 186
    // frames, or 3.1 s, so the reward must fall in between.
    run(2.9);
    EXPECT_EQ(heard_.take(), Calls{"present RewardedAd"});
    run(0.2);
    EXPECT_EQ(heard_.take(), Calls{"reward RewardedAd 1"});
    // Staying on screen longer earns no second reward, and the video does not close by itself.
    run(10);
    EXPECT_TRUE(heard_.take().empty());
    EXPECT_TRUE(ads_->isShowing("RewardedAd"));
    ads_->dismiss();
    EXPECT_EQ(heard_.take(), Calls{"dismissed RewardedAd"});
}

TEST_F(StandInAdsTest, ARewardedVideoClosedEarlyRewardsNothing) {
    loadAll();
    ads_->show("RewardedAd");
    run(2.5);
    ads_->dismiss();
    // Five more seconds carry the clock well past the three-second mark, so a reward timer still
    // running after the dismissal would be heard.
    run(5);  // it reloads, and that is all
    EXPECT_EQ(heard_.take(),
              (Calls{"present RewardedAd", "dismissed RewardedAd", "loaded RewardedAd"}));
}

}  // namespace
