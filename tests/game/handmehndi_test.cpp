// The hand henna: a design from the strip, then cone, spray and drier in their order, each with
// its loop sound, then Next and the strip again.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game_harness.h"
#include "levels/ceremony/HandMehndi.h"

using namespace engine;
using game_test::Event;
using game_test::Game;
using game_test::onScreen;
using Tool = HandMehndi::Tool;

namespace {

struct Henna : Game {
    Henna() {
        open(HandMehndi::createScene());
        h = layer<HandMehndi>();
    }
    HandMehndi* h = nullptr;

    Sprite* box(int n) { return h->toolBox(n); }
    Sprite* next() { return find("UI_NextLevel.png"); }
    std::vector<Sprite*> checks() { return h->cover().checkPoints(); }

    // A design in sight once the strip has scrolled to its left end.
    void choose(int design = 9) {
        seconds(1.6);
        tapNode(h->designButton(design));
        seconds(1.4);
    }
    void pickUp(int n) {
        down(centre(box(n)));
        frames(1);
    }
    // The brush lands one move behind the finger, and exactly on it after a short move, so
    // each point is reached by a short move onto it.
    void rubTo(Vec2 scene) {
        move(onScreen(scene) - Vec2{1.5f, 0});
        move(onScreen(scene));
        frames(1);
    }
    void rubOver(const std::vector<Sprite*>& points) {
        for (Sprite* c : points) rubTo(c->position());
    }
    void lift() {
        up({384, 600});
        seconds(0.8);
    }
    void cone() {
        pickUp(1);
        rubOver(checks());
        up({384, 600});
        seconds(0.8);
    }
    void spray() {
        pickUp(2);
        for (int i = 0; i < 400 && h->toolInUse() == Tool::Spray; ++i) {
            move(onScreen({i % 2 ? 300.f : 302.f, 480}));
            frames(1);
        }
        lift();
    }
    void drier(int moves = HandMehndi::kDrierMoves) {
        pickUp(3);
        for (int i = 0; i < moves; ++i) {
            move({i % 2 ? 100.f : 110.f, 950});
            frames(1);
        }
        lift();
    }
};

TEST(HandMehndi, TheStripChoosesOnATapOnceUnlockedButNotOnAScroll) {
    Henna g;
    EXPECT_EQ(LEVEL, 5);
    Button* first = g.h->designButton(1);
    EXPECT_TRUE(g.h->designView()->viewRect().contains(Game::centre(first)));
    g.tapNode(first);  // still locked from the entry
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 0);

    g.seconds(1.6);
    EXPECT_TRUE(g.h->designView()->viewRect().contains(Game::centre(g.h->designButton(10))));
    const Vec2 at = Game::centre(g.h->designButton(9));
    g.drag(at, {at.x + 300, at.y}, 20, 1.0);
    g.seconds(1.5);
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 0);
    EXPECT_EQ(g.h->wetDesign()->picture(), "HandM_MehB1.png");

    g.seconds(1.0);
    const float viewY = g.h->designView()->position().y;
    const float boxY = g.box(1)->position().y;
    g.tapNode(g.h->designButton(8));
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 1);
    EXPECT_EQ(g.h->wetDesign()->picture(), "HandM_MehB8.png");
    EXPECT_EQ(g.h->dryDesign()->picture(), "HandM_MehA8.png");
    EXPECT_EQ(g.h->wetDesign()->localZOrder(), 2);  // under the fresh cover
    g.tapNode(g.h->designButton(9));                // the strip is on its way down
    EXPECT_EQ(g.h->wetDesign()->picture(), "HandM_MehB8.png");

    g.seconds(1.4);
    EXPECT_FLOAT_EQ(g.h->designView()->position().y, viewY - 500);
    EXPECT_FLOAT_EQ(g.box(1)->position().y, boxY + 500);
    EXPECT_TRUE(Game::centre(g.box(3)).y > 0);
    EXPECT_FALSE(g.h->activityLocked());
}

TEST(HandMehndi, ConeRubsOffTheCoverUntilSeventyPointsAndAPauseKeepsTheProgress) {
    Henna g;
    g.choose();
    g.pickUp(2);  // not its turn
    EXPECT_EQ(g.h->toolInUse(), Tool::None);
    g.up(Game::centre(g.box(2)));

    g.pickUp(1);
    EXPECT_EQ(g.h->toolInUse(), Tool::Cone);
    EXPECT_FALSE(g.h->toolIcon(1)->isVisible());
    EXPECT_TRUE(g.h->activityLocked());
    std::vector<Sprite*> pts = g.checks();
    g.rubOver({pts.begin(), pts.begin() + 30});
    EXPECT_TRUE(g.h->wetDesign()->isVisible());
    const int soFar = g.h->cover().cleared();
    EXPECT_GE(soFar, 30);
    EXPECT_LT(soFar, HandMehndi::kConeNeeded);

    // A move of one unit or less stamps nothing and leaves the probe, but still scans.
    const Vec2 probe = g.h->cover().probe()->position();
    g.move(onScreen(pts[29]->position()) + Vec2{0.5f, 0});
    EXPECT_EQ(g.h->cover().probe()->position(), probe);

    g.lift();
    EXPECT_EQ(g.h->toolInUse(), Tool::None);
    EXPECT_EQ(g.h->toolInHand(1)->position(), Vec2(1000000, 1000000));
    EXPECT_TRUE(g.h->toolIcon(1)->isVisible());
    EXPECT_FALSE(g.h->activityLocked());
    EXPECT_EQ(g.h->cover().cleared(), soFar);

    // Back to it: the whole hand, but the step ends at 70 and the rest of the stroke is idle.
    g.clearEvents();
    g.pickUp(1);
    g.rubOver(pts);
    EXPECT_EQ(g.h->toolInUse(), Tool::None);
    EXPECT_EQ(g.sfxPlays("PSnd2.mp3"), 1);
    EXPECT_EQ(g.events("particle").size(), 1u);
    EXPECT_EQ(g.h->cover().cleared(), 0);
    for (Sprite* c : pts) EXPECT_EQ(c->opacity(), 255);
    EXPECT_EQ(g.h->wetDesign()->localZOrder(), 5);  // above the cover: all of it shows
    EXPECT_EQ(g.box(2)->opacity(), 150);
    g.seconds(0.75);
    EXPECT_EQ(g.box(1)->opacity(), 150);
    EXPECT_EQ(g.h->toolIcon(1)->opacity(), 150);
    EXPECT_EQ(g.box(2)->opacity(), 255);
    EXPECT_EQ(g.h->toolIcon(2)->opacity(), 255);
    EXPECT_FALSE(g.h->activityLocked());
}

TEST(HandMehndi, OneMoveThatClearsSeveralPointsPastSeventyEndsTheCone) {
    Henna g;
    g.choose();
    g.pickUp(1);
    // A spot over several points, and every point whose own spot does not reach them.
    std::vector<Sprite*> pts = g.checks();
    const Vec2 spot = (pts[64]->position() + pts[69]->position()) * 0.5f;
    const Size probe = g.h->cover().probe()->boundingBox().size;
    auto probeAt = [probe](Vec2 c) {
        return Rect(c.x - probe.width / 2, c.y - probe.height / 2, probe.width, probe.height);
    };
    std::vector<Sprite*> under, rest;
    for (Sprite* c : pts) (probeAt(spot).intersects(c->boundingBox()) ? under : rest).push_back(c);
    std::erase_if(rest, [&](Sprite* c) {
        return std::any_of(under.begin(), under.end(), [&](Sprite* u) {
            return probeAt(c->position()).intersects(u->boundingBox());
        });
    });
    g.rubOver(rest);
    ASSERT_EQ(g.h->toolInUse(), Tool::Cone);
    ASSERT_LT(g.h->cover().cleared(), HandMehndi::kConeNeeded);
    ASSERT_GT(g.h->cover().cleared() + static_cast<int>(under.size()), HandMehndi::kConeNeeded);
    g.rubTo(spot);
    EXPECT_EQ(g.h->toolInUse(), Tool::None);
    EXPECT_EQ(g.sfxPlays("PSnd2.mp3"), 1);
}

TEST(HandMehndi, ScrubSoundPlaysOnlyWhileTheProbeIsOverThePaste) {
    Henna g;
    g.choose();
    g.pickUp(1);
    const Vec2 off = onScreen({20, 960}), on = onScreen({384, 600});
    for (float dx : {0.f, 10.f, 20.f}) g.move(off + Vec2{dx, 0});  // off the box and the paste
    ASSERT_FALSE(g.h->loopSound().playing());
    g.clearEvents();
    // The sound goes by the probe, which trails the finger by a move.
    g.move(on);
    g.move(on + Vec2{10, 0});
    EXPECT_TRUE(g.loopIds("DRWScrub.mp3").empty());
    g.move(on + Vec2{20, 0});
    g.move(on + Vec2{30, 0});
    ASSERT_EQ(g.loopIds("DRWScrub.mp3").size(), 1u);
    const std::int64_t id = g.loopIds("DRWScrub.mp3")[0];
    for (float dx : {0.f, 10.f}) g.move(off + Vec2{dx, 0});
    EXPECT_EQ(g.stopsOf(id), 0);
    g.move(off + Vec2{20, 0});
    EXPECT_EQ(g.stopsOf(id), 1);
    EXPECT_FALSE(g.h->loopSound().playing());
}

TEST(HandMehndi, SprayDarkensOnceForEveryPointUnderItUntilThePasteIsDry) {
    Henna g;
    g.choose();
    g.cone();
    g.pickUp(2);
    EXPECT_EQ(g.h->toolInUse(), Tool::Spray);
    // The mist lands above the finger, over a cluster of points.
    const Vec2 finger{300, 480};
    g.move(onScreen(finger));
    const int under = g.h->cover().underProbe();
    ASSERT_GT(under, 1);
    EXPECT_EQ(g.h->dryDesign()->opacity(), under);
    EXPECT_EQ(g.h->wetDesign()->opacity(), 255 - under);
    EXPECT_EQ(g.h->toolInHand(2)->position(), Vec2(finger.x - 20, finger.y + 120 * 1.0f));
    g.lift();
    EXPECT_EQ(g.h->dryDesign()->opacity(), under);  // kept for the next go

    g.spray();
    EXPECT_EQ(g.h->dryDesign()->opacity(), 255);
    EXPECT_EQ(g.h->wetDesign()->opacity(), 0);
    EXPECT_EQ(g.sfxPlays("PSnd2.mp3"), 2);
    EXPECT_EQ(g.box(2)->opacity(), 150);
    EXPECT_EQ(g.box(3)->opacity(), 255);
    EXPECT_EQ(g.h->toolIcon(2)->opacity(), 150);
    EXPECT_TRUE(g.h->toolIcon(2)->isVisible());
}

TEST(HandMehndi, EachToolStartsItsLoopOnceAndStopsItByItsId) {
    struct Case {
        int tool;
        const char* loop;
    };
    for (const Case& c :
         {Case{1, "DRWScrub.mp3"}, Case{2, "DRWShower.mp3"}, Case{3, "DRWSteam.mp3"}}) {
        SCOPED_TRACE(c.loop);
        Henna g;
        g.choose();
        if (c.tool > 1) g.cone();
        if (c.tool > 2) g.spray();
        g.pickUp(c.tool);
        for (float x : {380.f, 384.f, 388.f, 392.f}) g.move(onScreen({x, 500}));
        ASSERT_EQ(g.loopIds(c.loop).size(), 1u);
        const std::int64_t id = g.loopIds(c.loop)[0];
        EXPECT_EQ(g.h->loopSound().id(), static_cast<unsigned>(id));
        EXPECT_EQ(g.stopsOf(id), 0);
        g.lift();
        EXPECT_EQ(g.stopsOf(id), 1);
        EXPECT_FALSE(g.h->loopSound().playing());
    }
}

TEST(HandMehndi, LeavingWhileAToolHumsStopsItsLoop) {
    Henna g;
    g.choose();
    g.pickUp(1);
    g.move(onScreen({384, 600}));
    g.move(onScreen({394, 600}));
    ASSERT_TRUE(g.h->loopSound().playing());
    const unsigned id = g.h->loopSound().id();
    // A second finger on the settings and replay buttons.
    auto tap2 = [&](Vec2 p) {
        g.director().touchDown(1, p);
        g.frames(1);
        g.director().touchUp(1, p);
    };
    tap2(Game::centre(g.find("UI_Setting.png")));
    g.seconds(0.6);
    tap2(Game::centre(g.find("UI_Replay.png")));
    g.seconds(1.2);
    EXPECT_EQ(g.stopsOf(id), 1);
}

TEST(HandMehndi, DrierCountsMovesThenNextArrivesAndTheStripReturns) {
    Henna g;
    g.java.banner = true;
    g.choose();
    g.cone();
    g.spray();
    g.drier(60);  // far from the hand: moves count, not distance or place
    EXPECT_EQ(g.h->drierMoves(), 60);
    EXPECT_EQ(g.next()->position(), Vec2(900, 880));

    g.pickUp(3);
    for (int i = 0; i < 39; ++i) g.move({i % 2 ? 100.f : 110.f, 950});
    EXPECT_EQ(g.h->toolInUse(), Tool::Drier);
    g.clearEvents();
    g.move({120, 950});
    EXPECT_EQ(g.h->toolInUse(), Tool::None);
    EXPECT_EQ(g.h->drierMoves(), 0);
    EXPECT_EQ(g.sfxPlays("PSnd2.mp3"), 1);
    g.up({120, 950});
    g.seconds(0.55);
    EXPECT_EQ(g.next()->position(), Vec2(700, 880));
    EXPECT_TRUE(g.h->activityLocked());
    g.seconds(1.5);
    EXPECT_FALSE(g.h->activityLocked());
    EXPECT_EQ(g.box(1)->opacity(), 255);
    EXPECT_EQ(g.box(3)->opacity(), 150);
    EXPECT_TRUE(g.h->toolIcon(3)->isVisible());
    EXPECT_LT(Game::centre(g.box(1)).y, 0);  // the boxes are down again
    EXPECT_TRUE(g.h->designView()->viewRect().contains(Game::centre(g.h->designButton(10))));

    // Another design while Next keeps pulsing: a fresh cover and the cone again.
    g.tapNode(g.h->designButton(10));
    EXPECT_EQ(g.h->wetDesign()->picture(), "HandM_MehB10.png");
    EXPECT_EQ(g.h->dryDesign()->opacity(), 0);
    EXPECT_EQ(g.h->wetDesign()->opacity(), 255);
    g.seconds(1.4);
    const float a = g.next()->scaleX();
    g.frames(3);
    EXPECT_NE(g.next()->scaleX(), a);
    g.pickUp(1);
    EXPECT_EQ(g.h->toolInUse(), Tool::Cone);
    g.up(Game::centre(g.box(1)));
    g.seconds(0.8);

    g.tapNode(g.next());
    EXPECT_EQ(g.count("jni", "method", "ShowBanner"), 1);
    EXPECT_TRUE(ISBANNERVISIBLE);
    g.seconds(0.6);
    EXPECT_EQ(g.sceneName(), "Haldi");
}

}  // namespace
