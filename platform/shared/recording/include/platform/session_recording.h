#pragma once
// A live session's recording: what the host core lets through to the game, and what the ads and
// the Java side told it, each at its frame, kept by a Recorder. A host wraps the game's JNI and
// AdMob plug-in with it before it makes the engine, and lets the core report the inputs.
//
// The ads are recorded as the replay's scripted ads must hear them: the listener's load, failure
// and reward call-backs of AdMob's plug-in, and, for the Java side, each answer of its queries
// that the replay's stand-in would not give by itself (a load status that changed, a reward).

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/ads.h"
#include "engine/jni.h"
#include "engine/trace.h"
#include "platform/input_watch.h"
#include "platform/recorder.h"

namespace velorine {

class SessionRecording final : public host::InputWatch {
  public:
    SessionRecording(RecordingHeader header, std::int64_t keepFrames);

    // Where the frame count comes from: the host core's steps.
    void follow(std::function<std::int64_t()> steps) { steps_ = std::move(steps); }
    std::int64_t frame() const { return steps_ ? steps_() : 0; }

    // The game's JNI through the recording: every call is reported to `trace` as a `jni` event,
    // as the engine's own back ends do (so create `inner` without a trace); the host's own
    // questions go to `inner` directly and stay out of both.
    std::unique_ptr<engine::Jni> watchJni(engine::Jni& inner, engine::Trace* trace);
    // The AdMob stand-in through the recording.
    std::unique_ptr<engine::StandInAds> watchAds(std::unique_ptr<engine::StandInAds> inner);

    const Recorder& recorder() const { return recorder_; }
    Recorder& recorder() { return recorder_; }

    // Implements InputWatch.
    void touchDown(engine::Vec2 p) override { recorder_.down(frame(), p); }
    void touchMove(engine::Vec2 p) override { recorder_.move(frame(), p); }
    void touchUp(engine::Vec2 p) override { recorder_.up(frame(), p); }
    void key(int code) override { recorder_.key(frame(), code); }
    void background() override { recorder_.background(frame()); }
    void foreground() override { recorder_.foreground(frame()); }

    // A Java call's outcome, in the terms of the replay's stand-in.
    void javaCall(const std::string& method, bool found, bool result);

  private:
    Recorder recorder_;
    std::function<std::int64_t()> steps_;
    // What the replay's stand-in answers now, without being told otherwise.
    bool banner_ = false, interstitial_ = false, rewarded_ = false;
    std::set<std::string> missing_;
};

}  // namespace velorine
