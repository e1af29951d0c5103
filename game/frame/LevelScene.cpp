/*
 * Runs the buttons, locks and exits that the levels share, steered by the scene's row in the level
 * table. A touch arrives in world space, is turned into scene space, and goes to the pop-up first,
 * then to the frame's buttons, then to the level's own tests. The panel lock and each button's
 * exact opacity decide whether a tap counts. Exits through the buttons set the lock with no timer
 * to release it, so no second tap acts while the scene is being replaced.
 */
#include "frame/LevelScene.h"

#include "ads/CustomClass.h"
#include "ads/FacebookAdHelper.h"
#include "ads/RewardedUnlock.h"
#include "app/LevelTable.h"
#include "app/globals.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "frame/Listeners.h"
#include "frame/SpriteHelper.h"

using namespace engine;

namespace {
constexpr Vec2 kFolded{65, 880};
constexpr Vec2 kOpen[3] = {{165, 880}, {265, 880}, {365, 880}};  // level map, replay, sound
}  // namespace

// The row is kept by reference, so it has to outlive the scene.
LevelScene::LevelScene(std::string_view sceneClass) : entry_(sceneEntry(sceneClass)) {}

// ---- set-up ----

bool LevelScene::frameSetUp() {
    if (!Layer::init()) return false;
    // A row whose level is 0 or less leaves LEVEL at the last level played.
    if (entry_.level > 0) LEVEL = entry_.level;
    Director& d = Engine::current().director();
    const Size vis = d.visibleSize();
    // A visible size of 1536 by 1536 gives sx = 2, sy = 1.5 and s = 1.75.
    sx = vis.width / kDesignSize.width;
    sy = vis.height / kDesignSize.height;
    s = (sx + sy) / 2;

    // The points are converted because tallScreen may scale the layer, after which world and scene
    // coordinates differ.
    attachListeners(
        *this, [this](Vec2 w) { touchDown(toScene(w)); }, [this](Vec2 w) { touchMove(toScene(w)); },
        [this](Vec2 w) { touchUp(toScene(w)); }, [this](int code) { keyUp(code); });
    return true;
}

// For a direct child, 0.8 * 1.3 = 1.04, so a stretched background ends slightly taller than its
// plain height while everything else is squeezed. On other screens offset stays 0.
void LevelScene::tallScreen(std::initializer_list<Node*> fullScreen, int tallOffset) {
    if (!IPhone5) return;
    setScaleY(0.8f);
    for (Node* n : fullScreen)
        if (n) n->setScaleY(1.3f);
    offset = tallOffset;
}

void LevelScene::setsetting() {
    const int z = entry_.frame.panelZ;
    btnLevelMap = SH.GetSprite(this, 1, "UI_Level.png", kFolded, z);
    btnSound = SH.GetSprite(this, 1, MUSIC == 1 ? "UI_Sound.png" : "UI_Mute.png", kFolded, z);
    btnReplay = SH.GetSprite(this, 1, "UI_Replay.png", kFolded, z);
    btnNext = SH.GetSprite(this, 1, "UI_NextLevel.png", entry_.frame.nextAtSetUp, z);
    btnSettings = SH.GetSprite(this, 1, "UI_Setting.png", kFolded, z);
}

// ---- timers ----

void LevelScene::SetTouch(float) {
    panelLock_ = false;
}
void LevelScene::AllTouchSet(float) {
    activityLock_ = false;
}

void LevelScene::lockPanel(float seconds) {
    panelLock_ = true;
    scheduleOnce([this](float dt) { SetTouch(dt); }, seconds, "SetTouch");
}

void LevelScene::lockActivity(float seconds) {
    activityLock_ = true;
    scheduleOnce([this](float dt) { AllTouchSet(dt); }, seconds, "AllTouchSet");
}

// ---- helpers ----

void LevelScene::interstitialStep() {
    // One network at most is asked for an ad. With neither loaded nothing is shown, and the caller
    // carries on either way.
    if (FacebookAdHelper::IsInterstitialLoaded())
        FacebookAdHelper::ShowInterstitialAd();
    else if (ISFULLADLOADED)
        CustomClass::ShowAdmobFullScreen();
}

void LevelScene::nextArrival(float delay) {
    // The pulse has no end, so it is started from the last step as an action of its own instead of
    // being a step in the sequence.
    btnNext->runAction(
        act::sequence({act::delay(delay), act::place({700, 880}), act::call([next = btnNext] {
                           next->runAction(act::repeatForever(
                               act::sequence({act::scaleTo(0.1, 0.9f), act::scaleTo(0.1, 1.0f)})));
                       })}));
}

// Every way out replaces the whole stack, so nothing paused stays alive underneath.
void LevelScene::goToLevelMap(float fade) {
    Engine::current().director().replaceAllScenes(buildLevelMap(), fade);
}

void LevelScene::leaveByNext() {
    sfx("ButtonTapSFX.mp3");
    interstitialStep();
    press(btnNext);
    panelLock_ = true;
    // Any other value leaves the banner as it is.
    const BannerOnNext b = bannerOnNext(entry_);
    if (b == BannerOnNext::Hide) banner::hide();
    if (b == BannerOnNext::Show) banner::show();
    // A next of 0 means that no level follows: LEVEL goes back to 1 and the map opens.
    if (entry_.next == 0) {
        LEVEL = 1;
        goToLevelMap(0.5f);
    } else {
        Engine::current().director().replaceAllScenes(buildLevelScene(entry_.next), 0.5f);
    }
}

void LevelScene::nextTapped() {
    leaveByNext();
}

void LevelScene::toggleSound() {
    press(btnSound);
    Audio& audio = Engine::current().audio();
    // Any value but 1 counts as off, so a tap then turns the sound on.
    if (MUSIC == 1) {
        MUSIC = 0;
        btnSound->setPicture("UI_Mute.png");
        audio.setMusicVolume(0);
        audio.setEffectsVolume(0);
    } else {
        MUSIC = 1;
        btnSound->setPicture("UI_Sound.png");
        audio.setMusicVolume(0.2f);
        audio.setEffectsVolume(1.0f);
    }
    // Played after the volumes change, so the click is heard when sound comes on and is silent
    // when it goes off.
    sfx("ButtonTapSFX.mp3");
}

// ---- touch ----

bool LevelScene::frameButtonLive(const Sprite* b) const {
    return b && !panelLock_ && b->opacity() == opacity::kIdle;
}

bool LevelScene::settingsLive() const {
    return btnSettings && !panelLock_ &&
           (btnSettings->opacity() == opacity::kIdle || btnSettings->opacity() == opacity::kOpen);
}

void LevelScene::hints(HintList& out) {
    out.tap(btnSettings, settingsLive());
    // The folded buttons wait under Settings, which takes the tap first.
    auto under = [this](const Sprite* b) {
        return settingsLive() && btnSettings->boundingBox().contains(b->position());
    };
    for (Sprite* b : {btnLevelMap, btnReplay, btnNext, btnSound})
        if (b) out.tap(b, frameButtonLive(b) && !under(b));
    levelHints(out);
    // The cover must come after the frame's and level's targets and before the pop-up's own, or it
    // would cover those as well.
    if (popup_ && !popup_->idle()) {
        out.coverAll();
        popup_->hints(out);
    }
}

bool LevelScene::runChain(Vec2 p) {
    auto in = [p](Sprite* b) { return b && b->boundingBox().contains(p); };
    // Settings is tested first because the folded buttons share its place and may still be at 255.
    // The first match returns, so the opacity set here cannot trigger the folding branch in the
    // same touch.
    if (in(btnSettings) && settingsLive() && btnSettings->opacity() == opacity::kIdle) {
        sfx("ButtonTapSFX.mp3");
        press(btnSettings);
        btnSettings->setOpacity(opacity::kOpen);
        lockPanel(0.5f);
        Sprite* folded[3] = {btnLevelMap, btnReplay, btnSound};
        // The opacity returns to 255 only after the 0.5 s move, the same time for which the panel
        // is locked.
        for (int i = 0; i < 3; ++i)
            folded[i]->runAction(
                act::sequence({act::easeBackInOut(act::moveTo(0.5, kOpen[i])), act::fadeIn(0)}));
        return true;
    }
    if (in(btnSettings) && settingsLive() && btnSettings->opacity() == opacity::kOpen) {
        sfx("ButtonTapSFX.mp3");
        press(btnSettings);
        btnSettings->setOpacity(opacity::kIdle);
        lockPanel(0.5f);
        // Folding goes the other way round: 254 comes first, so the buttons are already dead to
        // taps as they slide back under Settings.
        for (Sprite* b : {btnLevelMap, btnReplay, btnSound})
            b->runAction(act::sequence(
                {act::fadeTo(0, opacity::kOpen), act::easeBackInOut(act::moveTo(0.5, kFolded))}));
        return true;
    }
    if (in(btnLevelMap) && frameButtonLive(btnLevelMap)) {
        sfx("ButtonTapSFX.mp3");
        interstitialStep();
        press(btnLevelMap, entry_.frame.levelMapPressEnd);
        panelLock_ = true;
        goToLevelMap(entry_.frame.levelMapFade);
        return true;
    }
    if (in(btnReplay) && frameButtonLive(btnReplay)) {
        sfx("ButtonTapSFX.mp3");
        press(btnReplay);
        panelLock_ = true;
        Engine::current().director().replaceAllScenes(buildLevelScene(entry_.replay), 1.0f);
        return true;
    }
    if (in(btnNext) && frameButtonLive(btnNext)) {
        nextTapped();
        return true;
    }
    if (in(btnSound) && frameButtonLive(btnSound)) {
        toggleSound();
        return true;
    }
    return chainExtension(p);
}

void LevelScene::touchDown(Vec2 p) {
    // The pop-up works in world space, so the point is converted back. A touch it keeps reaches
    // neither the chain nor afterChain.
    if (popup_ && popup_->touchDown(convertToWorldSpace(p))) return;
    runChain(p);
    afterChain(p);
}

void LevelScene::keyUp(int keyCode) {
    if (keyCode != kKeyBack) return;
    // Both branches take the same two steps and differ only in order; the map then opens with a
    // fixed 0.5 fade, not the row's levelMapFade.
    if (entry_.frame.interstitialBeforeStoppingSounds) {
        interstitialStep();
        Engine::current().audio().stopAllEffects();
    } else {
        Engine::current().audio().stopAllEffects();
        interstitialStep();
    }
    goToLevelMap(0.5f);
}
