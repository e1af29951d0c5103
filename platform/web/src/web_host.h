#pragma once
// The game in a web page: a WebGL 1 context on the page's canvas, the engine on the browser's
// back ends, the browser's loop calling one frame at a time. The first finger (or the mouse) is
// the finger; Escape, Backspace and the browser's Back button are the back key; the page hidden
// and shown again is background and foreground. Two fingers tapped together, or F1, show and
// hide the hints. When the browser takes the GL context away (a phone reclaiming memory), the
// game plays on undrawn, its clock running, and is drawn again as soon as the context is back.

#include <emscripten/html5.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/trace.h"
#include "platform/ad_list.h"
#include "platform/host_core.h"
#include "platform/java_standin.h"
#include "platform/window_renderer.h"
#include "web_recording.h"

namespace velorine::web {

// The pack's folder beside the page.
inline constexpr const char* kAssetDir = "assets";
inline constexpr const char* kCanvas = "#canvas";

// Makes the page's WebGL 1 context with what the game asks for and makes it current; 0 when
// the browser has none.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE makeContext(const engine::Application::GlAttributes& gl);
// Sizes the canvas's drawing buffer to its size on the page times the device pixel ratio, at
// most kPixelBudget pixels. Returns its size in buffer pixels and, in *cssSize, on the page.
engine::Size fitCanvas(engine::Size* cssSize);

// The canvas's drawing buffer holds at most twice the design's pixels: at a phone's ratio of 3 the
// software and phone GPUs alike spend most of a frame filling pixels no one can tell apart.
inline constexpr double kPixelBudget = 2.0 * 768 * 1024;

// What the page's address may ask for: index.html?ads=LIST&freeze=N&hints.
struct PageOptions {
    host::AdList ads = host::allAds();  // which ads load, as `velorine play --ads`
    long freezeAt = -1;   // >= 0: the game holds still after this many frames, still drawn
    bool record = false;  // ?record: the session is recorded and its event log goes to the console
    bool hints = false;   // starts with the hints shown
};

// The options the page's address gives; null (said on the console) when one is malformed.
std::optional<PageOptions> pageOptions();

class WebHost {
  public:
    // Null when the page has no WebGL or the game's shaders cannot run on it.
    static std::unique_ptr<WebHost> open(const PageOptions& options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // One turn of the browser's loop: the input that came in since the last one, the frames of
    // game time the clock owes, the picture. False once the game has ended itself.
    bool frame();
    // The browser's Back button.
    void back() { queue_.push_back({Event::Back, {}}); }

  private:
    // Input is only queued by the browser's call-backs and handled at the start of a frame, so
    // the game meets it at the same point of its loop as on the desktop.
    struct Event {
        enum Kind {
            Down,
            Move,
            Up,
            Cancel,  // the finger's press taken back: it lands on nothing
            Back,
            Hints,
            Hidden,
            Shown,
            Resized,
            ContextLost,
            ContextRestored
        } kind;
        engine::Vec2 page;  // on the page, in CSS pixels from the top left
        host::Pointer pointer = host::Pointer::Touch;  // a press: by finger or by mouse
    };
    // The keys the game sets in the store, told to the page for its tests.
    class StoreWrites final : public engine::Trace {
      public:
        void record(std::string_view ev, std::vector<engine::TraceField> fields) override;
        engine::Trace* log = nullptr;  // the event log, when the session is recorded
    };

    explicit WebHost(const PageOptions& options);
    void tellPage();
    void listen();
    void handle(const Event& e);
    void draw();
    engine::Vec2 toDesign(engine::Vec2 page) const { return core_->toDesign(page, css_); }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL onResize(int type, const EmscriptenUiEvent* e, void* self);
    static EM_BOOL onContext(int type, const void* reserved, void* self);

    // The Java side outlives the engine's JNI table that calls into it, the trace its store, the
    // recording what it watches.
    host::JavaStandIn java_;
    std::unique_ptr<WebRecording> recording_;
    StoreWrites storeWrites_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<host::HostCore> core_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    host::WindowRenderer* renderer_ = nullptr;  // owned by the engine
    std::vector<Event> queue_;
    long freezeAt_;
    long frames_ = 0;  // steps of game time so far
    engine::Size buffer_, css_;
    bool drawn_ = false;
    bool mouseDown_ = false;  // the mouse's button is down (moves matter only then)
    int finger_ = -1;         // the touch that drives the game; others are ignored
    bool contextLost_ = false;
    bool blank_ = false;  // the canvas lost its picture with the context
    // A two-finger tap: both down within a moment, and up again soon.
    struct TwoFingers {
        int down = 0;          // fingers on the screen
        double since = 0;      // when the first of them came, in ms
        bool gesture = false;  // a second came soon enough: nothing reaches the game
    } fingers_;
};

}  // namespace velorine::web
