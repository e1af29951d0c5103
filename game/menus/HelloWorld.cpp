/*
 * Runs the title screen: it lays out the sprites, starts their endless idle animations and answers
 * touches. A touch is turned into layer coordinates and tested against the buttons in a fixed
 * order, the first match winning. Play and the title text use their opacity as a state flag, which
 * both the touch handler and the hints read. The sound switch keeps its state in the global MUSIC,
 * so the right picture is chosen whenever the screen is built again.
 */
#include "menus/HelloWorld.h"

#include <string>

#include "app/GameApp.h"
#include "app/LevelTable.h"
#include "app/StoreLinks.h"
#include "app/globals.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "frame/FrameConstants.h"
#include "frame/Listeners.h"
#include "frame/SpriteHelper.h"

using namespace engine;

namespace {

constexpr Vec2 kPlayAt{145, 525};

// The title text's slow breath: in, out, rest.
act::ActionPtr breath() {
    // One breath lasts four seconds: one shrinking to 95 percent, one growing back and two at
    // rest.
    return act::sequence({act::easeInOut(act::scaleTo(1.0, 0.95f), 1.0f),
                          act::easeInOut(act::scaleTo(1.0, 1.0f), 1.0f), act::delay(2.0)});
}

void openUrl(std::string_view url) {
    Engine::current().system().openUrl(std::string(url));
}

}  // namespace

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    const Size vis = Engine::current().director().visibleSize();

    attachListeners(
        *this, [this](Vec2 w) { onTouchBegan(w); }, nullptr, nullptr,
        [this](int code) { onKeyReleased(code); });

    background_ = SH.GetSprite(this, 1, "MSBG.png", {vis.width * 0.5f, vis.height * 0.5f});
    // The layer is squashed to 0.8 of its height, so the background is stretched to 1.3 to make up
    // for it: 0.8 * 1.3 = 1.04, just over full height. offset_ has to be set before the couple is
    // placed, which then stands at 385 - 130 = 255.
    if (IPhone5) {
        setScaleY(0.8f);
        background_->setScaleY(1.3f);
        offset_ = 130;
    }

    // Ten times a second: a banner that loads while the title is up shows at once.
    Sprite* keeper = SH.GetSprite(this);
    keeper->runAction(act::repeatForever(act::sequence(
        {act::delay(0.1), act::call([this] { GameApp::SetSceneScaleOnaAd(this); })})));
    // The repeating action waits a tenth of a second first, so this call sets the scale for the
    // opening frames.
    GameApp::SetSceneScaleOnaAd(this);

    couple_ = SH.GetSprite(this, 1, "MSChar1.png", {384, static_cast<float>(385 - offset_)});
    // A blink: the second picture shows for 0.15 seconds after every 2.5 seconds of the first.
    couple_->runAction(act::repeatForever(act::sequence(
        {act::delay(2.5), act::call([c = couple_] { c->setPicture("MSChar2.png"); }),
         act::delay(0.15), act::call([c = couple_] { c->setPicture("MSChar1.png"); })})));

    title_ = SH.GetSprite(this, 1, "MSTitle.png", {255, 790});
    titleText_ = SH.GetSprite(title_, 1, "MSTitleT.png", SpriteHelper::GetMid(title_));
    titleText_->runAction(act::repeatForever(breath()));

    play_ = SH.GetSprite(this, 0, "MSPlay.png", kPlayAt);
    // Play starts at scale 0, waits half a second, then grows while turning twice. The jump ends
    // where it began, so the button hops on the spot: three hops in three seconds, matched by
    // three one-second squash steps, then a second of rest.
    play_->runAction(act::sequence(
        {act::delay(0.5), act::spawn({act::scaleTo(0.7, 1.0f), act::rotateBy(0.7, 720)}),
         act::repeat(act::sequence({act::spawn({act::jumpTo(3.0, kPlayAt, 10, 3),
                                                act::sequence({act::scaleTo(1.0, 0.95f, 1.05f),
                                                               act::scaleTo(1.0, 1.05f, 0.95f),
                                                               act::scaleTo(1.0, 1.0f, 1.0f)})}),
                                    act::delay(1.0)}),
                     100000000)}));

    more_ = SH.GetSprite(this, 1, "MSMore.png", {145, 225});
    rate_ = SH.GetSprite(this, 1, "MSRate.png", {65, 345});
    sound_ = SH.GetSprite(this, 1, MUSIC == 1 ? "MSSound.png" : "MSMute.png", {225, 345});
    return true;
}

void HelloWorld::hints(HintList& out) {
    out.tap(play_, play_->opacity() == kReady);
    out.tap(title_, titleText_->opacity() == kReady);
    for (Sprite* b : {rate_, more_, sound_}) out.tap(b, true);
}

void HelloWorld::onTouchBegan(Vec2 world) {
    // Bounding boxes of the children are in the layer's own space, which is scaled, so the world
    // point has to be converted before any test.
    const Vec2 p = convertToNodeSpace(world);
    auto in = [p](const Node* n) { return n->boundingBox().contains(p); };

    if (in(play_) && play_->opacity() == kReady) {
        sfx("ButtonTapSFX.mp3");
        press(play_);
        // Leaving kReady makes further taps on Play fail the test above, so the scene change is
        // queued only once.
        play_->setOpacity(kPlayPressed);
        SH.PlayParticleComp(this, play_->position());
        runAction(act::sequence(
            {act::delay(0.5),
             act::call([] { Engine::current().director().replaceScene(buildLevelMap(), 1.0f); })}));
    } else if (in(rate_)) {
        sfx("ButtonTapSFX.mp3");
        press(rate_);
        openUrl(store_links::kAppPage);
    } else if (in(title_) && titleText_->opacity() == kReady) {
        sfx("TitleVocal.mp3");
        // The breathing also drives the scale and would fight the flip below; it is started again
        // as the last step of the new sequence.
        titleText_->stopAllActions();
        // The flip takes 0.5 + 0.5 seconds and the jump one more, so the title takes taps again
        // after about two seconds.
        titleText_->runAction(
            act::sequence({act::scaleTo(0.5, 1.0f, 0.0f), act::scaleTo(0.5, 1.0f, 1.0f),
                           act::jumpTo(1.0, titleText_->position(), 100, 2), act::fadeIn(0),
                           act::repeat(breath(), 9999)}));
        // Refuses taps until the jump is over and the fade-in puts it back to 255.
        titleText_->setOpacity(kTitleJumping);
    } else if (in(more_)) {
        sfx("ButtonTapSFX.mp3");
        press(more_);
        openUrl(store_links::kMakerPage);
    } else if (in(sound_)) {
        toggleSound();
    }
}

void HelloWorld::toggleSound() {
    press(sound_);
    Audio& audio = Engine::current().audio();
    if (MUSIC == 1) {
        MUSIC = 0;
        sound_->setPicture("MSMute.png");
        audio.setMusicVolume(0);
        // Volumes drop to 0 and nothing is stopped, so switching back on only has to raise them
        // again.
        audio.setEffectsVolume(0);
    } else {
        MUSIC = 1;
        sound_->setPicture("MSSound.png");
        audio.setMusicVolume(0.2f);
        audio.setEffectsVolume(1.0f);
    }
    // Played after the switch, so the tap is silent when sound goes off and heard when it comes
    // on.
    sfx("ButtonTapSFX.mp3");
}

void HelloWorld::onKeyReleased(int keyCode) {
    // The title is where the Back key ends the game instead of changing scene.
    if (keyCode == kKeyBack) Engine::current().director().end();
}
