#pragma once
// The desktop window and its main loop, apart from runDesktop so that a test can drive it one
// pass at a time and read back what the player sees.

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "ad_overlay.h"
#include "desktop/desktop.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "frame_clock.h"

struct SDL_Window;
union SDL_Event;

namespace velorine::desktop {

class WindowRenderer;

struct OpenFailure {
    int exitCode = 1;
    std::string message;  // one line, without the program's name
};

class DesktopHost {
  public:
    // Opens the window with the GL context the game asks for, makes the engine on the desktop's
    // back ends and launches the game. Null on failure, with what to report in *failure.
    static std::unique_ptr<DesktopHost> open(const DesktopOptions& options, OpenFailure* failure);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // One pass of the main loop: the waiting events, the frames of game time the clock owes,
    // the picture, then a wait until the next frame is due. False once the game is over: the
    // window was closed or the game ended itself.
    bool frame();
    // Draws the current frame and reads it back from the window, top row first.
    engine::Image screenshot();

    engine::Engine& engine() { return *engine_; }
    SDL_Window* window() const;
    // The Java side runs on a real JVM, not on the stand-in that finds nothing.
    bool hasJvm() const { return hasJvm_; }
    // What is drawn over the game.
    AdView ads();
    // The notice on screen, if any; a click or the back key closes it and shows the next.
    const Notice* notice() const { return notices_.empty() ? nullptr : &notices_.front(); }
    bool hintsShown() const { return hints_; }

  private:
    struct Sdl;
    DesktopHost();
    void handle(const SDL_Event& event);
    void advance();
    void draw();
    void pace();
    void toBackground();
    void toForeground();
    bool fullScreenAdShowing();
    bool overlayShowing() { return !notices_.empty() || fullScreenAdShowing(); }
    void dismissFullScreenAd();
    // A click or the back key on what covers the game: the notice first, then the ad.
    void dismissOverlay();
    engine::Vec2 toDesign(int x, int y) const;

    // Declared first, so the engine (with its GL renderer) goes before the context and SDL.
    std::unique_ptr<Sdl> sdl_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Application* app_ = nullptr;
    WindowRenderer* renderer_ = nullptr;   // owned by the engine
    engine::DesktopAds* admob_ = nullptr;  // owned by the engine
    bool hasJvm_ = false;

    FrameClock clock_;
    bool quit_ = false;
    bool minimised_ = false;
    bool background_ = false;
    bool touching_ = false;    // a finger is down in the game
    bool adClicking_ = false;  // the press landed on a full-screen ad or a notice
    bool hints_ = false;       // the hints overlay is on
    engine::Vec2 lastTouch_;
    std::deque<Notice> notices_;
    std::optional<double> javaVideoSince_;  // when the Java side's video came on screen
};

}  // namespace velorine::desktop
