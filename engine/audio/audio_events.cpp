/*
 * Turns each audio request into one `music` or `sfx` trace event, told apart by its `op` field,
 * and does nothing without a trace. The back ends pass volumes through clampVolume first, so the
 * logged value is the one they keep.
 */
#include "audio_events.h"

#include "engine/trace.h"

namespace engine {

void AudioEvents::musicPlay(const std::string& file, bool loop) {
    if (trace_) trace_->record("music", {{"op", "play"}, {"file", file}, {"loop", loop}});
}

void AudioEvents::musicVolume(float value) {
    if (trace_) trace_->record("music", {{"op", "volume"}, {"value", value}});
}

void AudioEvents::effectPlay(const std::string& file, bool loop, unsigned id) {
    if (trace_)
        trace_->record("sfx", {{"op", "play"},
                               {"file", file},
                               {"loop", loop},
                               {"id", static_cast<std::int64_t>(id)}});
}

void AudioEvents::effectStop(unsigned id) {
    if (trace_) trace_->record("sfx", {{"op", "stop"}, {"id", static_cast<std::int64_t>(id)}});
}

void AudioEvents::effectStopAll() {
    if (trace_) trace_->record("sfx", {{"op", "stopall"}});
}

void AudioEvents::effectsVolume(float value) {
    if (trace_) trace_->record("sfx", {{"op", "volume"}, {"value", value}});
}

float clampVolume(float v) {
    // Comparisons with NaN are false, so the negated test catches it; `v <= 0.0f` would let it
    // through.
    if (!(v > 0.0f)) return 0.0f;  // also NaN
    return v > 1.0f ? 1.0f : v;
}

}  // namespace engine
