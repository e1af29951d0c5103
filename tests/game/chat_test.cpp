// The chat level, played through its sixteen steps with the Next button.

#include <gtest/gtest.h>

#include <algorithm>

#include "game_harness.h"
#include "levels/courtship/ChatView.h"

using namespace engine;
using game_test::Game;

namespace {

constexpr Vec2 kNextOn{700, 880};

struct Chat : Game {
    Chat() { open(ChatView::createScene()); }
    ChatView* chat() { return layer<ChatView>(); }
    Sprite* next() { return find("UI_NextLevel.png"); }
    // Frames until Next is (or is not) in place; the seconds it took.
    double untilNextIn(bool in = true) {
        int n = 0;
        while ((next()->position() == kNextOn) != in && n < 600) {
            frames(1);
            ++n;
        }
        return n / 60.0;
    }
    // Taps Next and waits until it has gone and come back; the seconds from the tap.
    double tapNextAndWait() {
        tapNode(next());
        const double out = untilNextIn(false);
        return 1 / 60.0 + out + untilNextIn();
    }
};

TEST(Chat, FirstMessageGrowsAfterPointEightAndNextArrivesPulsingAtTwoSeconds) {
    Chat g;
    g.seconds(0.75);
    EXPECT_EQ(g.chat()->groomMessage()->scaleX(), 0.0f);
    EXPECT_EQ(g.sfxPlays("TypingSnd.mp3"), 0);
    g.seconds(0.15);
    EXPECT_GT(g.chat()->groomMessage()->scaleX(), 0.0f);
    EXPECT_EQ(g.sfxPlays("TypingSnd.mp3"), 1);
    EXPECT_EQ(g.next()->position(), Vec2(7010, 880));  // off-screen until the step is done
    // In place 2.0 s after entry (one frame of which open() has run already).
    EXPECT_NEAR(0.9 + 1 / 60.0 + g.untilNextIn(), 2.0, 1.5 / 60);
    EXPECT_EQ(g.chat()->groomMessage()->scaleX(), 1.0f);
    float smallest = 1;
    for (int i = 0; i < 24; ++i) {
        g.frames(1);
        smallest = std::min(smallest, g.next()->scaleX());
    }
    EXPECT_LT(smallest, 0.95f);
    EXPECT_GE(smallest, 0.9f);
}

TEST(Chat, NextSlidesThePhonesBothWaysAndRefusesASecondTapWithinHalfASecond) {
    Chat g;
    g.untilNextIn();
    ChatView* chat = g.chat();
    const Vec2 at = Game::centre(g.next());
    g.tap(at);
    g.seconds(0.2);
    g.tap(at);  // the button is still there, but the panel lock holds
    g.seconds(0.4);
    EXPECT_EQ(chat->messageStep(), 2);
    EXPECT_EQ(chat->shownPhone(), 2);
    EXPECT_EQ(chat->groomPhone()->position(), Vec2(-768, 0));
    EXPECT_EQ(chat->bridePhone()->position(), Vec2(0, 0));
    EXPECT_EQ(g.next()->position(), Vec2(1000000, 1000000));
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 1);

    g.untilNextIn();
    g.tapNode(g.next());
    g.seconds(0.6);
    EXPECT_EQ(chat->shownPhone(), 1);
    EXPECT_EQ(chat->groomPhone()->position(), Vec2(0, 0));
    EXPECT_EQ(chat->bridePhone()->position(), Vec2(768, 0));
}

// Every step: its phone, the picture its message ends on, the scale, the typing sounds, and
// how long after the tap Next is back.
TEST(Chat, SixteenStepsPlayTheirMessagesAndOnlyTheLastNextLeavesWithTheBannerHidden) {
    struct Step {
        int step;
        bool groom;
        const char* picture;
        float scale;
        int typings;
        double nextAfter;
    };
    const Step steps[] = {
        {2, false, "ChatGTxt12.png", 1.0f, 2, 4.1},  {3, true, "ChatBTxt22.png", 1.0f, 2, 4.1},
        {4, false, "ChatGTxt21.png", 1.0f, 1, 1.9},  {5, true, "ChatBTxt31.png", 1.0f, 1, 1.9},
        {6, false, "ChatGTxt31.png", 1.0f, 1, 1.9},  {7, true, "ChatBTxt41.png", 1.0f, 1, 1.9},
        {8, false, "ChatGTxt41.png", 1.0f, 1, 1.9},  {9, true, "ChatBTxt51.png", 1.0f, 1, 1.9},
        {10, false, "ChatGTxt51.png", 1.0f, 1, 1.9}, {11, true, "ChatBTxt62.png", 1.0f, 2, 7.1},
        {12, false, "ChatGTxt61.png", 1.2f, 1, 1.9}, {13, true, "ChatBTxt71.png", 1.0f, 1, 1.9},
        {14, false, "ChatGTxt71.png", 1.0f, 1, 1.9}, {15, true, "ChatBTxt82.png", 1.0f, 2, 5.1},
        {16, false, "ChatGTxt81.png", 1.0f, 1, 1.9},
    };
    Chat g;
    g.untilNextIn();
    ChatView* chat = g.chat();
    for (const Step& s : steps) {
        EXPECT_EQ(g.sceneName(), "ChatView") << s.step;
        EXPECT_NE(chat->shownPhone(), ChatView::kFinished) << s.step;
        const int typed = g.sfxPlays("TypingSnd.mp3");
        Sprite* msg = s.groom ? chat->groomMessage() : chat->brideMessage();
        if (s.step == 14) {
            // The big message of step 12 is reset before the new one grows to 1.0.
            EXPECT_EQ(msg->scaleX(), 1.2f);
            g.tapNode(g.next());
            g.frames(1);
            EXPECT_EQ(msg->scaleX(), 0.0f);
            const double out = g.untilNextIn(false);
            EXPECT_NEAR(2 / 60.0 + out + g.untilNextIn(), s.nextAfter, 1.5 / 60) << s.step;
        } else {
            EXPECT_NEAR(g.tapNextAndWait(), s.nextAfter, 1.5 / 60) << s.step;
        }
        EXPECT_EQ(chat->messageStep(), s.step);
        EXPECT_EQ(msg->picture(), s.picture) << s.step;
        EXPECT_FLOAT_EQ(msg->scaleX(), s.scale) << s.step;
        EXPECT_EQ(g.sfxPlays("TypingSnd.mp3") - typed, s.typings) << s.step;
    }
    EXPECT_EQ(chat->shownPhone(), ChatView::kFinished);
    g.clearEvents();
    g.tapNode(g.next());
    EXPECT_EQ(g.count("ad", "op", "hide"), 1);
    EXPECT_FALSE(ISBANNERVISIBLE);
    auto scenes = g.events("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].str("scene"), "Datting");
    EXPECT_DOUBLE_EQ(*scenes[0].num("fade"), 0.5);
    g.seconds(0.6);
    EXPECT_EQ(g.sceneName(), "Datting");
}

}  // namespace
