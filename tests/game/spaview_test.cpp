// The bride's spa: seven pages of tools, the cleansing cycle of scrub, shower and towel under
// the face cover, the single-step tools, the page turns and what they put back, and Next on
// the last page.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame/FrameConstants.h"
#include "spa_fixture.h"

using namespace spa_test;
using engine::Rect;

namespace {

// Opacity tells a tool's state throughout these tests: 255 is ready, 150 is faded because its turn
// has not come, and 254 is begun but still free to be taken up. The shower and towel therefore
// start at 150 and the first scrub at 255.
TEST(SpaView, EntryHoldsTheToolsForOneAndAHalfSecondsWhileTheFirstPageComesUp) {
    Spa g(7);
    EXPECT_EQ(LEVEL, 7);
    EXPECT_EQ(g.nextButton()->position(), Vec2(900, 880));
    EXPECT_EQ(g.nextButton()->localZOrder(), 7);
    EXPECT_EQ(g.s->panel().nextArrow()->scaleX(), 0);
    EXPECT_EQ(g.s->icon(0, T::Shower)->opacity(), 150);
    EXPECT_EQ(g.s->icon(5, T::Towel)->opacity(), 150);
    EXPECT_EQ(g.s->icon(0, T::Scrub1)->opacity(), 255);

    // Stops 0.05 s short of the 1.5 s lock, so the pick-up below must be refused: nothing is held
    // and no tap sound plays.
    g.seconds(1.45);
    EXPECT_TRUE(g.s->activityLocked());
    g.pickUp(T::Scrub1);
    g.up({0, 0});
    EXPECT_EQ(g.s->held(), T::None);
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 0);

    // 1.55 s in all, just past the lock; the arrow has grown from scale 0 to 1 and made two full
    // turns by now.
    g.seconds(0.1);
    EXPECT_FALSE(g.s->activityLocked());
    EXPECT_FLOAT_EQ(g.s->panel().nextArrow()->scaleX(), 1);
    EXPECT_FLOAT_EQ(g.s->panel().nextArrow()->rotation(), 720);
    EXPECT_EQ(g.s->panel().prevArrow()->opacity(), 150);
    // A page in sight has its boxes at y 30; the next page waits 500 lower, at -470.
    EXPECT_FLOAT_EQ(g.s->box(0, T::Towel)->position().y, 150 - 120);
    EXPECT_FLOAT_EQ(g.s->box(1, T::Towel)->position().y, 150 - 120 - 500);

    // A fresh scrub: a new cover, the icon marked as begun, her eyes closed.
    g.pickUp(T::Scrub1);
    EXPECT_EQ(g.s->held(), T::Scrub1);
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 1);
    // 254 rather than 150: the scrub has been started, not used up.
    EXPECT_EQ(g.s->icon(0, T::Scrub1)->opacity(), 254);
    EXPECT_EQ(g.s->icon(0, T::Scrub1)->picture(), "SBtmTool_11.png");
    EXPECT_TRUE(g.s->closedEyes()->isVisible());
    // The blinking has to stop while her eyes are held shut, or it could show them open in the
    // middle of a scrub.
    EXPECT_EQ(g.s->closedEyes()->numberOfRunningActions(), 0u);
    // The tool jumps to the finger, which went down at the centre of its box; both are compared in
    // the level's own space.
    EXPECT_TRUE(near(g.s->inHand(T::Scrub1)->position(),
                     g.s->convertToNodeSpace(Game::centre(g.s->box(0, T::Scrub1)))));

    // Letting go before the work is done parks the tool at once and brings no lock, unlike
    // finishing a step.
    g.lift();
    EXPECT_EQ(g.s->inHand(T::Scrub1)->position(), kParked);
    EXPECT_EQ(g.s->icon(0, T::Scrub1)->picture(), "SBtmTool_1.png");
    EXPECT_EQ(g.s->icon(0, T::Scrub1)->opacity(), 254);  // may be taken up again
    EXPECT_FALSE(g.s->closedEyes()->isVisible());
    EXPECT_GT(g.s->closedEyes()->numberOfRunningActions(), 0u);  // blinking again
    EXPECT_FALSE(g.s->activityLocked());
}

// The page lock is separate from the tools' lock. It is tested on both sides of its one second: a
// tap at 0.9 s is ignored, and at 1.05 s the lock is gone.
TEST(SpaView, ArrowsSlideThePagesUnderAOneSecondLockAndNextComesInOnTheLastPage) {
    Spa g(7);
    g.ready();
    g.clearEvents();
    g.tapNode(g.s->panel().nextArrow());
    EXPECT_EQ(g.s->page(), 1);
    EXPECT_TRUE(g.s->pageLocked());
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 1);
    EXPECT_EQ(g.s->panel().prevArrow()->opacity(), 255);
    g.seconds(0.9);
    g.tapNode(g.s->panel().nextArrow());  // still locked
    EXPECT_EQ(g.s->page(), 1);
    g.seconds(0.15);
    EXPECT_FALSE(g.s->pageLocked());
    // The two pages have changed places: page 1 is up at 30 and page 0 has gone down to -470.
    EXPECT_FLOAT_EQ(g.s->box(1, T::Scrub2)->position().y, 30);
    EXPECT_FLOAT_EQ(g.s->box(0, T::Scrub1)->position().y, 30 - 500);
    // The arrows do not wait for the tools.
    g.pickUp(T::Scrub2);
    g.up({0, 0});
    g.turn(+1);
    EXPECT_EQ(g.s->page(), 2);

    // Reaching the last page is what brings Next in: on page 5 it is still at its entry place, x
    // 900, and one more turn puts it at 700.
    g.goTo(5);
    EXPECT_EQ(g.nextButton()->position(), Vec2(900, 880));
    g.turn(+1);
    EXPECT_EQ(g.s->page(), 6);
    EXPECT_EQ(g.s->panel().nextArrow()->opacity(), 150);
    EXPECT_EQ(g.nextButton()->position(), Vec2(700, 880));
    // The faded arrow must not turn past the last page; waiting out a full turn shows that none
    // was started late.
    g.tapNode(g.s->panel().nextArrow());
    g.seconds(1.05);
    EXPECT_EQ(g.s->page(), 6);

    // It pulses for good, and stays through a visit back.
    float smallest = 1;
    // The phase of the pulse at this moment is not fixed, so the smallest scale over 12 frames is
    // taken instead of the scale at one instant.
    for (int i = 0; i < 12; ++i) {
        g.frames(1);
        smallest = std::min(smallest, g.nextButton()->scaleX());
    }
    EXPECT_LT(smallest, 0.95f);
    g.goTo(0);
    EXPECT_EQ(g.s->panel().prevArrow()->opacity(), 150);
    // The same end stop on the first page: no turn below page 0.
    g.tapNode(g.s->panel().prevArrow());
    g.seconds(1.05);
    EXPECT_EQ(g.s->page(), 0);
    EXPECT_EQ(g.nextButton()->position(), Vec2(700, 880));
    g.goTo(6);
    EXPECT_EQ(g.nextButton()->position(), Vec2(700, 880));

    // Earlier events are dropped so that the count below sees only the scene change made by this
    // tap.
    g.clearEvents();
    g.seconds(0.2);
    g.tapNode(g.nextButton());
    g.seconds(0.1);
    EXPECT_EQ(g.count("scene", "scene", "SpaViewBoy"), 1);
}

// The rows form one chain, each starting on the page where the last one ended: 0 up to 6, then
// back to 0. A row can't be moved or removed alone. Both directions are listed because the
// expected flags depend on the way the page is turned: 3 to 4 has false in the second flag, 4 to 3
// has true.
TEST(SpaView, EachTurnPutsBackWhatItsTransitionResets) {
    // clang-format off
    const Turn walk[] = {
        {0, 1, true, true, false}, {1, 2, true, true, false}, {2, 3, true, true, false},
        {3, 4, false, false, false}, {4, 5, false, false, false}, {5, 6, false, false, true},
        {6, 5, false, false, false}, {5, 4, false, false, true}, {4, 3, false, true, false},
        {3, 2, false, true, false}, {2, 1, true, true, false}, {1, 0, true, true, false},
    };
    // clang-format on
    Spa g(7);
    g.ready();
    g.walk(walk, 5);
}

TEST(SpaView, TheScrubUncoversThePackUntilAllFiftyPointsAreClearedAndThenLiftsIt) {
    Spa g(7);
    g.ready();
    // The brush sits 10 above the finger, so the finger is held 10 below a point to rub it.
    const Vec2 offset{0, 10};
    g.pickUp(T::Scrub1);
    std::vector<Sprite*> pts = g.checks();
    for (int i = 0; i < 20; ++i) g.rubTo(pts[i]->position(), offset);
    EXPECT_TRUE(g.s->mask(1)->isVisible());
    EXPECT_EQ(g.s->mask(1)->localZOrder(), 2);  // under the cover: only the rubbed parts show
    EXPECT_TRUE(near(g.s->inHand(T::Scrub1)->position(), pts[19]->position()));  // same offsets
    const int soFar = g.cleared();
    // At least 20, not exactly: a stroke may also clear points lying close to the ones aimed at.
    EXPECT_GE(soFar, 20);

    // A move of a unit or less stamps nothing and leaves the probe where it was.
    const Vec2 probe = g.s->cover().probe()->position();
    g.move(onScreen(pts[19]->position() - offset) + Vec2{0.5f, 0});
    EXPECT_EQ(g.s->cover().probe()->position(), probe);

    g.lift();
    g.pickUp(T::Scrub1);  // taken up again: the work so far is kept
    EXPECT_EQ(g.cleared(), soFar);
    g.clearEvents();
    // The scrub may finish before the last point is visited, since strokes clear neighbours too.
    // The loop ends as soon as the tool leaves the hand, so no move is made without it.
    for (std::size_t i = 20; i < pts.size() && g.s->held() == T::Scrub1; ++i)
        g.rubTo(pts[i]->position(), offset);
    EXPECT_EQ(g.s->held(), T::None);
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    const auto bursts = g.events("particle");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0].str("file"), "DRWCompPar.plist");
    EXPECT_EQ(g.s->mask(1)->localZOrder(), 5);  // over the cover: the whole pack shows
    // The count goes back to 0 on finishing, ready for another scrub, whereas letting go halfway
    // kept it.
    EXPECT_EQ(g.cleared(), 0);
    EXPECT_FALSE(g.s->closedEyes()->isVisible());
    // Finishing locks the tools while this one is put away; within 0.75 s the scrub fades to 150,
    // the shower becomes ready and the lock opens.
    EXPECT_TRUE(g.s->activityLocked());
    g.seconds(0.75);
    EXPECT_EQ(g.s->icon(0, T::Scrub1)->opacity(), 150);
    EXPECT_EQ(g.s->icon(0, T::Scrub1)->picture(), "SBtmTool_1.png");
    EXPECT_EQ(g.s->icon(0, T::Shower)->opacity(), 255);
    EXPECT_EQ(g.s->inHand(T::Scrub1)->position(), kParked);
    EXPECT_FALSE(g.s->activityLocked());
}

TEST(SpaView, TheScrubHumsOnlyWhileItsProbeIsOverTheFace) {
    Spa g(7);
    g.ready();
    g.pickUp(T::Scrub1);
    // The first place is clear of her face and the second is on it.
    const Vec2 off{60, 960}, on{384, 540};
    g.to(off);
    g.to(off + Vec2{10, 0});
    ASSERT_FALSE(g.s->loopSound().playing());
    // The probe trails the finger by a move, and the sound goes by where it stood.
    g.to(on);
    g.to(on + Vec2{10, 0});
    EXPECT_TRUE(g.loopIds("DRWScrub.mp3").empty());
    // The third move on the face is the first to start the sound: the first two still found the
    // probe at the two places off the face.
    g.to(on + Vec2{20, 0});
    ASSERT_EQ(g.loopIds("DRWScrub.mp3").size(), 1u);
    const auto id = g.loopIds("DRWScrub.mp3")[0];
    g.to(off);
    g.to(off + Vec2{10, 0});
    EXPECT_EQ(g.stopsOf(id), 0);
    // Leaving has the same delay: two moves off the face keep the sound, and the third stops it.
    g.to(off + Vec2{20, 0});
    EXPECT_EQ(g.stopsOf(id), 1);
    // Coming back starts a new sound with its own id instead of resuming the stopped one.
    for (float dx : {0.f, 10.f, 20.f}) g.to(on + Vec2{dx, 0});
    EXPECT_EQ(g.loopIds("DRWScrub.mp3").size(), 2u);  // back on the face
    g.lift();
    EXPECT_FALSE(g.s->loopSound().playing());
}

TEST(SpaView, TheShowerWashesTheDirtOffAtItsMoveAndThePackAtMove247) {
    Spa g(7);
    g.ready();
    g.pickUp(T::Scrub1);
    // The shower is faded until the scrub is finished, so the whole cover has to be scrubbed
    // first.
    g.scrubAll({0, 10});
    g.lift();
    g.clearEvents();
    g.pickUp(T::Shower);
    // The shower's icon is hidden while it is in hand; the scrub's stays and changes its picture.
    EXPECT_FALSE(g.s->icon(0, T::Shower)->isVisible());
    EXPECT_TRUE(g.s->emitter(T::Shower)->isVisible());
    // The water falls below the nozzle: a drop it passes over comes into sight.
    g.to(g.s->drop(1)->position() - Vec2{-20, 120});
    EXPECT_TRUE(g.s->drop(1)->isVisible());
    EXPECT_FALSE(g.s->drop(2)->isVisible());
    // With the move above this makes 123. At 2 off the opacity for each move, 255 - 2 * 123 = 9.
    g.moves(122);
    EXPECT_EQ(g.s->dirt(1)->opacity(), 9);
    EXPECT_TRUE(g.s->dirt(1)->isVisible());
    // Move 124 takes the dirt straight from 9 to 0 and hides it, where another 2 off would leave
    // 7.
    g.moves(1);
    EXPECT_EQ(g.s->dirt(1)->opacity(), 0);
    EXPECT_FALSE(g.s->dirt(1)->isVisible());
    EXPECT_EQ(g.s->dirt(2)->opacity(), 255);
    // Brings the total to 246. The pack has then faded for 123 moves after the dirt's 123, so it
    // too stands at 255 - 246 = 9, and the shower is still held.
    g.moves(246 - 124);
    EXPECT_EQ(g.s->held(), T::Shower);
    EXPECT_EQ(g.s->mask(1)->opacity(), 9);
    EXPECT_EQ(g.loopIds("DRWShower.mp3").size(), 1u);  // wherever the shower is
    g.moves(1);
    EXPECT_EQ(g.s->held(), T::None);
    EXPECT_FALSE(g.s->emitter(T::Shower)->isVisible());
    EXPECT_EQ(g.stopsOf(g.loopIds("DRWShower.mp3")[0]), 1);
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    // The end of the shower shows all the drops, including those the water never passed over, so
    // the towel has a full set to wipe.
    for (int k = 1; k <= SpaLevel::kDrops; ++k) EXPECT_TRUE(g.s->drop(k)->isVisible()) << k;
    g.seconds(0.75);
    EXPECT_TRUE(g.s->icon(0, T::Shower)->isVisible());
    EXPECT_EQ(g.s->icon(0, T::Shower)->opacity(), 150);
    EXPECT_EQ(g.s->icon(0, T::Towel)->opacity(), 255);
}

TEST(SpaView, TheTowelWipesEachDropOnceAndTheCycleStartsAgainAtTheSixth) {
    Spa g(7);
    g.ready();
    g.pickUp(T::Scrub1);
    g.scrubAll({0, 10});
    g.lift();
    g.pickUp(T::Shower);
    // Moves are counted even when the finger stays on one spot. The shower needs 247 of them; 300
    // is only a cap that keeps a broken count from looping for ever.
    for (int i = 0; i < 300 && g.s->held() == T::Shower; ++i) g.to({100, 900});
    g.lift();
    g.pickUp(T::Towel);
    for (int k = 1; k <= 5; ++k) {
        g.to(g.s->drop(k)->position());
        g.frames(1);
        EXPECT_FALSE(g.s->drop(k)->isVisible()) << k;
    }
    g.to(g.s->drop(2)->position());  // already wiped: not counted again
    EXPECT_EQ(g.s->dropCount(), 5);
    EXPECT_EQ(g.s->held(), T::Towel);
    // The sixth drop ends the step and puts the count back to 0, so the next cycle has to wipe six
    // again.
    g.to(g.s->drop(6)->position());
    EXPECT_EQ(g.s->held(), T::None);
    EXPECT_EQ(g.s->dropCount(), 0);
    g.seconds(0.75);
    // The cycle has closed: the scrub is ready once more and the towel is faded until the next
    // shower.
    EXPECT_EQ(g.s->icon(0, T::Scrub1)->opacity(), 255);
    EXPECT_EQ(g.s->icon(0, T::Towel)->opacity(), 150);
    EXPECT_TRUE(g.s->icon(0, T::Towel)->isVisible());
    EXPECT_FALSE(g.s->activityLocked());
}

TEST(SpaView, TheNoseStripPullsTheDirtOffOnceAndHoldsTheToolsForTwoSeconds) {
    Spa g(7);
    g.ready();
    g.goTo(3);
    g.pickUp(T::NoseStrip);
    EXPECT_EQ(g.s->icon(3, T::NoseStrip)->picture(), "SNoseCB.png");
    EXPECT_TRUE(g.s->icon(3, T::NoseStrip)->isVisible());
    // Touching the dirt takes the strip out of the hand at once, with the finger still down; the
    // rest runs on time, not on moves.
    g.to(g.s->noseDirt()->position());
    EXPECT_EQ(g.s->held(), T::None);
    g.up({384, 521});
    g.seconds(0.55);
    EXPECT_EQ(g.s->inHand(T::NoseStrip)->position(), Vec2(384, 526));
    EXPECT_EQ(g.s->noseDirt()->localZOrder(), 4);
    EXPECT_LT(g.s->noseDirt()->opacity(), 255);
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 0);
    // 1.55 s after the finger was lifted: the dirt is gone and the finishing sound has played, but
    // the tools are still locked.
    g.seconds(1.0);
    EXPECT_EQ(g.s->noseDirt()->opacity(), 0);
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    EXPECT_TRUE(g.s->activityLocked());
    // 2.05 s in all, just past the two-second hold.
    g.seconds(0.5);
    EXPECT_EQ(g.s->inHand(T::NoseStrip)->position(), kParked);
    EXPECT_EQ(g.s->icon(3, T::NoseStrip)->picture(), "SNoseCF.png");
    EXPECT_FALSE(g.s->activityLocked());

    // Once the dirt is gone the strip is carried and changes nothing.
    g.pickUp(T::NoseStrip);
    g.to(g.s->noseDirt()->position());
    EXPECT_EQ(g.s->held(), T::NoseStrip);
    g.lift();
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
}

TEST(SpaView, SteamerAndSpraysEndOnTheirHundredthMoveWhereverTheyAre) {
    struct Case {
        int page;
        T tool;
        const char* loop;
    };
    // Each case opens a spa of its own, so the sound counts start from 0; the two sprays share one
    // loop file and would otherwise add up.
    for (const Case& c : {Case{3, T::Steamer, "DRWSteam.mp3"}, Case{6, T::Spray1, "DRWspray.mp3"},
                          Case{6, T::Spray2, "DRWspray.mp3"}}) {
        SCOPED_TRACE(c.loop);
        Spa g(7);
        g.ready();
        g.goTo(c.page);
        g.pickUp(c.tool);
        EXPECT_TRUE(g.s->emitter(c.tool)->isVisible());
        EXPECT_FALSE(g.s->icon(c.page, c.tool)->isVisible());
        // One move short of the end: the tool is still held, and its loop has been started once,
        // not once per move.
        g.moves(99);
        EXPECT_EQ(g.s->held(), c.tool);
        ASSERT_EQ(g.loopIds(c.loop).size(), 1u);
        g.moves(1);
        EXPECT_EQ(g.s->held(), T::None);
        EXPECT_FALSE(g.s->emitter(c.tool)->isVisible());
        EXPECT_EQ(g.stopsOf(g.loopIds(c.loop)[0]), 1);
        EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
        g.seconds(0.75);
        EXPECT_TRUE(g.s->icon(c.page, c.tool)->isVisible());
        // Again at any time, another hundred moves.
        g.pickUp(c.tool);
        g.moves(100);
        EXPECT_EQ(g.s->held(), T::None);
        EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 2);
    }
}

TEST(SpaView, PimplesBurstOneByOneAboveTheCoverAndTheSixthEndsTheStep) {
    Spa g(7);
    g.ready();
    g.goTo(4);
    g.pickUp(T::PimpleRemover);
    // The remover's picture is centred (-75, 70) from the finger, halfway to the tip at (-150,
    // 140). With the finger at pimple + (150, -140), the tip is on the pimple and the picture's
    // centre is at pimple + (75, -70).
    const Vec2 reach{150, -140};  // from the finger to the remover's tip
    for (int i = 1; i <= SpaLevel::kPimples; ++i) {
        SCOPED_TRACE(i);
        // Checked at the start of each round, so the step can't have ended before the sixth
        // pimple.
        EXPECT_EQ(g.s->held(), T::PimpleRemover);
        g.to(g.s->pimple(i)->position() + reach);
        EXPECT_EQ(g.sfxPlays("DRWPimple Burst.mp3"), i);
        EXPECT_EQ(g.s->pimple(i)->localZOrder(), 5);
        EXPECT_TRUE(near(g.s->inHand(T::PimpleRemover)->position(),
                         g.s->pimple(i)->position() + reach + Vec2{-75, 70}));
        // In the last round the remover has already left the hand, so this move also shows that an
        // empty hand bursts nothing.
        g.to(g.s->pimple(i)->position() + reach);  // popped once only
        EXPECT_EQ(g.sfxPlays("DRWPimple Burst.mp3"), i);
    }
    EXPECT_EQ(g.s->held(), T::None);
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    g.seconds(0.8);
    EXPECT_EQ(g.s->pimple(1)->picture(), "SPimple3.png");
    EXPECT_EQ(g.s->pimple(1)->opacity(), 0);
}

TEST(SpaView, ThePluckerTakesEveryHairUnderItInOneMoveAndEndsWithTheSixth) {
    Spa g(7);
    g.ready();
    g.goTo(4);
    g.pickUp(T::Plucker);
    const Vec2 reach{170, 10};
    // Hairs 2 and 3 are left for last, so that one pull can both take two hairs and finish the
    // step.
    for (int i : {1, 4, 5, 6}) {
        g.to(g.s->hairBox(i)->position() + reach);
        g.frames(1);
    }
    EXPECT_EQ(g.sfxPlays("DRWTwizzer.mp3"), 4);
    EXPECT_EQ(g.s->held(), T::Plucker);
    // Hairs 2 and 3 lie close enough for one pull.
    const Vec2 between = (g.s->hairBox(2)->position() + g.s->hairBox(3)->position()) * 0.5f;
    g.to(between + reach);
    // One move raises the count from 4 to 6: each hair taken plays its own sound, and the sixth
    // ends the step in the same move.
    EXPECT_EQ(g.sfxPlays("DRWTwizzer.mp3"), 6);
    EXPECT_EQ(g.s->held(), T::None);
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    g.seconds(0.85);
    // The plucked hairs drop to y -20, the pair from the last pull included.
    for (int i = 1; i <= SpaLevel::kHairs; ++i) EXPECT_FLOAT_EQ(g.s->hair(i)->position().y, -20);
}

TEST(SpaView, TheLemonGoesLeftFirstThenItsShowerCountsAHundredMovesAndTheTowelEndsThePage) {
    Spa g(7);
    g.ready();
    g.goTo(5);
    g.pickUp(T::Lemon);
    EXPECT_EQ(g.s->lemonHalf()->picture(), "SLemonP2.png");
    EXPECT_TRUE(g.s->closedEyes()->isVisible());
    // A lemon big enough to lie over both slices at once places the left one only.
    g.s->inHand(T::Lemon)->setScale(3);
    g.to((g.s->lemonSlice(0)->position() + g.s->lemonSlice(1)->position()) * 0.5f);
    EXPECT_EQ(g.s->held(), T::None);
    // 254 marks a slice as placed; the right one keeps 255 and needs a second lemon.
    EXPECT_EQ(g.s->lemonSlice(0)->opacity(), 254);
    EXPECT_EQ(g.s->lemonSlice(1)->opacity(), 255);
    g.up({0, 0});
    g.seconds(0.55);
    EXPECT_TRUE(g.s->lemonSlice(0)->isVisible());
    EXPECT_FLOAT_EQ(g.s->lemonSlice(0)->scaleX(), 1);
    EXPECT_FALSE(g.s->activityLocked());
    // Back to its normal size, so the second slice is placed by an ordinary touch.
    g.s->inHand(T::Lemon)->setScale(1);

    g.pickUp(T::Lemon);
    EXPECT_FALSE(g.s->lemonHalf()->isVisible());  // the second cut
    g.to(g.s->lemonSlice(1)->position());
    EXPECT_EQ(g.s->lemonSlice(1)->opacity(), 254);
    // The two slices together give one finishing sound.
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    g.up({0, 0});
    g.seconds(0.55);
    EXPECT_EQ(g.s->icon(5, T::Shower)->opacity(), 255);
    EXPECT_EQ(g.s->icon(5, T::Lemon)->opacity(), 150);
    EXPECT_TRUE(g.s->closedEyes()->isVisible());  // closed until the shower is done

    g.pickUp(T::Shower);
    // This place is off her face, so the hundred moves count wherever the shower is held.
    g.moves(99, {60, 960});
    EXPECT_EQ(g.s->held(), T::Shower);
    g.moves(1, {60, 960});
    EXPECT_EQ(g.s->held(), T::None);
    EXPECT_FALSE(g.s->closedEyes()->isVisible());
    // The slices are put back for another round: hidden, and small again at 0.3 after growing to 1
    // when placed. The half lemon returns with its first picture.
    EXPECT_FALSE(g.s->lemonSlice(0)->isVisible());
    EXPECT_FLOAT_EQ(g.s->lemonSlice(1)->scaleX(), 0.3f);
    EXPECT_TRUE(g.s->lemonHalf()->isVisible());
    EXPECT_EQ(g.s->lemonHalf()->picture(), "SLemonP1.png");
    for (int k = 1; k <= SpaLevel::kDrops; ++k) EXPECT_TRUE(g.s->drop(k)->isVisible()) << k;
    g.seconds(0.75);
    EXPECT_EQ(g.s->icon(5, T::Shower)->opacity(), 150);
    EXPECT_EQ(g.s->icon(5, T::Towel)->opacity(), 255);

    g.pickUp(T::Towel);
    g.wipeDrops();
    EXPECT_EQ(g.s->held(), T::None);
    g.up({0, 0});
    g.seconds(0.75);
    // The page has come round: the lemon is ready again and the towel faded, as on entry.
    EXPECT_EQ(g.s->icon(5, T::Lemon)->opacity(), 255);
    EXPECT_EQ(g.s->lemonHalf()->opacity(), 255);
    EXPECT_EQ(g.s->icon(5, T::Towel)->opacity(), 150);
}

TEST(SpaView, LeavingTheLevelWithAToolHummingStopsItsSound) {
    Spa g(7);
    g.ready();
    g.goTo(3);
    g.pickUp(T::Steamer);
    // Far fewer than the hundred moves that end the steamer, so the sound can only be stopped by
    // leaving.
    g.moves(3);
    ASSERT_TRUE(g.s->loopSound().playing());
    // The id is taken before the scene changes, so that nothing has to be read from the level
    // after it is left.
    const auto id = g.loopIds("DRWSteam.mp3")[0];
    g.open(buildLevelMap());
    g.seconds(0.1);
    EXPECT_EQ(g.stopsOf(id), 1);
}

}  // namespace
