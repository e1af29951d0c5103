// The groom's spa: the bride's scene with his face, a page more for the beard trimmer that
// waits behind a rewarded video, and Next leading on to his dress-up.

#include <gtest/gtest.h>

#include "spa_fixture.h"

using namespace spa_test;

namespace {

// Tests that need the trimmer call unlock() before ready(), so the lock is gone by the time the
// trimmer is picked up. The others start with it locked.
struct Groom : Spa {
    Groom() : Spa(8) {}
    // The trimmer lies on page 1, one turn on from page 0. Its lock is a child of this box.
    Sprite* trimmerBox() { return s->box(1, T::Trimmer); }
    // Unlocked as a watched video does it.
    void unlock() { rewardArrives(); }
};

TEST(SpaViewBoy, HisFaceTakesTheBridesPlacesWithEightPagesAndTheTrimmerLocked) {
    Groom g;
    EXPECT_EQ(LEVEL, 8);
    EXPECT_EQ(g.s->pageCount(), 8);
    EXPECT_EQ(g.find("BSpa_Char.png")->position(), Vec2(384, 500));
    EXPECT_EQ(g.s->beard()->position(), Vec2(400, 445));
    EXPECT_EQ(g.s->beard()->localZOrder(), 0);
    EXPECT_EQ(g.s->mask(1)->position(), Vec2(395, 514));
    EXPECT_EQ(g.s->mask(3)->picture(), "BSMask_3.png");
    EXPECT_EQ(g.s->pimple(4)->position(), Vec2(443, 561));
    EXPECT_EQ(g.s->hairBox(1)->position(), Vec2(357, 620));
    EXPECT_EQ(g.s->lemonSlice(1)->position(), Vec2(475, 590));
    EXPECT_EQ(g.s->icon(2, T::Scrub2)->picture(), "SBtmTool_2.png");
    // The lock hangs on the trimmer's box at full opacity, and reward state 255 is where things
    // stand before any tap.
    EXPECT_FLOAT_EQ(g.trimmerBox()->position().x, 385);
    Sprite* lock = g.s->lockButton();
    EXPECT_EQ(lock->parent(), g.trimmerBox());
    EXPECT_EQ(lock->localZOrder(), 50);
    EXPECT_EQ(lock->opacity(), 255);
    EXPECT_EQ(g.s->reward().state(), 255);
}

TEST(SpaViewBoy, TheLockedTrimmerOpensThePopUpAndAWatchedVideoUnlocksItAtOnce) {
    Groom g;
    g.ready();
    g.turn(+1);
    g.clearEvents();
    // Tapping the locked trimmer puts nothing in the hand and plays no tap sound. The reward goes
    // from 255 to 253 at once, and to 254 once the pop-up has had its 0.55 s.
    g.pickUp(T::Trimmer);
    EXPECT_EQ(g.s->held(), T::None);
    EXPECT_EQ(g.s->reward().state(), 253);
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 0);
    g.up({0, 0});
    g.seconds(0.55);
    EXPECT_EQ(g.s->reward().state(), 254);

    // Nothing else answers while it is up.
    g.tapNode(g.s->panel().nextArrow());
    g.tapNode(g.find("UI_Setting.png"));
    // The page and the settings button's opacity are the two things those taps would have changed.
    EXPECT_EQ(g.s->page(), 1);
    EXPECT_EQ(g.find("UI_Setting.png")->opacity(), 255);

    // Watching alone unlocks nothing: the flag stays 0 until the reward arrives.
    g.watchVideo(g.s->reward());
    EXPECT_EQ(vidAdBtn(8, 1, 1), 0);

    const double rewarded = g.rewardArrives();
    EXPECT_EQ(g.s->lockButton()->opacity(), 0);
    EXPECT_EQ(vidAdBtn(8, 1, 1), 1);
    g.expectUnlockedMessage(rewarded);

    const int taps = g.sfxPlays("ToolTapSFX.mp3");  // Watch has one of its own
    g.pickUp(T::Trimmer);
    EXPECT_EQ(g.s->held(), T::Trimmer);
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), taps + 1);
    EXPECT_FALSE(g.s->icon(1, T::Trimmer)->isVisible());
    g.lift();

    // Unlocked for the rest of the run.
    g.open(buildLevelScene(8));
    // The lock is read from the newly built layer, since g.s was taken from the scene before it. A
    // hidden lock there shows that the unlock outlives the scene.
    EXPECT_EQ(g.layer<SpaLevel>()->lockButton()->opacity(), 0);
}

TEST(SpaViewBoy, OnlyTheFirstTrimOfAVisitLiftsTheBeardOffTheCover) {
    Groom g;
    g.unlock();
    g.ready();
    g.turn(+1);
    g.s->mask(2)->setVisible(true);  // a redrawn cover hides the packs again
    g.pickUp(T::Trimmer);
    // The first pick-up drops the trimmer box to opacity 254, raises the beard from order 0 to 5
    // and hides mask 2.
    EXPECT_TRUE(g.s->trimStarted());
    EXPECT_EQ(g.trimmerBox()->opacity(), 254);
    EXPECT_EQ(g.s->beard()->localZOrder(), 5);
    EXPECT_FALSE(g.s->mask(2)->isVisible());
    g.lift();
    // The mask is shown once more so that a second lift would be noticed. This pick-up leaves it
    // in sight.
    g.s->mask(2)->setVisible(true);
    g.pickUp(T::Trimmer);
    EXPECT_EQ(g.s->held(), T::Trimmer);
    EXPECT_TRUE(g.s->mask(2)->isVisible());
}

TEST(SpaViewBoy, TheTrimmerHumsOverTheBeardOnlyAndTakesItOffOnMove247) {
    Groom g;
    g.unlock();
    g.ready();
    g.turn(+1);
    g.pickUp(T::Trimmer);
    // Clearing after the pick-up means the loops and bursts counted below come from the moves
    // alone.
    g.clearEvents();
    const Vec2 beard = g.s->beard()->position(), off{100, 900};
    g.to(off);
    EXPECT_TRUE(g.loopIds("TrimmerSnd.mp3").empty());
    g.to(beard);
    ASSERT_EQ(g.loopIds("TrimmerSnd.mp3").size(), 1u);
    EXPECT_EQ(g.s->beard()->opacity(), 254);
    g.to(off);
    // Leaving the beard stops the loop and costs no opacity. Coming back starts a second loop with
    // an id of its own.
    EXPECT_EQ(g.stopsOf(g.loopIds("TrimmerSnd.mp3")[0]), 1);
    EXPECT_EQ(g.s->beard()->opacity(), 254);
    g.to(beard);
    EXPECT_EQ(g.loopIds("TrimmerSnd.mp3").size(), 2u);
    // 2 moves over the beard so far; it is at 9 after 246 and goes on the next.
    for (int i = 2; i < 246; ++i) g.to(beard + Vec2{i % 2 ? 3.f : 0.f, 0});
    // The loop makes 244 moves, 246 with the two before it, and each takes one step of opacity:
    // 255 - 246 = 9.
    EXPECT_EQ(g.s->beard()->opacity(), 9);
    EXPECT_EQ(g.s->held(), T::Trimmer);
    // Move 247 ends the job while the finger is still down: the trimmer leaves the hand, the beard
    // goes from 9 straight to 0 and is hidden, and the hum stops.
    g.to(beard);
    EXPECT_EQ(g.s->held(), T::None);
    EXPECT_FALSE(g.s->beard()->isVisible());
    EXPECT_EQ(g.s->beard()->opacity(), 0);
    EXPECT_FALSE(g.s->loopSound().playing());
    const auto bursts = g.events("particle");
    ASSERT_EQ(bursts.size(), 1u);
    // The burst is logged in world coordinates, so the beard's place in the layer is converted
    // before comparing.
    EXPECT_FLOAT_EQ(*bursts[0].num("x"), g.s->convertToWorldSpace(beard).x);
    EXPECT_FLOAT_EQ(*bursts[0].num("y"), g.s->convertToWorldSpace(beard).y);
    // The trimmer needs time to get back to its box before its icon shows and the activity is free
    // again.
    g.seconds(0.75);
    EXPECT_TRUE(g.s->icon(1, T::Trimmer)->isVisible());
    EXPECT_FALSE(g.s->activityLocked());
}

// The table runs from page 0 to 7 and back, each entry starting where the last one ended, so every
// neighbouring pair is crossed both ways. Direction matters: 4 to 5 expects no flag, 5 to 4
// expects the second.
TEST(SpaViewBoy, EachTurnPutsBackWhatItsTransitionResets) {
    // clang-format off
    const Turn walk[] = {
        {0, 1, true, true, false}, {1, 2, false, false, false}, {2, 3, true, true, false},
        {3, 4, true, true, false}, {4, 5, false, false, false}, {5, 6, false, false, false},
        {6, 7, false, false, true}, {7, 6, false, false, false}, {6, 5, false, false, true},
        {5, 4, false, true, false}, {4, 3, false, true, false}, {3, 2, true, true, false},
        {2, 1, true, true, false}, {1, 0, false, false, false},
    };
    // clang-format on
    Groom g;
    g.ready();
    g.walk(walk, 6);
}

TEST(SpaViewBoy, NextComesInOnPageSevenAndLeadsToTheGroomsDressUp) {
    Groom g;
    g.ready();
    g.goTo(6);
    // On page 6 Next waits at x 900, beyond the 768 wide design area. The turn to page 7, the last
    // of the eight, brings it to 700 and dims the panel's arrow to 150.
    EXPECT_EQ(g.nextButton()->position(), Vec2(900, 880));
    g.turn(+1);
    EXPECT_EQ(g.s->panel().nextArrow()->opacity(), 150);
    EXPECT_EQ(g.nextButton()->position(), Vec2(700, 880));
    g.seconds(0.2);
    g.tapNode(g.nextButton());
    g.seconds(0.1);
    EXPECT_EQ(g.count("scene", "scene", "DressUpBoy"), 1);
}

TEST(SpaViewBoy, TheNoseStripPressesOnAtHisNose) {
    Groom g;
    g.ready();
    g.goTo(4);
    g.pickUp(T::NoseStrip);
    // Reaching the dirt is enough to take the strip from the hand. The finger lifts later and
    // elsewhere, so (400, 507) does not come from the release point.
    g.to(g.s->noseDirt()->position());
    EXPECT_EQ(g.s->held(), T::None);
    g.up({0, 0});
    g.seconds(0.55);
    EXPECT_EQ(g.s->inHand(T::NoseStrip)->position(), Vec2(400, 507));
}

}  // namespace
