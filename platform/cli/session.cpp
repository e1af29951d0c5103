/*
 * Builds an engine on recording and simulated back ends, then drives the game by direct calls.
 * Game time moves only in frame(), which frames(), tap() and drag() call; other input and ad
 * events take effect between frames. The engine owns its back ends once built, while the session
 * keeps plain pointers to the JNI table and the scripted ads so that later calls can steer them.
 * launch() supplies the app object, and until then background() and foreground() do nothing.
 */
#include "session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/GameApp.h"
#include "engine/audio.h"
#include "engine/gl_renderer.h"
#include "engine/store.h"
#include "engine/system.h"

namespace cli {

namespace {

// Makes the GL context with its complaints held back: when it fails, the reason goes into
// the one error line; when it works, whatever it said is passed on.
std::unique_ptr<engine::HeadlessGl> makeGl(std::string* reason) {
    // A headless run draws a frame only for a screenshot: a few rasteriser threads draw it
    // about as fast as one per core, without waking every core each time. A user's own
    // setting stands.
    setenv("LP_NUM_THREADS", "4", 0);
    std::FILE* held = std::tmpfile();
    // The capture works on the descriptor itself, so output that does not go through this code's
    // stdio is caught too. -1 means no capture: the context is then made with stderr as it was,
    // and the reason stays empty.
    const int saved = held ? ::dup(STDERR_FILENO) : -1;
    if (saved >= 0) {
        // Text already buffered belongs to the real stderr; without this flush it would end up in
        // the temporary file.
        std::fflush(stderr);
        ::dup2(::fileno(held), STDERR_FILENO);
    }
    std::unique_ptr<engine::HeadlessGl> gl = engine::HeadlessGl::create(768, 1024);
    if (saved < 0) return gl;
    // Pushes what is still buffered into the temporary file before descriptor 2 points back at the
    // real stderr.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string said;
    // The redirected descriptor shares its file position with `held`, which now stands after the
    // last write.
    std::rewind(held);
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, held)) said.append(buf, n);
    std::fclose(held);
    if (gl) {
        std::fputs(said.c_str(), stderr);
        return gl;
    }
    while (!said.empty() && said.back() == '\n') said.pop_back();
    // Keeps the last line only: "loading\nerror: no display\n" loses its final newline, then
    // everything up to the remaining one, then the prefix, leaving "no display".
    const std::size_t nl = said.rfind('\n');
    *reason = nl == std::string::npos ? said : said.substr(nl + 1);
    if (reason->rfind("error: ", 0) == 0) reason->erase(0, 7);
    return nullptr;
}

}  // namespace

// The context comes first, so a failure throws before any other back end or the engine exists.
// Without config.render, gl_ and the renderer stay null.
Session::Session(const SessionConfig& config, engine::Trace* trace) {
    engine::Backends b;
    if (config.render) {
        std::string reason;
        gl_ = makeGl(&reason);
        if (!gl_)
            throw std::runtime_error("screenshots need a headless GL context: " +
                                     (reason.empty() ? std::string("none could be made") : reason));
        std::unique_ptr<engine::GlRenderer> renderer = gl_->createRenderer();
        if (!renderer) throw std::runtime_error("the GL renderer could not be set up");
        b.renderer = std::move(renderer);
    }
    b.audio = engine::makeRecordingAudio(config.assetDir, trace);
    b.store = engine::makeFileStore(config.storePath, trace);
    b.system = engine::makeHeadlessSystem(trace);
    std::unique_ptr<engine::JniStandIn> jni = engine::makeJniStandIn(trace);
    // The Java side is installed while the table is still held here; the plain pointer is also
    // taken before the move, which leaves `jni` null.
    java_.install(*jni);
    jni_ = jni.get();
    b.jni = std::move(jni);
    std::unique_ptr<engine::ScriptedAds> ads = engine::makeScriptedAds(trace);
    ads_ = ads.get();
    b.ads = std::move(ads);
    engine_ = std::make_unique<engine::Engine>(config.assetDir, std::move(b), trace, config.seed);
}

Session::~Session() {
    // Shuts the engine down while all the session's other members are still alive, since its back
    // ends use some of them.
    engine_.reset();
}

void Session::launch() {
    // The app is borrowed, not owned.
    app_ = &velorine::nativeInit();
    app_->applicationDidFinishLaunching();
}

void Session::frame() {
    ++frames_;  // the director's clock also moves first, so a frame's events carry its end time
    engine_->step(1.0 / 60);
}

void Session::frames(std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) frame();
}

void Session::touchDown(engine::Vec2 p) {
    // Touches all carry id 0, so a run has a single finger.
    director().touchDown(0, p);
}
void Session::touchMove(engine::Vec2 p) {
    director().touchMove(0, p);
}
void Session::touchUp(engine::Vec2 p) {
    director().touchUp(0, p);
}

// The frame in between lets the game update once with the finger down. Nothing runs after the
// release, so its effects over time begin with the next frame.
void Session::tap(engine::Vec2 p) {
    touchDown(p);
    frame();
    touchUp(p);
}

void Session::drag(engine::Vec2 from, engine::Vec2 to, int steps, std::int64_t spreadFrames) {
    touchDown(from);
    std::int64_t done = 0;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing spreads the remainder and makes the last step land exactly
        // on spreadFrames: 10 frames over 4 steps fall due at 2, 5, 7 and 10, so 2, 3, 2 and 3
        // frames run. With 0 frames, all moves happen at one moment.
        const std::int64_t due = spreadFrames * i / steps;
        frames(due - done);
        done = due;
        const float k = static_cast<float>(i) / static_cast<float>(steps);
        touchMove({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    }
    touchUp(to);
}

void Session::key(int code) {
    director().keyUp(code);
}

void Session::background() {
    // Repeats and calls before launch are dropped, so the app sees the two call-backs strictly in
    // turn.
    if (background_ || !app_) return;
    background_ = true;
    app_->applicationDidEnterBackground();
}

void Session::foreground() {
    if (!background_ || !app_) return;
    background_ = false;
    app_->applicationWillEnterForeground();
}

void Session::adLoad(AdSource source, engine::AdKind kind) {
    // For Java this sets a state; for AdMob it delivers an event under the kind's placement name.
    if (source == AdSource::Java)
        java_.setLoaded(kind, true);
    else
        ads_->deliverLoad(placementOf(kind));
}

void Session::adFail(AdSource source, engine::AdKind kind) {
    if (source == AdSource::Java)
        java_.setLoaded(kind, false);
    else
        ads_->deliverFailure(placementOf(kind));
}

void Session::adCallback(const std::string& placement) {
    // The placement goes through as written, so it need not be one that placementOf() returns.
    ads_->deliverLoad(placement);
}

void Session::adReward(AdSource source) {
    if (source == AdSource::Java)
        java_.grantReward();
    else
        ads_->deliverReward(placementOf(engine::AdKind::Rewarded));
}

void Session::javaMissing(const std::string& method) {
    jni_->setMissing(method == "all" ? "*" : method);
}

bool Session::screenshot(const std::string& path) {
    if (!gl_) {
        std::fprintf(stderr, "velorine: no headless GL context to take %s with\n", path.c_str());
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A failure here is not reported on its own; it shows when the file cannot be written.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Draws without stepping the engine, so a screenshot takes no game time.
    director().draw(engine_->renderer());
    if (!gl_->screenshot(path)) {
        std::fprintf(stderr, "velorine: cannot write the screenshot %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace cli
