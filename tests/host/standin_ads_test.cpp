// The headless session with the stand-in ads run as the window runs them, on the real pack:
// the level map's locked level unlocked through the Java side's video, as a player sees it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/image.h"
#include "engine/layer.h"
#include "engine/trace.h"
#include "platform/ad_overlay.h"
#include "session.h"

using namespace engine;

namespace {

// The events of the run, as "message Congratulations", "sfx ToolTapSFX.mp3", "show RewardedAd".
struct Events final : Trace {
    std::vector<std::string> seen;
    void record(std::string_view ev, std::vector<TraceField> fields) override {
        auto text = [&](const char* name) -> std::string {
            for (const TraceField& f : fields)
                if (f.name == name)
                    if (const auto* s = std::get_if<std::string>(&f.value)) return *s;
            return "";
        };
        if (ev == "message") seen.push_back("message " + text("title"));
        if (ev == "sfx" && text("op") == "play") seen.push_back("sfx " + text("file"));
        if (ev == "jni" && text("method") == "ShowRewardedVideoAd") seen.push_back("video");
    }
    bool has(const std::string& e) const {
        return std::find(seen.begin(), seen.end(), e) != seen.end();
    }
};

bool near(const std::uint8_t* p, Color c) {
    return std::abs(p[0] - c.r) < 8 && std::abs(p[1] - c.g) < 8 && std::abs(p[2] - c.b) < 8;
}

class StandInSession : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobalsForNewProcess();
        session_ = std::make_unique<cli::Session>(
            cli::SessionConfig{VELORINE_TEST_ASSETS, "", 1, true, false, true}, &events_);
        session_->launch();
    }
    void TearDown() override {
        session_.reset();
        resetGlobalsForNewProcess();
    }
    void wait(double s) { session_->frames(static_cast<std::int64_t>(s * 60)); }
    void tap(float x, float y) {
        session_->tap({x, y});
        wait(0.05);
    }
    std::string scene() {
        Scene* s = session_->director().runningScene();
        return s ? std::string(s->className()) : "";
    }
    Image shot(const std::string& name) {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("velorine-standin-" + name + ".png"))
                .string();
        Image image;
        EXPECT_TRUE(session_->screenshot(path));
        EXPECT_TRUE(readPng(path, &image));
        std::remove(path.c_str());
        return image;
    }

    Events events_;
    std::unique_ptr<cli::Session> session_;
};

TEST_F(StandInSession, AVideoCoversTheGameCountsDownAndTheGamesCardComesOnceItCloses) {
    wait(3);
    tap(145, 522);  // Play
    wait(3.5);
    ASSERT_EQ(scene(), "LevelScreen");
    EXPECT_EQ(session_->core().wordsShown(), std::vector<std::string>{"Ad"}) << "the banner";
    tap(700, 522);  // to level 2, locked behind a video
    wait(1.5);
    tap(384, 384);  // its pop-up
    wait(1.5);
    tap(469, 409);  // Watch
    ASSERT_TRUE(events_.has("video"));
    wait(1);

    velorine::host::AdView view = session_->core().ads();
    ASSERT_EQ(view.fullScreen, velorine::host::AdSource::Java);
    EXPECT_EQ(session_->core().wordsShown(),
              (std::vector<std::string>{"Rewarded video \u00b7 reward in 2", "Reward in 2",
                                        "closing it now earns nothing"}));
    // Nothing of the game shows through: every pixel is the ad's backdrop, card or words.
    const Image video = shot("video");
    ASSERT_EQ(video.width, 768);
    int game = 0;
    for (int y = 0; y < video.height; y += 7)
        for (int x = 0; x < video.width; x += 7) {
            const std::uint8_t* p = &video.rgba[(std::size_t(y) * video.width + x) * 4];
            if (!near(p, velorine::host::kBackdropColour) &&
                !near(p, velorine::host::kJavaColour) && !near(p, {255, 255, 255, 255}))
                ++game;
        }
    EXPECT_EQ(game, 0) << "pixels of the game under the video";

    // The reward comes while the video still shows; the game's card waits for it to close.
    wait(3);
    EXPECT_TRUE(session_->core().ads().rewardEarned);
    EXPECT_EQ(LVLVIDCHK[2], 1) << "level 2 is unlocked";
    EXPECT_FALSE(events_.has("message Congratulations")) << "the card shows over the video";
    const std::size_t before = events_.seen.size();
    tap(384, 512);  // closes the video, and reaches nothing under it
    EXPECT_EQ(session_->core().ads().fullScreen, velorine::host::AdSource::None);
    ASSERT_GT(events_.seen.size(), before);
    EXPECT_EQ(events_.seen[before], "message Congratulations");
    EXPECT_EQ(events_.seen.size(), before + 1) << events_.seen.back();
    EXPECT_EQ(scene(), "LevelScreen");
}

// Back goes to the ad first, as on a phone: a video closed early earns nothing and says so.
TEST_F(StandInSession, BackClosesAVideoEarlyWithNoRewardAndThenReachesTheGame) {
    wait(3);
    tap(145, 522);
    wait(3.5);
    tap(700, 522);
    wait(1.5);
    tap(384, 384);
    wait(1.5);
    tap(469, 409);
    wait(1);
    session_->key(kKeyBack);
    EXPECT_EQ(session_->core().ads().fullScreen, velorine::host::AdSource::None);
    ASSERT_NE(session_->core().notice(), nullptr);
    EXPECT_EQ(session_->core().notice()->title, "No reward");
    session_->key(kKeyBack);  // the card
    EXPECT_EQ(session_->core().notice(), nullptr);
    wait(4);
    EXPECT_EQ(LVLVIDCHK[2], 0) << "a video closed early unlocked the level";
    EXPECT_EQ(scene(), "LevelScreen");
    session_->key(kKeyBack);  // now the game's own: the map goes back to the title
    wait(2);
    EXPECT_EQ(scene(), "HelloWorld");
}

}  // namespace
