/*
 * Shows the levels one at a time as a large button in the middle, with arrows that slide the next
 * or previous one in. A tap on the shown level either launches it or, if its lock badge is
 * visible, opens the unlock pop-up and remembers the level in pending_. The update then polls that
 * pop-up every frame and lifts the lock when the reward comes. mapLock_ keeps the arrows and the
 * level from reacting during slides and after a launch, and the pop-up gets each touch before the
 * map does.
 */
#include "menus/LevelScreen.h"

#include <cstdio>
#include <string>

#include "ads/CustomClass.h"
#include "app/GameApp.h"
#include "app/LevelTable.h"
#include "app/globals.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "frame/FrameConstants.h"
#include "frame/Listeners.h"
#include "frame/Pictures.h"
#include "frame/SpriteHelper.h"

using namespace engine;

namespace {

constexpr Vec2 kMiddle{384, 350};
constexpr Vec2 kOffRight{1425, 350};
constexpr Vec2 kOffLeft{-500, 350};

// A button coming in to the middle from `from`.
act::ActionPtr slideIn(Vec2 from) {
    // The button is placed first because it may have left by the other side on an earlier turn.
    return act::sequence({act::place(from), act::easeBackOut(act::moveTo(1.0, kMiddle))});
}

}  // namespace

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    banner::show();
    HLDSCENENO = 1;

    attachListeners(
        *this, [this](Vec2 w) { onTouchBegan(w); }, nullptr, nullptr,
        [this](int code) { onKeyReleased(code); });

    background_ = SH.GetSprite(this, 1, "LSBG.png", {384, 512});
    if (IPhone5) {
        setScaleY(0.8f);
        background_->setScaleY(1.3f);
    }

    Sprite* keeper = SH.GetSprite(this);
    keeper->runAction(act::repeatForever(act::sequence(
        {act::delay(0.1), act::call([this] { GameApp::SetSceneScaleOnaAd(this); })})));
    GameApp::SetSceneScaleOnaAd(this);

    right_ = SH.GetSprite(this, 0, "UI_NextLevel.png", {700, 500});
    left_ = SH.GetSprite(this, 0, "UI_NextLevel.png", {70, 500});
    left_->setFlippedX(true);

    for (int L = 1; L <= kLevelCount; ++L) {
        buttons_[L] = SH.GetSprite(this, 1, pictureName("Lvl_Btn_%d.png", L), {1300, 350});
        // The buttons move, so taps are tested against these hidden, still copies in the middle.
        // At 0.8 scale they are a little smaller than the picture the player sees.
        areas_[L] = SH.GetSprite(this, 0.8f, pictureName("Lvl_Btn_%d.png", L), kMiddle);
        areas_[L]->setVisible(false);
        // A child of the button, so the badge travels with it.
        locks_[L] =
            SH.GetSprite(buttons_[L], 1, "UI_VidBtn.png", SpriteHelper::GetMid(buttons_[L]));
        // Only even levels can be locked: level 4 shows the badge until LVLVIDCHK[4] is set, level
        // 5 never does.
        locks_[L]->setVisible(L % 2 == 0 && LVLVIDCHK[L] == 0);
    }
    home_ = SH.GetSprite(this, 1, "UI_Home.png", {70, 850}, 10);

    // Opens on the level in LEVEL, which launch sets. It is used as an index straight away, so it
    // must lie between 1 and kLevelCount.
    shown_ = LEVEL;
    buttons_[shown_]->runAction(act::sequence({act::delay(0.7), slideIn(kOffRight)}));
    for (Sprite* arrow : {right_, left_})
        arrow->runAction(act::sequence(
            {act::delay(0.7), act::show(), act::easeBackOut(act::scaleTo(1.0, 1.0f))}));

    unlock_.build(this, "RVA_Pop_TextL.png");

    // Covers the entrance exactly: 0.7 seconds of delay plus a slide of 1.0.
    lockMap(1.7f);
    scheduleUpdate();
    return true;
}

void LevelScreen::lockMap(float seconds) {
    mapLock_ = true;
    scheduleOnce([this](float dt) { touchset(dt); }, seconds, "touchset");
}

// Ends the lock and brings back the arrows that turn hid.
void LevelScreen::touchset(float) {
    mapLock_ = false;
    right_->setVisible(true);
    left_->setVisible(true);
}

void LevelScreen::update(float) {
    unlock_.poll(this, "You Have Unlocked New Level!", [this] {
        // Levels start at 1, so 0 stands for no level waiting.
        if (pending_ == 0) return;
        locks_[pending_]->setVisible(false);
        // Hiding the badge changes only this screen; the flag is what init reads when the map is
        // built again.
        LVLVIDCHK[pending_] = 1;
    });
}

void LevelScreen::hints(HintList& out) {
    out.tap(home_, home_->opacity() == opacity::kIdle);
    out.tap(right_, !mapLock_);
    out.tap(left_, !mapLock_);
    for (int L = 1; L <= kLevelCount; ++L) out.tap(areas_[L], !mapLock_ && L == shown_);
    // The map's own hints are covered first, then the pop-up adds its own, just as it takes
    // touches first in onTouchBegan.
    if (!unlock_.idle()) {
        out.coverAll();
        unlock_.hints(out);
    }
}

void LevelScreen::onTouchBegan(Vec2 world) {
    // While the pop-up is opening, open or closing it takes every touch.
    if (unlock_.touchDown(world)) return;

    const Vec2 p = convertToNodeSpace(world);
    auto in = [p](const Node* n) { return n->boundingBox().contains(p); };

    if (in(home_) && home_->opacity() == opacity::kIdle) {
        sfx("ButtonTapSFX.mp3");
        press(home_);
        home_->setOpacity(opacity::kOpen);
        Engine::current().director().replaceScene(buildTitle(), 1.0f);
    } else if (in(right_) && !mapLock_) {
        turn(+1);
    } else if (in(left_) && !mapLock_) {
        turn(-1);
    } else {
        for (int L = 1; L <= kLevelCount; ++L) {
            // All the areas share the same middle spot, so a touch there can hit every one of
            // them. Without the test against shown_, the lowest level would win each time.
            if (!in(areas_[L]) || mapLock_ || L != shown_) continue;
            if (locks_[L]->isVisible()) {
                pending_ = L;
                unlock_.open();
            } else {
                launch(L);
            }
            break;
        }
    }
}

// step is +1 or -1, and the row is a ring: +1 from the last level gives 1, and -1 from level 1
// gives the last. Going forward the old button leaves to the left and the new one enters from the
// right; going back is the reverse.
void LevelScreen::turn(int step) {
    sfx("ButtonTapSFX.mp3");
    right_->setVisible(false);
    left_->setVisible(false);
    // As long as the new button's slide, so no tap can launch a level or turn again before it
    // arrives.
    lockMap(1.0f);
    const int old = shown_;
    shown_ += step;
    if (shown_ > kLevelCount) shown_ = 1;
    if (shown_ < 1) shown_ = kLevelCount;
    buttons_[old]->runAction(act::moveTo(0.5, step > 0 ? kOffLeft : kOffRight));
    buttons_[shown_]->runAction(slideIn(step > 0 ? kOffRight : kOffLeft));
}

void LevelScreen::launch(int level) {
    // Stored before leaving, so the map opens on this level next time.
    LEVEL = level;
    SH.PlayParticleComp(this, buttons_[level]->position());
    mapLock_ = true;  // until the scene is left
    press(buttons_[level]);
    // Hidden here for levels that play without it; init shows it again on the way back.
    if (levelEntry(level)->playedWithoutBanner) banner::hide();
    runAction(act::sequence({act::delay(0.5), act::call([level] {
                                 Engine::current().director().replaceScene(buildLevelScene(level),
                                                                           1.0f);
                             })}));
}

void LevelScreen::onKeyReleased(int keyCode) {
    if (keyCode != kKeyBack) return;
    Engine::current().audio().stopAllEffects();
    Engine::current().director().replaceScene(buildTitle(), 0.5f);
}
