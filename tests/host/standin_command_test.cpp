// `velorine sim --standin-ads` and `velorine monkey --standin-ads` as the binary runs them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_velorine.h"

using runner_test::Outcome;
using runner_test::sim;
using runner_test::velorine;

namespace {

double at(const runner_test::Json& e) {
    const runner_test::Json* t = e.get("t");
    return t ? t->number : -1;
}

// The level map's locked level 2, through the Java side's video, watched to its end.
const char* const kVideo = R"(wait 3
tap 145 522
wait 3.5
tap 700 522
wait 1.5
tap 384 384
wait 1.5
tap 469 409
wait 4.5
tap 384 512
wait 1
)";

TEST(StandInAdsCommand, AVideoRunsOnTheGamesClockTheSameEveryTime) {
    const Outcome first = sim(kVideo, {"--standin-ads", "--events", "jni,message,-polls"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(sim(kVideo, {"--standin-ads", "--events", "jni,message,-polls"}).out, first.out);
    // The card of the reward comes when the video has closed, 4.5 s after it came on.
    const auto shown = first.events("jni");
    const auto messages = first.events("message");
    ASSERT_EQ(messages.size(), 1u) << first.out;
    double videoAt = -1;
    for (const auto& e : shown)
        if (e.str("method") == "ShowRewardedVideoAd") videoAt = at(e);
    ASSERT_GE(videoAt, 0) << first.out;
    EXPECT_GE(at(messages[0]) - videoAt, 4.5) << first.out;
    EXPECT_EQ(messages[0].str("title"), "Congratulations");
}

TEST(StandInAdsCommand, TheScriptedAdsAndTheStandInsDoNotMix) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {"--ads", "wait 1\n", {"--standin-ads", "--ads", "admob:banner"}, "--ads"},
        {"an ad command", "wait 1\nad load admob full\n", {"--standin-ads"}, "line 2"},
    };
    for (const Case& c : cases) {
        const Outcome r = sim(c.script, c.args);
        EXPECT_EQ(r.code, 2) << c.what;
        EXPECT_EQ(r.errLines().size(), 1u) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.what;
    }
}

TEST(StandInAdsCommand, TheMonkeyPlaysWithTheStandIns) {
    // Not a speed check: a busy machine may take long over a frame.
    const Outcome r = velorine({"monkey", "--standin-ads", "--seed", "5", "--events", "3000",
                                "--slow-frame-ms", "60000", "--assets", runner_test::assetDir()});
    EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
