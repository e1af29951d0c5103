// The mandap: seven tools in their one order, the drags that decorate the altar, the two
// full-screen pictures, the video-locked tool 5 and the way back to the start of the run.

#include <gtest/gtest.h>

#include "app/LevelTable.h"
#include "frame/DragImage.h"
#include "game_harness.h"
#include "levels/ceremony/Mandap.h"
#include "menus/LevelScreen.h"

using namespace engine;
using game_test::Game;
using game_test::onScreen;

namespace {

struct Altar : Game {
    explicit Altar(bool tool5Unlocked = false) {
        if (tool5Unlocked) vidAdBtn(14, 1, 1) = 1;
        open(buildLevelScene(14));
        m = layer<Mandap>();
        seconds(1.6);  // the panel has come in
    }
    Mandap* m = nullptr;
    Sprite* box(int n) { return m->panel().tool(n); }
    Sprite* deco(int n) { return m->decoration(n); }
    Sprite* next() { return find("UI_NextLevel.png"); }
    void dragOnto(int n) { drag(centre(box(n)), centre(deco(n))); }
    void turnPage() {
        tapNode(m->panel().nextArrow());
        seconds(1.1);
    }
    void usePicture(int n) {
        tapNode(box(n));
        seconds(0.6);
        tapNode(m->closeArrow(n));
        seconds(0.6);
    }
    // Brings tool n's page up.
    void pageFor(int n) {
        while (m->panel().page() < (n - 1) / 2) turnPage();
    }
    // Uses the tools after the last one used up to n - 1 (tool 5 must be unlocked), and
    // brings tool n's page up.
    int played = 0;
    void playUpTo(int n) {
        for (int t = played + 1; t < n; ++t) {
            pageFor(t);
            if (t == 3 || t == 7) {
                usePicture(t);
            } else {
                dragOnto(t);
                seconds(0.6);
            }
            played = t;
        }
        pageFor(n);
    }
};

TEST(Mandap, ToolsWorkOnlyInTheirOrderAndEachDragPutsItsDecorationInItsPlace) {
    Altar g(true);
    ASSERT_NE(g.m, nullptr);
    EXPECT_EQ(LEVEL, 14);
    EXPECT_EQ(g.box(1)->opacity(), 255);
    for (int n = 2; n <= 7; ++n) EXPECT_EQ(g.box(n)->opacity(), 150) << n;

    // Tool 2 before tool 1 does not even leave its box.
    g.dragOnto(2);
    EXPECT_FALSE(g.deco(2)->isVisible());
    EXPECT_EQ(g.m->toolInHand()->position(), kParked);
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 0);

    struct Case {
        int tool;
        Vec2 place;
    };
    const Case cases[] = {
        {1, {201, 523}}, {2, {565, 538}}, {4, {397, 486}}, {5, {548, 839}}, {6, {547, 632}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        g.playUpTo(c.tool);
        if (c.tool == 4) {
            // Picture 3's box went to 150 when it opened; closing it woke tool 4.
            EXPECT_EQ(g.box(3)->opacity(), 150);
        }
        ASSERT_EQ(g.box(c.tool)->opacity(), 255);
        g.clearEvents();
        g.dragOnto(c.tool);
        EXPECT_EQ(g.m->dragging(), 0);
        EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 1);
        g.seconds(0.4);
        EXPECT_FALSE(g.deco(c.tool)->isVisible());
        EXPECT_EQ(g.box(c.tool + 1)->opacity(), 150);
        g.seconds(0.15);
        EXPECT_TRUE(g.deco(c.tool)->isVisible());
        EXPECT_EQ(g.deco(c.tool)->position(), c.place);
        EXPECT_EQ(g.m->toolInHand()->position(), kParked);
        auto bursts = g.events("particle");
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_NEAR(*bursts[0].num("x"), c.place.x, 0.01);
        EXPECT_NEAR(*bursts[0].num("y"), onScreen(c.place).y, 0.01);
        EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
        EXPECT_EQ(g.box(c.tool)->opacity(), 150);
        EXPECT_EQ(g.box(c.tool + 1)->opacity(), 255);
        // A used tool cannot be taken again.
        g.seconds(0.1);
        g.dragOnto(c.tool);
        EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 1);
        g.played = c.tool;
    }
}

// The altar's pictures reach down into the panel: the panel and every tool box must be drawn
// over the fire pit, the couple and the props, and under the full-screen pictures.
TEST(Mandap, ThePanelItsArrowsAndTheToolBoxesDrawOverTheAltarAndUnderThePictures) {
    Altar g;
    const auto& order = g.m->sortedChildren();
    auto drawnAt = [&](const Node* n) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i].get() == n) return static_cast<int>(i);
        return -1;
    };
    std::vector<const Node*> panelParts = {g.m->panel().panel(), g.m->panel().nextArrow(),
                                           g.m->panel().prevArrow()};
    for (int n = 1; n <= Mandap::kTools; ++n) panelParts.push_back(g.box(n));
    const int pit = drawnAt(g.find("MndpKundB.png"));
    const int couple = drawnAt(g.find("MndpChar1.png"));
    const int prop = drawnAt(g.find("MndpObj2.png"));
    ASSERT_GE(pit, 0);
    for (const Node* part : panelParts) {
        EXPECT_EQ(part->localZOrder(), 6);
        const int at = drawnAt(part);
        EXPECT_GT(at, pit);
        EXPECT_GT(at, couple);
        EXPECT_GT(at, prop);
        EXPECT_LT(at, drawnAt(g.deco(3)));
        EXPECT_LT(at, drawnAt(g.deco(7)));
    }
}

TEST(Mandap, ADropShortOfItsPlaceFliesBackAndTheToolCanBeTakenAgain) {
    Altar g;
    g.drag(Game::centre(g.box(1)), {650, 500});
    EXPECT_EQ(g.m->dragging(), 0);
    EXPECT_TRUE(g.m->activityLocked());
    g.seconds(0.65);
    Sprite* hand = g.m->toolInHand();
    EXPECT_NE(hand->position(), kParked);
    EXPECT_NEAR(hand->position().x, g.box(1)->position().x, 40);
    g.seconds(0.1);
    EXPECT_EQ(hand->position(), kParked);
    EXPECT_FALSE(g.m->activityLocked());
    EXPECT_FALSE(g.deco(1)->isVisible());
    EXPECT_EQ(g.box(1)->opacity(), 255);

    // While a tool is held, the page arrows do not turn the page.
    g.down(Game::centre(g.box(1)));
    g.frames(1);
    g.move({400, 600});
    EXPECT_EQ(g.m->dragging(), 1);
    g.director().touchDown(1, Game::centre(g.m->panel().nextArrow()));
    g.seconds(1.1);
    EXPECT_EQ(g.m->panel().page(), 0);
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 0);
    g.move(Game::centre(g.deco(1)));
    g.up(Game::centre(g.deco(1)));
    g.seconds(0.6);
    EXPECT_TRUE(g.deco(1)->isVisible());
}

TEST(Mandap, ToolsThreeAndSevenOpenTheirPictureAndItsArrowClosesItOnce) {
    Altar g(true);
    g.playUpTo(3);
    Sprite* picture = g.deco(3);
    EXPECT_EQ(picture->scaleX(), 0.0f);
    EXPECT_EQ(picture->localZOrder(), 7);
    const int taps = g.sfxPlays("ToolTapSFX.mp3");
    g.tapNode(g.box(4));  // not yet
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), taps);

    g.tapNode(g.box(3));
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), taps + 1);
    EXPECT_EQ(picture->opacity(), 253);
    EXPECT_EQ(g.box(3)->opacity(), 150);
    g.seconds(0.55);
    EXPECT_FLOAT_EQ(picture->scaleX(), 1.0f);
    EXPECT_TRUE(g.m->activityLocked());
    g.seconds(2);
    EXPECT_TRUE(g.m->activityLocked());  // up until the player closes it

    // Two quick taps on the arrow close it once, with one sound.
    g.tapNode(g.m->closeArrow(3));
    g.seconds(0.1);
    g.tapNode(g.m->closeArrow(3));
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), taps + 2);
    EXPECT_EQ(g.box(4)->opacity(), 255);
    g.seconds(0.45);
    EXPECT_EQ(picture->scaleX(), 0.0f);
    EXPECT_FALSE(g.m->activityLocked());

    // Picture 7, closed while it is still opening, goes down and stays down.
    g.played = 3;
    g.playUpTo(7);
    picture = g.deco(7);
    g.tapNode(g.box(7));
    g.seconds(0.2);
    g.tapNode(g.m->closeArrow(7));
    g.seconds(1);
    EXPECT_EQ(picture->scaleX(), 0.0f);
    EXPECT_EQ(g.box(7)->opacity(), 150);
    EXPECT_FALSE(g.m->activityLocked());
}

TEST(Mandap, ClosingTheLastPictureBringsInNextWhichStartsTheRunAgainFromLevelOne) {
    Altar g(true);
    g.playUpTo(7);
    EXPECT_EQ(g.next()->position(), Vec2(900, 880));
    g.tapNode(g.box(7));
    g.seconds(0.6);
    g.tapNode(g.m->closeArrow(7));
    g.seconds(0.45);
    EXPECT_EQ(g.next()->position(), Vec2(900, 880));
    g.seconds(0.1);
    EXPECT_EQ(g.next()->position(), Vec2(700, 880));
    g.seconds(0.05);
    EXPECT_LT(g.next()->scaleX(), 1.0f);  // pulsing
    g.seconds(0.1);
    EXPECT_GT(g.next()->scaleX(), 0.9f);

    LEVEL = 14;
    g.tapNode(g.next());
    EXPECT_EQ(LEVEL, 1);
    g.seconds(0.6);
    EXPECT_EQ(g.sceneName(), "LevelScreen");
    ASSERT_NE(g.layer<LevelScreen>(), nullptr);
    EXPECT_EQ(g.layer<LevelScreen>()->shownLevel(), 1);
}

TEST(Mandap, LockedToolFiveOpensTheRewardPopUpAndAWatchedVideoUnlocksItForTheRun) {
    Altar g;
    g.playUpTo(5);
    Sprite* badge = g.m->badge();
    ASSERT_EQ(badge, g.find("UI_VidBtn.png"));
    EXPECT_EQ(badge->opacity(), 255);
    ASSERT_EQ(g.box(5)->opacity(), 255);

    const int taps = g.sfxPlays("ToolTapSFX.mp3");
    g.down(Game::centre(g.box(5)));
    g.move(Game::centre(g.deco(5)));
    EXPECT_EQ(g.m->dragging(), 0);
    EXPECT_EQ(g.m->toolInHand()->position(), kParked);
    EXPECT_EQ(g.m->reward().state(), 253);
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), taps);
    g.up(Game::centre(g.deco(5)));
    g.seconds(0.6);
    EXPECT_EQ(g.m->reward().state(), 254);
    EXPECT_FALSE(g.deco(5)->isVisible());

    // Nothing else answers while it is up.
    g.tapNode(g.find("UI_Setting.png"));
    g.tapNode(g.m->panel().prevArrow());
    EXPECT_EQ(g.find("UI_Setting.png")->opacity(), 255);
    EXPECT_EQ(g.m->panel().page(), 2);

    g.watchVideo(g.m->reward());
    EXPECT_EQ(vidAdBtn(14, 1, 1), 0);

    const double rewarded = g.rewardArrives();
    EXPECT_EQ(badge->opacity(), 0);
    EXPECT_EQ(vidAdBtn(14, 1, 1), 1);
    g.expectUnlockedMessage(rewarded);

    g.dragOnto(5);
    g.seconds(0.6);
    EXPECT_TRUE(g.deco(5)->isVisible());
    EXPECT_EQ(g.box(6)->opacity(), 255);

    // Still unlocked when the level is played again in this run.
    g.open(buildLevelScene(14));
    EXPECT_EQ(g.layer<Mandap>()->badge()->opacity(), 0);
}

}  // namespace
