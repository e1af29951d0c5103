/*
 * Builds the café scene and runs its decorating half, handing the other touches to the serving
 * steps. init() lays out a panel of six tools: 1 to 3 open thumbnail strips, 4 to 6 are the fries,
 * the tissue and the coffee. A touch goes through chainExtension() for the panel's own controls
 * and afterChain() for the tools, while thumbnails report to event(), which swaps a decoration's
 * picture. Both halves share activityLock_, and the opacities of the tools tell which of them can
 * be used.
 */
#include "levels/courtship/Datting.h"

#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/particles.h"
#include "frame/SpriteHelper.h"

using namespace engine;

namespace {

using std::to_string;

// A character blinks every 2.5 s.
void blink(Sprite* who, const std::string& open, const std::string& closed) {
    // The pictures are captured by value, since the loop goes on long after the caller's strings
    // are gone. One round takes 2.65 s.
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
    // Three columns, two groups: tool 5 gets column (5 - 1) % 3 = 1, so x = 385, and group (5 - 1)
    // / 3 = 1.
    for (int n = 1; n <= 6; ++n)
        layout.tools.push_back(
            {"DtPanTool" + to_string(n) + ".png", {toolX[(n - 1) % 3], 150}, (n - 1) / 3});
    panel_.build(this, layout, sx, sy, offset);
    // Tools 5 and 6 start out of reach: serveTouchDown() wants the idle opacity, which
    // putOnTable() gives them in turn.
    panel_.tool(5)->setOpacity(ToolPanel::kFaded);
    panel_.tool(6)->setOpacity(ToolPanel::kFaded);
    // The coffee waits behind a rewarded video until one has been watched in this run.
    Sprite* coffee = panel_.tool(6);
    // The badge's opacity is also the lock's state: at full idle opacity a tap on the coffee opens
    // the reward popup, at 0 it opens the machine.
    badge_ = SH.GetSprite(coffee, 1, "UI_VidBtn.png", SpriteHelper::GetMid(coffee));
    if (vidAdBtn(LEVEL, 1, 1)) badge_->setOpacity(0);

    constexpr int kThumbs[3] = {5, 5, 5};
    panel_.buildStrips(
        this, strips_, kThumbs,
        [](int set, int item) { return "DtThumb" + to_string(set) + to_string(item) + ".png"; },
        [this](Button* b, TouchEventType t) { event(b, t); },
        [this](float seconds) { lockActivity(seconds); });
    buildCoffeeCorner();
    reward_.build(this, "RVA_Pop_TextI.png");
    popupFirst(reward_);

    panel_.arrive();
    setsetting();
    scheduleUpdate();
    return true;
}

void Datting::buildCafe() {
    const float off = static_cast<float>(offset);
    // An unseen marker for the place of the next drop. moveMouth() sets it on the machine and then
    // on each mouth in turn.
    mouth_ = SH.GetSprite(this, 2, "CloseNormal.png", {400, 700}, 500);
    mouth_->setVisible(false);
    mouth_->setOpacity(0);
    // Item 0 of each set is the picture before a choice; event() later replaces it by the same
    // naming scheme.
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
    // Hidden, the fries and the tissue still give the position and the drop area for what is
    // dragged to the table.
    for (Sprite* s : {cupL_, cupR_, tableFries_, tableTissue_}) s->setVisible(false);
    dragImage_.build(this, {kParked.x, 85 - off});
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
    // Clearing the badge opens the coffee now; the stored flag keeps it open when the scene is
    // built again.
    reward_.poll(this, "You Have Unlocked New Item!", [this] {
        badge_->setOpacity(0);
        vidAdBtn(LEVEL, 1, 1) = 1;
    });
}

// ---- touch ----

bool Datting::chainExtension(Vec2 p) {
    return !activityLock_ && panel_.tapArrowsOrClose(p);
}

// A strip tool that is not enabled does not end the search, so the touch still reaches the serving
// steps.
void Datting::afterChain(Vec2 p) {
    for (int set = 1; set <= 3; ++set) {
        Sprite* tool = panel_.tool(set);
        if (tool->boundingBox().contains(p) && tool->opacity() == ToolPanel::kEnabled &&
            !activityLock_) {
            panel_.openStripOf(set);
            return;
        }
    }
    serveTouchDown(p);
}

void Datting::levelHints(HintList& out) {
    panel_.hints(out, !activityLock_);
    for (int set = 1; set <= 3; ++set)
        out.tap(panel_.tool(set),
                panel_.tool(set)->opacity() == ToolPanel::kEnabled && !activityLock_);
    for (const ThumbStrip& strip : strips_) strip.hints(out, reward_.idle() && !activityLock_);
    serveHints(out);
}

void Datting::event(Button* sender, TouchEventType type) {
    const auto [set, item] = panel_.thumbOf(sender);
    // Set 0 names no strip and has to stop here, because set - 1 is the index into slots_.
    if (type != TouchEventType::Ended || !reward_.idle() || set == 0 || activityLock_) return;
    lockActivity(0.5f);
    sfx("PSnd1.mp3");
    // Set 2, item 3 puts DtUseObj23.png into slots_[1].
    slots_[static_cast<std::size_t>(set - 1)]->setPicture("DtUseObj" + to_string(set) +
                                                          to_string(item) + ".png");
    const float off = static_cast<float>(offset);
    std::vector<Vec2> sparkles;
    // The first decoration hangs at 885 + off, so its two sparkles move with the offset too.
    if (set == 1) sparkles = {{65, 880 + off}, {690, 880 + off}};
    if (set == 2) sparkles = {{384, 395}};
    if (set == 3) sparkles = {{384, 810}};
    for (Vec2 at : sparkles) {
        RefPtr<ParticleSystem> p = ParticleSystem::create("DRWCompPar.plist");
        p->setPosition(at);
        addChild(p, 100);
    }
}
