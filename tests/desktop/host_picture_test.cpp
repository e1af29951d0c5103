// What the host draws over the game asks for a new picture only when it looks different: the
// hints, the card, a full-screen ad and its countdown's whole seconds.

#include <gtest/gtest.h>

#include <functional>

#include "engine/ads.h"
#include "engine/engine.h"
#include "engine/hints.h"
#include "engine/layer.h"
#include "platform/host_core.h"

using namespace engine;
using velorine::host::HostCore;

namespace {

struct Host {
    Host() {
        auto ads = makeStandInAds(nullptr, {AdKind::Rewarded}, 0);
        admob = ads.get();
        Backends b;
        b.ads = std::move(ads);
        engine = std::make_unique<Engine>("", std::move(b));
        engine->director().runWithScene(Scene::create());
        core = std::make_unique<HostCore>(*engine, velorine::host::HostAds{admob, nullptr});
    }
    void drawThenStep() {
        core->draw(screen);
        core->step(1.0 / 60);
    }
    StandInAds* admob;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HostCore> core;
    NullRenderer screen;
};

TEST(HostPicture, WhatCoversTheGameDrawsWhenItsLookChanges) {
    Host h;
    // The rows share one host and depend on their order: the second toggle undoes the first, and
    // back() needs the cards put up before it.
    const struct {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"hints on", [&] { h.core->toggleHints(); }},
        {"hints off", [&] { h.core->toggleHints(); }},
        {"a card",
         [&] {
             h.core->notify({"Saved", "The game is saved."});
         }},
        {"a second card, under the first",
         [&] {
             h.core->notify({"Again", "Saved again."});
         }},
        {"the first card closed", [&] { h.core->back(); }},
        {"asked for", [&] { h.core->redraw(); }},
    };
    h.drawThenStep();
    ASSERT_FALSE(h.core->needsDraw());
    for (const auto& c : changes) {
        c.make();
        EXPECT_TRUE(h.core->needsDraw()) << c.what;
        h.drawThenStep();
        EXPECT_FALSE(h.core->needsDraw()) << "after " << c.what;
    }
}

// A screen whose button takes taps once a lock, kept outside the nodes, runs out.
struct LockedButton : Layer, HintSource {
    LockedButton() {
        button->setContentSize({100, 100});
        button->setPosition(384, 512);
        addChild(button);
    }
    // The lock is read each time the hints are collected, so flipping it changes the hint while
    // the node stays as it was.
    void hints(HintList& out) override { out.tap(button.get(), !locked); }
    RefPtr<Node> button = Node::create();
    bool locked = true;
};

TEST(HostPicture, TheHintsRedrawWhenWhatActsChangesWithoutANodeMoving) {
    Host h;
    RefPtr<Scene> scene = Scene::create();
    auto layer = make<LockedButton>();
    scene->addChild(layer);
    h.engine->director().replaceScene(scene);
    h.drawThenStep();
    h.drawThenStep();
    ASSERT_FALSE(h.core->needsDraw());
    // Nothing tells the engine about this plain flag. With the hints off it has no effect on the
    // picture.
    layer->locked = false;
    EXPECT_FALSE(h.core->needsDraw()) << "the hints are off";
    h.core->toggleHints();
    h.drawThenStep();
    layer->locked = true;
    // Asked with no step since the flag changed, so the core has to notice the different hint when
    // asked.
    EXPECT_TRUE(h.core->needsDraw());
    h.drawThenStep();
    EXPECT_FALSE(h.core->needsDraw());
}

TEST(HostPicture, ARewardedVideoRedrawsWhenItsCountdownShowsAnotherSecond) {
    Host h;
    h.engine->ads().cache("RewardedAd");
    h.drawThenStep();
    h.engine->ads().show("RewardedAd");
    ASSERT_EQ(h.core->ads().fullScreen, velorine::host::AdSource::Admob);
    EXPECT_TRUE(h.core->needsDraw());
    int pictures = 0;
    // Four seconds, well past the two-second countdown, so needless pictures after the reward
    // would be counted too. The question comes before the draw, which settles it. Of 240 frames
    // only four may ask.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        if (h.core->needsDraw()) ++pictures;
        h.drawThenStep();
    }
    // The video coming on, "Reward in 2", "in 1", "Reward earned".
    EXPECT_EQ(pictures, 4);
}

}  // namespace
