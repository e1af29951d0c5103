/*
 * Lets the player dress a card by swapping the pictures of its five layers. Category k links a
 * panel button, a strip of thumbnails and a layer: a tap on the button opens the strip, and a tap
 * on a thumbnail reaches event, which changes that layer. Nothing is used up, so categories can be
 * revisited in any order. Taps are ignored while activityLock_ is set.
 */
#include "levels/courtship/CardView.h"

#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/particles.h"
#include "frame/SpriteHelper.h"

using namespace engine;

namespace {

using std::to_string;

// Where each layer of the card sits; only the first has a picture at the start.
constexpr Vec2 kLayerAt[CardView::kCategories] = {
    {384, 580}, {388, 564}, {361, 595}, {384, 580}, {384, 580}};
// Category buttons: three on the first page, two on the second.
constexpr float kToolX[CardView::kCategories] = {120, 385, 650, 210, 560};
// Thumbnails per category; the last has half as many as the others.
constexpr int kThumbs[CardView::kCategories] = {10, 10, 10, 10, 5};
constexpr Vec2 kSparkleAt{385, 585};

}  // namespace

CardView::CardView() : LevelScene("CardView") {}

bool CardView::init() {
    if (!frameSetUp()) return false;
    Sprite* bg = SH.GetSprite(this, 1, "CVBG.png", {384, 512});
    tallScreen({bg});

    for (int k = 1; k <= kCategories; ++k) {
        Sprite* layer =
            k == 1 ? SH.GetSprite(this, 1, "CV_Use1_0.png", {384, 512}) : SH.GetSprite(this);
        // Replaces the position given at creation, so layer 1 also takes its place from the table.
        const Vec2 at = kLayerAt[k - 1];
        layer->setPosition(at.x * sx, at.y * sy);
        layer->setScale(sx, sy);
        layers_[static_cast<std::size_t>(k - 1)] = layer;
    }

    ToolPanelLayout layout;
    layout.z = 6;
    // Categories 1 to 3 go on page 0, 4 and 5 on page 1, in step with the x positions in kToolX.
    for (int k = 1; k <= kCategories; ++k)
        layout.tools.push_back({"CVToolBack.png", {kToolX[k - 1], 150}, k <= 3 ? 0 : 1});
    panel_.build(this, layout, sx, sy, offset);
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* back = panel_.tool(k);
        const Vec2 mid = SpriteHelper::GetMid(back);
        SH.GetSprite(back, 1, "CVMBtn_" + to_string(k) + ".png", {mid.x, mid.y + 25});
    }
    // The name builder gives, for category 2 and thumbnail 3, CV_Pan2_3.png; event later loads the
    // matching CV_Use2_3.png.
    panel_.buildStrips(
        this, strips_, kThumbs,
        [](int k, int j) { return "CV_Pan" + to_string(k) + "_" + to_string(j) + ".png"; },
        [this](Button* b, TouchEventType t) { event(b, t); },
        [this](float seconds) { lockActivity(seconds); });

    panel_.arrive();
    lockActivity(1.5f);  // the panel is still coming in
    setsetting();
    return true;
}

bool CardView::chainExtension(Vec2 p) {
    // Only the arrows and the close button are tried here; the category buttons are left to
    // afterChain.
    return !activityLock_ && panel_.tapArrowsOrClose(p);
}

void CardView::afterChain(Vec2 p) {
    for (int k = 1; k <= kCategories; ++k) {
        if (!panel_.tool(k)->boundingBox().contains(p) || activityLock_) continue;
        panel_.openStripOf(k);
        return;
    }
}

// The panel's tools open their strips whatever their opacity.
void CardView::levelHints(HintList& out) {
    panel_.hints(out, !activityLock_);
    for (int k = 1; k <= kCategories; ++k) out.tap(panel_.tool(k), !activityLock_);
    for (const ThumbStrip& strip : strips_) strip.hints(out, !activityLock_);
}

void CardView::event(Button* sender, TouchEventType type) {
    const auto [k, j] = panel_.thumbOf(sender);
    // k is 0 when the sender is no thumbnail, and it must be ruled out before cardLayer(k) is
    // used.
    if (type != TouchEventType::Ended || k == 0 || activityLock_) return;
    lockActivity(0.5f);
    RefPtr<ParticleSystem> sparkle = ParticleSystem::create("DRWCompPar.plist");
    sparkle->setPosition(kSparkleAt);
    addChild(sparkle, 100);
    sfx("PSnd1.mp3");
    cardLayer(k)->setPicture("CV_Use" + to_string(k) + "_" + to_string(j) + ".png");
}
