/*
 * Runs the rewarded-video pop-up as a small state machine held in the sprite's opacity. `open` and
 * `close` set kMoving, and the last action of each animation sets the next state, which
 * `touchDown` and `hints` test. Watching only starts the video; the unlock comes later, when
 * `poll` sees the reward.
 */
#include "ads/RewardedUnlock.h"

#include "ads/CustomClass.h"
#include "ads/FacebookAdHelper.h"
#include "app/globals.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "frame/SpriteHelper.h"

using namespace engine;

void RewardedUnlock::build(Node* scene, const std::string& textPicture) {
    backdrop_ = SH.GetSprite(scene, 1, "RVA_Pop_Bg.png", {384, 512}, 100);
    backdrop_->setOpacity(0);
    popup_ = SH.GetSprite(scene, 0, "RVA_Pop_Popup.png", {384, 512}, 100);
    text_ = SH.GetSprite(popup_, 1, textPicture, {260, 205}, 100);
    watch_ = SH.GetSprite(popup_, 1, "RVA_Pop_Watch.png", {345, 70}, 100);
    cancel_ = SH.GetSprite(popup_, 1, "RVA_Pop_Cancle.png", {170, 70}, 100);
}

void RewardedUnlock::open() {
    popup_->setOpacity(kMoving);
    // The zero-length fade runs after the growth, so the buttons start to answer only when the
    // pop-up has its full size.
    popup_->runAction(
        act::sequence({act::easeBackOut(act::scaleTo(0.5, 1.0f)), act::fadeTo(0, kOpen)}));
    backdrop_->runAction(act::fadeIn(0.5));
}

void RewardedUnlock::close(Sprite* pressed) {
    popup_->setOpacity(kMoving);
    pressed->runAction(act::sequence({act::scaleTo(0.1, 0.9f), act::scaleTo(0.1, 1.0f)}));
    backdrop_->runAction(act::fadeOut(0.5));
    popup_->runAction(act::sequence({act::easeBackIn(act::scaleTo(0.5, 0.0f)), act::fadeIn(0)}));
}

void RewardedUnlock::hints(HintList& out) const {
    out.tap(watch_, popup_->opacity() == kOpen);
    out.tap(cancel_, popup_->opacity() == kOpen);
}

bool RewardedUnlock::touchDown(Vec2 world) {
    // The buttons are children of the pop-up, so their boxes are compared in its space.
    const Vec2 p = popup_->convertToNodeSpace(world);
    Audio& audio = Engine::current().audio();
    if (watch_->boundingBox().contains(p) && popup_->opacity() == kOpen) {
        audio.playEffect("ToolTapSFX.mp3", false, 1.0f, 0.0f, 1.0f);
        if (FacebookAdHelper::IsRewardedLoaded())
            FacebookAdHelper::ShowRewardedAd();
        else if (ISREWARDLOADED)
            CustomClass::ShowAdmobRewarded();
        else
            FacebookAdHelper::ShowMessage();
        close(watch_);
        return true;
    }
    if (cancel_->boundingBox().contains(p) && popup_->opacity() == kOpen) {
        audio.playEffect("ToolTapSFX.mp3", false, 1.0f, 0.0f, 1.0f);
        close(cancel_);
        return true;
    }
    return popup_->opacity() != kIdle;
}

void RewardedUnlock::poll(Node* scene, const std::string& message,
                          const std::function<void()>& unlock) {
    if (FacebookAdHelper::GetReward())
        ISREWARDCOMP = true;
    else if (!ISREWARDCOMP)
        return;
    // The message is captured by copy because the call runs half a second later, after the
    // caller's string may be gone.
    scene->runAction(act::sequence({act::delay(0.5), act::call([message] {
                                        Engine::current().system().messageBox("Congratulations",
                                                                              message);
                                    })}));
    // Cleared before `unlock`, so one reward unlocks once even though this runs every frame.
    ISREWARDCOMP = false;
    unlock();
}
