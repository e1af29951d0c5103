#pragma once
// The desktop window and its main loop, apart from runDesktop so that a test can drive it one
// pass at a time and read back what the player sees.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "desktop/desktop.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "platform/crash_save.h"
#include "platform/host_core.h"
#include "platform/session_recording.h"

namespace cli {
class EventLog;
}

struct SDL_Window;
union SDL_Event;

namespace velorine::host {
class WindowRenderer;
}

namespace velorine::desktop {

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
    // the picture if it changed, then a wait until the next frame is due. False once the game
    // is over: the window was closed or the game ended itself.
    bool frame();
    // Pictures the window has presented so far.
    std::uint64_t presented() const { return presented_; }
    host::HostCore& core() { return *core_; }
    // Draws the current frame and reads it back from the window, top row first.
    engine::Image screenshot();

    engine::Engine& engine() { return *engine_; }
    SDL_Window* window() const;
    // The Java side runs on a real JVM, not on the stand-in that finds nothing.
    bool hasJvm() const { return hasJvm_; }
    // What is drawn over the game.
    host::AdView ads() { return core_->ads(); }
    // The notice on screen, if any; a click or the back key closes it and shows the next.
    const host::Notice* notice() const { return core_->notice(); }
    bool hintsShown() const { return core_->hintsShown(); }
    // The session as recorded so far, and where F2, a crash or an error end put it.
    const SessionRecording& recording() const { return *recording_; }
    std::string recordingFolder() const { return recordingFolder_; }
    // Writes the recording to `path`, or to a new file in the store's folder when empty; the
    // file, or nothing (with a line on stderr) when it could not be written.
    std::optional<std::string> saveRecording(const std::string& path = "");
    // Writes out the event log; false when it could not be.
    bool flushLog();

  private:
    struct Sdl;
    DesktopHost();
    void handle(const SDL_Event& event);
    void draw();
    // Until the next step of game time is due, handling events as they come; in the background
    // or out of sight, until the next event.
    void pace();
    bool outOfSight() const { return minimised_ || hidden_; }
    engine::Vec2 toDesign(int x, int y) const;

    struct LiveLog;
    // Declared first, so the engine (with its GL renderer) goes before the context and SDL, and
    // before what its back ends report to: the log, the recording and the JVM.
    std::unique_ptr<Sdl> sdl_;
    std::unique_ptr<LiveLog> log_;
    std::unique_ptr<SessionRecording> recording_;
    std::unique_ptr<CrashSave> crashSave_;
    std::string recordingFolder_;
    std::unique_ptr<engine::Jni> jvm_;  // the JVM, or the stand-in that finds nothing
    std::unique_ptr<engine::Engine> engine_;
    host::WindowRenderer* renderer_ = nullptr;  // owned by the engine
    bool hasJvm_ = false;
    std::unique_ptr<host::JavaAds> java_;  // the window's questions to the JVM
    std::unique_ptr<host::HostCore> core_;
    bool quit_ = false;
    bool minimised_ = false;
    bool hidden_ = false;
    std::uint64_t presented_ = 0;
};

}  // namespace velorine::desktop
