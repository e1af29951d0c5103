#pragma once
// The one host core: what the window, the web page and the headless runner share, so that what
// a test drives is what a player runs.
//
// A host feeds it:
//   - input, already in design units (toDesign() turns a window point into one): press, move and
//     release of the one finger, the back key, F1's hints toggle;
//   - the app's life: toBackground() / toForeground() when the window or page is hidden, shown;
//   - time: advance(now) with its own clock (the core steps the game as many fixed steps as are
//     owed), or step(dt) for a host that keeps exact frames itself (the headless runner);
//   - a renderer bound to its framebuffer for draw(), which it presents afterwards;
//   - messages the system cannot show itself (notify()).
// It gets back: the game stepped, the touches and keys that reach the game, and one picture of
// the game with the hints, the stand-in ads and the message card over it. ads() and notice() say
// what covers the game, for the host's page or tests.
//
// The rules of input live here once: one finger at a time; while a full-screen ad or a card is up
// a press belongs to it and its release closes it (the ad first: the game's own cards and message
// boxes wait behind it); back closes what covers the game before the game hears it; going to the
// background lets go of the finger.
//
// Hooks for the loop: every step of game time goes through step(), every picture through draw().

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads.h"
#include "engine/engine.h"
#include "engine/hints.h"
#include "platform/ad_overlay.h"
#include "platform/frame_clock.h"
#include "platform/held_messages.h"
#include "platform/input_watch.h"
#include "platform/java_ads.h"

namespace velorine::host {

// The stand-in ads a host shows over the game. Both null: no ads are drawn and none takes the
// finger (the headless runner's scripted ads, which a script loads and closes itself).
struct HostAds {
    engine::StandInAds* admob = nullptr;  // AdMob's stand-in, owned by the engine
    JavaAds* java = nullptr;              // the Java side's questions, owned by the host
    // The game's message boxes, which wait while a full-screen ad is up; owned by the engine.
    HeldMessages* messages = nullptr;
};

class HostCore {
  public:
    HostCore(engine::Engine& engine, HostAds ads);
    HostCore(const HostCore&) = delete;
    HostCore& operator=(const HostCore&) = delete;

    // The game's application, once the native start has made it; life events wait for it.
    void attach(engine::Application& app) { app_ = &app; }

    // --- time
    // The host's real clock, in seconds, for what keeps real time beside the game (a JVM's
    // video). Without one the game's clock serves.
    void useClock(std::function<double()> now) { clockNow_ = std::move(now); }
    // Starts (or restarts) the host's clock at `now`, in seconds of any clock that only goes on.
    void startClock(double now) { clock_.start(now); }
    // The fixed steps owed at `now`, at most `maxSteps`; returns how many were taken.
    int advance(double now, int maxSteps = std::numeric_limits<int>::max());
    // Seconds from `now` until the next step is due.
    double untilNext(double now) const { return clock_.untilNext(engine_.director(), now); }
    // One fixed step of `dt` seconds: the Java side's clock, the game, and what the ads have to
    // tell the player.
    void step(double dt);
    // The steps taken since launch: the frame an input arrives in.
    std::int64_t steps() const { return steps_; }
    // The game's clock in frames, as the event log stamps it: a step's events carry its end.
    std::int64_t clockFrames() const { return steps_ + (stepping_ ? 1 : 0); }
    // Told of every input that reaches the game (not owned; null for none).
    void watch(InputWatch* watch) { watch_ = watch; }

    // --- the picture
    // The game, the hints when shown, the ads and the card, in design units, onto the renderer;
    // the host ends the frame and presents it.
    void draw(engine::Renderer& r);
    // The picture draw() would make differs from the last one: the game changed
    // (Director::needsDraw), or the hints, the ads, a countdown or the card did, or the host
    // asked for a picture. A host whose screen keeps the last picture draws only then.
    bool needsDraw();
    // The next picture is drawn whatever changed: the window was uncovered or resized, or its
    // context came back.
    void redraw() { redraw_ = true; }

    // --- input, in design units
    void press(engine::Vec2 p);
    void move(engine::Vec2 p);
    void release(engine::Vec2 p);
    void back();
    // Another key reaches the game as it is; the back key goes through back().
    void key(int code);
    // What the player closes things with, for the words on screen: a tap or a click.
    void setPointer(Pointer pointer) { pointer_ = pointer; }
    Pointer pointer() const { return pointer_; }
    void toggleHints() { hints_ = !hints_; }
    void setHints(bool on) { hints_ = on; }
    bool hintsShown() const { return hints_; }
    // A window point (from the top left, `window` in the same units) in design units.
    engine::Vec2 toDesign(engine::Vec2 point, engine::Size window) const;

    // --- the app's life
    void toBackground();
    void toForeground();
    bool inBackground() const { return background_; }
    bool touching() const { return touching_; }

    // --- what covers the game
    // The ads on screen now, with a Java video's countdown.
    AdView ads();
    // A card over everything until a press or the back key closes it; they queue.
    void notify(Notice notice) { notices_.push_back(std::move(notice)); }
    const Notice* notice() const { return notices_.empty() ? nullptr : &notices_.front(); }
    // Every line of words draw() puts over the game now, top first: the ads', then the card's.
    std::vector<std::string> wordsShown();
    bool covered() { return !notices_.empty() || fullScreenAd(); }

  private:
    // What the host draws over the game, as the player sees it.
    struct Cover {
        bool hints = false;
        Pointer pointer = Pointer::Touch;
        AdView ads;
        int rewardSeconds = 0;
        std::size_t notices = 0;
        std::uint64_t noticesClosed = 0;
        std::vector<engine::HintShape> hintShapes;
        std::optional<engine::HintProgress> hintProgress;
        bool operator==(const Cover&) const = default;
    };
    Cover cover(const AdView& shown) const;
    bool fullScreenAd();
    // A press or the back key on what covers the game: the ad first, then the card.
    void dismissCover();
    void dismissFullScreenAd();

    engine::Engine& engine_;
    HostAds ads_;
    engine::Application* app_ = nullptr;
    FrameClock clock_;
    bool restartClock_ = false;  // back from the background: the time away is not owed
    bool background_ = false;
    bool touching_ = false;      // the finger is down in the game
    bool coverPressed_ = false;  // the press landed on an ad or a card
    bool hints_ = false;
    Pointer pointer_ = Pointer::Touch;
    engine::Vec2 lastTouch_;
    std::deque<Notice> notices_;
    std::uint64_t noticesClosed_ = 0;
    bool redraw_ = true;
    Cover drawn_;                       // what the last picture showed over the game
    std::function<double()> clockNow_;  // the host's real clock, if it has one
    std::int64_t steps_ = 0;
    bool stepping_ = false;
    InputWatch* watch_ = nullptr;
    std::optional<double> javaVideoSince_;  // when the Java side's video came on screen
};

}  // namespace velorine::host
