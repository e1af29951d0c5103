#include "levels/courtship/Datting.h"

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

// A character blinks every 2.5 s.
void blink(Sprite* who, const std::string& open, const std::string& closed) {
    who->runAction(act::repeatForever(
        act::sequence({act::delay(2.5), act::call([who, closed] { who->setPicture(closed); }),
                       act::delay(0.15), act::call([who, open] { who->setPicture(open); })})));
}

}  // namespace

Datting::Datting() : LevelScene("Datting") {}

bool Datting::init() {
    if (!frameSetUp()) return false;
    Sprite* bg = SH.GetSprite(this, 1, "DtBG.png", {384, 512});
    tallScreen({bg});
    buildCafe();

    ToolPanelLayout layout;
    const float toolX[3] = {120, 385, 650};
    for (int n = 1; n <= 6; ++n)
        layout.tools.push_back(
            {picture("DtPanTool%d.png", n), {toolX[(n - 1) % 3], 150}, (n - 1) / 3});
    panel_.build(this, layout, sx, sy, offset);
    panel_.tool(5)->setOpacity(ToolPanel::kFaded);
    panel_.tool(6)->setOpacity(ToolPanel::kFaded);
    // The coffee waits behind a rewarded video until one has been watched in this run.
    Sprite* coffee = panel_.tool(6);
    badge_ = SH.GetSprite(coffee, 1, "UI_VidBtn.png", SpriteHelper::GetMid(coffee));
    if (vidAdBtn(LEVEL, 1, 1)) badge_->setOpacity(0);

    for (int set = 1; set <= 3; ++set) {
        std::vector<std::string> thumbs;
        for (int item = 1; item <= 5; ++item)
            thumbs.push_back(picture("DtThumb%d%d.png", set, item));
        strips_[static_cast<std::size_t>(set - 1)].build(
            this, {0, -275.0f - static_cast<float>(offset)}, thumbs,
            [this](Button* b, TouchEventType t) { event(b, t); });
    }
    buildCoffeeCorner();
    reward_.build(this, "RVA_Pop_TextI.png");

    panel_.arrive();
    setsetting();
    scheduleUpdate();
    return true;
}

void Datting::buildCafe() {
    const float off = static_cast<float>(offset);
    mouth_ = SH.GetSprite(this, 2, "CloseNormal.png", {400, 700}, 500);
    mouth_->setVisible(false);
    mouth_->setOpacity(0);
    slots_[0] = SH.GetSprite(this, 1, "DtUseObj10.png", {384, 885 + off});
    SH.GetSprite(this, 1, "DtChairL.png", {185, 395});
    SH.GetSprite(this, 1, "DtChairR.png", {575, 395});
    Sprite* bride = SH.GetSprite(this, 1, "DtGirl.png", {185, 645});
    Sprite* groom = SH.GetSprite(this, 1, "DtBoy.png", {575, 645});
    blink(bride, "DtGirl.png", "DtGirlEB.png");
    blink(groom, "DtBoy.png", "DtBoyEB.png");
    slots_[1] = SH.GetSprite(this, 1, "DtUseObj20.png", {384, 250});
    slots_[2] = SH.GetSprite(this, 1, "DtUseObj30.png", {384, 750});
    cupL_ = SH.GetSprite(this, 1, "DtUseCupL.png", {250, 485});
    cupR_ = SH.GetSprite(this, 1, "DtUseCupR.png", {540, 485});
    tableFries_ = SH.GetSprite(this, 1, "DtUseFries.png", {390, 480});
    tableTissue_ = SH.GetSprite(this, 1, "DtUseTissue.png", {185, 460});
    for (Sprite* s : {cupL_, cupR_, tableFries_, tableTissue_}) s->setVisible(false);
    dragImage_.build(this, {DragImage::kParked.x, 85 - off});
}

void Datting::buildCoffeeCorner() {
    const float off = static_cast<float>(offset);
    coffeeBg_ = SH.GetSprite(this, 1, "MkCoffBG.png", {384, 512}, 4);
    coffeeBg_->setOpacity(0);
    coffeePop_ = SH.GetSprite(this, 0, "MkCoffPop.png", {384, 550}, 4);
    const Vec2 mid = SpriteHelper::GetMid(coffeePop_);
    SH.GetSprite(coffeePop_, 1, "MkCoffMchn.png", mid);
    filledCup_ = SH.GetSprite(coffeePop_, 1, "MkCoffCupU.png", {mid.x + 40, mid.y - 80});
    filledCup_->setVisible(false);
    coffeePanel_ = SH.GetSprite(this, 1, "HandM_Panel.png", {384, -400 - off}, 4);
    emptyCup_ = SH.GetSprite(this, 1, "MkCoffCupP.png", {440, -340 - off}, 4);
}

void Datting::update(float) {
    reward_.poll(this, "You Have Unlocked New Item!", [this] {
        badge_->setOpacity(0);
        vidAdBtn(LEVEL, 1, 1) = 1;
    });
}

// ---- touch ----

void Datting::touchDown(Vec2 p) {
    if (reward_.touchDown(convertToWorldSpace(p))) return;
    LevelScene::touchDown(p);
}

bool Datting::chainExtension(Vec2 p) {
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
        closeSet();
        return true;
    }
    return false;
}

void Datting::afterChain(Vec2 p) {
    for (int set = 1; set <= 3; ++set) {
        Sprite* tool = panel_.tool(set);
        if (tool->boundingBox().contains(p) && tool->opacity() == ToolPanel::kEnabled &&
            !activityLock_) {
            openSet(set);
            return;
        }
    }
    serveTouchDown(p);
}

void Datting::turnPage(int step) {
    sfx("ButtonTapSFX.mp3");
    lockActivity(1.0f);
    panel_.turn(step);
}

void Datting::openSet(int set) {
    panel_.pressTool(set);
    sfx("ToolTapSFX.mp3");
    selected_ = set;
    lockActivity(1.5f);
    panel_.openStrip();
    strips_[static_cast<std::size_t>(set - 1)].slideIn();
}

void Datting::closeSet() {
    sfx("ButtonTapSFX.mp3");
    lockActivity(1.0f);
    panel_.closeStrip();
    strips_[static_cast<std::size_t>(selected_ - 1)].slideOut(sy);
}

void Datting::event(Button* sender, TouchEventType type) {
    if (type != TouchEventType::Ended || !reward_.idle()) return;
    for (int set = 1; set <= 3; ++set) {
        const int item = strips_[static_cast<std::size_t>(set - 1)].indexOf(sender);
        if (item == 0 || activityLock_) continue;
        lockActivity(0.5f);
        sfx("PSnd1.mp3");
        slots_[static_cast<std::size_t>(set - 1)]->setPicture(
            picture("DtUseObj%d%d.png", set, item));
        const float off = static_cast<float>(offset);
        std::vector<Vec2> sparkles;
        if (set == 1) sparkles = {{65, 880 + off}, {690, 880 + off}};
        if (set == 2) sparkles = {{384, 395}};
        if (set == 3) sparkles = {{384, 810}};
        for (Vec2 at : sparkles) {
            RefPtr<ParticleSystem> p = ParticleSystem::create("DRWCompPar.plist");
            p->setPosition(at);
            addChild(p, 100);
        }
    }
}
