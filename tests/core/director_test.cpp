/*
 * Takes a director through pushes, pops, replacements and fades and checks which scene gets time
 * and input and when scenes and nodes are let go. Lifetimes are watched with WeakPtr: a test takes
 * a weak handle, drops its own strong one, steps some frames and expects the handle to turn false.
 * The input tests send touches and keys straight to the director and compare the calls that
 * listeners logged with an exact list. The last two tests look at nodes that leave the frame's
 * work while others are still at it.
 */
#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "harness.h"

using namespace engine;
using testing_support::Headless;

namespace {

// Builds a scene with one sprite. With out given, the caller shares the sprite, not the scene, so
// it can run actions on it without keeping the scene alive.
RefPtr<Scene> sceneWith(RefPtr<Sprite>* out = nullptr) {
    RefPtr<Scene> s = Scene::create();
    RefPtr<Sprite> sp = Sprite::create("b50x50.png");
    s->addChild(sp);
    if (out) *out = sp;
    return s;
}

TEST(Director, PushedOverScenePausesUntilPoppedBack) {
    Headless h;
    RefPtr<Sprite> below;
    h.director.runWithScene(sceneWith(&below));
    bool fired = false;
    below->runAction(act::sequence({act::delay(1.0), act::call([&] { fired = true; })}));
    h.seconds(0.5);
    RefPtr<Scene> top = sceneWith();
    h.director.pushScene(top, 0.5f);
    // The scene below has used 0.5 s of its 1 s delay. Neither the fade nor the time under the
    // pushed scene may count, so exactly 30 frames are left after the pop: 29 without the call,
    // then one with it.
    h.seconds(3);
    EXPECT_FALSE(fired);
    h.director.popScene();
    h.frames(29);
    EXPECT_FALSE(fired);
    h.frames(1);
    EXPECT_TRUE(fired);
}

TEST(Director, FadeRunsTheIncomingSceneAtOnceAndReleasesTheOutgoingAtItsEnd) {
    Headless h;
    RefPtr<Scene> first = sceneWith();
    WeakPtr<Scene> firstWeak(first.get());
    h.director.runWithScene(first);
    // From here on the director is the sole owner, so the weak handle tells when it lets the scene
    // go: still held half way through the fade, released at its end.
    first = nullptr;
    RefPtr<Sprite> s;
    h.director.replaceScene(sceneWith(&s), 1.0f);
    // Started together with the 1 s fade, so x near 50 after 0.5 s shows that the incoming scene
    // gets its full time from the first frame of the fade.
    s->runAction(act::moveTo(1.0, {100, 0}));
    EXPECT_TRUE(h.director.inTransition());
    h.seconds(0.5);
    EXPECT_NEAR(s->position().x, 50, 0.01);
    EXPECT_TRUE(firstWeak);
    h.seconds(0.5);
    EXPECT_FALSE(h.director.inTransition());
    EXPECT_FALSE(firstWeak);
}

TEST(Director, InputIsIgnoredDuringAFade) {
    Headless h;
    h.director.runWithScene(sceneWith());
    RefPtr<Scene> next = sceneWith();
    int downs = 0;
    auto l = TouchListener::create();
    // The comma counts the touch and then returns true to claim it.
    l->onBegan = [&](const Touch&) { return ++downs, true; };
    next->addTouchListener(l);
    h.director.replaceScene(next, 0.5f);
    h.tap({10, 10});
    EXPECT_EQ(downs, 0);
    h.seconds(0.5);
    h.tap({10, 10});
    EXPECT_EQ(downs, 1);
}

// A scene that replaces itself from its own call-back, a pushed scene that pops itself from its
// own action and a node that removes itself in its action: none may leak or be used after free
// (the sanitizer run watches the same tests).
TEST(Director, SelfReplacingSelfPoppingAndSelfRemovingLeaveNothingBehind) {
    // In all three parts the test gives up its own reference before time moves, so something else
    // must keep the object alive until its running callback has returned, and then let it go.
    Headless h;
    RefPtr<Scene> a = sceneWith();
    WeakPtr<Scene> aw(a.get());
    h.director.runWithScene(a);
    // The call runs from an action of the very scene it replaces, with no fade to delay the
    // release.
    a->runAction(act::sequence({act::delay(0.1), act::call([&h] {
                                    RefPtr<Sprite> keep;
                                    h.director.replaceScene(sceneWith(&keep), 0);
                                })}));
    a = nullptr;
    h.seconds(0.2);
    EXPECT_FALSE(aw);

    RefPtr<Scene> pushed = sceneWith();
    WeakPtr<Scene> pw(pushed.get());
    h.director.pushScene(pushed, 0);
    // Popping from inside the scene's own action must bring the first scene back as the single one
    // on the stack.
    pushed->runAction(act::sequence({act::delay(0.1), act::call([&h] { h.director.popScene(); })}));
    pushed = nullptr;
    h.seconds(0.2);
    EXPECT_FALSE(pw);
    EXPECT_EQ(h.director.stackDepth(), 1u);

    RefPtr<Sprite> self = Sprite::create("b50x50.png");
    WeakPtr<Sprite> sw(self.get());
    h.director.runningScene()->addChild(self);
    // removeSelf is followed by one more step on purpose: the sequence still has work listed when
    // its node leaves the tree.
    self->runAction(act::sequence({act::delay(0.1), act::removeSelf(), act::call([] {})}));
    self = nullptr;
    h.seconds(0.2);
    EXPECT_FALSE(sw);
}

TEST(Director, ReplaceAllScenesReleasesTheScenesUnderneath) {
    Headless h;
    RefPtr<Scene> base = sceneWith();
    WeakPtr<Scene> bw(base.get());
    h.director.runWithScene(base);
    base = nullptr;
    h.director.pushScene(sceneWith(), 0);
    // The base scene lies under a pushed one. By the end of the fade both must be off the stack,
    // leaving a depth of 1.
    h.director.replaceAllScenes(sceneWith(), 0.5f);
    h.seconds(0.5);
    EXPECT_FALSE(bw);
    EXPECT_EQ(h.director.stackDepth(), 1u);
}

TEST(Director, StoppedFrameLoopFreezesTime) {
    Headless h;
    RefPtr<Sprite> s;
    h.director.runWithScene(sceneWith(&s));
    s->runAction(act::moveTo(1.0, {60, 0}));
    h.director.stopAnimation();
    // Frames asked for while the loop is stopped must not be made up later: after restarting, 0.5
    // s gives 30 of 60, not the end of the move.
    h.seconds(2);
    EXPECT_EQ(s->position().x, 0);
    h.director.startAnimation();
    h.seconds(0.5);
    EXPECT_NEAR(s->position().x, 30, 0.01);
}

// Makes listeners that write their name and event into one shared log, so the order across nodes
// can be compared. They capture this, so the Recorder has to stay in place for as long as events
// are sent.
struct Recorder {
    std::vector<std::string> log;
    RefPtr<TouchListener> make(const std::string& name, bool claim, bool swallow) {
        auto l = TouchListener::create();
        l->swallow = swallow;
        l->onBegan = [this, name, claim](const Touch&) {
            log.push_back(name + " down");
            // Claiming is the answer to the touch going down; swallowing is a separate flag on the
            // listener. The tests combine the two freely.
            return claim;
        };
        l->onMoved = [this, name](const Touch&) { log.push_back(name + " move"); };
        l->onEnded = [this, name](const Touch&) { log.push_back(name + " up"); };
        return l;
    }
};

// The order is z 5, z 1, then the layer itself. high claims without swallowing, so the others are
// still asked. low would swallow but declines, so it stops nothing and gets no move or up. The
// layer claims and follows the touch to its end.
TEST(Input, TopmostNodeIsAskedFirstAndSwallowingStopsTheRest) {
    Headless h;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = make<Layer>();
    scene->addChild(layer);
    RefPtr<Node> low = Node::create(), high = Node::create();
    layer->addChild(high, 5);
    layer->addChild(low, 1);
    Recorder r;
    layer->addTouchListener(r.make("layer", true, true));
    low->addTouchListener(r.make("low", false, true));
    high->addTouchListener(r.make("high", true, false));
    h.director.runWithScene(scene);

    h.director.touchDown(0, {1, 1});
    h.director.touchMove(0, {2, 2});
    h.director.touchUp(0, {2, 2});
    EXPECT_EQ(r.log, (std::vector<std::string>{"high down", "low down", "layer down", "high move",
                                               "layer move", "high up", "layer up"}));
    r.log.clear();
    // A second listener on the same node is asked after the first. It claims and swallows, so low
    // and layer no longer hear of the touch.
    high->addTouchListener(r.make("high2", true, true));
    h.director.touchDown(0, {1, 1});
    EXPECT_EQ(r.log, (std::vector<std::string>{"high down", "high2 down"}));
}

TEST(Input, ListenersGoWithTheirNodeAndKeysReachTheScene) {
    Headless h;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Node> n = Node::create();
    scene->addChild(n);
    Recorder r;
    n->addTouchListener(r.make("n", true, true));
    std::vector<int> keys;
    auto k = KeyListener::create();
    k->onKeyReleased = [&](int code) { keys.push_back(code); };
    scene->addKeyListener(k);
    h.director.runWithScene(scene);
    // The test still holds n, so the silence that follows comes from leaving the tree and not from
    // the node being destroyed.
    n->removeFromParent();
    h.director.touchDown(0, {1, 1});
    EXPECT_TRUE(r.log.empty());
    h.director.keyUp(kKeyBack);
    EXPECT_EQ(keys, std::vector<int>{6});
}

}  // namespace

// Nodes a frame has already moved along are still held to its end, like the rest: one taken
// away later in the frame goes only when the frame is over.
TEST(Director, ANodeTakenAwayAfterItsTurnLastsToTheFrameEnd) {
    Headless h;
    RefPtr<Scene> scene = sceneWith();
    h.director.runWithScene(scene);
    RefPtr<Sprite> early = Sprite::create("b50x50.png");
    scene->addChild(early);
    early->runAction(act::repeatForever(act::moveBy(1, {1, 0})));
    WeakPtr<Sprite> earlyWeak(early.get());
    h.frames(2);  // its frames now take the shortcut

    bool aliveInTheCall = false;
    RefPtr<Sprite> late = Sprite::create("b50x50.png");
    scene->addChild(late);
    late->runAction(act::sequence({act::delay(0.05), act::call([&] {
                                       // This runs in the turn of late, after early has had its
                                       // own in the same frame. The scene was the last owner, so
                                       // the node can still be there on the next line just because
                                       // the frame holds it.
                                       earlyWeak->removeFromParent();
                                       aliveInTheCall = static_cast<bool>(earlyWeak);
                                   })}));
    // Without this the test's own reference would keep the node alive and the check inside the
    // call would prove nothing.
    early = nullptr;
    h.seconds(0.1);
    EXPECT_TRUE(aliveInTheCall);
    EXPECT_FALSE(earlyWeak);
}

// Nodes whose work ends leave gaps in the frame's list of working nodes, which a later frame
// closes: the rest keep their turns in the order they came, and each can still leave it.
TEST(Director, NodesKeepTheirTurnsWhenTheListClosesItsGaps) {
    Headless h;
    RefPtr<Scene> scene = sceneWith();
    h.director.runWithScene(scene);
    std::vector<RefPtr<Sprite>> nodes;
    std::string turns;
    for (int i = 0; i < 5; ++i) {
        nodes.push_back(Sprite::create("b50x50.png"));
        scene->addChild(nodes.back());
        // Nodes 1 and 3 finish after two frames and leave gaps between 0, 2 and 4, which call
        // every third frame. So 0.3 s, 18 frames, gives six rounds of "024".
        if (i % 2)
            nodes.back()->runAction(act::delay(1.0 / 30));
        else
            nodes.back()->runAction(act::repeatForever(act::sequence(
                {act::delay(0.05), act::call([&turns, i] { turns += char('0' + i); })})));
    }
    h.seconds(0.3);
    EXPECT_EQ(turns, "024024024024024024");
    // Takes a node out of the middle after the gaps were closed, so its place in the list must
    // still be known. The next 12 frames give four rounds of "04".
    nodes[2]->stopAllActions();
    turns.clear();
    h.seconds(0.2);
    EXPECT_EQ(turns, "04040404");
    EXPECT_EQ(nodes[4]->numberOfRunningActions(), 1u);
}
