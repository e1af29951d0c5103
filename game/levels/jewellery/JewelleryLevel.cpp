/*
 * Runs a level where the player pages through ten items, two at a time, and sees the tapped one
 * worn. A constant table supplies the pictures and places, and init() builds the sprites from it.
 * A touch on an arrow is taken in chainExtension(), which calls turnPage(); a touch on an item is
 * handled in afterChain(), which changes the worn sprite's picture. page_ runs from 0 to 4, and
 * the arrows' opacity keeps it there, since turnPage() does no range check.
 */
#include "levels/jewellery/JewelleryLevel.h"

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "frame/FrameConstants.h"
#include "frame/Pictures.h"
#include "frame/SpriteHelper.h"

using namespace engine;

namespace {

// clang-format off
const JewelleryValues kArmband{
    "BajuBand", "BajuBG.png", "BajuChar.png", {384, 512}, true,
    true, {372, 183}, "Baju_Use%d.png",
    {650, 125}, {650, 700}, "Baju_Pan%d.png", {650, 525}, {650, 300},
    {385, 225}};
// Values follow the field order of JewelleryValues. With wornOnCharacter false, the worn place is
// in the scene's coordinates, so it can equal the sparkle's; the armband's is relative to its
// character, so its two places differ.
const JewelleryValues kHandOrnaments{
    "HandOrna", "HandOrnaBG.png", "HandOrnaHand.png", {410, 750}, false,
    false, {556, 304}, "HandOrnaU%d.png",
    {100, 65}, {100, 620}, "HandOrnaP%d.png", {100, 450}, {100, 225},
    {556, 304}};
// clang-format on

}  // namespace

BajuBand::BajuBand() : JewelleryLevel(kArmband) {}
HandOrna::HandOrna() : JewelleryLevel(kHandOrnaments) {}

// v_ is a reference, not a copy, so the table must outlive the level; the two constants above last
// as long as the program.
JewelleryLevel::JewelleryLevel(const JewelleryValues& v) : LevelScene(v.sceneClass), v_(v) {}

bool JewelleryLevel::init() {
    if (!frameSetUp()) return false;
    Sprite* bg = SH.GetSprite(this, 1, v_.background, {384, 512});
    Sprite* character = SH.GetSprite(this, 1, v_.character, v_.characterAt);
    worn_ = SH.GetSprite(v_.wornOnCharacter ? static_cast<Node*>(character) : this, 1,
                         pictureName(v_.wornFormat, 1), v_.wornAt);
    // Item 1's picture is only a placeholder until the first tap in afterChain() sets the chosen
    // one and shows the sprite.
    worn_->setVisible(false);

    down_ = SH.GetSprite(this, 0, "PanNext.png", {v_.downArrowAt.x * sx, v_.downArrowAt.y * sy}, 6);
    down_->setRotation(90);
    up_ = SH.GetSprite(this, 0, "PanNext.png", {v_.upArrowAt.x * sx, v_.upArrowAt.y * sy}, 6);
    up_->setRotation(-90);
    up_->setOpacity(opacity::kDisabled);

    // All the odd items share one place and all the even ones another, so only scale tells the
    // pages apart: items 1 and 2 start at full size, the rest at nothing.
    for (int n = 1; n <= 10; ++n) {
        items_[n] = SH.GetSprite(this, 1, pictureName(v_.itemFormat, n),
                                 n % 2 ? v_.oddItemAt : v_.evenItemAt);
        if (n > 2) items_[n]->setScale(0);
    }

    tallScreen(v_.characterStretched ? std::initializer_list<Node*>{bg, character}
                                     : std::initializer_list<Node*>{bg});
    // The arrows were made at scale 0 and grow in after 0.7 seconds. 720 degrees is two full
    // turns, so each ends at the angle set above.
    for (Sprite* arrow : {down_, up_})
        arrow->runAction(act::sequence(
            {act::delay(0.7), act::spawn({act::rotateBy(0.8, 720), act::scaleTo(0.8, sx, sy)})}));
    setsetting();
    return true;
}

void JewelleryLevel::turnPage(int step) {
    sfx("ButtonTapSFX.mp3");
    lockActivity(1.0f);
    Sprite* arrow = step > 0 ? down_ : up_;
    press(arrow, sx, sy, 0.9f);
    const int old = page_;
    page_ += step;
    (step > 0 ? up_ : down_)->setOpacity(opacity::kIdle);
    // Page p holds items 2p + 1 and 2p + 2. Going from page 1 to 2 shrinks items 3 and 4 for 0.5
    // seconds, then grows 5 and 6 in the same places for 0.5, which fills the one-second lock.
    for (int n : {2 * old + 1, 2 * old + 2}) items_[n]->runAction(act::scaleTo(0.5, 0.0f));
    for (int n : {2 * page_ + 1, 2 * page_ + 2})
        items_[n]->runAction(
            act::sequence({act::delay(0.5), act::easeBackOut(act::scaleTo(0.5, 1.0f))}));
    if (page_ == 4) down_->setOpacity(opacity::kDisabled);
    if (page_ == 0) up_->setOpacity(opacity::kDisabled);
}

// Items of the other pages are scaled to nothing, out of reach.
void JewelleryLevel::levelHints(HintList& out) {
    for (Sprite* arrow : {down_, up_})
        out.tap(arrow, arrow->opacity() == opacity::kIdle && !activityLock_);
    for (int n = 1; n <= 10; ++n) out.tap(items_[n], !activityLock_);
}

bool JewelleryLevel::chainExtension(Vec2 p) {
    if (down_->boundingBox().contains(p) && down_->opacity() == opacity::kIdle && !activityLock_) {
        turnPage(+1);
        return true;
    }
    if (up_->boundingBox().contains(p) && up_->opacity() == opacity::kIdle && !activityLock_) {
        turnPage(-1);
        return true;
    }
    return false;
}

void JewelleryLevel::afterChain(Vec2 p) {
    for (int n = 1; n <= 10; ++n) {
        if (!items_[n]->boundingBox().contains(p) || activityLock_) continue;
        press(items_[n]);
        lockActivity(0.5f);
        RefPtr<ParticleSystem> sparkle = ParticleSystem::create("DRWCompPar.plist");
        // The sparkle is added to the level, not to the worn sprite, so its place is in the
        // level's coordinates.
        sparkle->setPosition(v_.sparkleAt);
        addChild(sparkle, 100);
        sfx("PSnd1.mp3");
        worn_->setPicture(pictureName(v_.wornFormat, n));
        worn_->setVisible(true);
    }
}
