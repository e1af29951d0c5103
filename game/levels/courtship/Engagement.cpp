/*
 * Runs a level of four tools shown in two pairs: tools 1 to 3 are dragged onto the picture and
 * tool 4 opens a mini-game. A touch enters at chainExtension(), which starts a drag; touchMove()
 * then ends it in dropped() and placed(), or touchUp() sends the image back. Tool opacity and
 * activityLock_ together decide what responds, and each placed item opens the way to the next
 * tool. When the mini-game returns, finale() shows the last items and brings in Next.
 */
#include "levels/courtship/Engagement.h"

#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "frame/FrameConstants.h"
#include "frame/SpriteHelper.h"
#include "levels/courtship/MiniGame.h"

using namespace engine;

namespace {

constexpr float kBelow = 500;  // how far under the screen the tools wait

}  // namespace

Engagement::Engagement() : LevelScene("Engagement") {}

bool Engagement::init() {
    if (!frameSetUp()) return false;
    // Positions are written in design coordinates and scaled to the screen here.
    auto at = [this](float x, float y) { return Vec2{x * sx, y * sy}; };
    auto add = [this](const std::string& picture, Vec2 p, int z = 0) {
        Sprite* s = SH.GetSprite(this, 1, picture, p, z);
        s->setScale(sx, sy);
        return s;
    };

    Sprite* bg = add("ENBG.png", at(384, 512));
    setsetting();
    tallScreen({bg});
    const float off = static_cast<float>(offset);

    Sprite* couple = add("ENChar1.png", at(384, 445));
    add("HandM_Panel.png", at(384, 100 - off));
    const float toolY = 150 - kBelow - off;
    // Entry 0 is unused so that indexes match tool numbers. Tools 1 and 3 share one place and 2
    // and 4 the other, as the pairs take turns on the panel.
    const Vec2 toolAt[5] = {{}, at(210, toolY), at(560, toolY), at(210, toolY), at(560, toolY)};
    for (int i = 1; i <= 4; ++i) {
        tools_[static_cast<std::size_t>(i)] =
            add("ENPTool" + std::to_string(i) + ".png", toolAt[i]);
        // The second tool of each pair waits until placed() has seen the first one's item.
        if (i % 2 == 0) tool(i)->setOpacity(opacity::kDisabled);
    }
    add("ENPTool5.png", at(384, 85 - off));

    // Markers: empty sprites on the tools, in the tools' own space.
    const struct {
        int tool;
        Vec2 at;
    } markerAt[4] = {{1, {135, 65}}, {1, {85, 65}}, {2, {115, 60}}, {3, {115, 125}}};
    for (int m = 0; m < 4; ++m) {
        Sprite* s = SH.GetSprite(tool(markerAt[m].tool));
        s->setPosition(markerAt[m].at);
        markers_[static_cast<std::size_t>(m)] = s;
    }

    // item(i) is what tool(i) brings. Its picture, position and area are used by the drag before
    // it is ever shown.
    items_[2] = add("ENUTool11.png", at(517, 559));
    items_[1] = add("ENUTool1.png", at(320, 537));
    items_[3] = add("ENUTool2.png", at(317, 561));
    finale_[0] = add("ENUTool3.png", at(521, 466));
    finale_[1] = add("ENUTool4.png", at(305, 411));
    for (Sprite* s : {item(1), item(2), item(3), finale_[0], finale_[1]}) s->setVisible(false);

    dragImage_.build(this, {kParked.x, 85 * sy - off});
    // The same scale as the items, so the picture keeps its size when the item replaces the
    // dragged image.
    dragImage_.sprite()->setScale(sx, sy);

    couple->runAction(act::repeatForever(act::sequence(
        {act::delay(2.5), act::call([couple] { couple->setPicture("ENChar2.png"); }),
         act::delay(0.25), act::call([couple] { couple->setPicture("ENChar1.png"); })})));
    for (int i : {1, 2})
        tool(i)->runAction(
            act::sequence({act::delay(0.7), act::easeBackOut(act::moveBy(0.8, {0, kBelow * sy}))}));
    // Covers the entrance: 0.7 s of delay and 0.8 s of rising.
    lockActivity(1.5f);
    return true;
}

// The one test for both the touch handling and the hints, which keeps them in agreement.
bool Engagement::toolLive(int i) const {
    return !activityLock_ && tool(i)->opacity() == opacity::kIdle;
}

void Engagement::levelHints(HintList& out) {
    for (int i = 1; i <= 4; ++i) out.tap(tool(i), toolLive(i));
    for (int i = 1; i <= kDragTools; ++i) {
        // The target is offered while its tool is in hand, and below as the goal of a tool that
        // can still be lifted.
        out.drop(item(i), dragging(i));
        out.drop(item(i), toolLive(i), tool(i));
    }
}

bool Engagement::chainExtension(Vec2 p) {
    for (int i = 1; i <= 4; ++i) {
        // A tool that is hit but not live is passed over, so the search goes on to the others.
        if (!tool(i)->boundingBox().contains(p) || !toolLive(i)) continue;
        if (i == 4)
            openMiniGame();
        else
            startDrag(i, p);
        return true;
    }
    return false;
}

// The lock set here keeps toolLive() false for every tool, so only one drag can run at a time.
// dropped() or touchUp() replaces it with a timed one.
void Engagement::startDrag(int i, Vec2 p) {
    sfx("ToolTapSFX.mp3");
    dragging_[static_cast<std::size_t>(i)] = true;
    activityLock_ = true;
    dragImage_.take(item(i)->picture(), p);
    if (i == 3)
        marker(2)->setPicture("ENPTool31.png");
    else
        marker(i - 1)->setVisible(false);
}

void Engagement::touchMove(Vec2 p) {
    for (int i = 1; i <= kDragTools; ++i) {
        if (!dragging(i)) continue;
        dragImage_.follow(p);
        // Drops on contact, without waiting for the finger to lift; dropped() clears the flag, so
        // touchUp() then finds nothing to return.
        if (dragImage_.over(item(i))) dropped(i);
    }
}

void Engagement::touchUp(Vec2) {
    for (int i = 1; i <= kDragTools; ++i) {
        if (!dragging(i)) continue;
        dragging_[static_cast<std::size_t>(i)] = false;
        dragImage_.sprite()->runAction(
            act::sequence({act::moveTo(0.7, tool(i)->position()), DragImage::parkStep()}));
        lockActivity(0.7f);
        // Undoes what startDrag() did to the marker, timed for the moment the image is back at its
        // tool after 0.7 s.
        if (i == 3) {
            Sprite* m = marker(2);
            m->runAction(act::sequence(
                {act::delay(0.7), act::call([m] { m->setPicture("ENPTool3.png"); })}));
        } else {
            marker(i - 1)->runAction(act::sequence({act::delay(0.7), act::show()}));
        }
    }
}

void Engagement::dropped(int i) {
    dragging_[static_cast<std::size_t>(i)] = false;
    Sprite* target = item(i);
    dragImage_.sprite()->runAction(
        act::sequence({act::moveTo(0.5, target->position()), DragImage::parkStep()}));
    // The item appears after 0.5 s, just as the dragged image reaches it and is parked.
    target->runAction(
        act::sequence({act::delay(0.5), act::show(), act::call([this, i] { placed(i); })}));
    lockActivity(0.5f);
    if (i == 2) {
        // The panel turns to its second pair of tools.
        for (int t : {1, 2})
            tool(t)->runAction(act::sequence({act::delay(0.7), act::moveBy(0.5, {0, -kBelow})}));
        for (int t : {3, 4})
            tool(t)->runAction(
                act::sequence({act::delay(0.8), act::easeBackOut(act::moveBy(0.7, {0, kBelow}))}));
    }
    if (i == 3) {
        marker(2)->setOpacity(250);
        marker(3)->setOpacity(opacity::kIdle);
    }
}

// Placing item 1 hands over to tool 2 and item 3 to tool 4. The step from 2 to 3 is made by the
// panel's turn in dropped().
void Engagement::placed(int i) {
    SH.PlayParticleComp(this, item(i)->position());
    if (i == 1) {
        tool(1)->setOpacity(opacity::kDisabled);
        tool(2)->setOpacity(opacity::kIdle);
    } else if (i == 3) {
        tool(3)->setOpacity(opacity::kDisabled);
        tool(4)->setOpacity(opacity::kIdle);
    }
}

void Engagement::openMiniGame() {
    sfx("ToolTapSFX.mp3");
    activityLock_ = true;  // for the rest of the level
    Engine::current().director().pushScene(MiniGame::createScene(), 0.5f);
    // This scene is paused under the mini-game, so the wait runs out once it is back.
    runAction(act::sequence({act::delay(1), act::call([this] { finale(); })}));
}

// Runs once the mini-game is over; the lock from openMiniGame() still holds, so Next is what
// remains to be tapped.
void Engagement::finale() {
    tool(4)->setOpacity(opacity::kDisabled);
    for (Sprite* s : finale_) {
        s->setVisible(true);
        RefPtr<ParticleSystem> sparkle = ParticleSystem::create("DRWCompPar.plist");
        sparkle->setPosition(s->position());
        addChild(sparkle, 100);
    }
    sfx("PSnd1.mp3");
    nextArrival(0.5f);
}
