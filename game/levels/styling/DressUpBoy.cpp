/*
 * Shows the groom as a stack of picture layers and lets the player swap them from columns of
 * thumbnails. Setup builds the layers, the category buttons and one hidden column per category,
 * then opens the first. After that a touch takes one of two routes: afterChain matches category
 * buttons and changes the open column, while event receives the thumbnails and changes the
 * matching layer. Both routes ignore input while the activity lock is on and set it again when
 * they act. Categories count from 1, and index() turns them into array slots.
 */
#include "levels/styling/DressUpBoy.h"

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "engine/particles.h"
#include "frame/Pictures.h"
#include "frame/SpriteHelper.h"

using namespace engine;

namespace {

// Raising a count needs a DUB_Side thumbnail and a DUB_Use picture for each new number, since
// event builds the second name from the thumbnail's place in its column.
constexpr int kItems[DressUpBoy::kCategories] = {10, 10, 10, 5};
constexpr Vec2 kButtonAt[DressUpBoy::kCategories] = {
    {103, 721}, {102, 518}, {100, 314}, {102, 113}};
constexpr Vec2 kPanelAt{582, 100};
// Where each category's sparkle goes, in the scene's own units.
constexpr Vec2 kSparkleAt[DressUpBoy::kCategories] = {
    {385, 570}, {390, 680}, {400, 830}, {400, 830}};

}  // namespace

DressUpBoy::DressUpBoy() : LevelScene("DressUpBoy") {}

bool DressUpBoy::init() {
    if (!frameSetUp()) return false;
    current_ = 1;

    Sprite* bg = SH.GetSprite(this, 1, "DUBBG.png", {384 * sx, 512 * sy});
    bg->setScale(sx, sy);
    tallScreen({bg});
    SH.GetSprite(this, 1, "DUBCarp.png", {384 * sx, 75 * sy})->setScale(sx, sy);

    // The groom's layers, bottom to top; only the outfit has a picture before any choice.
    auto layer = [this](Vec2 at) {
        Sprite* l = SH.GetSprite(this);
        l->setPosition(at.x * sx, at.y * sy);
        l->setScale(s);
        return l;
    };
    worn_[0] = SH.GetSprite(this, s, "DUB_Use1_0.png", {350 * sx, 400 * sy});
    worn_[1] = layer({411, 637});
    SH.GetSprite(this, 0.29f, "DUB_Char.png", {392 * sx, 837 * sy});
    // Creation order is stacking order, so category 4 lies beneath category 3 despite its higher
    // number.
    worn_[3] = layer({392, 854});
    worn_[2] = layer({412, 913});
    SH.GetSprite(this, s, "DUBCam.png", {707 * sx, 106 * sy - static_cast<float>(offset)});

    for (int k = 1; k <= kCategories; ++k) {
        const Vec2 at = kButtonAt[index(k)];
        buttons_[index(k)] =
            SH.GetSprite(this, s, pictureName("DUB_MBtn%d.png", k), {at.x * sx, at.y * sy}, 5);
    }

    for (int k = 1; k <= kCategories; ++k) {
        std::vector<std::string> items;
        for (int n = 1; n <= kItems[index(k)]; ++n)
            items.push_back(pictureName("DUB_Side%d_%d.png", k, n));
        ThumbStrip& panel = panels_[index(k)];
        panel.buildColumn(this, kPanelAt, items,
                          [this](Button* b, TouchEventType t) { event(b, t); });
        panel.view()->setVisible(false);
    }
    // Takes an array slot, not a category number, hence index(1) for the category that current_
    // names.
    showOnlyColumn(panels_, index(1));
    setsetting();
    return true;
}

// The open column's button is spent until another is picked.
void DressUpBoy::levelHints(HintList& out) {
    // Mirrors the test in afterChain, so a button is hinted only when a tap on it would act.
    for (int k = 1; k <= kCategories; ++k)
        out.tap(buttons_[index(k)], !activityLock_ && k != current_);
    for (const ThumbStrip& panel : panels_) panel.hints(out, !activityLock_);
}

void DressUpBoy::afterChain(Vec2 p) {
    for (int k = 1; k <= kCategories; ++k) {
        if (!buttons_[index(k)]->boundingBox().contains(p) || activityLock_ || k == current_)
            continue;
        changeCategory(k);
        return;
    }
}

void DressUpBoy::changeCategory(int k) {
    press(buttons_[index(k)]);
    sfx("ToolTapSFX.mp3");
    current_ = k;
    // For this second event drops taps too, so nothing can be picked while the columns change
    // over.
    lockActivity(1.0f);
    showOnlyColumn(panels_, index(k));
}

void DressUpBoy::event(Button* sender, TouchEventType type) {
    if (type != TouchEventType::Ended || activityLock_) return;
    for (int c = 1; c <= kCategories; ++c) {
        const int n = panels_[index(c)].indexOf(sender);
        // indexOf gives 0 when the sender is not in this column, so the search moves on. Otherwise
        // n is the item's number: the third thumbnail of category 2 gives c = 2, n = 3 and puts on
        // DUB_Use2_3.png.
        if (n == 0) continue;
        lockActivity(0.5f);
        RefPtr<ParticleSystem> sparkle = ParticleSystem::create("DRWCompPar.plist");
        sparkle->setPosition(kSparkleAt[index(c)]);
        addChild(sparkle, 100);
        sfx("PSnd1.mp3");
        worn_[index(c)]->setPicture(pictureName("DUB_Use%d_%d.png", c, n));
        return;
    }
}
