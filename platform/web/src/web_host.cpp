/*
 * Runs the game on the browser's event loop. WebHost::open() builds the back ends, the engine and
 * the GL context, in an order set by what each needs from the one before, and then registers the
 * browser's call-backs. Those mostly just queue events; frame() takes the queue, hands each event
 * to the core in order of arrival, advances game time by the clock, draws when the picture may
 * have changed and reports to the page. A lost context stops the drawing but not the game time,
 * until the renderer has rebuilt its objects.
 */
#include "web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "app/GameApp.h"
#include "engine/gl_renderer.h"
#include "engine/layer.h"
#include "page.h"

namespace velorine::web {

using namespace engine;
using host::AdSource;
using host::AdView;

// The game's depth, stencil and multisample counts become plain on or off wishes, as WebGL takes
// no sizes for them.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE makeContext(const Application::GlAttributes& gl) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 1;
    a.minorVersion = 0;
    // Opaque as a window is: what the game leaves transparent is not the page showing through.
    a.alpha = EM_FALSE;
    a.depth = gl.depth > 0;
    a.stencil = gl.stencil > 0;
    a.antialias = gl.multisamples > 0;
    a.premultipliedAlpha = EM_TRUE;
    a.preserveDrawingBuffer = EM_FALSE;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &a);
    // A failure may be zero or a negative code; both become 0, so that callers can test the handle
    // with `!`.
    if (context <= 0) return 0;
    emscripten_webgl_make_context_current(context);
    return context;
}

Size fitCanvas(Size* cssSize) {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    double ratio = emscripten_get_device_pixel_ratio();
    // Over budget, both sides shrink by one ratio, which keeps the shape. A canvas of 1000 by 1000
    // at ratio 2 would need 4,000,000 pixels against 1,572,864 allowed, so the ratio drops to
    // about 1.254 and the buffer to 1254 by 1254.
    if (w > 0 && h > 0 && w * h * ratio * ratio > kPixelBudget)
        ratio = std::sqrt(kPixelBudget / (w * h));
    const int pw = static_cast<int>(w * ratio + 0.5), ph = static_cast<int>(h * ratio + 0.5);
    emscripten_set_canvas_element_size(kCanvas, pw, ph);
    if (cssSize) *cssSize = {static_cast<float>(w), static_cast<float>(h)};
    return {static_cast<float>(pw), static_cast<float>(ph)};
}

namespace {

// Copies the value and frees the page's buffer. Null means the parameter is absent, which differs
// from present but empty: hints and record ask only whether it is there, so even hints=0 turns the
// hints on.
std::optional<std::string> param(const char* name) {
    char* value = velorine_page_param(name);
    if (!value) return std::nullopt;
    std::string s(value);
    std::free(value);
    return s;
}

}  // namespace

std::optional<PageOptions> pageOptions() {
    PageOptions options;
    std::string why;
    if (const auto ads = param("ads")) {
        const std::optional<host::AdList> list = host::parseAdList(*ads, &why);
        if (!list) {
            std::fprintf(stderr, "velorine: bad ads= in the address: %s\n", why.c_str());
            return std::nullopt;
        }
        options.ads = *list;
    }
    if (const auto freeze = param("freeze")) {
        char* end = nullptr;
        const long n = std::strtol(freeze->c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "12x" leaves `end` on the x and is
        // refused. An empty value leaves `end` on the terminator and needs its own test. 0 is
        // accepted and holds the game from its first step.
        if (freeze->empty() || *end != '\0' || n < 0) {
            std::fprintf(stderr, "velorine: freeze= in the address takes a frame count\n");
            return std::nullopt;
        }
        options.freezeAt = n;
    }
    options.hints = param("hints").has_value();
    options.record = param("record").has_value();
    return options;
}

WebHost::WebHost(const PageOptions& options)
    : java_(options.ads.java), freezeAt_(options.freezeAt) {}

// Passes every event on to the log, if there is one, and picks out the store's "set" events for
// the page. Those carry the operation in the first field and the key in the second; fields of
// another type are passed over.
void WebHost::StoreWrites::record(std::string_view ev, std::vector<TraceField> fields) {
    if (log) log->record(ev, fields);
    if (ev != "store" || fields.size() < 2) return;
    const auto* op = std::get_if<std::string>(&fields[0].value);
    const auto* key = std::get_if<std::string>(&fields[1].value);
    if (op && key && *op == "set") velorine_page_store_write(key->c_str());
}

// On failure the half-built host is dropped on return, and its destructor copes with a context
// that was never made.
std::unique_ptr<WebHost> WebHost::open(const PageOptions& options) {
    std::unique_ptr<WebHost> host(new WebHost(options));
    // emscripten_random() stays below 1, so the product fits 32 bits. The recording and the engine
    // get the same seed.
    const auto seed = static_cast<std::uint32_t>(emscripten_random() * 4e9);
    if (options.record) host->recording_ = std::make_unique<WebRecording>(seed);
    Trace* trace = host->recording_ ? host->recording_->trace() : nullptr;
    // Set before the store is made, so that its first event already reaches the log.
    host->storeWrites_.log = trace;
    Backends b;
    b.audio = makeWebAudio(kAssetDir, trace);
    b.store = makeBrowserStore("velorine-store", &host->storeWrites_);
    auto system = std::make_unique<host::HeldMessages>(makeWebSystem(trace));
    // The engine will own the back ends, so plain pointers to those the host still needs are taken
    // before each is moved away.
    host::HeldMessages* messages = system.get();
    b.system = std::move(system);
    std::unique_ptr<JniStandIn> jni = makeJniStandIn(nullptr);
    host->java_.install(*jni);
    b.jni = host->recording_ ? host->recording_->watchJni(std::move(jni)) : std::move(jni);
    std::unique_ptr<StandInAds> admob = makeStandInAds(trace, options.ads.admob);
    if (host->recording_) admob = host->recording_->watchAds(std::move(admob));
    // Built after the recording has wrapped the ads, so the core sees the same object as the
    // engine, and before `admob` is moved from.
    const host::HostAds shown{admob.get(), &host->java_, messages};
    b.ads = std::move(admob);
    // Goes into the engine empty: the GL renderer needs a context, the context needs the game's
    // attributes, and those come from the app, which is created after the engine.
    auto renderer = std::make_unique<host::WindowRenderer>();
    host->renderer_ = renderer.get();
    b.renderer = std::move(renderer);
    host->engine_ = std::make_unique<Engine>(kAssetDir, std::move(b), trace, seed);
    host->core_ = std::make_unique<host::HostCore>(*host->engine_, shown);
    if (host->recording_) host->recording_->follow(*host->core_);
    host->core_->setHints(options.hints);

    GameApp& app = velorine::nativeInit();
    host->core_->attach(app);
    host->context_ = makeContext(app.glContextAttributes());
    if (!host->context_) {
        std::fprintf(stderr, "velorine: this browser has no WebGL\n");
        return nullptr;
    }
    std::unique_ptr<GlRenderer> gl = GlRenderer::create();
    if (!gl) {
        std::fprintf(stderr, "velorine: the browser's WebGL cannot run the game's shaders\n");
        return nullptr;
    }
    host->renderer_->attach(std::move(gl));
    // The window size is set before the launch call, so the game's start-up code finds the real
    // one.
    host->buffer_ = fitCanvas(&host->css_);
    host->engine_->director().setWindowSize(host->buffer_);
    host->listen();
    app.applicationDidFinishLaunching();
    if (host->recording_) host->recording_->launched();
    // The clock starts from a time read after the launch, so the loading before it is not counted
    // as game time.
    host->core_->startClock(emscripten_get_now() / 1000);
    return host;
}

WebHost::~WebHost() {
    engine_.reset();  // its GL renderer needs the context
    if (context_) emscripten_webgl_destroy_context(context_);
}

// Presses must start on the canvas, but mouse moves and releases are heard on the whole window, so
// a drag that leaves the canvas still ends. Touch needs no such care: its events keep going to the
// element where the finger landed.
void WebHost::listen() {
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onResize);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, onContext);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, onContext);
}

// Lost: true, so the page prevents the default, which is never to give the context back.
EM_BOOL WebHost::onContext(int type, const void*, void* self) {
    WebHost& host = *static_cast<WebHost*>(self);
    const bool lost = type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST;
    if (lost) host.contextLost_ = true;  // no more drawing from here, even in a turn under way
    host.queue_.push_back({lost ? Event::ContextLost : Event::ContextRestored, {}});
    return EM_TRUE;
}

namespace {

// A second finger this soon after the first makes a two-finger tap, if both are up again within
// the second limit.
constexpr double kTwoFingerGapMs = 250;
constexpr double kTwoFingerTapMs = 600;

}  // namespace

// Turns touches into one finger's press, move and release, and watches for a two-finger tap. A
// second finger 100 ms after the first queues Cancel, and Hints follows if both are up within 600
// ms of the first landing. A second finger after 300 ms is too late for a gesture and is ignored
// while the first drives on.
EM_BOOL WebHost::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    WebHost& host = *static_cast<WebHost*>(self);
    TwoFingers& two = host.fingers_;
    const double now = emscripten_get_now();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that merely rest on the screen; without this test they would
        // be counted again at each event.
        if (!t.isChanged) continue;
        const Vec2 at{static_cast<float>(t.clientX), static_cast<float>(t.clientY)};
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (two.down++ == 0) {
                two = {1, now, false};
            } else if (two.down == 2 && !two.gesture && now - two.since <= kTwoFingerGapMs) {
                // The first finger's press is taken back: the pair is a gesture, not a tap.
                two.gesture = true;
                if (host.finger_ >= 0) host.queue_.push_back({Event::Cancel, at});
                host.finger_ = -1;
            }
            if (host.finger_ >= 0 || two.gesture) continue;  // the first finger drives the game
            host.finger_ = t.identifier;
            host.queue_.push_back({Event::Down, at});
            continue;
        }
        if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) {
            // Both a lifted and a cancelled touch end here. The floor at 0 keeps an end without a
            // counted start from upsetting the next gesture.
            two.down = std::max(0, two.down - 1);
            if (two.down == 0 && two.gesture) {
                if (now - two.since <= kTwoFingerTapMs) host.queue_.push_back({Event::Hints, {}});
                two.gesture = false;
            }
        }
        if (t.identifier == host.finger_) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                host.queue_.push_back({Event::Move, at});
            } else {
                // Frees the place, so that the next finger to land can drive the game.
                host.finger_ = -1;
                host.queue_.push_back({Event::Up, at});
            }
        }
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

// Only the main button plays. Moves without it held are dropped, so hovering never fills the
// queue. The default action is prevented for the press alone, which keeps a drag from selecting
// text on the page.
EM_BOOL WebHost::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    WebHost& host = *static_cast<WebHost*>(self);
    const Vec2 at{static_cast<float>(e->clientX), static_cast<float>(e->clientY)};
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        if (host.mouseDown_) host.queue_.push_back({Event::Move, at});
        return EM_FALSE;
    }
    if (e->button != 0) return EM_FALSE;
    host.mouseDown_ = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    host.queue_.push_back(
        {type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Event::Down : Event::Up, at, host::Pointer::Mouse});
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

EM_BOOL WebHost::onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    WebHost& host = *static_cast<WebHost*>(self);
    if (std::strcmp(e->key, "F1") == 0) {
        // Only the first keydown toggles; the repeats of a held key would switch the hints on and
        // off. Both down and up are swallowed, to keep the browser's own F1 action away.
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e->repeat)
            host.queue_.push_back({Event::Hints, {}});
        return EM_TRUE;
    }
    const bool back = std::strcmp(e->key, "Escape") == 0 || std::strcmp(e->key, "Backspace") == 0;
    if (!back) return EM_FALSE;
    // Acts on release, so a held key gives one step back however often it repeats.
    if (type == EMSCRIPTEN_EVENT_KEYUP) host.back();
    return EM_TRUE;
}

EM_BOOL WebHost::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebHost*>(self)->queue_.push_back({e->hidden ? Event::Hidden : Event::Shown, {}});
    // Told at once rather than through the queue: a hidden page gets no animation frames, so the
    // queued event may wait until the page is shown again.
    pageHidden(e->hidden);
    return EM_FALSE;
}

EM_BOOL WebHost::onResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebHost*>(self)->queue_.push_back({Event::Resized, {}});
    return EM_FALSE;
}

// Input comes first, then game time, then the picture, so a press shows its effect in the same
// turn.
bool WebHost::frame() {
    // Taken first: a call-back may queue more while the game waits for a file.
    std::vector<Event> events;
    events.swap(queue_);
    for (const Event& e : events) handle(e);
    Director& d = engine_->director();
    const double now = emscripten_get_now() / 1000;
    int steps = 0;
    if (!d.hasEnded()) {
        // With freeze=100 and 98 steps played, at most 2 more are allowed, and 0 from then on. The
        // turns go on all the same, so events are still handled and drawn.
        const long left = freezeAt_ < 0 ? std::numeric_limits<int>::max() : freezeAt_ - frames_;
        steps = core_->advance(now, static_cast<int>(std::max(left, 0L)));
        frames_ += steps;
    }
    // Comes before the check below, so that the turn in which the game ends is recorded too.
    if (recording_) recording_->turnDone();
    // Asked again because the steps just played may have ended the game.
    if (d.hasEnded()) return false;
    if (!core_->inBackground() && !contextLost_) {
        // A picture only for a step of game time (or, with the game stopped, for what an event
        // changed) and only when it differs: the canvas keeps showing the last one. A context
        // given back starts blank, and is drawn at once.
        const bool running = d.isAnimating();
        if ((steps > 0 || !running || !drawn_ || blank_) && core_->needsDraw()) {
            draw();
            blank_ = false;
            if (!drawn_) {
                drawn_ = true;
                pageReady();
            }
        }
        // Reached on every turn in the foreground with a live context, whether or not a picture
        // was drawn.
        tellPage();
    }
    return true;
}

// Names the full-screen ad and its source, both "" when none shows. The banner counts as showing
// if either source has one up.
void WebHost::tellPage() {
    const AdView view = core_->ads();
    const char* showing = view.fullScreen == AdSource::None         ? ""
                          : view.fullScreenKind == AdKind::Rewarded ? "RewardedAd"
                                                                    : "FullAd";
    const char* source = view.fullScreen == AdSource::Java    ? "java"
                         : view.fullScreen == AdSource::Admob ? "admob"
                                                              : "";
    Scene* scene = engine_->director().runningScene();
    // The scene's name is a temporary that lasts until this call returns, so the page has to read
    // it within the call.
    velorine_page_frame(static_cast<double>(frames_), engine_->director().time(),
                        scene ? std::string(scene->className()).c_str() : "", showing, source,
                        view.admobBanner || view.javaBanner);
}

// Framebuffer 0 is the canvas itself. Its size is given anew each time, as a resize changes
// buffer_ between pictures.
void WebHost::draw() {
    renderer_->gl()->setFramebuffer(0, static_cast<int>(buffer_.width),
                                    static_cast<int>(buffer_.height));
    core_->draw(*renderer_);
    renderer_->endFrame();
    velorine_page_drawn();
}

// Page positions are converted here and not when queued, so a press that came after a resize is
// mapped with the new css_.
void WebHost::handle(const Event& e) {
    switch (e.kind) {
        case Event::Down:
            core_->setPointer(e.pointer);  // the ads say "tap" or "click" as the player does
            core_->press(toDesign(e.page));
            break;
        case Event::Move:
            core_->move(toDesign(e.page));
            break;
        case Event::Up:
            core_->release(toDesign(e.page));
            break;
        case Event::Cancel:
            core_->release({-1e4f, -1e4f});  // far off the design: no button under it
            break;
        case Event::Hints:
            core_->toggleHints();
            break;
        case Event::Back:
            core_->back();
            break;
        case Event::Hidden:
            core_->toBackground();
            break;
        case Event::Shown:
            core_->redraw();
            core_->toForeground();
            break;
        case Event::Resized:
            // buffer_ and css_ must change together: the one sizes the picture, the other maps the
            // finger onto it.
            buffer_ = fitCanvas(&css_);
            engine_->director().setWindowSize(buffer_);
            core_->redraw();  // a canvas sized anew starts blank
            break;
        case Event::ContextLost:
            // The call-back has set this already, but a ContextRestored still queued ahead of this
            // event may have cleared it since.
            contextLost_ = true;
            renderer_->gl()->deviceLost(false);  // the browser took the objects with it
            break;
        case Event::ContextRestored:
            emscripten_webgl_make_context_current(context_);
            // Drawn again only once the renderer has its objects back.
            contextLost_ = !renderer_->gl()->deviceRestored();
            buffer_ = fitCanvas(&css_);
            engine_->director().setWindowSize(buffer_);
            core_->redraw();
            // Lets frame() draw even in a turn without a step of game time; it stays set until
            // that picture is made.
            blank_ = true;
            break;
    }
}

}  // namespace velorine::web
