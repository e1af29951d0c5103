#include "platform/host_core.h"

#include <algorithm>
#include <cstdint>

#include "engine/hints.h"
#include "engine/input.h"
#include "engine/layer.h"
#include "platform/design_fit.h"

namespace velorine::host {

using engine::Director;
using engine::Vec2;

HostCore::HostCore(engine::Engine& engine, HostAds ads) : engine_(engine), ads_(ads) {
    if (ads_.messages) ads_.messages->holdWhile([this] { return fullScreenAd(); });
}

bool HostCore::fullScreenAd() {
    return ads().fullScreen != AdSource::None;
}

int HostCore::advance(double now, int maxSteps) {
    if (std::exchange(restartClock_, false)) clock_.start(now);
    Director& d = engine_.director();
    const int owed = clock_.due(d, now, maxSteps);
    const double dt = FrameClock::interval(d);
    int steps = 0;
    while (steps < owed && !d.hasEnded()) {
        step(dt);
        ++steps;
    }
    return steps;
}

void HostCore::step(double dt) {
    Director& d = engine_.director();
    if (ads_.java && d.isAnimating()) ads_.java->update(d.time());
    stepping_ = true;
    engine_.step(dt);
    stepping_ = false;
    ++steps_;
    if (ads_.java && ads_.java->takeNoVideoMessage())
        notify({"No video", "No video is ready yet, try again in a moment."});
    if (ads_.messages) ads_.messages->release();
}

void HostCore::draw(engine::Renderer& r) {
    Director& d = engine_.director();
    const AdView shown = ads();
    redraw_ = false;
    drawn_ = cover(shown);
    d.draw(r);
    drawHints(r, drawn_.hintShapes);
    if (drawn_.hintProgress) drawHintProgress(r, *drawn_.hintProgress, d.designSize());
    drawAds(r, d.designSize(), shown, pointer_);
    // A card waits behind a full-screen ad, as the game's dialogs do.
    if (const Notice* n = notice(); n && shown.fullScreen == AdSource::None)
        drawNotice(r, d.designSize(), *n, pointer_);
}

std::vector<std::string> HostCore::wordsShown() {
    const AdView shown = ads();
    std::vector<std::string> words = adWords(shown, pointer_);
    if (const Notice* n = notice(); n && shown.fullScreen == AdSource::None)
        words.insert(words.end(), {n->title, n->text, noticeCloses(pointer_)});
    return words;
}

bool HostCore::needsDraw() {
    return redraw_ || engine_.director().needsDraw() || !(cover(ads()) == drawn_);
}

HostCore::Cover HostCore::cover(const AdView& shown) const {
    Cover c{hints_, pointer_, shown, 0, notices_.size(), noticesClosed_, {}, std::nullopt};
    // The hints follow the game's state, which a lock running out changes without moving a
    // node: they are part of what was drawn. Under a full-screen ad or a notice nothing of the
    // game can be reached.
    const bool covered = !notices_.empty() || shown.fullScreen != AdSource::None;
    engine::Scene* scene = engine_.director().runningScene();
    if (hints_ && !covered && scene) {
        const engine::HintList answer = engine::askHints(*scene);
        c.hintShapes = engine::hintShapes(answer, engine_.director().designSize());
        c.hintProgress = answer.progress();
    }
    // A countdown shows whole seconds: the picture changes only when its number does.
    if (c.ads.fullScreenKind == engine::AdKind::Rewarded)
        c.rewardSeconds = rewardSecondsShown(c.ads);
    c.ads.rewardIn = 0;
    return c;
}

AdView HostCore::ads() {
    AdView view;
    if (ads_.admob) {
        const engine::AdScreen screen = ads_.admob->screen();
        view.admobBanner = screen.banner;
        if (!screen.fullScreen.empty()) {
            view.fullScreen = AdSource::Admob;
            view.fullScreenKind = screen.fullScreenKind;
            view.rewardIn = screen.rewardIn;
            view.rewardEarned = screen.rewardEarned;
        }
    }
    if (!ads_.java) return view;
    view.javaBanner = ads_.java->bannerShowing();
    const std::optional<engine::AdKind> kind = ads_.java->fullScreen();
    if (!kind) {
        javaVideoSince_.reset();
        return view;
    }
    // The Java side's video goes on top of AdMob's. A JVM keeps its own time; the countdown runs
    // from when the host saw the video come on, on the host's clock (the game's without one).
    view.fullScreen = AdSource::Java;
    view.fullScreenKind = *kind;
    view.rewardIn = 0;
    view.rewardEarned = false;
    if (*kind != engine::AdKind::Rewarded) {
        javaVideoSince_.reset();
        return view;
    }
    view.rewardEarned = ads_.java->rewardEarned();
    const double now = clockNow_ ? clockNow_() : engine_.director().time();
    if (!javaVideoSince_) javaVideoSince_ = now;
    const double left = ads_.java->rewardIn().value_or(kJavaRewardAfter - (now - *javaVideoSince_));
    view.rewardIn = view.rewardEarned ? 0 : std::max(0.0, left);
    return view;
}

void HostCore::dismissFullScreenAd() {
    const AdView view = ads();
    if (view.fullScreen == AdSource::None) return;
    if (view.fullScreenKind == engine::AdKind::Rewarded && !view.rewardEarned)
        notify({"No reward", "The video was closed before it ended, so no reward was earned."});
    if (view.fullScreen == AdSource::Java)
        ads_.java->dismiss();
    else
        ads_.admob->dismiss();
    if (ads_.messages) ads_.messages->release();
}

void HostCore::dismissCover() {
    if (fullScreenAd()) {
        dismissFullScreenAd();
    } else if (!notices_.empty()) {
        notices_.pop_front();
        ++noticesClosed_;
    }
}

void HostCore::press(Vec2 p) {
    if (touching_ || coverPressed_) return;  // one finger at a time
    if (covered()) {
        coverPressed_ = true;  // the ad or card takes the press; the game under it never sees it
        return;
    }
    touching_ = true;
    lastTouch_ = p;
    engine_.director().touchDown(0, p);
    if (watch_) watch_->touchDown(p);
}

void HostCore::move(Vec2 p) {
    if (!touching_) return;
    lastTouch_ = p;
    engine_.director().touchMove(0, p);
    if (watch_) watch_->touchMove(p);
}

void HostCore::release(Vec2 p) {
    if (coverPressed_) {
        coverPressed_ = false;
        dismissCover();
    }
    if (!touching_) return;
    touching_ = false;
    lastTouch_ = p;
    engine_.director().touchUp(0, p);
    if (watch_) watch_->touchUp(p);
}

void HostCore::back() {
    // As on a phone, back closes what covers the game before it reaches the game.
    if (covered()) {
        dismissCover();
        return;
    }
    engine_.director().keyUp(engine::kKeyBack);
    if (watch_) watch_->key(engine::kKeyBack);
}

void HostCore::key(int code) {
    if (code == engine::kKeyBack) {
        back();
        return;
    }
    engine_.director().keyUp(code);
    if (watch_) watch_->key(code);
}

Vec2 HostCore::toDesign(Vec2 point, engine::Size window) const {
    return windowToDesign(point, window, engine_.director().designSize());
}

void HostCore::toBackground() {
    if (background_ || !app_) return;
    background_ = true;
    if (touching_) {  // the finger is gone with the focus
        touching_ = false;
        engine_.director().touchUp(0, lastTouch_);
        if (watch_) watch_->touchUp(lastTouch_);
    }
    coverPressed_ = false;
    app_->applicationDidEnterBackground();
    if (watch_) watch_->background();
}

void HostCore::toForeground() {
    if (!background_ || !app_) return;
    background_ = false;
    restartClock_ = true;  // no catching up on the time away
    app_->applicationWillEnterForeground();
    if (watch_) watch_->foreground();
}

}  // namespace velorine::host
