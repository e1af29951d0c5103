// The game in a real window on a virtual X server, played as a player would: clicks and keys
// come in as SDL events, and what the window shows is read back from its framebuffer and
// compared with the placeholder pictures that should be on screen.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "app/globals.h"
#include "engine/director.h"
#include "engine/hints.h"
#include "engine/image.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "host.h"
#include "platform/ad_overlay.h"
#include "platform/design_fit.h"
#include "session.h"

using namespace engine;
using velorine::desktop::DesktopHost;
using velorine::host::AdSource;
using velorine::host::AdView;
using velorine::host::kBackdropColour;
using velorine::host::kCaption;

namespace {

const std::string kAssets = VELORINE_TEST_ASSETS;
const std::string kOut = VELORINE_TEST_OUT;

Sprite* findSprite(Node* n, const std::string& picture) {
    if (auto* s = dynamic_cast<Sprite*>(n); s && s->picture() == picture && s->isVisible())
        return s;
    for (auto& c : n->sortedChildren())
        if (Sprite* s = findSprite(c.get(), picture)) return s;
    return nullptr;
}

std::string describe(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

bool near(Color a, Color b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Color at(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {0, 0, 0, 0};
    const std::uint8_t* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobalsForNewProcess();
        char name[] = "/tmp/velorine_window_store_XXXXXX";
        const int fd = ::mkstemp(name);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ::unlink(name);  // a first launch
        store_ = name;
    }
    void TearDown() override {
        host_.reset();
        resetGlobalsForNewProcess();
        ::unlink(store_.c_str());
    }

    void open(const std::string& ads) {
        velorine::DesktopOptions o;
        o.assets = kAssets;
        o.store = store_;
        o.ads = ads;
        velorine::desktop::OpenFailure failure;
        host_ = DesktopHost::open(o, &failure);
        ASSERT_TRUE(host_) << failure.message;
        EXPECT_TRUE(host_->hasJvm()) << "the Java side should run on the embedded JVM";
    }

    // Runs the main loop until `seconds` of game time have passed, or until `done`; false if
    // the game ended first, or if the wait took far longer than it should. Game time, not the
    // wall clock: on a busy machine the window may draw fewer pictures, but the game sees
    // every frame.
    bool run(double seconds, const std::function<bool()>& done = {}) {
        const Director& d = host_->engine().director();
        const double until = d.time() + seconds;
        const auto giveUp =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(20 + 10 * seconds);
        while (std::chrono::steady_clock::now() < giveUp) {
            if (!host_->frame()) return false;
            if (done ? done() : d.time() >= until) return true;
            if (done && d.time() >= until) return false;
        }
        ADD_FAILURE() << "the game did not get through " << seconds << " s in time";
        return false;
    }

    std::string scene() {
        Scene* s = host_->engine().director().runningScene();
        return s ? std::string(s->className()) : std::string();
    }
    Sprite* sprite(const std::string& picture) {
        Scene* s = host_->engine().director().runningScene();
        return s ? findSprite(s, picture) : nullptr;
    }

    Size windowSize() {
        int w = 0, h = 0;
        SDL_GetWindowSize(host_->window(), &w, &h);
        return {float(w), float(h)};
    }
    Size design() { return host_->engine().director().designSize(); }

    void click(Vec2 designPoint) {
        const Vec2 p = velorine::host::designToWindow(designPoint, windowSize(), design());
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.button.type = type;
            e.button.windowID = SDL_GetWindowID(host_->window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = int(p.x);
            e.button.y = int(p.y);
            SDL_PushEvent(&e);
            host_->frame();
        }
    }
    void key(SDL_Keycode sym) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.key.type = type;
            e.key.windowID = SDL_GetWindowID(host_->window());
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = sym;
            SDL_PushEvent(&e);
            host_->frame();
        }
    }

    void windowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.window.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(host_->window());
        e.window.event = Uint8(what);
        SDL_PushEvent(&e);
        frameWokenLater();
    }
    // A pass of the loop; one that ends asleep until the next event (the game stopped, the
    // window out of sight) is woken a moment later, as a player's next move would.
    void frameWokenLater() {
        const SDL_TimerID wake = SDL_AddTimer(
            50,
            [](Uint32, void*) -> Uint32 {
                SDL_Event e{};
                e.type = SDL_USEREVENT;
                SDL_PushEvent(&e);
                return 0;
            },
            nullptr);
        host_->frame();
        SDL_RemoveTimer(wake);
    }

    Image shot(const std::string& name) {
        Image image = host_->screenshot();
        EXPECT_TRUE(writePng(kOut + "/" + name + ".png", image));
        return image;
    }
    // What the window shows at a design point.
    Color shown(const Image& image, Vec2 designPoint) {
        const Vec2 p = velorine::host::designToWindow(
            designPoint, {float(image.width), float(image.height)}, design());
        return at(image, int(p.x), int(p.y));
    }

    // The sprite's picture is on screen where the sprite is: the window's colour at a point
    // of the sprite (u, v from its top left, as fractions) is the picture's colour there.
    void expectPictureShown(const Image& image, const std::string& picture, float u, float v) {
        Sprite* s = sprite(picture);
        ASSERT_NE(s, nullptr) << picture << " is not in the scene";
        Image file;
        ASSERT_TRUE(readPng(kAssets + "/" + picture, &file)) << picture;
        const int px = int(u * float(file.width)), py = int(v * float(file.height));
        const Color want = at(file, px, py);
        // Far enough from the label and the outline that a pixel's shift does not matter.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                ASSERT_TRUE(near(at(file, px + dx, py + dy), want, 0))
                    << picture << " is not plain around the sampled point";
        const Rect box = s->worldBoundingBox();
        const Color got =
            shown(image, {box.minX() + u * box.size.width, box.maxY() - v * box.size.height});
        EXPECT_TRUE(near(got, want)) << picture << ": the window shows " << describe(got)
                                     << ", the picture is " << describe(want);
        EXPECT_FALSE(near(got, Color{0, 0, 0, 255}, 8)) << picture << " is drawn black";
    }

    // How many pixels of `image` inside the design rectangle are near `colour`.
    int count(const Image& image, Rect area, Color colour) {
        int n = 0;
        for (float y = area.minY(); y < area.maxY(); y += 1)
            for (float x = area.minX(); x < area.maxX(); x += 1)
                n += near(shown(image, {x, y}), colour, 40);
        return n;
    }

    std::string store_;
    std::unique_ptr<DesktopHost> host_;
};

TEST_F(WindowTest, TheTitleLeadsToTheLevelMapAndTheBackKeyEndsTheGame) {
    open("none");
    ASSERT_TRUE(run(1.6));  // the Play button has spun in
    ASSERT_EQ(scene(), "HelloWorld");
    const Image title = shot("title");
    ASSERT_EQ(title.width, 576);
    ASSERT_EQ(title.height, 768);
    expectPictureShown(title, "MSPlay.png", 0.12f, 0.5f);
    expectPictureShown(title, "MSBG.png", 0.9f, 0.9f);

    // F1 outlines the buttons, and F1 again takes the outlines away.
    const Rect playBox = sprite("MSPlay.png")->worldBoundingBox();
    const Vec2 playEdge{playBox.minX() + kHintLine / 2, playBox.midY()};
    EXPECT_FALSE(host_->hintsShown());
    key(SDLK_F1);
    EXPECT_TRUE(host_->hintsShown());
    const Image hinted = shot("title_hints");
    EXPECT_TRUE(near(shown(hinted, playEdge), hintColour(Hint::Tap)))
        << describe(shown(hinted, playEdge));
    expectPictureShown(hinted, "MSPlay.png", 0.12f, 0.5f);
    key(SDLK_F1);
    EXPECT_FALSE(host_->hintsShown());
    EXPECT_FALSE(near(shown(shot("title_no_hints"), playEdge), hintColour(Hint::Tap)));

    // Losing the focus sends the game to the background, which stops it; the focus back
    // starts it again.
    const Director& d = host_->engine().director();
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(d.isAnimating());
    const double stoppedAt = d.time();
    for (int i = 0; i < 5; ++i) frameWokenLater();
    EXPECT_EQ(d.time(), stoppedAt);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(d.isAnimating());

    const Rect play = sprite("MSPlay.png")->worldBoundingBox();
    click({play.midX(), play.midY()});
    ASSERT_TRUE(run(3, [&] { return scene() == "LevelScreen"; })) << "still on " << scene();
    ASSERT_TRUE(run(1.2));  // the fade is over
    const Image map = shot("level_map");
    expectPictureShown(map, "UI_Home.png", 0.5f, 0.1f);

    key(SDLK_ESCAPE);  // the level map's back key goes home
    ASSERT_TRUE(run(3, [&] { return scene() == "HelloWorld"; })) << "still on " << scene();
    ASSERT_TRUE(run(1.2));
    key(SDLK_BACKSPACE);  // the title's back key ends the game, and the window with it
    EXPECT_FALSE(run(1)) << "the game should have ended";
}

TEST_F(WindowTest, AStillScreenPresentsNothingAndAChangeOneFrameAtMostOneAStep) {
    open("none");
    const Director& d = host_->engine().director();
    const std::uint64_t stepsBefore = d.frame();
    ASSERT_TRUE(run(1.6));  // the title's buttons spin in
    const std::uint64_t titleShown = host_->presented();
    EXPECT_GT(titleShown, 10u);
    // The first picture comes before any step; after it, one a step at most.
    EXPECT_LE(titleShown, d.frame() - stepsBefore + 1) << "more pictures than steps of the game";

    const Rect play = sprite("MSPlay.png")->worldBoundingBox();
    click({play.midX(), play.midY()});
    ASSERT_TRUE(run(3, [&] { return scene() == "LevelScreen"; })) << "still on " << scene();
    ASSERT_TRUE(run(2));  // the fade and the map's own entrance are over
    std::uint64_t shown = host_->presented();
    ASSERT_TRUE(run(1));
    EXPECT_EQ(host_->presented(), shown) << "the settled map was drawn again";

    // Each change is one picture, and the screen is still again after it.
    const struct {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"hints on", [&] { key(SDLK_F1); }},
        {"hints off", [&] { key(SDLK_F1); }},
        {"window uncovered", [&] { windowEvent(SDL_WINDOWEVENT_EXPOSED); }},
        {"message", [&] { host_->engine().system().messageBox("Saved", "The game is saved."); }},
        {"message closed", [&] { key(SDLK_ESCAPE); }},
    };
    for (const auto& c : changes) {
        shown = host_->presented();
        c.make();
        ASSERT_TRUE(run(0.5));
        EXPECT_EQ(host_->presented(), shown + 1) << c.what;
    }

    // Out of sight, nothing is drawn; back in sight, the picture comes back at once.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    shown = host_->presented();
    for (int i = 0; i < 3; ++i) frameWokenLater();
    EXPECT_EQ(host_->presented(), shown);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(run(0.5));
    EXPECT_EQ(host_->presented(), shown + 1);
}

TEST_F(WindowTest, AnAdmobBannerAndInterstitialDrawOverTheGameAndAClickClosesTheInterstitial) {
    open("admob:banner,full");
    ASSERT_TRUE(run(4, [&] { return host_->ads().admobBanner; })) << "no banner";
    ASSERT_TRUE(run(0.5));
    const Image banner = shot("admob_banner");
    EXPECT_TRUE(near(shown(banner, {100, 48}), velorine::host::kAdmobColour))
        << describe(shown(banner, {100, 48}));
    expectPictureShown(banner, "MSPlay.png", 0.12f, 0.5f);  // the game goes on above it

    ASSERT_TRUE(ISFULLADLOADED);
    host_->engine().ads().show("FullAd");
    ASSERT_TRUE(run(0.3));
    const Image full = shot("admob_interstitial");
    const Rect card = velorine::host::kCard;
    EXPECT_TRUE(near(shown(full, {card.minX() + 30, card.midY()}), velorine::host::kAdmobColour));
    EXPECT_TRUE(near(shown(full, {40, 500}), velorine::host::kBackdropColour));

    // A click on the ad, where the Play button is underneath, closes the ad and nothing else.
    Sprite* play = sprite("MSPlay.png");
    const std::uint8_t playOpacity = play->opacity();
    const Rect box = play->worldBoundingBox();
    click({box.midX(), box.midY()});
    EXPECT_EQ(host_->ads().fullScreen, AdSource::None);
    ASSERT_TRUE(run(2));
    EXPECT_EQ(scene(), "HelloWorld");
    EXPECT_EQ(play->opacity(), playOpacity) << "the click went through the ad to Play";

    click({box.midX(), box.midY()});  // with the ad gone, the click reaches the game
    EXPECT_TRUE(run(3, [&] { return scene() == "LevelScreen"; })) << "still on " << scene();
}

TEST_F(WindowTest, TheJavaSidesAdsShowInTheWindowAndTheBackKeyClosesAVideo) {
    open("admob:;java:banner,rewarded");
    ASSERT_TRUE(run(5, [&] { return host_->ads().javaBanner; })) << "no Java banner";
    ASSERT_TRUE(run(0.3));
    const Image banner = shot("java_banner");
    EXPECT_TRUE(near(shown(banner, {100, 48}), velorine::host::kJavaColour))
        << describe(shown(banner, {100, 48}));

    Jni& jni = host_->engine().jni();
    ASSERT_TRUE(jni.callStaticBool("FacebookAdsActivity", "IsRewardedLoaded", "()Z", nullptr));
    jni.callStaticVoid("FacebookAdsActivity", "ShowRewardedVideoAd", "()V");
    ASSERT_TRUE(run(0.3));
    const Image video = shot("java_video");
    const Rect card = velorine::host::kCard;
    EXPECT_TRUE(near(shown(video, {card.minX() + 30, card.midY()}), velorine::host::kJavaColour));

    key(SDLK_ESCAPE);  // closes the video; the title's back key would have ended the game
    EXPECT_EQ(host_->ads().fullScreen, AdSource::None);
    EXPECT_TRUE(run(0.5));
    EXPECT_EQ(scene(), "HelloWorld");
}

// The video placeholder counts down to its reward and then says it is earned; closed before
// that, the window says no reward was earned, and the click that closes it reaches nothing.
TEST_F(WindowTest, ARewardedVideoCountsDownToItsRewardAndClosingItEarlySaysNoneWasEarned) {
    open("admob:rewarded;java:rewarded");
    ASSERT_TRUE(run(5, [&] { return ISREWARDLOADED; })) << "no AdMob video loaded";
    const Color white{255, 255, 255, 255};

    host_->engine().ads().show("RewardedAd");
    ASSERT_TRUE(run(0.3));
    AdView view = host_->ads();
    ASSERT_EQ(view.fullScreenKind, engine::AdKind::Rewarded);
    EXPECT_FALSE(view.rewardEarned);
    EXPECT_EQ(velorine::host::rewardCaption(view, velorine::host::Pointer::Mouse)[0],
              "Reward in 3");
    const Image counting = shot("admob_video_counting");
    EXPECT_GT(count(counting, kCaption, white), 500) << "no caption drawn";
    ASSERT_TRUE(run(3));
    view = host_->ads();
    EXPECT_TRUE(view.rewardEarned);
    EXPECT_EQ(velorine::host::rewardCaption(view, velorine::host::Pointer::Mouse)[0],
              "Reward earned");
    shot("admob_video_earned");
    key(SDLK_ESCAPE);
    EXPECT_EQ(host_->ads().fullScreen, AdSource::None);
    EXPECT_EQ(host_->notice(), nullptr) << "a watched video needs no notice";

    // The Java side's video, closed after a second.
    Jni& jni = host_->engine().jni();
    ASSERT_TRUE(run(5, [&] {
        return jni.callStaticBool("FacebookAdsActivity", "IsRewardedLoaded", "()Z", nullptr);
    }));
    jni.callStaticVoid("FacebookAdsActivity", "ShowRewardedVideoAd", "()V");
    ASSERT_TRUE(run(1));
    view = host_->ads();
    ASSERT_EQ(view.fullScreen, AdSource::Java);
    EXPECT_EQ(velorine::host::rewardCaption(view, velorine::host::Pointer::Mouse)[0],
              "Reward in 2");
    Sprite* play = sprite("MSPlay.png");
    ASSERT_NE(play, nullptr);
    const Rect box = play->worldBoundingBox();
    click({box.midX(), box.midY()});
    EXPECT_EQ(host_->ads().fullScreen, AdSource::None);
    ASSERT_NE(host_->notice(), nullptr) << "closing early said nothing";
    EXPECT_NE(host_->notice()->text.find("no reward was earned"), std::string::npos);
    const Image notice = shot("video_closed_early");
    EXPECT_TRUE(near(shown(notice, {384, 512}), white, 40) ||
                near(shown(notice, {384, 520}), white, 40));
    EXPECT_GT(count(notice, {100, 400, 568, 224}, kBackdropColour), 300) << "no words on it";

    click({box.midX(), box.midY()});  // closes the notice, and only the notice
    EXPECT_EQ(host_->notice(), nullptr);
    ASSERT_TRUE(run(2));
    EXPECT_EQ(scene(), "HelloWorld");
    EXPECT_FALSE(jni.callStaticBool("FacebookAdsActivity", "ISREWARDGRANT", "()Z", nullptr))
        << "the Java side paid for a video closed early";
}

// Under a virtual display with no window manager the system's message box cannot open: the
// message shows in the window instead, as does the Java side's word that no video is ready.
TEST_F(WindowTest, MessagesTheSystemCannotShowAppearInTheWindow) {
    open("none");
    ASSERT_TRUE(run(1.6));
    host_->engine().system().messageBox("Congratulations", "You Have Unlocked New Level!");
    ASSERT_NE(host_->notice(), nullptr);
    EXPECT_EQ(host_->notice()->title, "Congratulations");
    const Image box = shot("message_box");
    EXPECT_GT(count(box, {100, 400, 568, 224}, kBackdropColour), 300) << "no words on it";
    key(SDLK_ESCAPE);  // closes the message, not the game
    EXPECT_EQ(host_->notice(), nullptr);
    EXPECT_TRUE(run(0.5));

    host_->engine().jni().callStaticVoid("FacebookAdsActivity", "ShowMessage", "()V");
    ASSERT_TRUE(run(0.1));
    ASSERT_NE(host_->notice(), nullptr) << "no word that no video is ready";
    EXPECT_NE(host_->notice()->text.find("No video is ready"), std::string::npos);
    shot("no_video");
    Sprite* play = sprite("MSPlay.png");
    const Rect b = play->worldBoundingBox();
    click({b.midX(), b.midY()});
    EXPECT_EQ(host_->notice(), nullptr);
    ASSERT_TRUE(run(2));
    EXPECT_EQ(scene(), "HelloWorld") << "the click that closed the notice reached Play";
}

// The window and the headless session run on one host core: the same inputs at the same game
// times give the same answers, from the level map through a video closed early.
TEST_F(WindowTest, TheWindowAndTheHeadlessSessionAnswerTheSameToTheSameInputs) {
    struct Input {
        const char* what;
        std::optional<Vec2> click;  // none: the back key
        double wait;
    };
    const Input inputs[] = {
        {"Play", Vec2{145, 522}, 3.5},         {"to level 2", Vec2{700, 522}, 1.5},
        {"its pop-up", Vec2{384, 384}, 1.5},   {"Watch", Vec2{469, 409}, 1},
        {"on the video", Vec2{384, 384}, 0.5}, {"back on the card", std::nullopt, 0.5},
        {"back on the map", std::nullopt, 2},
    };
    // What a player can tell after each input.
    auto answer = [](const char* what, engine::Director& d, velorine::host::HostCore& core) {
        Scene* s = d.runningScene();
        const AdView ads = core.ads();
        const velorine::host::Notice* n = core.notice();
        return std::string(what) + ": " + (s ? std::string(s->className()) : "-") + ", ad " +
               std::to_string(int(ads.fullScreen)) + "/" + std::to_string(int(ads.fullScreenKind)) +
               ", card " + (n ? n->title : "-") + ", level 2 " + std::to_string(LVLVIDCHK[2]);
    };

    std::vector<std::string> window;
    open("");
    ASSERT_TRUE(run(3));
    for (const Input& in : inputs) {
        if (in.click)
            click(*in.click);
        else
            key(SDLK_ESCAPE);
        ASSERT_TRUE(run(in.wait)) << in.what;
        window.push_back(answer(in.what, host_->engine().director(), host_->core()));
    }
    host_.reset();
    resetGlobalsForNewProcess();

    std::vector<std::string> headless;
    cli::SessionConfig config{kAssets, "", 1, false, false, true};
    cli::Session session(config, nullptr, nullptr);
    session.launch();
    session.frames(3 * 60);
    for (const Input& in : inputs) {
        if (in.click)
            session.tap(*in.click);
        else
            session.key(kKeyBack);
        session.frames(std::int64_t(in.wait * 60));
        headless.push_back(answer(in.what, session.director(), session.core()));
    }
    EXPECT_EQ(window, headless);
    // It went where it should: the Java side's video, the card for closing it early, the title.
    EXPECT_NE(window[3].find("ad 2/2"), std::string::npos) << window[3];
    EXPECT_NE(window[4].find("card No reward"), std::string::npos) << window[4];
    EXPECT_NE(window.back().find("HelloWorld"), std::string::npos) << window.back();
}

}  // namespace
