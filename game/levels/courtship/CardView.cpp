#include "levels/courtship/CardView.h"

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/particles.h"
#include "frame/SpriteHelper.h"

using namespace engine;

namespace {

std::string picture(const char* fmt, int a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}
std::string picture(const char* fmt, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

// Where each layer of the card sits; only the first has a picture at the start.
constexpr Vec2 kLayerAt[CardView::kCategories] = {
    {384, 580}, {388, 564}, {361, 595}, {384, 580}, {384, 580}};
// Category buttons: three on the first page, two on the second.
constexpr float kToolX[CardView::kCategories] = {120, 385, 650, 210, 560};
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
        const Vec2 at = kLayerAt[k - 1];
        layer->setPosition(at.x * sx, at.y * sy);
        layer->setScale(sx, sy);
        layers_[static_cast<std::size_t>(k - 1)] = layer;
    }

    ToolPanelLayout layout;
    layout.z = 6;
    for (int k = 1; k <= kCategories; ++k)
        layout.tools.push_back({"CVToolBack.png", {kToolX[k - 1], 150}, k <= 3 ? 0 : 1});
    panel_.build(this, layout, sx, sy, offset);
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* back = panel_.tool(k);
        const Vec2 mid = SpriteHelper::GetMid(back);
        SH.GetSprite(back, 1, picture("CVMBtn_%d.png", k), {mid.x, mid.y + 25});
    }

    for (int k = 1; k <= kCategories; ++k) {
        std::vector<std::string> thumbs;
        for (int j = 1; j <= kThumbs[k - 1]; ++j)
            thumbs.push_back(picture("CV_Pan%d_%d.png", k, j));
        strips_[static_cast<std::size_t>(k - 1)].build(
            this, {0, -275.0f - static_cast<float>(offset)}, thumbs,
            [this](Button* b, TouchEventType t) { event(b, t); });
    }

    panel_.arrive();
    lockActivity(1.5f);  // the panel is still coming in
    setsetting();
    return true;
}

bool CardView::chainExtension(Vec2 p) {
    if (activityLock_) return false;
    if (panel_.nextHit(p)) {
        turnPage(+1);
        return true;
    }
    if (panel_.prevHit(p)) {
        turnPage(-1);
        return true;
    }
    if (panel_.closeHit(p)) {
        closeStrip();
        return true;
    }
    return false;
}

void CardView::afterChain(Vec2 p) {
    for (int k = 1; k <= kCategories; ++k) {
        if (!panel_.tool(k)->boundingBox().contains(p) || activityLock_) continue;
        openCategory(k);
        return;
    }
}

void CardView::turnPage(int step) {
    sfx("ButtonTapSFX.mp3");
    lockActivity(1.0f);
    panel_.turn(step);
}

void CardView::openCategory(int k) {
    panel_.pressTool(k);
    sfx("ToolTapSFX.mp3");
    lockActivity(1.5f);
    selected_ = k;
    panel_.openStrip();
    strips_[static_cast<std::size_t>(k - 1)].slideIn();
}

void CardView::closeStrip() {
    sfx("ButtonTapSFX.mp3");
    lockActivity(1.0f);
    panel_.closeStrip();
    strips_[static_cast<std::size_t>(selected_ - 1)].slideOut(sy);
}

void CardView::event(Button* sender, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    for (int k = 1; k <= kCategories; ++k) {
        const int j = strips_[static_cast<std::size_t>(k - 1)].indexOf(sender);
        if (j == 0 || activityLock_) continue;
        lockActivity(0.5f);
        RefPtr<ParticleSystem> sparkle = ParticleSystem::create("DRWCompPar.plist");
        sparkle->setPosition(kSparkleAt);
        addChild(sparkle, 100);
        sfx("PSnd1.mp3");
        cardLayer(k)->setPicture(picture("CV_Use%d_%d.png", k, j));
    }
}
