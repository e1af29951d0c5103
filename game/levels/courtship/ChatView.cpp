/*
 * Plays a scripted chat on two phone layers that slide together. init() builds both phones and
 * plays step 1 itself; after that each tap on Next runs nextTapped(), which swaps the phones,
 * raises step_ and lets SetText() queue that step's messages as one action sequence. The end of
 * the sequence calls Next back for the following tap. Odd steps speak on the groom's phone and
 * even ones on the bride's, so step_ and shown_ have to change together. After the last step
 * shown_ becomes kFinished, and the next tap leaves the level.
 */
#include "levels/courtship/ChatView.h"

#include <array>
#include <vector>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "frame/FrameConstants.h"
#include "frame/SpriteHelper.h"

using namespace engine;
using act::ActionPtr;

namespace {

// One chat step: the message it sets first (null: the bubble keeps its picture and is not
// reset), an optional second message after a pause, and the scale the last message grows to.
struct ChatStep {
    const char* first;
    const char* second;
    // Seconds the first message stays up; read only when second is set.
    double pause;
    float scale;
};

// clang-format off
constexpr std::array<ChatStep, ChatView::kSteps + 1> kChat{{
    {},                                                      // no step 0
    {"ChatBTxt11.png", nullptr,          0, 1.0f},           // played at set-up
    {nullptr,          "ChatGTxt12.png", 1, 1.0f},
    {"ChatBTxt21.png", "ChatBTxt22.png", 1, 1.0f},
    {"ChatGTxt21.png", nullptr,          0, 1.0f},
    {"ChatBTxt31.png", nullptr,          0, 1.0f},
    {"ChatGTxt31.png", nullptr,          0, 1.0f},
    {"ChatBTxt41.png", nullptr,          0, 1.0f},
    {"ChatGTxt41.png", nullptr,          0, 1.0f},
    {"ChatBTxt51.png", nullptr,          0, 1.0f},
    {"ChatGTxt51.png", nullptr,          0, 1.0f},
    {"ChatBTxt61.png", "ChatBTxt62.png", 4, 1.0f},
    {"ChatGTxt61.png", nullptr,          0, 1.2f},           // the big one
    {"ChatBTxt71.png", nullptr,          0, 1.0f},
    {"ChatGTxt71.png", nullptr,          0, 1.0f},
    {"ChatBTxt81.png", "ChatBTxt82.png", 2, 1.0f},
    {"ChatGTxt81.png", nullptr,          0, 1.0f},
}};
// clang-format on

ActionPtr show(float scale = 1.0f) {
    return act::easeBackOut(act::scaleTo(0.7, scale));
}
ActionPtr hide() {
    return act::easeBackIn(act::scaleTo(0.5, 0.0f));
}
ActionPtr typing() {
    return act::call(
        [] { Engine::current().audio().playEffect("TypingSnd.mp3", false, 1.0f, 0.0f, 1.0f); });
}
// The action keeps the bare pointer and reads it when it runs, so picture has to outlive the
// sequence; the callers here pass string literals.
ActionPtr setPicture(Sprite* s, const char* picture) {
    return act::call([s, picture] { s->setPicture(picture); });
}

}  // namespace

ChatView::ChatView() : LevelScene("ChatView") {}

Layer* ChatView::addPhone(Vec2 at) {
    RefPtr<Layer> phone = make<Layer>();
    phone->setPosition(at);
    addChild(phone);
    return phone.get();
}

void ChatView::blink(Sprite* character, const char* closed, const char* open) {
    character->runAction(
        act::repeatForever(act::sequence({act::delay(2.5), setPicture(character, closed),
                                          act::delay(0.15), setPicture(character, open)})));
}

bool ChatView::init() {
    if (!frameSetUp()) return false;
    // The phones are drawn for the squeezed screen: nothing is stretched back.
    tallScreen({}, 130);
    const float off = static_cast<float>(offset);

    groomPhone_ = addPhone({0, 0});
    SH.GetSprite(groomPhone_, 1, "ChatBBG.png", {384, 512});
    Sprite* groom = SH.GetSprite(groomPhone_, 1, "ChatCharB.png", {503, 428 - off});
    Sprite* groomBubble = SH.GetSprite(groomPhone_, 1, "ChatPopB.png", {225, 375 - off});
    const Vec2 gm = SpriteHelper::GetMid(groomBubble);
    groomMsg_ = SH.GetSprite(groomBubble, 0, "ChatBTxt11.png", {gm.x, gm.y - 25});
    // Step 1 runs here because SetText() refuses numbers below 2. Next is called after 1.5 s: 0.8
    // s of delay and 0.7 s of growing.
    groomMsg_->runAction(act::sequence(
        {act::delay(0.8), typing(), show(), act::call([this] { nextArrival(0.5f); })}));

    bridePhone_ = addPhone({768, 0});
    SH.GetSprite(bridePhone_, 1, "ChatGBG.png", {384, 512});
    Sprite* bride = SH.GetSprite(bridePhone_, 1, "ChatCharG.png", {562, 340 - off});
    Sprite* brideBubble = SH.GetSprite(bridePhone_, 1, "ChatPopG.png", {225, 665 - off});
    const Vec2 bm = SpriteHelper::GetMid(brideBubble);
    // Step 2 has no first picture, so the one given here is what its bubble shows before
    // ChatGTxt12.png.
    brideMsg_ = SH.GetSprite(brideBubble, 0, "ChatGTxt11.png", {bm.x, bm.y + 20});

    blink(groom, "ChatCharBEB.png", "ChatCharB.png");
    blink(bride, "ChatCharGEB.png", "ChatCharG.png");
    setsetting();
    return true;
}

// Step 3, for example, hides the old message, waits 0.7 s, grows ChatBTxt21.png in 0.7 s, holds it
// for 1 s, shrinks it in 0.5 s and grows ChatBTxt22.png in 0.7 s, so Next is called after 3.6 s.
void ChatView::SetText() {
    if (step_ < 2 || step_ > kSteps) return;
    const ChatStep& st = kChat[static_cast<std::size_t>(step_)];
    Sprite* msg = step_ % 2 ? groomMsg_ : brideMsg_;

    std::vector<ActionPtr> seq;
    // The old message goes at once, and the 0.7 s wait outlasts the 0.5 s slide of the phones, so
    // the new one grows on a phone at rest.
    if (st.first) seq.push_back(act::scaleTo(0, 0.0f));
    seq.push_back(act::delay(0.7));
    if (st.first) seq.push_back(setPicture(msg, st.first));
    seq.push_back(typing());
    if (st.second) {
        seq.push_back(show());
        seq.push_back(act::delay(st.pause));
        seq.push_back(hide());
        seq.push_back(setPicture(msg, st.second));
        seq.push_back(typing());
    }
    seq.push_back(show(st.scale));
    const bool last = step_ == kSteps;
    seq.push_back(act::call([this, last] {
        nextArrival(0.5f);
        // Set with the arrival, so the button is a way out from the moment it is in place.
        if (last) shown_ = kFinished;
    }));
    msg->runAction(act::sequence(std::move(seq)));
}

void ChatView::levelHints(HintList& out) {
    // Counts down from 15 at step 1 to 0 at step 16.
    out.progress(kSteps - step_, kSteps, true);
}

void ChatView::nextTapped() {
    if (shown_ == kFinished) {
        leaveByNext();
        return;
    }
    sfx("ButtonTapSFX.mp3");
    // The pulse goes with the button; the next arrival starts a new one.
    btnNext->stopAllActions();
    // The button is parked after 0.5 s, as the slide ends. Even the shortest step takes 1.4 s to
    // reach its nextArrival(), so parking cannot undo an arrival.
    btnNext->runAction(act::sequence(
        {act::scaleTo(0.1, 0.9f), act::scaleTo(0.1, 1.0f), act::delay(0.3), act::place(kParked)}));
    lockPanel(0.5f);
    const bool toBride = shown_ == 1;
    groomPhone_->runAction(act::moveTo(0.5, {toBride ? -768.0f : 0.0f, 0}));
    bridePhone_->runAction(act::moveTo(0.5, {toBride ? 0.0f : 768.0f, 0}));
    shown_ = toBride ? 2 : 1;
    // Raised before SetText(), which picks both the messages and the phone from it.
    ++step_;
    SetText();
}
