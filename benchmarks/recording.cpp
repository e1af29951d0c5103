// What recording costs a frame of play: the inputs of a frame where the finger is dragging (one
// move) and the game asks the Java side whether its banner has loaded, as the window records
// them, the last five minutes kept. Set against a frame's 16.7 ms, or against what a headless
// step of the game costs (`velorine sim` on a long recording, timed from outside).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/session_recording.h"

namespace {

void BM_RecordFrameOfDrag(benchmark::State& state) {
    std::int64_t frame = 0;
    velorine::SessionRecording rec({"be87e7ee249f7fef", 7, 576, 768, ""},
                                   velorine::Recorder::kLastMinutes);
    rec.follow([&frame] { return frame; });
    for (auto _ : state) {
        ++frame;
        rec.touchMove({300.25f + float(frame % 200), 512.5f - float(frame % 300) / 3});
        rec.javaCall("BannerLoadStatus", true, (frame / 600) % 2 == 0);
    }
    state.counters["kept"] = double(rec.recorder().inputs());
}
BENCHMARK(BM_RecordFrameOfDrag);

// A frame with nothing to record: the finger still, the banner's answer the same as before.
void BM_RecordQuietFrame(benchmark::State& state) {
    std::int64_t frame = 0;
    velorine::SessionRecording rec({"", 7, 576, 768, ""}, velorine::Recorder::kLastMinutes);
    rec.follow([&frame] { return frame; });
    for (auto _ : state) {
        ++frame;
        rec.javaCall("BannerLoadStatus", true, false);
    }
}
BENCHMARK(BM_RecordQuietFrame);

}  // namespace
