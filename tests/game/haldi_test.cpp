// The haldi: rose water, sandalwood, turmeric and the spoon in their order, then the level again
// to rub the paste onto both faces with the leaf, and Next to the spa.

#include <gtest/gtest.h>

#include <vector>

#include "game_harness.h"
#include "levels/ceremony/Haldi.h"
#include "menus/LevelScreen.h"

using namespace engine;
using game_test::Event;
using game_test::Game;
using game_test::onScreen;
using Tool = Haldi::Tool;

namespace {

// The level opened at sub-scene 1 (mixing) or 2 (rubbing with the leaf), with the entry animation
// over. `h` points into the running scene, so call refresh() whenever the level has been reopened.
struct HaldiGame : Game {
    explicit HaldiGame(int sub = 1) {
        // Set after the base constructor, which resets the globals, and before createScene, so
        // that the level opens at this sub-scene.
        HLDSCENENO = sub;
        open(Haldi::createScene());
        h = layer<Haldi>();
        seconds(1.6);  // the first items have risen
    }
    Haldi* h = nullptr;

    void refresh() { h = layer<Haldi>(); }
    // Takes item n and carries it into the bowl.
    void pourItem(int n) {
        // The finger stays down at the end, so a pour has to start from the move into the bowl,
        // not from a release. onScreen turns scene height 700 into 512 + 188 * 0.8 = 662.4.
        down(centre(h->item(n)));
        frames(1);
        move(onScreen({400, 500}));
        move(onScreen({400, 700}));
        frames(1);
    }
    void rubTo(Vec2 scene) {
        // Arrives by a short 1.5-unit move, as the hand henna test does, because the brush there
        // lands one move behind the finger.
        move(onScreen(scene) - Vec2{1.5f, 0});
        move(onScreen(scene));
        frames(1);
    }
    void takeLeaf() {
        // Leaves the finger down, ready for rubTo; the test lifts it with up().
        down(centre(h->leafItem()));
        frames(1);
    }
};

TEST(Haldi, MixingGoesRoseWaterSandalwoodTurmericSpoonAndReopensToApply) {
    HaldiGame g;
    EXPECT_EQ(LEVEL, 6);
    EXPECT_EQ(g.h->subScene(), 1);
    g.pourItem(2);  // sandalwood is not yet its turn
    EXPECT_EQ(g.h->toolInUse(), Tool::None);
    // The missing tap sound is what shows the refusal: after a good pour the tool in use is None
    // as well.
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 0);
    g.up({400, 700});

    struct Step {
        int item;
        const char* loop;
        int next;  // the item that becomes usable 2.7 s later
    };
    for (const Step& s :
         {Step{1, "WatPour.mp3", 2}, Step{2, "PowderPour.mp3", 3}, Step{3, "PowderPour.mp3", 4}}) {
        SCOPED_TRACE(s.item);
        // Sandalwood and turmeric share PowderPour.mp3, so without this the turmeric pass would
        // find two loops instead of one.
        g.clearEvents();
        g.pourItem(s.item);
        EXPECT_EQ(g.h->toolInUse(), Tool::None);
        EXPECT_EQ(g.h->item(s.item)->opacity(), 150);
        // The checks fall about 0.6, 2.2 and 2.8 s after the pour: the loop is running, then it
        // has stopped with the level still locked, then the lock is off and the next item is lit.
        g.seconds(0.6);
        EXPECT_EQ(g.loopIds(s.loop).size(), 1u);
        EXPECT_EQ(g.events("particle").size() >= 1, true);
        g.seconds(1.6);
        ASSERT_EQ(g.loopIds(s.loop).size(), 1u);
        EXPECT_EQ(g.stopsOf(g.loopIds(s.loop)[0]), 1);
        EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);  // the done burst at the bowl
        EXPECT_TRUE(g.h->activityLocked());
        g.seconds(0.6);
        EXPECT_FALSE(g.h->activityLocked());
        EXPECT_EQ(g.h->item(s.next)->opacity(), 255);
        g.pourItem(s.item);  // once poured, never again
        EXPECT_EQ(g.h->toolInUse(), Tool::None);
        g.up({400, 700});
        g.seconds(1.5);  // the turmeric and the spoon rise after the sandalwood
    }
    EXPECT_FLOAT_EQ(g.h->bowlPaste()->scaleX(), 1.0f);

    g.clearEvents();
    g.pourItem(4);
    g.seconds(0.6);
    ASSERT_EQ(g.loopIds("HaldiMix.mp3").size(), 1u);
    g.seconds(3.0);
    EXPECT_EQ(g.stopsOf(g.loopIds("HaldiMix.mp3")[0]), 1);
    EXPECT_EQ(g.h->bowlMixedPaste()->opacity(), 255);
    // At 3.6 s the paste is mixed but the sub-scene is still 1. A second later it is 2 and the
    // level reopens by itself, which is why `h` is looked up again below.
    EXPECT_EQ(HLDSCENENO, 1);
    g.seconds(1.0);
    EXPECT_EQ(HLDSCENENO, 2);
    g.seconds(1.2);
    g.refresh();
    ASSERT_NE(g.h, nullptr);
    EXPECT_EQ(g.h->subScene(), 2);
    EXPECT_NE(g.find("HldLeafP.png"), nullptr);
}

TEST(Haldi, AMixingToolDroppedOutsideTheBowlGoesHomeAndCanBeTakenAgain) {
    HaldiGame g;
    const Vec2 home = g.h->item(1)->position();
    g.down(Game::centre(g.h->item(1)));
    EXPECT_EQ(g.h->toolInUse(), Tool::RoseWater);
    EXPECT_FALSE(g.h->item(1)->isVisible());
    EXPECT_TRUE(g.h->activityLocked());
    g.move({100, 400});
    g.up({100, 400});
    g.seconds(0.75);
    // The far-off position is where the in-hand sprite is parked while unused; the panel's own
    // item shows again instead.
    EXPECT_EQ(g.h->inHand(1)->position(), Vec2(1000000, 1000000));
    EXPECT_TRUE(g.h->item(1)->isVisible());
    EXPECT_EQ(g.h->item(1)->position(), home);
    EXPECT_FALSE(g.h->activityLocked());
    // Taking it a second time proves that the failed drop did not use up the rose water's turn.
    g.down(Game::centre(g.h->item(1)));
    EXPECT_EQ(g.h->toolInUse(), Tool::RoseWater);
}

TEST(Haldi, TheLeafCoversBothFacesThenNextArrivesAndLeadsToTheSpa) {
    HaldiGame g(2);
    // The 35 points are rubbed as 0 to 16 for the first face, 17 to 33 for the second, and 34 last
    // if it is still needed.
    const std::vector<Sprite*> pts = g.h->cover().checkPoints();
    ASSERT_EQ(pts.size(), 35u);

    g.takeLeaf();
    EXPECT_EQ(g.h->toolInUse(), Tool::Leaf);
    EXPECT_EQ(g.h->leafItem()->opacity(), 254);
    EXPECT_EQ(g.h->leafItem()->picture(), "HldLeafU.png");
    EXPECT_EQ(g.h->bridePaste()->localZOrder(), 2);  // under the fresh cover
    // The bride's face, then a pause: the points stay cleared and the cover is not refilled.
    for (int i = 0; i < 17; ++i) g.rubTo(pts[static_cast<std::size_t>(i)]->position());
    EXPECT_TRUE(g.h->bridePaste()->isVisible());
    for (int i = 0; i < 17; ++i) EXPECT_EQ(pts[static_cast<std::size_t>(i)]->opacity(), 0) << i;
    // Kept as a count rather than 17, since the brush can also clear neighbours of the points it
    // is aimed at.
    const int soFar = g.h->cover().cleared();
    g.up({384, 600});
    g.seconds(0.8);
    EXPECT_FALSE(g.h->activityLocked());
    // From here a render_target event would mean that taking the leaf again had refilled the cover
    // and lost the progress.
    g.clearEvents();
    g.takeLeaf();
    EXPECT_EQ(g.events("render_target").size(), 0u);
    EXPECT_EQ(g.h->bridePaste()->isVisible(), true);
    EXPECT_EQ(g.h->cover().cleared(), soFar);

    for (int i = 17; i < 34; ++i) g.rubTo(pts[static_cast<std::size_t>(i)]->position());
    // Earlier strokes may have cleared point 34 already. While the count is below 35, Next must
    // still wait at x = 900; the last point then finishes the level.
    if (g.h->cover().cleared() < 35) {
        EXPECT_EQ(g.find("UI_NextLevel.png")->position(), Vec2(900, 880));
        g.rubTo(pts[34]->position());
    }
    EXPECT_EQ(g.h->toolInUse(), Tool::None);
    // Counted since the clear after the pause, so both bursts come at the end and none when the
    // bride's face alone was rubbed.
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 2);  // a burst on each face
    EXPECT_EQ(g.h->groomPaste()->localZOrder(), 5);
    g.up({384, 600});
    g.seconds(1.0);
    EXPECT_EQ(g.find("UI_NextLevel.png")->position(), Vec2(700, 880));
    EXPECT_TRUE(g.h->activityLocked());
    g.takeLeaf();  // done: the leaf stays on the panel
    EXPECT_EQ(g.h->toolInUse(), Tool::None);

    g.tapNode(g.find("UI_NextLevel.png"));
    g.seconds(0.6);
    EXPECT_EQ(g.sceneName(), "SpaView");
}

TEST(Haldi, TheScrubLoopStartsOnceOverAFaceAndStopsByItsId) {
    HaldiGame g(2);
    g.takeLeaf();
    // `off` is already a screen point, while `on` is in scene units and goes through onScreen at
    // each use.
    const Vec2 off = onScreen({700, 150}), on = g.h->bridePaste()->position();
    for (float dx : {0.f, 10.f, 20.f}) g.move(off + Vec2{dx, 0});
    ASSERT_FALSE(g.h->loopSound().playing());
    g.clearEvents();
    // Several small moves, because the brush may trail the finger; the extra ones over the face
    // must not start a second loop.
    for (float dx : {0.f, 10.f, 20.f, 30.f}) g.move(onScreen(on) + Vec2{dx, 0});
    ASSERT_EQ(g.loopIds("DRWScrub.mp3").size(), 1u);
    const std::int64_t id = g.loopIds("DRWScrub.mp3")[0];
    EXPECT_EQ(g.h->loopSound().id(), static_cast<unsigned>(id));
    for (float dx : {0.f, 10.f, 20.f}) g.move(off + Vec2{dx, 0});
    EXPECT_EQ(g.stopsOf(id), 1);
    for (float dx : {0.f, 10.f, 20.f, 30.f}) g.move(onScreen(on) + Vec2{dx, 0});
    // Coming back to the face is a new play with its own id, so the list since the clear now holds
    // two, and lifting the finger must stop the second.
    ASSERT_EQ(g.loopIds("DRWScrub.mp3").size(), 2u);
    g.up(onScreen(on));
    EXPECT_EQ(g.stopsOf(g.loopIds("DRWScrub.mp3")[1]), 1);
}

TEST(Haldi, ReplayKeepsTheSubSceneAndTheLevelMapStartsWithTheMixing) {
    HaldiGame g(2);
    g.tapNode(g.find("UI_Setting.png"));
    g.seconds(0.6);
    g.tapNode(g.find("UI_Replay.png"));
    g.seconds(1.2);
    g.refresh();
    ASSERT_NE(g.h, nullptr);
    EXPECT_EQ(g.h->subScene(), 2);

    g.back();
    g.seconds(0.6);
    EXPECT_EQ(g.sceneName(), "LevelScreen");
    // Leaving for the level map puts the global back to 1, so the createScene below, which is
    // given no sub-scene, opens the mixing.
    EXPECT_EQ(HLDSCENENO, 1);
    g.open(Haldi::createScene());
    g.refresh();
    EXPECT_EQ(g.h->subScene(), 1);
}

}  // namespace
