/*
 * Runs one henna design at a time as a chain of stages: pick from the strip, rub with the cone,
 * spray, dry, back to the strip. No stage variable exists: a tool's box at opacity kIdle means its
 * turn has come, and each end method dims its own box and, after a flight home, lights the next. A
 * touch goes through chainExtension to pickUp, then touchMove works the tool named by tool_, and
 * touchUp calls putBack if the stage is not finished. activityLock_ is held while a tool is out
 * and during the animations, whose delays add up to the lock times.
 */
#include "levels/ceremony/HandMehndi.h"

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "frame/FrameConstants.h"
#include "frame/Pictures.h"
#include "frame/SpriteHelper.h"
#include "levels/ceremony/HennaCheckPoints.h"

using namespace engine;

namespace {

constexpr float kHandDrop = 70;  // the hand's shift on the tall screen
// How far the strip and the tool boxes travel to trade places. Both use relative moves, so each
// trip down must be matched by the same trip up.
constexpr float kBoxesAway = 500;
constexpr float kCell = 215;

constexpr float kBoxX[3] = {137, 402, 643};

// None gives 0, which must not reach toolBox, toolIcon or toolInHand: they index with n - 1.
int number(HandMehndi::Tool t) {
    return static_cast<int>(t);  // cone 1, spray 2, drier 3
}

}  // namespace

HandMehndi::HandMehndi() : LevelScene("HandMehndi") {}

bool HandMehndi::init() {
    if (!frameSetUp()) return false;
    bg_ = SH.GetSprite(this, 1, "HandM_BG.png", {384 * sx, 512 * sy});
    bg_->setScale(sx, sy);
    tallScreen({bg_});
    buildHand();
    buildPanel();
    buildTools();

    // The strip starts at its right end, where design 1 sits, and then runs left so the player
    // sees that there is more to scroll.
    view_->jumpToRight();
    view_->runAction(
        act::sequence({act::delay(0.5), act::call([view = view_] { view->scrollToLeft(1.0f); })}));
    lockActivity(1.3f);
    setsetting();
    return true;
}

void HandMehndi::buildHand() {
    // The drop is applied after scaling and is shared by the hand, the paste and the check points,
    // so they stay lined up on the tall screen.
    const float drop = IPhone5 ? kHandDrop : 0;
    auto place = [this, drop](const char* file, Vec2 at, int z) {
        // Within the lambda s is the new sprite and hides the outer s that the cover settings
        // below use.
        Sprite* s = SH.GetSprite(this, 1, file, {at.x * sx, at.y * sy - drop}, z);
        s->setScale(sx, sy);
        return s;
    };
    anchor_ = SH.GetSprite(this);
    anchor_->setPosition(384 * sx, 615 * sy);
    hand_ = place("HandM_Char.png", {385, 500}, 0);
    wet_ = place("HandM_MehB1.png", {385, 500}, 0);
    wetFixed_ = place("HandM_MehB0.png", {382, 769}, 0);
    // The wet paste is hidden by visibility until the cone first moves. The dry paste is hidden by
    // opacity instead, because the spray raises that opacity step by step.
    wet_->setVisible(false);
    wetFixed_->setVisible(false);
    dry_ = place("HandM_MehA1.png", {385, 500}, 4);
    dryFixed_ = place("HandM_MehA0.png", {382, 769}, 4);
    dry_->setOpacity(0);
    dryFixed_->setOpacity(0);

    const Size vis = Engine::current().director().visibleSize();
    CoverSettings cover;
    cover.brushScale = 2 * s;
    cover.probeScale = 1.2f * s;
    cover.checkScale = s;
    for (auto [x, y] : kHennaCheckPoints) cover.checkPoints.push_back({x * sx, y * sy - drop});
    cover.needed = kConeNeeded;
    cover_.build(this, {vis.width / 2, vis.height / 2}, cover);
}

void HandMehndi::buildPanel() {
    const float off = static_cast<float>(offset);
    Sprite* panel = SH.GetSprite(this, s, "HandM_Panel.png", {384 * sx, 110 * sy - off}, 6);

    RefPtr<ScrollView> view = ScrollView::create();
    view->setDirection(ScrollView::Direction::Horizontal);
    view->setContentSize({768, 250});
    // Ten cells of 215 make a strip 2150 wide behind a window of 768.
    view->setInnerContainerSize({kCell * kDesigns, 250});
    view->setBounceEnabled(true);
    view->setScrollBarEnabled(false);
    view->setPosition(0, 50);
    panel->addChild(view);
    // The local RefPtr ends with this method, so the pointer kept here relies on the panel holding
    // its child.
    view_ = view.get();

    // Design 1 at the right end, each next one a cell to its left.
    for (int i = 1; i <= kDesigns; ++i) {
        RefPtr<Button> b = Button::create(pictureName("HandM_SPObj_%d.png", i));
        // Design 1 lands at 2150 - 107.5 = 2042.5 and design 10 at 107.5, half a cell from either
        // end.
        b->setPosition(kCell * kDesigns - kCell / 2 - kCell * static_cast<float>(i - 1), 125);
        b->setTouchHandler([this](Button* sender, TouchEventType t) { event(sender, t); });
        view_->innerContainer()->addChild(b);
        buttons_[static_cast<std::size_t>(i - 1)] = b.get();
    }
}

void HandMehndi::buildTools() {
    for (int n = 1; n <= 3; ++n) {
        Sprite* box = SH.GetSprite(this, 1, "HandM_ToolB.png", {kBoxX[n - 1] * sx, 175 * sy}, 6);
        box->setScale(sx, sy);
        const Vec2 mid = SpriteHelper::GetMid(box);
        Sprite* icon =
            SH.GetSprite(box, 1, pictureName("HandM_PTool%d.png", n), {mid.x, mid.y + 20}, 6);
        icon->setScale(sx, sy);
        // Only the cone may be picked up at first. toolReady reads the box's opacity, so the
        // dimming is the lock itself and not just a look.
        if (n > 1) {
            box->setOpacity(opacity::kDisabled);
            icon->setOpacity(opacity::kDisabled);
        }
        boxes_[static_cast<std::size_t>(n - 1)] = box;
        icons_[static_cast<std::size_t>(n - 1)] = icon;
    }
    for (int n = 1; n <= 3; ++n) {
        Sprite* tool = SH.GetSprite(this, 1, pictureName("HandM_UTool%d.png", n), kParked, 10);
        tool->setScale(sx, sy);
        inHand_[static_cast<std::size_t>(n - 1)] = tool;
        // The cone has no particles. Those of the other two hang on the tool, so they follow it,
        // and stay hidden until pickUp.
        if (n == 1) continue;
        RefPtr<ParticleSystem> p =
            ParticleSystem::create(n == 2 ? "DRWShowerPar.plist" : "DRWDrier.plist");
        p->setPosition(n == 2 ? Vec2{50, 210} : Vec2{125, 200});
        p->setVisible(false);
        if (n == 3) p->setRotation(90);
        tool->addChild(p);
        (n == 2 ? sprayParticles_ : drierParticles_) = p.get();
    }
    // The boxes wait below the screen at 175 * sy - 500 * sy - offset, a negative y that
    // levelHints takes to mean no design is being worked. chooseDesign lifts them by 500 * sy.
    const float down = static_cast<float>(offset) + kBoxesAway * sy;
    for (Sprite* box : boxes_) box->setPosition(box->position().x, box->position().y - down);
}

void HandMehndi::onExit() {
    loop_.stop();  // a second finger may leave the level while a tool still hums
    LevelScene::onExit();
}

// ---- the cover ----

void HandMehndi::Clear_Texture() {
    // Undoes what the last design left behind: endCone raised the wet paste over the cover and
    // endSpray faded it to 0. It goes back below the cover, which is then filled again from the
    // background and the bare hand.
    for (Sprite* w : {wet_, wetFixed_}) {
        w->setLocalZOrder(2);
        w->setOpacity(opacity::kIdle);
        w->setVisible(false);
    }
    cover_.fill({bg_, hand_});
}

void HandMehndi::Draw_Texture() {
    wet_->setLocalZOrder(2);
    cover_.stamp();
}

// ---- the design strip ----

bool HandMehndi::toolReady(Tool t) const {
    return !activityLock_ && toolBox(number(t))->opacity() == opacity::kIdle;
}

// The cone rubs the check points away; the spray darkens the paste under its mist at the
// same points; the drier only wants moving over the hand.
void HandMehndi::levelHints(HintList& out) {
    for (Button* b : buttons_) out.tap(b, !activityLock_);
    for (Tool t : {Tool::Cone, Tool::Spray, Tool::Drier}) {
        out.tap(toolBox(number(t)), toolReady(t));
        // Two drops are listed for the same goal: one for a tool already in hand, one that starts
        // from its box.
        if (t != Tool::Cone) {
            out.drop(hand_, tool_ == t);
            out.drop(hand_, toolReady(t), toolBox(number(t)));
        }
    }
    for (Sprite* c : cover_.checkPoints())
        out.rub(c, tool_ == Tool::Cone && c->opacity() != opacity::kCleared);
    // The boxes stand above the bottom edge only while a design is being worked.
    if (toolBox(1)->position().y < 0) return;
    // Each stage reports what is left and the total. A tool in hand holds the lock and so is not
    // ready, hence the test of tool_ as well. The spray needs an opacity above 250, so its total
    // is 251: at opacity 100, 151 steps are left.
    if (tool_ == Tool::Cone || toolReady(Tool::Cone))
        out.progress(kConeNeeded - cover_.cleared(), kConeNeeded);
    else if (tool_ == Tool::Spray || toolReady(Tool::Spray))
        out.progress(kSprayDone + 1 - dry_->opacity(), kSprayDone + 1);
    else if (tool_ == Tool::Drier || toolReady(Tool::Drier))
        out.progress(kDrierMoves - drierMoves_, kDrierMoves);
}

void HandMehndi::event(Button* sender, TouchEventType type) {
    if (type != TouchEventType::Ended || activityLock_) return;
    for (int i = 1; i <= kDesigns; ++i)
        if (buttons_[static_cast<std::size_t>(i - 1)] == sender) {
            chooseDesign(i);
            return;
        }
}

void HandMehndi::chooseDesign(int i) {
    sfx("ToolTapSFX.mp3");
    // Covers both moves below: 0.5 for the strip to leave, then 0.8 for the boxes to rise.
    lockActivity(1.3f);
    dry_->setOpacity(0);
    dryFixed_->setOpacity(0);
    // Only these two sprites change with the design; the Fixed pair keeps its pictures.
    wet_->setPicture(pictureName("HandM_MehB%d.png", i));
    dry_->setPicture(pictureName("HandM_MehA%d.png", i));
    Clear_Texture();
    // The strip is a child of the panel and moves in the panel's units, while the boxes stand in
    // the scene and need sy.
    view_->runAction(act::easeBackIn(act::moveBy(0.5, {0, -kBoxesAway})));
    for (Sprite* box : boxes_)
        box->runAction(act::sequence(
            {act::delay(0.5), act::easeBackOut(act::moveBy(0.8, {0, kBoxesAway * sy}))}));
}

// ---- touch ----

bool HandMehndi::chainExtension(Vec2 p) {
    if (activityLock_) return false;
    for (Tool t : {Tool::Cone, Tool::Spray, Tool::Drier}) {
        if (!toolBox(number(t))->boundingBox().contains(p) || !toolReady(t)) continue;
        pickUp(t, p);
        return true;
    }
    return false;
}

void HandMehndi::touchDown(Vec2 p) {
    // Set before anything else, so the first stroke starts at this touch and not where the last
    // one ended.
    lastTouch_ = p;
    LevelScene::touchDown(p);
}

void HandMehndi::pickUp(Tool t, Vec2 p) {
    sfx("ToolTapSFX.mp3");
    tool_ = t;
    activityLock_ = true;  // until the tool is put back
    toolIcon(number(t))->setVisible(false);
    toolInHand(number(t))->setPosition(p);
    if (t == Tool::Spray) sprayParticles_->setVisible(true);
    if (t == Tool::Drier) drierParticles_->setVisible(true);
    // The probe is larger for the drier than for the cone and the spray.
    cover_.probe()->setScale(t == Tool::Drier ? s : 0.7f * s);
}

void HandMehndi::touchMove(Vec2 p) {
    const Vec2 prev = lastTouch_;
    lastTouch_ = p;
    switch (tool_) {
        case Tool::Cone:
            // The cone is drawn up and to the left of the finger, but the brush works at the
            // finger itself: a touch at (400, 300) puts the cone at (280, 420).
            inHand_[0]->setPosition(p.x - 120, p.y + 120);
            for (Sprite* w : {wet_, wetFixed_}) w->setVisible(true);
            loopWhileOnPaste("DRWScrub.mp3");
            // In the scene's own space, not the screen's: on the squeezed tall screen the
            // screen's points would wipe the cover up to 100 units below the finger.
            if (cover_.brushTo(prev, p)) Draw_Texture();
            cover_.clearUnderProbe();
            // endCone sets tool_ to None, so further moves of the same touch do nothing.
            if (cover_.done()) endCone();
            break;
        case Tool::Spray:
            sprayMove(p);
            break;
        case Tool::Drier:
            drierMove(p);
            break;
        case Tool::None:
            break;
    }
}

void HandMehndi::loopWhileOnPaste(const char* file) {
    if (!cover_.probeOver(wet_))
        loop_.stop();
    else
        loop_.start(file);
}

void HandMehndi::sprayMove(Vec2 p) {
    // The probe goes where the spray is drawn, not under the finger, so the points counted are
    // those around the spray.
    const Vec2 at{p.x - 20, p.y + 120};
    inHand_[1]->setPosition(at);
    cover_.probe()->setPosition(at);
    loopWhileOnPaste("DRWShower.mp3");
    // Each check point under the mist darkens the paste a step.
    for (int k = cover_.underProbe(); k > 0; --k) {
        // Tested before each step: from 249 with three points under the probe, two steps reach 251
        // and the third pass ends the stage. The return keeps later passes from changing the
        // opacities endSpray has just set.
        if (dry_->opacity() > kSprayDone) {
            endSpray();
            return;
        }
        for (Sprite* d : {dry_, dryFixed_})
            d->setOpacity(static_cast<std::uint8_t>(d->opacity() + 1));
        // The wet paste lies above the dry one and must fade for it to show. The guard stops at 0,
        // where one step less would wrap round to 255.
        for (Sprite* w : {wet_, wetFixed_})
            if (w->opacity() > 0) w->setOpacity(static_cast<std::uint8_t>(w->opacity() - 1));
    }
}

void HandMehndi::drierMove(Vec2 p) {
    inHand_[2]->setPosition(p.x - 30, p.y + 50);
    // Counts move events, not distance. The count outlives putBack, so 60 moves, a lift and 40
    // more finish the stage.
    ++drierMoves_;
    loop_.start("DRWSteam.mp3");
    if (drierMoves_ == kDrierMoves) endDrier();
}

void HandMehndi::touchUp(Vec2) {
    // A stage that ended during the touch has already sent its tool home and cleared tool_.
    if (tool_ == Tool::None) return;
    putBack(tool_);
}

// The tool flies home and its icon comes back; what was done so far stays done.
void HandMehndi::putBack(Tool t) {
    if (t == Tool::Spray) sprayParticles_->setVisible(false);
    if (t == Tool::Drier) drierParticles_->setVisible(false);
    loop_.stop();
    // t is a copy, so clearing tool_ here does not lose which tool is flying home.
    tool_ = Tool::None;
    const int n = number(t);
    toolInHand(n)->runAction(
        act::sequence({act::moveTo(0.7, toolBox(n)->position()), act::place(kParked)}));
    toolIcon(n)->runAction(act::sequence({act::delay(0.7), act::show()}));
    lockActivity(0.7f);
}

void HandMehndi::burst() {
    RefPtr<ParticleSystem> p = ParticleSystem::create("DRWCompPar.plist");
    p->setPosition(anchor_->position());
    addChild(p, 100);
}

void HandMehndi::endCone() {
    // The points are put back now because the spray probes the same ones next.
    cover_.resetCheckPoints();
    burst();
    sfx("PSnd2.mp3");
    loop_.stop();
    tool_ = Tool::None;
    inHand_[0]->runAction(
        act::sequence({act::moveTo(0.7, boxes_[0]->position()), act::place(kParked)}));
    icons_[0]->runAction(act::sequence({act::delay(0.7), act::show()}));
    // Over the cover now: the whole pattern shows.
    wet_->setLocalZOrder(5);
    wetFixed_->setLocalZOrder(5);
    // The turn passes to the spray only when the cone is home, at the moment the lock runs out.
    runAction(act::sequence({act::delay(0.7), act::call([this] {
                                 icons_[0]->setOpacity(opacity::kDisabled);
                                 boxes_[0]->setOpacity(opacity::kDisabled);
                                 icons_[1]->setOpacity(opacity::kIdle);
                                 boxes_[1]->setOpacity(opacity::kIdle);
                             })}));
    lockActivity(0.7f);
}

void HandMehndi::endSpray() {
    sprayParticles_->setVisible(false);
    burst();
    sfx("PSnd2.mp3");
    loop_.stop();
    // Jumps from 251 to the full idle look, and the wet paste drops out whatever is left of it.
    dry_->setOpacity(opacity::kIdle);
    dryFixed_->setOpacity(opacity::kIdle);
    wet_->setOpacity(0);
    wetFixed_->setOpacity(0);
    tool_ = Tool::None;
    inHand_[1]->runAction(
        act::sequence({act::moveTo(0.7, boxes_[1]->position()), act::place(kParked)}));
    icons_[1]->runAction(act::sequence({act::delay(0.7), act::call([this] {
                                            icons_[1]->setVisible(true);
                                            icons_[1]->setOpacity(opacity::kDisabled);
                                            icons_[2]->setOpacity(opacity::kIdle);
                                            boxes_[1]->setOpacity(opacity::kDisabled);
                                            boxes_[2]->setOpacity(opacity::kIdle);
                                        })}));
    lockActivity(0.7f);
}

void HandMehndi::endDrier() {
    burst();
    // Once in, Next keeps the pulse it came with through every later design.
    if (btnNext->position() != Vec2{700, 880}) nextArrival(0.5f);
    sfx("PSnd2.mp3");
    drierParticles_->setVisible(false);
    loop_.stop();
    tool_ = Tool::None;
    inHand_[2]->runAction(
        act::sequence({act::moveTo(0.7, boxes_[2]->position()), act::place(kParked)}));
    // show is for the icon, hidden since pickUp. The fade takes no time and just sets the dimmed
    // opacity after the delay.
    for (Sprite* n : {icons_[2], boxes_[2]})
        n->runAction(
            act::sequence({act::delay(0.7), act::show(), act::fadeTo(0, opacity::kDisabled)}));
    // Without this the next design's count would start at 100 and never equal the limit again.
    drierMoves_ = 0;
    for (Sprite* box : boxes_)
        box->runAction(
            act::sequence({act::delay(0.7), act::easeBackIn(act::moveBy(0.5, {0, -kBoxesAway}))}));
    // Starts at 1.0 as the boxes, gone by 1.2, are sinking, and cancels chooseDesign's move. The
    // cone lights up only once the strip is back at 1.5, ready for the next design; the lock of
    // 2.0 outlasts it all.
    view_->runAction(act::sequence(
        {act::delay(1.0), act::easeBackIn(act::moveBy(0.5, {0, kBoxesAway})), act::call([this] {
             view_->scrollToLeft(0.5f);
             icons_[0]->setOpacity(opacity::kIdle);
             boxes_[0]->setOpacity(opacity::kIdle);
         })}));
    lockActivity(2.0f);
}
