/*
 * Hands a session's recording to the page as it is made: the header takes the canvas size and the
 * stored text's lines, each line the recorder emits goes to window.velorineRecording, and an event
 * log goes to stdout. JNI and ads are wrapped so their calls pass through the same session. Until
 * follow() supplies the core, the log's clock reads 0 and turnDone() sends no frame count.
 */
#include "web_recording.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>

#include "engine/store.h"
#include "event_log.h"
#include "web_host.h"

namespace velorine::web {

namespace {

EM_JS(void, velorine_recording_line, (const char* line), {
    if (window.velorineRecording) window.velorineRecording.line(UTF8ToString(line));
});

EM_JS(void, velorine_recording_frame, (double frame), {
    if (window.velorineRecording) window.velorineRecording.frame(frame);
});

// The store's text as the browser keeps it (malloc'd), or null.
// clang-format off
EM_JS(char*, velorine_recording_store, (), {
    var text = window.localStorage.getItem('velorine-store');
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});
// clang-format on

RecordingHeader headerNow(std::uint32_t seed) {
    RecordingHeader h;
    h.seed = seed;
    double w = 0, hgt = 0;
    emscripten_get_element_css_size(kCanvas, &w, &hgt);
    // Adding 0.5 before the cast rounds to the nearest pixel: 359.6 becomes 360, where the cast
    // alone gives 359.
    h.windowWidth = static_cast<int>(w + 0.5);
    h.windowHeight = static_cast<int>(hgt + 0.5);
    if (char* store = velorine_recording_store()) {
        h.storeLines = engine::storeKeyLinesOfText(store);
        std::free(store);
    }
    return h;
}

}  // namespace

WebRecording::WebRecording(std::uint32_t seed) : session_(headerNow(seed), 0) {
    // The sink is set before launching(), so whatever the recorder emits from there on reaches the
    // page.
    session_.recorder().setSink(
        [](const std::string& line) { velorine_recording_line(line.c_str()); });
    session_.recorder().launching();
    log_ = std::make_unique<cli::EventLog>(stdout,
                                           [this] { return core_ ? core_->clockFrames() : 0; });
}

WebRecording::~WebRecording() {
    if (log_) log_->flush();
}

engine::Trace* WebRecording::trace() {
    return log_.get();
}

std::unique_ptr<engine::Jni> WebRecording::watchJni(std::unique_ptr<engine::Jni> inner) {
    // The session is given a reference, not ownership, so the inner table is kept in jni_.
    jni_ = std::move(inner);
    return session_.watchJni(*jni_, log_.get());
}

std::unique_ptr<engine::StandInAds> WebRecording::watchAds(
    std::unique_ptr<engine::StandInAds> inner) {
    return session_.watchAds(std::move(inner));
}

void WebRecording::follow(host::HostCore& core) {
    core_ = &core;
    session_.follow([this] { return core_->steps(); });
    core.watch(&session_);
}

void WebRecording::turnDone() {
    log_->flush();
    std::fflush(stdout);
    if (core_) velorine_recording_frame(static_cast<double>(core_->steps()));
}

}  // namespace velorine::web
