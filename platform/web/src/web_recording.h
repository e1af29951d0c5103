#pragma once
// The page's recording under index.html?record: the session's inputs handed line by line to the
// page (recording.js), which keeps them and saves them as a file; the event log, as `velorine
// sim` prints it, on the console.

#include <memory>
#include <string>

#include "engine/ads.h"
#include "engine/engine.h"
#include "engine/jni.h"
#include "platform/host_core.h"
#include "platform/session_recording.h"

namespace cli {
class EventLog;
}

namespace velorine::web {

class WebRecording {
  public:
    // Reads the store the session starts with and the canvas's size; `seed` is the game's.
    explicit WebRecording(std::uint32_t seed);
    ~WebRecording();
    WebRecording(const WebRecording&) = delete;
    WebRecording& operator=(const WebRecording&) = delete;

    // What the back ends report to: the console's event log.
    engine::Trace* trace();
    // The game's JNI table (kept here) and AdMob stand-in through the recording.
    std::unique_ptr<engine::Jni> watchJni(std::unique_ptr<engine::Jni> inner);
    std::unique_ptr<engine::StandInAds> watchAds(std::unique_ptr<engine::StandInAds> inner);
    // The core counts the frames and tells what reaches the game.
    void follow(host::HostCore& core);
    void launched() { session_.recorder().launched(); }
    // After each turn of the page: the log out on the console, the frame count to the page.
    void turnDone();

  private:
    SessionRecording session_;
    std::unique_ptr<cli::EventLog> log_;
    std::unique_ptr<engine::Jni> jni_;  // the stand-in table the game's calls go on to
    host::HostCore* core_ = nullptr;
};

}  // namespace velorine::web
