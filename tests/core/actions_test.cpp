/*
 * Runs action trees and timers on a sprite in a headless engine and compares the node's state with
 * values worked out by hand. A typical test builds a Running, starts an action with runAction,
 * moves the frame clock on with seconds or frames, then reads the node back. Frames last 1/60 s,
 * so durations are picked to end on a known frame and the checks sit just before and after it. The
 * last test plays the same trees twice, through the engine and through ByHand, and wants bit-equal
 * results.
 */
#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "harness.h"

using namespace engine;
using testing_support::Headless;

namespace {

// The Headless base is constructed before the members, so the pictures are written and the engine
// exists by the time the sprite asks for its file.
struct Running : Headless {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Sprite> s = Sprite::create("b50x50.png");
    Running() {
        scene->addChild(s);
        // Makes the scene, and the sprite under it, running. Actions on a node outside a running
        // scene stay paused, so without this the clock would move nothing.
        director.runWithScene(scene);
    }
};

TEST(Actions, TweensHitHandComputedValuesAtChosenTimes) {
    struct Case {
        const char* what;
        // A factory and not an action, so the tree is built after the case's own engine is up.
        std::function<act::ActionPtr()> make;
        double at;
        std::function<float(Node&)> read;
        float expected;
    };
    // Expected values start from a fresh sprite: position 0, scale 1, rotation 0, opacity 255. So
    // fading to 55 over 1 s gives 255 + (55 - 255) * 0.5 = 155 half way, and scaling x to 0 gives
    // 1 - 0.25 = 0.75 after a quarter.
    const Case cases[] = {
        {"move-to half way",
         [] {
             return act::moveTo(1.0, {100, 0});
         },
         0.5, [](Node& n) { return n.position().x; }, 50},
        {"move-by end",
         [] {
             return act::moveBy(0.5, {0, 30});
         },
         0.5, [](Node& n) { return n.position().y; }, 30},
        {"scale-to xy", [] { return act::scaleTo(1.0, 0.0f, 1.0f); }, 0.25,
         [](Node& n) { return n.scaleX(); }, 0.75f},
        {"rotate-by", [] { return act::rotateBy(0.7, 720); }, 0.7,
         [](Node& n) { return n.rotation(); }, 720},
        {"fade-to half way", [] { return act::fadeTo(1.0, 55); }, 0.5,
         [](Node& n) { return float(n.opacity()); }, 155},
        {"fade-to 254 in 0 s is immediate", [] { return act::fadeTo(0, 254); }, 0,
         [](Node& n) { return float(n.opacity()); }, 254},
        {"jump peak of one jump",
         [] {
             return act::jumpTo(1.0, {0, 0}, 10, 1);
         },
         0.5, [](Node& n) { return n.position().y; }, 10},
        {"jump lands",
         [] {
             return act::jumpTo(3.0, {0, 0}, 10, 3);
         },
         3.0, [](Node& n) { return n.position().y; }, 0},
        {"back-out overshoots",
         [] {
             // backOut(0.5) is about 1.088, so x is near 108.8 here, past the target of 100 that
             // it comes back to at the end.
             return act::easeBackOut(act::moveTo(1.0, {100, 0}));
         },
         0.5, [](Node& n) { return n.position().x; }, float(100 * act::backOut(0.5))},
        {"in-out rate 1 is linear",
         [] {
             return act::easeInOut(act::moveTo(1.0, {100, 0}), 1.0f);
         },
         0.25, [](Node& n) { return n.position().x; }, 25},
    };
    for (const Case& c : cases) {
        Running r;
        r.s->runAction(c.make());
        r.seconds(c.at);
        EXPECT_NEAR(c.read(*r.s), c.expected, 0.01f) << c.what;
    }
}

// The curves are checked apart from nodes. backIn(0.5) is 0.25 * (1.35079 - 1.70158), about
// -0.088: it first pulls back below zero. inOut(0.25, 2) is half of (2 * 0.25) squared, 0.125.
TEST(Actions, EasingCurvesMatchTheirFormulas) {
    EXPECT_NEAR(act::backIn(0.5), 0.25 * (2.70158 * 0.5 - 1.70158), 1e-9);
    EXPECT_NEAR(act::backOut(0.5), 0.25 * (2.70158 * -0.5 + 1.70158) + 1, 1e-9);
    EXPECT_DOUBLE_EQ(act::backInOut(0.5), 0.5);
    EXPECT_DOUBLE_EQ(act::inOut(0.25, 2), 0.125);
    // Each curve has to pass through 0 and 1, or an eased tween would jump at its start or miss
    // its target.
    for (double t : {0.0, 1.0}) {
        EXPECT_NEAR(act::backIn(t), t, 1e-12);
        EXPECT_NEAR(act::backOut(t), t, 1e-12);
        EXPECT_NEAR(act::backInOut(t), t, 1e-12);
        EXPECT_NEAR(act::inOut(t, 3), t, 1e-12);
    }
}

TEST(Actions, RepeatedSequenceKeepsExactTimingOverThousandsOfCycles) {
    Running r;
    int calls = 0;
    // 0.3 s cycles: a frame boundary falls exactly on every 18th frame.
    r.s->runAction(act::repeatForever(
        act::sequence({act::moveBy(0.1, {1, 0}), act::delay(0.2), act::call([&] { ++calls; })})));
    // 900 s is 54000 frames, or 3000 cycles of 18. Time lost or gained when one cycle hands over
    // to the next would add up and shift a call by a frame, which the 17 and 1 frame steps below
    // would show.
    r.seconds(3000 * 0.3);
    EXPECT_EQ(calls, 3000);
    r.frames(17);
    EXPECT_EQ(calls, 3000);
    r.frames(1);
    EXPECT_EQ(calls, 3001);
}

// A node at rest only plays its loops: what screenshots wait for before they are taken.
TEST(Actions, ANodeComesToRestWhenOnlyItsLoopsAreLeft) {
    // One pulse lasts 0.2 s, so three take 0.6 s, while a hundred million would take 20 million
    // seconds and count as a loop.
    const auto pulse = [] {
        return act::sequence({act::scaleTo(0.1, 0.9f), act::scaleTo(0.1, 1.0f)});
    };
    struct Case {
        const char* what;
        act::ActionPtr action;
        double restsAfter;  // seconds; 0 = at rest from the start, -1 = never within 5 s
    };
    const Case cases[] = {
        {"a move", act::moveTo(1.0, {10, 0}), 1.0},
        {"a pulse forever", act::repeatForever(pulse()), 0},
        {"a pulse three times", act::repeat(pulse(), 3), 0.6},
        {"a spin-in, then a pulse a hundred million times",
         act::sequence({act::rotateBy(0.7, 720), act::repeat(pulse(), 100000000)}), 0.7},
        {"a pulse forever beside a move",
         act::spawn({act::repeatForever(pulse()), act::moveBy(0.5, {0, 5})}), 0.5},
        {"a long delay before a step", act::sequence({act::delay(100), act::show()}), -1},
    };
    for (const Case& c : cases) {
        Running r;
        r.s->runAction(c.action);
        // Checked without stepping a frame: a node that has just a loop is at rest as soon as the
        // loop is started.
        if (c.restsAfter == 0) {
            EXPECT_FALSE(r.s->hasEndingActions()) << c.what;
            continue;
        }
        EXPECT_TRUE(r.s->hasEndingActions()) << c.what;
        // Five seconds is far short of the 100 s delay, so the node still has an ending to wait
        // for, though nothing visible changes.
        if (c.restsAfter < 0) {
            r.seconds(5);
            EXPECT_TRUE(r.s->hasEndingActions()) << c.what;
            continue;
        }
        // Brackets the end: one frame early the node must still be busy, one frame late it must be
        // at rest. For 0.7 s that is frames 41 and 43; the exact frame is left open to rounding.
        r.seconds(c.restsAfter - 1.0 / 60);
        EXPECT_TRUE(r.s->hasEndingActions()) << c.what;
        r.frames(2);
        EXPECT_FALSE(r.s->hasEndingActions()) << c.what;
    }
}

// The two delays add up to 0.01 s, less than one frame of about 0.0167 s. Time left over from one
// step must therefore carry into the next within the same frame, and the placing must come in its
// turn.
TEST(Actions, InstantsFireInTurnEvenWhenOneFrameSpansSeveral) {
    Running r;
    std::vector<int> order;
    r.s->runAction(act::sequence({act::delay(0.005), act::call([&] { order.push_back(1); }),
                                  act::delay(0.005), act::call([&] { order.push_back(2); }),
                                  act::place({7, 7}), act::call([&] { order.push_back(3); })}));
    EXPECT_TRUE(order.empty());
    r.frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.s->position(), Vec2(7, 7));
}

// Hiding and the zero-length fade take effect inside runAction, before a frame is stepped. The
// sequence then waits at the delay, so show comes 60 frames later.
TEST(Actions, LeadingInstantsAndZeroDurationsCompleteAtOnce) {
    Running r;
    r.s->runAction(act::sequence({act::hide(), act::fadeTo(0, 253), act::delay(1), act::show()}));
    EXPECT_FALSE(r.s->isVisible());
    EXPECT_EQ(r.s->opacity(), 253);
    r.seconds(1.0);
    EXPECT_TRUE(r.s->isVisible());
}

// Starting the action uses up no time: the 0.5 s delay needs 30 whole frames after runAction, and
// the call comes in the thirtieth.
TEST(Actions, TimedStepsCountFromTheFrameAfterTheyStart) {
    Running r;
    bool done = false;
    r.s->runAction(act::sequence({act::delay(0.5), act::call([&] { done = true; })}));
    r.frames(29);
    EXPECT_FALSE(done);
    r.frames(1);
    EXPECT_TRUE(done);
}

TEST(Actions, SpawnRunsTogetherAndRepeatNStops) {
    Running r;
    // Both tweens share the same 0.8 s, so half way the turn is at 360 and the scale at 1 + (2 -
    // 1) * 0.5 = 1.5.
    r.s->runAction(act::spawn({act::rotateBy(0.8, 720), act::scaleTo(0.8, 2.0f)}));
    r.seconds(0.4);
    EXPECT_NEAR(r.s->rotation(), 360, 0.5);
    EXPECT_NEAR(r.s->scaleX(), 1.5, 0.01);
    r.seconds(0.4);
    EXPECT_FLOAT_EQ(r.s->rotation(), 720);

    int n = 0;
    r.s->runAction(act::repeat(act::sequence({act::delay(0.1), act::call([&] { ++n; })}), 10));
    // Ten rounds of 0.1 s are over after 1 s. The other 4 s would show an eleventh call, and the
    // count of running actions shows that finished ones are taken off the node.
    r.seconds(5);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(r.s->numberOfRunningActions(), 0u);
}

// The first call is a leading instant, so the stop arrives while the sequence is still being
// started. The sequence has to notice it and not go on to its second call.
TEST(Actions, StopAllActionsFromInsideACallbackEndsTheSequence) {
    Running r;
    bool after = false;
    r.s->runAction(act::sequence(
        {act::call([&] { r.s->stopAllActions(); }), act::call([&] { after = true; })}));
    r.frames(2);
    EXPECT_FALSE(after);
}

// The first picture is set by runAction itself: the sprite was made with b50x50.png, yet shows the
// other one before a frame has passed. The last picture stays on after the 0.3 s are over.
TEST(Actions, FrameAnimationShowsEachPictureForItsDelay) {
    Running r;
    r.s->runAction(act::animate({"a200x100.png", "b50x50.png", "a200x100.png"}, 0.1));
    EXPECT_EQ(r.s->picture(), "a200x100.png");
    r.seconds(0.1);
    EXPECT_EQ(r.s->picture(), "b50x50.png");
    EXPECT_EQ(r.s->contentSize(), (Size{50, 50}));
    r.seconds(0.2);
    EXPECT_EQ(r.s->picture(), "a200x100.png");
}

// The 2 s spent outside the scene must not count. Once added, the move starts from its beginning,
// so 0.5 s later x is 50 and not already 100.
TEST(Actions, ActionsOfANodeNotRunningArePaused) {
    Running r;
    RefPtr<Sprite> loose = Sprite::create("b50x50.png");
    loose->runAction(act::moveTo(1.0, {100, 0}));
    r.seconds(2);
    EXPECT_EQ(loose->position().x, 0);
    r.scene->addChild(loose);
    r.seconds(0.5);
    EXPECT_NEAR(loose->position().x, 50, 0.01);
}

TEST(Timers, OneShotFiresOnceAfterItsDelayAndGoesWithItsNode) {
    Running r;
    int fired = 0;
    r.s->scheduleOnce([&](float) { ++fired; }, 0.5f, "t");
    r.frames(29);
    EXPECT_EQ(fired, 0);
    r.frames(1);
    EXPECT_EQ(fired, 1);
    r.seconds(1);
    EXPECT_EQ(fired, 1);

    r.s->scheduleOnce([&](float) { ++fired; }, 0.5f, "t");
    // The fixture still holds the sprite, so the removal, and not the node's destruction, is what
    // keeps the second timer from firing.
    r.s->removeFromParent(true);
    r.seconds(1);
    EXPECT_EQ(fired, 1);
}

}  // namespace

namespace {

// Tweens that overlap on one property must each add their own change. Here +500 and -500 in y both
// finish at 0.8 s and cancel, and two turns of 360 make 720. If each wrote its start value plus
// its progress, the later write would wipe out the other.
TEST(Actions, RelativeMovesAndTurnsOnOneNodeAddUp) {
    Running r;
    r.s->runAction(act::easeBackOut(act::moveBy(0.8, {0, 500})));
    r.seconds(0.3);
    r.s->runAction(act::moveBy(0.5, {0, -500}));
    r.s->runAction(act::rotateBy(0.5, 360));
    r.s->runAction(act::rotateBy(0.5, 360));
    r.seconds(1.0);
    EXPECT_NEAR(r.s->position().y, 0, 1e-3);
    EXPECT_NEAR(r.s->rotation(), 720, 1e-3);
}

}  // namespace

namespace {

// The same action trees stepped by hand on a node of their own, through advance alone.
struct ByHand {
    RefPtr<Node> node = Node::create();
    std::vector<act::ActionPtr> actions;
    // One flag per action, at the same index, taken from what advance returns. Once it is set,
    // step no longer advances that action.
    std::vector<char> done;
    explicit ByHand(std::vector<act::ActionPtr> as) : actions(std::move(as)) {
        for (auto& a : actions) {
            a->start(node.get());
            // Advancing by zero right after start carries out leading instants and zero-length
            // steps, which runAction also does at once.
            done.push_back(a->advance(0));
        }
    }
    void step(double dt) {
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (!done[i]) done[i] = actions[i]->advance(dt);
    }
};

// Compares with == and no tolerance: both sides should do the same arithmetic, so a difference in
// the last bit already counts as a failure.
bool sameLook(const Node& a, const Node& b) {
    return a.position() == b.position() && a.scaleX() == b.scaleX() && a.scaleY() == b.scaleY() &&
           a.rotation() == b.rotation() && a.opacity() == b.opacity();
}

}  // namespace

// Most frames take a shortcut to the tween under way; every frame must land exactly where
// the full step would have, over uneven frames that end steps early, late and on the dot.
TEST(Actions, ShortcutFramesLandExactlyWhereTheFullStepDoes) {
    using Trees = std::function<std::vector<act::ActionPtr>()>;
    // Each case builds its trees on demand because actions keep their progress. The engine and
    // ByHand need separate copies that start out alike.
    const std::pair<const char*, Trees> cases[] = {
        {"a pulse forever",
         [] {
             return std::vector{act::repeatForever(
                 act::sequence({act::moveBy(0.5, {10, 0}), act::scaleTo(0.3, 1.2f),
                                act::moveBy(0.5, {-10, 0}), act::scaleTo(0.3, 1.0f)}))};
         }},
        {"a counted repeat of thirds",
         [] {
             // A third of a second has no exact binary value, so errors in carrying time over the
             // step ends would show up across the five rounds.
             return std::vector{act::repeat(
                 act::sequence({act::rotateBy(1.0 / 3, 90), act::delay(0.1), act::fadeTo(0.7, 40)}),
                 5)};
         }},
        {"eased steps in a sequence",
         [] {
             return std::vector{act::sequence(
                 {act::easeBackOut(act::moveTo(0.45, {300, 200})),
                  act::repeat(act::sequence({act::scaleTo(0.2, 2.0f), act::scaleTo(0.2, 1.0f)}), 3),
                  act::easeInOut(act::rotateTo(0.9, 270), 2.5f)})};
         }},
        {"nested as deep as a shortcut goes, and deeper",
         [] {
             // One inner round lasts 0.12 s. Two levels of repeat (3 * 4) and three levels (2 * 3
             // * 2) both make 12 rounds, 1.44 s in all.
             const auto inner = [] {
                 return act::sequence({act::moveBy(0.05, {1, 1}), act::moveBy(0.07, {-1, 0})});
             };
             return std::vector{act::repeat(act::repeat(inner(), 3), 4),
                                act::repeat(act::repeat(act::repeat(inner(), 2), 3), 2)};
         }},
        {"a lone tween and a jump forever on one node",
         [] {
             return std::vector{act::moveTo(2.5, {700, 900}),
                                act::repeatForever(act::sequence(
                                    {act::jumpBy(0.4, {5, 0}, 30, 2), act::delay(0.15)}))};
         }},
    };
    // One pass through these lasts about 0.49 s, so 900 frames cover about 55 s. The zero checks a
    // frame without time, and 0.25 spans two whole 0.12 s rounds of the nested case.
    const double dts[] = {1.0 / 60, 1.0 / 60, 1.0 / 30, 0.0123, 0, 1.0 / 60, 0.25, 1.0 / 7};
    for (const auto& [what, trees] : cases) {
        Running r;
        ByHand hand(trees());
        for (auto& a : trees()) r.s->runAction(a);
        for (int f = 0; f < 900; ++f) {
            const double dt = dts[f % std::size(dts)];
            r.engine.step(dt);
            hand.step(static_cast<float>(dt));  // the frame's time as nodes get it
            // Stops at the first frame that differs, since the frames after it would carry the
            // same error on.
            ASSERT_TRUE(sameLook(*r.s, *hand.node)) << what << ", frame " << f;
        }
    }
}
