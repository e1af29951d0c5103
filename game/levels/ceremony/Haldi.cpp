/*
 * Runs the level as two sub-scenes, chosen in init by the global HLDSCENENO: mixing in the bowl,
 * then rubbing the paste on. In both, afterChain picks a tool up, touchMove carries it and touchUp
 * sends it home if it is still in hand. Mixing pours once the tool meets the pour zone, and the
 * stir at the end sets the global to 2 and replaces the scene. Applying wipes a cover until every
 * check point is cleared. tool_ tells what is in hand, while activityLock_ blocks new pick-ups
 * during animations; an item's opacity tells whether it may be picked up.
 */
#include "levels/ceremony/Haldi.h"

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "frame/FrameConstants.h"
#include "frame/SpriteHelper.h"

using namespace engine;

namespace {

constexpr float kAway = 500;  // how far below the screen a waiting item lies

// Over the bride's face first, then the groom's.
constexpr Vec2 kFacePoints[Haldi::kCheckPoints] = {
    {497, 852}, {516, 852}, {532, 852}, {509, 807}, {495, 797}, {512, 775}, {546, 784},
    {549, 812}, {493, 750}, {520, 741}, {547, 749}, {513, 727}, {440, 661}, {426, 631},
    {430, 593}, {534, 535}, {595, 602}, {176, 481}, {196, 468}, {256, 476}, {276, 493},
    {204, 767}, {236, 752}, {263, 756}, {218, 823}, {204, 828}, {257, 821}, {270, 822},
    {237, 825}, {194, 862}, {212, 863}, {231, 863}, {246, 867}, {265, 868}, {228, 749}};

// A tool's value is also its 1-based number for item() and inHand(). None is 0, which would index
// outside their arrays, so callers rule it out first.
int number(Haldi::Tool t) {
    return static_cast<int>(t);
}

}  // namespace

Haldi::Haldi() : LevelScene("Haldi") {}

bool Haldi::init() {
    if (!frameSetUp()) return false;
    // A copy, so this scene keeps its own mode when stir() changes the global while the scene is
    // still running.
    subScene_ = HLDSCENENO;
    if (subScene_ == 1) buildMixing();
    if (subScene_ == 2) buildApplying();
    if (subScene_ != 1 && subScene_ != 2) tallScreen({});
    setsetting();
    return true;
}

void Haldi::onExit() {
    loop_.stop();  // leaving mid-pour or mid-rub must not leave the sound running
    LevelScene::onExit();
}

// ---- mixing ----

void Haldi::buildMixing() {
    // Never seen: only its bounding box matters, as the area a carried tool must touch to pour.
    pourZone_ = SH.GetSprite(this, 2, "CloseNormal.png", {400, 700}, 500);
    pourZone_->setVisible(false);
    pourZone_->setOpacity(0);
    Sprite* bg = SH.GetSprite(this, 1, "HlMkBG.png", {384, 512});
    tallScreen({bg});
    const float off = static_cast<float>(offset);
    SH.GetSprite(this, 1, "HlMkTable.png", {385, 275});
    Sprite* panel = SH.GetSprite(this, 1, "HandM_Panel.png", {384 * sx, 100 * sy - off}, 6);
    panel->setScale(sx, sy);

    bowl_ = SH.GetSprite(this, 1, "HlMkBowlB.png", {420, 600});
    const Vec2 mid = SpriteHelper::GetMid(bowl_);
    // Starts at scale 0 and grows when the turmeric is poured. The mixed paste lies over it at
    // opacity 0 until the stirring fades it in, and the bowl's front is added last to cover both.
    paste_ = SH.GetSprite(bowl_, 0, "HlMkBowlI1.png", mid);
    mixed_ = SH.GetSprite(bowl_, 1, "HlMkBowlI2.png", mid);
    mixed_->setOpacity(0);
    SH.GetSprite(bowl_, 1, "HlMkBowlF.png", mid);

    items_[0] = SH.GetSprite(this, 1, "HlMkRWatP1.png", {170, -285 - off}, 6);
    // Stands at the same spot as the rose water item and stays there while that item is hidden and
    // its in-hand sprite is carried.
    rosePlace_ = SH.GetSprite(this, 1, "HlMkRWatP2.png", {170, -285 - off}, 6);
    inHand_[0] = SH.GetSprite(this, 1, "HlMkRWatU.png", kParked, 10);
    items_[1] = SH.GetSprite(this, 1, "HlMkCBowlP.png", {575, -350 - off}, 6);
    // The disabled opacity is also the gate: afterChain takes only items at kIdle, so this one
    // waits until the rose water has been poured.
    items_[1]->setOpacity(opacity::kDisabled);
    inHand_[1] = SH.GetSprite(this, 1, "HlMkCBowlU.png", kParked, 10);
    items_[2] = SH.GetSprite(this, 1, "HlMkHBowlP.png", {175, -325 - off}, 6);
    inHand_[2] = SH.GetSprite(this, 1, "HlMkHBowlU.png", kParked, 10);
    items_[3] = SH.GetSprite(this, 1, "HlMkSpnP.png", {575, -370 - off}, 6);
    items_[3]->setOpacity(opacity::kDisabled);
    inHand_[3] = SH.GetSprite(this, 1, "HlMkSpnU.png", kParked, 10);

    // Only the first two tools come up now, the rose water from -285 to 215 less the offset; the
    // other two wait for the sandalwood to be poured.
    for (Sprite* n : {items_[0], rosePlace_, items_[1]})
        n->runAction(
            act::sequence({act::delay(0.7), act::easeBackOut(act::moveBy(0.8, {0, kAway}))}));
}

// The target is read now, not when the move ends, so the item must be standing still. Callers show
// the item again after the same 0.7 s.
void Haldi::goHome(Sprite* tool, Sprite* item) {
    tool->runAction(act::sequence({act::moveTo(0.7, item->position()), act::place(kParked)}));
}

// Tilting takes 0.5 s, pouring 1.5 s and the way home 0.7 s, 2.7 s in all; the callers' locks and
// delays rely on that sum. The two text pointers are used later, inside a call-back, so they must
// outlive this call, as string literals do. particleAngle is the opposite of angle in each call,
// to cancel the tilt of the tool the particles are played on.
void Haldi::tiltAndPour(int n, Vec2 over, float angle, const char* particles, Vec2 spout,
                        int particleAngle, const char* loop) {
    Sprite* tool = inHand(n);
    Sprite* home = item(n);
    tool->runAction(
        act::sequence({act::spawn({act::moveTo(0.5, over), act::rotateTo(0.5, angle)}),
                       act::call([this, tool, particles, spout, particleAngle, loop] {
                           SH.PlayParticle(tool, particles, spout, 1.4f, particleAngle, 2);
                           loop_.start(loop);
                       }),
                       act::delay(1.5), act::call([this] {
                           loop_.stop();
                           SH.PlayParticleComp(this, bowl_->position());
                       }),
                       act::spawn({act::moveTo(0.7, home->position()), act::rotateTo(0.7, 0)}),
                       act::place(kParked)}));
    home->runAction(act::sequence({act::delay(2.7), act::show()}));
}

void Haldi::pour(Tool t) {
    // Cleared before the animation starts, so further moves no longer drag the tool and lifting
    // the finger does not send it home a second time.
    tool_ = Tool::None;
    item(number(t))->setOpacity(opacity::kDisabled);
    switch (t) {
        case Tool::RoseWater:
            pourRoseWater();
            break;
        case Tool::Sandalwood:
            pourSandalwood();
            break;
        case Tool::Turmeric:
            pourTurmeric();
            break;
        case Tool::Spoon:
            stir();
            break;
        case Tool::None:
            break;
    }
}

void Haldi::pourRoseWater() {
    tiltAndPour(1, {565, 790}, -90, "RoseWatPar.plist", {45, 290}, 90, "WatPour.mp3");
    // A fade of 0 s is a plain opacity change that can wait in a sequence. At 2.7 s, as the item
    // reappears dimmed, its place dims too and the sandalwood goes live.
    rosePlace_->runAction(act::sequence({act::delay(2.7), act::fadeTo(0, opacity::kDisabled)}));
    items_[1]->runAction(act::sequence({act::delay(2.7), act::fadeTo(0, opacity::kIdle)}));
    lockActivity(2.7f);
}

void Haldi::pourSandalwood() {
    tiltAndPour(2, {475, 790}, -70, "ChandanPar.plist", {55, 105}, 70, "PowderPour.mp3");
    // The used items leave at 3 s and the next pair starts up at 3.3 s, so they cross. The
    // turmeric was never dimmed and needs no waking; the spoon stays dimmed until the turmeric is
    // in.
    for (Sprite* n : {items_[1], items_[0], rosePlace_})
        n->runAction(
            act::sequence({act::delay(3), act::easeBackIn(act::moveBy(0.5, {0, -kAway}))}));
    for (Sprite* n : {items_[2], items_[3]})
        n->runAction(
            act::sequence({act::delay(3.3), act::easeBackOut(act::moveBy(0.7, {0, kAway}))}));
    lockActivity(2.7f);
}

void Haldi::pourTurmeric() {
    tiltAndPour(3, {300, 790}, 70, "HaaldiPar.plist", {172, 140}, -70, "PowderPour.mp3");
    // Grows from 0.5 s to 2 s, exactly while the powder is falling.
    paste_->runAction(act::sequence({act::delay(0.5), act::scaleTo(1.5, 1.0f)}));
    items_[3]->runAction(act::sequence({act::delay(2.7), act::fadeTo(0, opacity::kIdle)}));
    lockActivity(2.7f);
}

void Haldi::stir() {
    std::vector<act::ActionPtr> steps{act::moveTo(0.5, {480, 720}),
                                      act::call([this] { loop_.start("HaldiMix.mp3"); })};
    // Ten strokes of 0.3 s, right on even counts and left on odd ones. With 0.5 s to get there and
    // 0.7 s back that makes 4.2 s, the moment the spoon item shows again; the scene changes at 4.5
    // s.
    for (int i = 0; i < kStirs; ++i)
        steps.push_back(act::moveTo(0.3, i % 2 == 0 ? Vec2{550, 720} : Vec2{415, 720}));
    steps.push_back(act::call([this] {
        loop_.stop();
        SH.PlayParticleComp(this, bowl_->position());
    }));
    steps.push_back(act::moveTo(0.7, items_[3]->position()));
    steps.push_back(act::place(kParked));
    inHand_[3]->runAction(act::sequence(std::move(steps)));
    items_[3]->runAction(act::sequence({act::delay(4.2), act::show()}));
    // Both fades lie within the stirring, which lasts from 0.5 s to 3.5 s, and overlap so the bowl
    // never looks empty.
    paste_->runAction(act::sequence({act::delay(0.7), act::fadeOut(2.5)}));
    mixed_->runAction(act::sequence({act::delay(0.5), act::fadeIn(2.5)}));
    // The paste is ready: the same level again, now to put it on. The lock stays set.
    runAction(act::sequence({act::delay(4.5), act::call([] {
                                 // Must be set before createScene(), because init reads it to
                                 // choose the sub-scene.
                                 HLDSCENENO = 2;
                                 Engine::current().director().replaceAllScenes(createScene(), 1.0f);
                             })}));
}

// ---- applying ----

void Haldi::buildApplying() {
    bg_ = SH.GetSprite(this, 1, "HldBG.png", {384, 512});
    tallScreen({bg_});
    const float off = static_cast<float>(offset);
    bed_ = SH.GetSprite(this, 1, "HldBed.png", {385, 350});
    bride_ = SH.GetSprite(this, 1, "HldGirl.png", {510, 550});
    bridePaste_ = SH.GetSprite(this, 1, "HldMaskG.png", {510, 690});
    bridePaste_->setVisible(false);
    groom_ = SH.GetSprite(this, 1, "HldBoy.png", {230, 525});
    groomPaste_ = SH.GetSprite(this, 1, "HldMaskB.png", {229, 664});
    groomPaste_->setVisible(false);

    const Size vis = Engine::current().director().visibleSize();
    CoverSettings cover;
    cover.brushScale = 1.5f * s;
    cover.probeScale = 0.8f;
    cover.checkScale = 0.5f * s;
    cover.checkPoints.assign(std::begin(kFacePoints), std::end(kFacePoints));
    // Every point has to be cleared; rub() compares the count with the same constant.
    cover.needed = kCheckPoints;
    cover_.build(this, {vis.width / 2, vis.height / 2}, cover);
    cover_.target()->setScale(sx, sy);
    cover_.probe()->setPosition(384, 512);

    Sprite* panel = SH.GetSprite(this, 1, "HandM_Panel.png", {384 * sx, 100 * sy - off}, 6);
    panel->setScale(sx, sy);
    Sprite* bowl = SH.GetSprite(this, 1, "HldBowlB.png", {395, 180 - off}, 6);
    const Vec2 mid = SpriteHelper::GetMid(bowl);
    SH.GetSprite(bowl, 1, "HldBowlI.png", mid);
    SH.GetSprite(bowl, 1, "HldBowlF.png", mid);
    leafItem_ = SH.GetSprite(this, 1, "HldLeafP.png", {440, 260 - off}, 6);
    leaf_ = SH.GetSprite(this, 1, "HldLeafU.png", kParked, 10);
}

// Prepares the cover, once, at the first pick-up of the leaf. The cover is filled from the scene's
// pictures without the two pastes, so wiping it away lets them show through.
void Haldi::Clear_Texture() {
    for (Sprite* p : {bridePaste_, groomPaste_}) {
        p->setLocalZOrder(2);
        p->setOpacity(opacity::kIdle);
        p->setVisible(false);
    }
    cover_.fill({bg_, bed_, bride_, groom_});
}

void Haldi::Draw_Texture() {
    cover_.stamp();
}

// One step of the stroke, from the last touch to this one. The pastes are made visible here, after
// the cover has been filled, and the sound plays only while the probe is over one of them.
void Haldi::rub(Vec2 p) {
    const Vec2 prev = lastTouch_;
    leaf_->setPosition(p);
    bridePaste_->setVisible(true);
    groomPaste_->setVisible(true);
    if (cover_.probeOver(bridePaste_) || cover_.probeOver(groomPaste_))
        loop_.start("DRWScrub.mp3");
    else
        loop_.stop();
    // In the scene's own space, as the henna cone does: on the squeezed screen the screen's
    // points would wipe the cover away from under the leaf.
    if (cover_.brushTo(prev, p)) Draw_Texture();
    cover_.clearUnderProbe();
    // applied() clears tool_, so later moves no longer get here and the ending runs once.
    if (cover_.cleared() == kCheckPoints) applied();
}

void Haldi::applied() {
    SH.PlayParticleComp(this, bridePaste_->position());
    SH.PlayParticleComp(this, groomPaste_->position());
    nextArrival(0.5f);
    loop_.stop();
    // With no tool in hand touchUp returns at once, so the leaf has to be sent home from here.
    tool_ = Tool::None;
    goHome(leaf_, leafItem_);
    leafItem_->runAction(act::sequence({act::delay(0.7), act::show()}));
    // Up from the 2 that Clear_Texture set, yet still below the panel at 6 and the leaf at 10.
    bridePaste_->setLocalZOrder(5);
    groomPaste_->setLocalZOrder(5);
    // The activity lock stays set from the pick-up: the faces are done, the leaf stays put.
}

// ---- touch ----

void Haldi::touchDown(Vec2 p) {
    // Stored before the base class handles the touch, so the first stroke starts where the finger
    // came down.
    lastTouch_ = p;
    LevelScene::touchDown(p);
}

// Both tests are needed: pour() clears tool_ at its start, and from then on only the lock covers
// the animation.
bool Haldi::handFree() const {
    return !activityLock_ && tool_ == Tool::None;
}

// The leaf is at kIdle before its first use and at kOpen afterwards, so it can be put down and
// taken again.
bool Haldi::leafReady() const {
    return handFree() &&
           (leafItem_->opacity() == opacity::kIdle || leafItem_->opacity() == opacity::kOpen);
}

void Haldi::levelHints(HintList& out) {
    if (subScene_ == 1) {
        out.drop(pourZone_, tool_ != Tool::None);
        for (int n = 1; n <= 4; ++n) {
            // The same test as in afterChain, so a hint is live just when a tap would pick the
            // item up.
            const bool ready = handFree() && item(n)->opacity() == opacity::kIdle;
            out.tap(item(n), ready);
            out.drop(pourZone_, ready, item(n));
        }
    } else if (subScene_ == 2) {
        out.tap(leafItem_, leafReady());
        for (Sprite* c : cover_.checkPoints())
            out.rub(c, tool_ == Tool::Leaf && c->opacity() != opacity::kCleared);
        // Points still covered, out of all: 10 cleared gives 25 of 35.
        out.progress(kCheckPoints - cover_.cleared(), kCheckPoints);
    }
}

void Haldi::afterChain(Vec2 p) {
    if (!handFree()) return;
    if (subScene_ == 1) {
        for (int n = 1; n <= 4; ++n) {
            Sprite* it = item(n);
            if (!it->boundingBox().contains(p) || it->opacity() != opacity::kIdle) continue;
            activityLock_ = true;  // until the tool is put back or has poured
            sfx("ToolTapSFX.mp3");
            tool_ = static_cast<Tool>(n);
            // The item is hidden, not moved, so its position remains the place the tool goes home
            // to.
            it->setVisible(false);
            inHand(n)->setPosition(p);
            return;
        }
    } else if (subScene_ == 2) {
        if (!leafItem_->boundingBox().contains(p) || !leafReady()) return;
        // Read before the opacity changes below. Filling the cover again at a later pick-up would
        // undo what has been rubbed so far.
        const bool first = leafItem_->opacity() == opacity::kIdle;
        sfx("ToolTapSFX.mp3");
        tool_ = Tool::Leaf;
        activityLock_ = true;
        if (first) {
            leafItem_->setOpacity(opacity::kOpen);
            Clear_Texture();
            leafItem_->setPicture("HldLeafU.png");
        }
        leafItem_->setVisible(false);
        leaf_->setPosition(p);
    }
}

void Haldi::touchMove(Vec2 p) {
    if (tool_ == Tool::None) {
        lastTouch_ = p;
        return;
    }
    if (subScene_ == 2) {
        rub(p);
        // Updated only after rub(), which needs the previous point as the start of its stroke.
        lastTouch_ = p;
        return;
    }
    lastTouch_ = p;
    Sprite* tool = inHand(number(tool_));
    tool->setPosition(p);
    if (tool->boundingBox().intersects(pourZone_->boundingBox())) pour(tool_);
}

void Haldi::touchUp(Vec2) {
    // Also the case after a pour or a finished rub, where the tool is already on its way home.
    if (tool_ == Tool::None) return;
    const int n = number(tool_);
    tool_ = Tool::None;
    if (subScene_ == 2) {
        loop_.stop();
        goHome(leaf_, leafItem_);
        leafItem_->runAction(act::sequence({act::delay(0.7), act::show()}));
    } else {
        goHome(inHand(n), item(n));
        item(n)->runAction(act::sequence({act::delay(0.7), act::show()}));
    }
    // As long as the way home, so nothing can be picked up before the item is back in view.
    lockActivity(0.7f);
}
