/*
 * Puts make-up on a face by swapping pictures on sprites laid over the bride, one sprite per
 * category. Setup places those sprites from the shared face table, then builds a paged tool panel
 * and a strip of thumbnails for each category. A touch is offered first to the panel's arrows and
 * close button in chainExtension, and category buttons are matched in afterChain, which opens a
 * strip. Thumbnails report to event, which changes the face and writes the item number to a global
 * that outlives the scene.
 */
#include "levels/styling/MakeUp.h"

#include <string>

#include "app/globals.h"
#include "engine/particles.h"
#include "frame/Pictures.h"
#include "frame/SpriteHelper.h"
#include "levels/styling/FaceParts.h"

using namespace engine;

namespace {

// Slot c - 1 belongs to category c, so the order must follow the category numbers. Moving an entry
// would file a choice under another category.
constexpr std::int32_t* kChoice[MakeUp::kCategories] = {
    &BINDINO, &BLUSHNO, &EARRINGNO,  &EYEBALLNO,  &MASKARANO, &EYESHADENO,
    &HAIRNO,  &LIPNO,   &NECKLESSNO, &NOSERINGNO, &TIKANO,
};

// Category buttons: three on each of the first three pages, two on the last.
constexpr float kToolX[MakeUp::kCategories] = {120, 385, 650, 120, 385, 650,
                                               120, 385, 650, 210, 560};
constexpr int kItemCounts[MakeUp::kCategories] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
constexpr Vec2 kSparkleAt{375, 450};

}  // namespace

MakeUp::MakeUp() : LevelScene("MakeUp") {}

// Returns a reference, so assigning to the result writes the global itself. The category must be 1
// to 11, as nothing checks it here.
std::int32_t& MakeUp::choice(int c) {
    return *kChoice[index(c)];
}

bool MakeUp::init() {
    if (!frameSetUp()) return false;
    // The choices of earlier visits stay: the dress-up level reads them.

    Sprite* bg = SH.GetSprite(this, 1, "MU_BG.png", {384 * sx, 512 * sy});
    bg->setScale(sx, sy);
    tallScreen({bg});

    bride_ = SH.GetSprite(this, s, "Spa_Char.png", {384 * sx, 435 * sy});
    for (const FacePart& f : kFaceParts) {
        // A part with no picture yet still gets a sprite at its place, so that event only has to
        // set a picture on it later.
        Sprite* part = *f.picture ? SH.GetSprite(bride_, 1, f.picture, f.at) : SH.GetSprite(bride_);
        part->setPosition(f.at);
        // Category 0 has no slot: index(0) would wrap round to a huge number and write far outside
        // the array.
        if (f.category > 0) features_[index(f.category)] = part;
    }

    ToolPanelLayout layout;
    layout.z = 6;
    // The page is (c - 1) / 3 in whole numbers: categories 1 to 3 land on page 0, 4 to 6 on page
    // 1, 7 to 9 on page 2, and 10 and 11 on page 3.
    for (int c = 1; c <= kCategories; ++c)
        layout.tools.push_back({"SpaToolBack.png", {kToolX[index(c)], 150}, (c - 1) / 3});
    panel_.build(this, layout, sx, sy, offset);
    for (int c = 1; c <= kCategories; ++c) {
        Sprite* back = panel_.tool(c);
        Sprite* label =
            SH.GetSprite(back, 1, pictureName("M_BPanObj_%d.png", c), SpriteHelper::GetMid(back));
        label->setScale(sx, sy);
        icons_[index(c)] = label;
    }
    panel_.buildStrips(
        this, strips_, kItemCounts,
        [](int c, int n) { return pictureName("M_PanObj%d_%d.png", c, n); },
        [this](Button* b, TouchEventType t) { event(b, t); },
        [this](float seconds) { lockActivity(seconds); });

    panel_.arrive();
    lockActivity(1.5f);  // the panel is still coming in
    setsetting();
    return true;
}

bool MakeUp::chainExtension(Vec2 p) {
    if (activityLock_ || !panel_.tapArrowsOrClose(p)) return false;
    // The level is done once the player has seen every category.
    if (!nextCalled_ && panel_.page() == panel_.pageCount() - 1) {
        // Set once and never cleared, so paging back and returning to the last page does not bring
        // Next in a second time.
        nextCalled_ = true;
        nextArrival(0.5f);
    }
    return true;
}

void MakeUp::afterChain(Vec2 p) {
    for (int c = 1; c <= kCategories; ++c) {
        // The label's opacity, not the button's own, says whether a category can be opened;
        // levelHints reads the same sign.
        if (activityLock_ || !panel_.tool(c)->boundingBox().contains(p) ||
            icons_[index(c)]->opacity() != ToolPanel::kEnabled)
            continue;
        panel_.openStripOf(c);
        return;
    }
}

void MakeUp::levelHints(HintList& out) {
    panel_.hints(out, !activityLock_);
    for (int c = 1; c <= kCategories; ++c)
        out.tap(panel_.tool(c),
                !activityLock_ && icons_[index(c)]->opacity() == ToolPanel::kEnabled);
    for (const ThumbStrip& strip : strips_) strip.hints(out, !activityLock_);
}

void MakeUp::event(Button* sender, TouchEventType type) {
    if (type != TouchEventType::Ended || activityLock_) return;
    const auto [c, n] = panel_.thumbOf(sender);
    // Category 0 means the sender is no thumbnail; it must stop here, before c is used to find a
    // slot.
    if (c == 0) return;
    lockActivity(0.5f);
    RefPtr<ParticleSystem> sparkle = ParticleSystem::create("DRWCompPar.plist");
    sparkle->setPosition(kSparkleAt);
    addChild(sparkle, 100);
    sfx("PSnd1.mp3");
    feature(c)->setPicture(pictureName("M_UseObj%d_%d.png", c, n));
    // Keeps the item's number, not its picture name. Category 8 with item 3 shows M_UseObj8_3.png
    // and leaves 3 in LIPNO.
    choice(c) = n;
}
