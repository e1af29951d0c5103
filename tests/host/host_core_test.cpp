// The host core's rules of input, once for every host: a small scene that notes what reaches
// the game, a stand-in AdMob and Java side, and a table of what the player does.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../support/headless.h"
#include "engine/ads.h"
#include "engine/input.h"
#include "engine/jni.h"
#include "engine/layer.h"
#include "engine/system.h"
#include "platform/held_messages.h"
#include "platform/host_core.h"
#include "platform/java_standin.h"

using namespace engine;
using velorine::host::AdSource;
using velorine::host::HeldMessages;
using velorine::host::HostAds;
using velorine::host::HostCore;
using velorine::host::JavaStandIn;
using velorine::host::Pointer;

namespace {

// What the game heard, one word per event.
struct Heard final : Application {
    // One list takes entries from the application calls, the scene's listeners and the message
    // boxes, so a test can check their order across all three, as in "down up bg fg".
    std::vector<std::string> log;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { log.push_back("bg"); }
    void applicationWillEnterForeground() override { log.push_back("fg"); }
};

// The messages the game's system shows, as the player sees them.
struct Shown final : System {
    // Borrowed from the fixture's Heard, which has to outlive the engine that owns this object.
    std::vector<std::string>* heard;
    explicit Shown(std::vector<std::string>* h) : heard(h) {}
    void messageBox(const std::string& title, const std::string&) override {
        // Only the title is noted, so the expected text has "box Congratulations" and nothing of
        // the message's words.
        heard->push_back("box " + title);
    }
    void openUrl(const std::string&) override {}
    void log(LogPriority, const std::string&, const std::string&) override {}
};

class HostCoreTest : public ::testing::Test {
  protected:
    HostCoreTest() : java_({AdKind::Rewarded}) {
        Backends b;
        auto admob = makeStandInAds(nullptr, {AdKind::Full, AdKind::Rewarded}, 0.0);
        admob_ = admob.get();
        b.ads = std::move(admob);
        auto jni = makeJniStandIn(nullptr);
        java_.install(*jni);
        jni_ = jni.get();
        b.jni = std::move(jni);
        // Shown sits inside HeldMessages, so a box is logged when it is let through, not when the
        // game asks for it. The core gets the same HeldMessages below.
        auto system = std::make_unique<HeldMessages>(std::make_unique<Shown>(&heard_.log));
        messages_ = system.get();
        b.system = std::move(system);
        engine_ =
            std::make_unique<Engine>(test_support::writePictures("host-core", {}), std::move(b));
        core_ = std::make_unique<HostCore>(*engine_, HostAds{admob_, &java_, messages_});
        core_->attach(heard_);

        RefPtr<Scene> scene = Scene::create();
        auto touch = TouchListener::create();
        touch->onBegan = [this](const Touch&) {
            heard_.log.push_back("down");
            // True takes the touch, so that its moves and its end come to this listener too.
            return true;
        };
        touch->onMoved = [this](const Touch&) { heard_.log.push_back("move"); };
        touch->onEnded = [this](const Touch&) { heard_.log.push_back("up"); };
        scene->addTouchListener(touch);
        auto keys = KeyListener::create();
        keys->onKeyReleased = [this](int code) {
            heard_.log.push_back(code == kKeyBack ? "back" : "key");
        };
        scene->addKeyListener(keys);
        engine_->director().runWithScene(scene);
        admob_->cache("FullAd");
        jni_->callStaticVoid("FacebookAdsActivity", "LoadRewardedVideoAd", "()V");
        steps(60 * 3);  // both have loaded
    }

    // Time passes only here, in fixed sixtieths of a second: steps(60) is one second however fast
    // the test runs.
    void steps(int n) {
        for (int i = 0; i < n; ++i) core_->step(1.0 / 60);
    }

    // Plays the words of `script` and gives what the game heard meanwhile.
    std::string play(const std::string& script) {
        std::istringstream words(script);
        for (std::string w; words >> w;) {
            // Presses, moves and releases share one point, so what differs between scripts is
            // their order, not their place.
            const Vec2 p{100, 100};
            if (w == "press")
                core_->press(p);
            else if (w == "drag")
                core_->move(p);
            else if (w == "release")
                core_->release(p);
            else if (w == "BACK")
                core_->back();
            else if (w == "KEY")
                core_->key(3);
            else if (w == "hide")
                core_->toBackground();
            else if (w == "show")
                core_->toForeground();
            else if (w == "ad")
                admob_->show("FullAd");
            else if (w == "video")
                jni_->callStaticVoid("FacebookAdsActivity", "ShowRewardedVideoAd", "()V");
            else if (w == "card")
                core_->notify({"Card", "words"});
            else if (w == "message")
                engine_->system().messageBox("Congratulations", "words");
            else if (w == "wait")
                steps(60 * 4);
            else
                ADD_FAILURE() << "no such word " << w;
            // A step after each word lets the core act on it before the next word comes.
            steps(1);
        }
        std::string out;
        for (const std::string& h : heard_.log) out += (out.empty() ? "" : " ") + h;
        // Emptied at the end, not at the start: what is logged by steps() between two calls shows
        // up in the later call's result.
        heard_.log.clear();
        return out;
    }

    // Members are destroyed from the last up: the core goes before the engine it refers to, and
    // the engine before the Java side and the log that its parts point to.
    Heard heard_;
    JavaStandIn java_;
    StandInAds* admob_ = nullptr;
    JniStandIn* jni_ = nullptr;
    HeldMessages* messages_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<HostCore> core_;
};

TEST_F(HostCoreTest, WhatTheGameHearsOfThePlayersInput) {
    struct Case {
        const char* what;
        const char* script;
        const char* heard;  // by the game, in order
        bool covered;       // an ad or a card is still over the game
    };
    // The cases run in order on one engine. In "video BACK BACK BACK" the first back closes the
    // video, the second the card saying there is no reward, and only the third reaches the game,
    // hence a single "back".
    const Case cases[] = {
        {"a finger reaches the game", "press drag release", "down move up", false},
        {"one finger at a time", "press press release release", "down up", false},
        {"a move with no finger down is nothing", "drag release", "", false},
        {"back and other keys reach the game", "BACK KEY", "back key", false},
        {"an ad takes the press, and its release closes it", "ad press drag release", "", false},
        {"back closes the ad before the game hears it", "ad BACK BACK", "back", false},
        {"a press begun on the game keeps its finger under an ad", "press ad drag release",
         "down move up", true},
        {"a card takes the press and closes", "card press release", "", false},
        {"the ad closes before the card under it", "card ad BACK", "", true},
        {"the background lets go of the finger", "press hide drag release show", "down up bg fg",
         false},
        {"the background comes once", "hide hide show show", "bg fg", false},
        {"a video closed early says no reward was earned, then back is the game's",
         "video BACK BACK BACK", "back", false},
        {"a message waits behind the ad and shows once it closes", "ad message BACK",
         "box Congratulations", false},
        {"a message with nothing over the game shows at once", "message", "box Congratulations",
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play(c.script), c.heard) << c.what;
        // Read before the clearing below, which would close what the case left open.
        EXPECT_EQ(core_->covered(), c.covered) << c.what;
        // Two backs are enough for the layers a case leaves. Those that find nothing to close
        // reach the game, and their "back" is dropped with the result.
        play("BACK BACK");  // clear what is left over for the next
        steps(3);           // a closed ad loads again
    }
}

TEST_F(HostCoreTest, AJavaVideoCountsDownToItsRewardAndSaysSo) {
    play("video");
    // With the step inside play() this makes 66 steps, or 1.1 seconds of video. The 120 further
    // down bring it to 3.1 seconds, by when the reward has come.
    steps(65);
    velorine::host::AdView view = core_->ads();
    // Stops the test if no video is up, before front() is called on what could be an empty list.
    ASSERT_EQ(view.fullScreen, AdSource::Java);
    EXPECT_EQ(core_->wordsShown().front(), "Rewarded video \u00b7 reward in 2");
    steps(60 * 2);
    // The view is a value from before those steps, so it has to be fetched again.
    view = core_->ads();
    EXPECT_TRUE(view.rewardEarned);
    EXPECT_EQ(core_->wordsShown().front(), "Rewarded video \u00b7 reward earned");
    // The video takes this back for itself, so the game hears nothing.
    EXPECT_EQ(play("BACK"), "");
    EXPECT_EQ(core_->notice(), nullptr) << "a watched video needs no card";
}

TEST_F(HostCoreTest, TheWordsSayTapOrClickAsThePlayerCloses) {
    play("ad");
    EXPECT_EQ(core_->wordsShown(), std::vector<std::string>{"Advertisement \u00b7 tap X to close"});
    // Changed while the ad is open, and with no step before the next check: the words follow the
    // pointer at once.
    core_->setPointer(Pointer::Mouse);
    EXPECT_EQ(core_->wordsShown(),
              std::vector<std::string>{"Advertisement \u00b7 click X to close"});
    // Back removes the ad first, so the card's title, text and closing hint are the only words
    // left. The pointer is still the mouse.
    play("BACK card");
    EXPECT_EQ(core_->wordsShown(), (std::vector<std::string>{"Card", "words", "click to close"}));
}

}  // namespace
