// Whether the next frame must draw: every kind of change that shows makes it draw, and a frame
// in which nothing changed leaves the last one standing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/particles.h"
#include "engine/render_target.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "harness.h"

using namespace engine;
using testing_support::Headless;

namespace {

// Puts one of each drawing kind of node on a headless screen, changes one thing and asks the
// director whether the next frame must be drawn. The question is asked after a step and before a
// draw: Screen::drawThenStep() draws what is pending, then advances the clock one frame, so
// needsDraw() speaks for the frame to come. A table of changes runs through this cycle with a
// fresh engine for each row, and a second test lets several movements run out together and counts
// the frames drawn. The particle settings made here serve both tests: particles live a quarter of
// a second, and the caller picks how long they are emitted.
ParticleConfig sparkles(float seconds) {
    ParticleConfig c;
    c.maxParticles = 32;
    c.lifespan = 0.25f;
    c.duration = seconds;
    c.startSize = c.finishSize = 4;
    c.startColor[3] = c.finishColor[3] = 1;
    c.speed = 40;
    c.textureFileName = "b50x50.png";
    return c;
}

// A settled screen with one of each kind of thing that draws.
struct Screen {
    // The caller's Headless must outlive the screen, which keeps a reference to it.
    explicit Screen(Headless& h) : h(h) {
        scene = Scene::create();
        sprite = Sprite::create("b50x50.png");
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        group = Node::create();
        // The group draws nothing itself, so it is given a picture. Hiding it or emptying it then
        // changes what shows, and the grandchild row needs a first child to move.
        group->addChild(Sprite::create("a200x100.png"));
        scene->addChild(group, 1);
        button = Button::create("b50x50.png");
        scene->addChild(button);
        view = ScrollView::create();
        view->setContentSize({100, 100});
        // The inner container is 300 taller than the view, which leaves the scrolling rows
        // somewhere to go.
        view->setInnerContainerSize({100, 400});
        scene->addChild(view);
        cover = RenderTarget::create(64, 64);
        scene->addChild(cover);
        emitter = ParticleSystem::create(sparkles(0.5f), "sparkles");
        // Stopped at once, or its half second of sparkles would keep the screen drawing and it
        // would not have settled after two frames. The "emitter restarted" row sets it going
        // again.
        emitter->stopSystem();
        scene->addChild(emitter);
        h.director.runWithScene(scene);
    }
    // Draws the frame and steps the next one.
    void drawThenStep() {
        // The draw comes first because it settles the pending request. What needsDraw() says
        // afterwards then comes from the step alone.
        h.director.draw(h.engine.renderer());
        h.frames(1);
    }
    Headless& h;
    // Held here as well as by the scene, so a row can still reach a node after removing it or
    // replacing the scene.
    RefPtr<Scene> scene;
    RefPtr<Sprite> sprite;
    RefPtr<Node> group;
    RefPtr<Button> button;
    RefPtr<ScrollView> view;
    RefPtr<RenderTarget> cover;
    RefPtr<ParticleSystem> emitter;
};

// One row of the table: a change, and what needsDraw() must answer after it.
struct Change {
    const char* what;
    // Takes the screen as an argument because the table is built before any screen exists.
    std::function<void(Screen&)> make;
    // Expected one step after the change, with no draw in between.
    bool draws;
    // Checked only in rows where draws is true. It is set for changes that go on by themselves,
    // such as an action or a timed scroll, and left false for those complete at once.
    bool keepsDrawing = false;  // the frame after the next draws as well
};

TEST(Redraw, EveryChangeThatShowsDrawsTheNextFrameAndNothingElseDoes) {
    const std::vector<Change> changes{
        {"position", [](Screen& s) { s.sprite->setPosition(101, 100); }, true},
        {"scale", [](Screen& s) { s.sprite->setScaleX(2); }, true},
        {"rotation", [](Screen& s) { s.sprite->setRotation(10); }, true},
        {"anchor",
         [](Screen& s) {
             s.sprite->setAnchorPoint({0, 0});
         },
         true},
        {"anchor ignored", [](Screen& s) { s.sprite->setIgnoreAnchorPointForPosition(true); },
         true},
        {"content size",
         [](Screen& s) {
             s.group->setContentSize({10, 10});
         },
         true},
        {"flip", [](Screen& s) { s.sprite->setFlippedY(true); }, true},
        {"opacity", [](Screen& s) { s.sprite->setOpacity(128); }, true},
        {"visibility", [](Screen& s) { s.group->setVisible(false); }, true},
        {"order", [](Screen& s) { s.sprite->setLocalZOrder(5); }, true},
        {"picture", [](Screen& s) { s.sprite->setPicture("a200x100.png"); }, true},
        {"button picture", [](Screen& s) { s.button->setNormalPicture("a200x100.png"); }, true},
        {"colour",
         [](Screen& s) {
             s.sprite->setColor({255, 0, 0, 255});
         },
         true},
        {"blend",
         [](Screen& s) {
             s.sprite->setBlendFunc({blend::kSrcAlpha, blend::kOne});
         },
         true},
        {"colour mask",
         [](Screen& s) {
             s.sprite->setColorMask({true, true, true, false});
         },
         true},
        {"child added", [](Screen& s) { s.group->addChild(Node::create()); }, true},
        {"child removed", [](Screen& s) { s.sprite->removeFromParent(); }, true},
        {"children removed", [](Screen& s) { s.group->removeAllChildren(); }, true},
        {"grandchild moved", [](Screen& s) { s.group->children().front()->setPosition(5, 5); },
         true},
        {"running action",
         [](Screen& s) {
             // Moves 50 units in one second, a little under one unit a frame, so the frame after
             // the next differs too.
             s.sprite->runAction(act::moveBy(1, {50, 0}));
         },
         true, true},
        {"particles",
         [](Screen& s) { s.scene->addChild(ParticleSystem::create(sparkles(-1), "p")); }, true,
         true},
        {"emitter restarted", [](Screen& s) { s.emitter->resetSystem(); }, true, true},
        {"render target drawn into",
         [](Screen& s) {
             RefPtr<Sprite> brush = Sprite::create("b50x50.png");
             // No node of the scene is touched here: the brush is never added to it, and only the
             // picture inside the target changes.
             s.cover->begin();
             s.cover->draw(*brush);
             s.cover->end();
         },
         true},
        {"render target cleared",
         [](Screen& s) {
             s.cover->clear({0, 0, 0, 0});
         },
         true},
        {"scroll bar", [](Screen& s) { s.view->setScrollBarEnabled(true); }, true},
        {"scrolled", [](Screen& s) { s.view->jumpToBottom(); }, true},
        {"scrolling", [](Screen& s) { s.view->scrollToBottom(1); }, true, true},
        {"scene replaced", [](Screen& s) { s.h.director.replaceScene(Scene::create()); }, true},
        {"fade", [](Screen& s) { s.h.director.replaceScene(Scene::create(), 1); }, true, true},
        {"scene pushed", [](Screen& s) { s.h.director.pushScene(Scene::create()); }, true},
        {"design size",
         [](Screen& s) {
             s.h.director.setDesignSize({100, 100});
         },
         true},
        // What changes nothing on screen lets the last frame stand.
        {"same position", [](Screen& s) { s.sprite->setPosition(100, 100); }, false},
        {"same picture", [](Screen& s) { s.sprite->setPicture("b50x50.png"); }, false},
        {"tag", [](Screen& s) { s.sprite->setTag(7); }, false},
        {"waiting action", [](Screen& s) { s.sprite->runAction(act::delay(1)); }, false},
        {"timer", [](Screen& s) { s.sprite->scheduleOnce([](float) {}, 0, "t"); }, false},
        {"touch on nothing",
         [](Screen& s) {
             // No node was placed near this point, so the press and release should reach nothing
             // that alters its look.
             s.h.director.touchDown(0, {700, 900});
             s.h.director.touchUp(0, {700, 900});
         },
         false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A new engine and screen for each row, so no change is left over to make a later row
        // draw.
        Headless h;
        Screen s(h);
        EXPECT_TRUE(h.director.needsDraw());  // the first frame
        s.drawThenStep();
        // A second round, so that anything the first step still changed is drawn before the check
        // below.
        s.drawThenStep();
        // Without a settled screen a true answer later would say nothing about the change. A
        // failure here ends the whole test, not just this row.
        ASSERT_FALSE(h.director.needsDraw());
        c.make(s);
        // A step without a draw: actions, timers and scrolling need it to take effect, and the
        // request made by the change must survive it.
        h.frames(1);
        EXPECT_EQ(h.director.needsDraw(), c.draws);
        if (c.draws) {
            s.drawThenStep();
            // The changed frame has now been drawn, so a request still standing comes from
            // movement that goes on.
            EXPECT_EQ(h.director.needsDraw(), c.keepsDrawing);
        }
    }
}

TEST(Redraw, FramesRestOnceEveryMovementHasEnded) {
    Headless h;
    Screen s(h);
    // The longest movement: 0.5 s of moving, then 0.25 s of fading, is 0.75 s or 45 frames at 60 a
    // second. The burst ends at about the same time, 0.5 s of emitting plus a 0.25 s life, and the
    // scroll earlier.
    s.sprite->runAction(act::sequence({act::moveBy(0.5, {50, 0}), act::fadeOut(0.25)}));
    s.scene->addChild(ParticleSystem::create(sparkles(0.5f), "burst"));
    s.view->scrollToBottom(0.5f);
    int drawn = 0;
    // The limit of 120 frames, two seconds, ends the loop if the screen never rests. The count
    // would then be 120 and fail the upper bound.
    for (int frame = 0; frame < 120; ++frame) {
        if (!h.director.needsDraw()) break;
        ++drawn;
        s.drawThenStep();
    }
    // The move and the fade-out, as long as the last particles live, then nothing.
    EXPECT_GE(drawn, 45);
    // Three frames above the 45 leave room for the first frame and for the steps on which the
    // movements end.
    EXPECT_LE(drawn, 48);
    // Another second passes, to show that the rest lasts and was not a gap between two movements.
    h.frames(60);
    EXPECT_FALSE(h.director.needsDraw());
}

}  // namespace
