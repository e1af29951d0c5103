#include "host.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "app/GameApp.h"
#include "engine/gl_renderer.h"
#include "engine/image.h"
#include "engine/store.h"
#include "event_log.h"
#include "java_classes.h"
#include "platform/ad_list.h"
#include "platform/install_paths.h"
#include "platform/window_renderer.h"
#include "store_path.h"

namespace velorine::desktop {

using namespace engine;
using host::kJavaRewardAfter;

namespace {

// Tacked onto both display errors, so it starts with the semicolon that joins it to them.
constexpr const char* kHeadless =
    "; to play without a screen run `velorine autoplay` or `velorine sim --script FILE`, or "
    "give the window a virtual display: `xvfb-run -a velorine play`";

// An unset variable and an empty one come out alike, so an empty DISPLAY counts as no display.
std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The window's own icon, for task bars that do not read the launcher entry. Without the
// picture the window keeps the system's.
void setWindowIcon(SDL_Window* window) {
    Image icon;
    if (!readPng(dataPath("icons/velorine-64.png"), &icon)) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

// Without a display SDL falls back on drivers that show nothing, and the game would run unseen;
// so it is kept to the drivers of the displays named, unless one is asked for by name
// (SDL_VIDEODRIVER), which is taken as meant. Call before SDL starts.
std::optional<std::string> chooseDisplay() {
    if (!environment("SDL_VIDEODRIVER").empty()) return std::nullopt;
    const bool x11 = !environment("DISPLAY").empty();
    const bool wayland = !environment("WAYLAND_DISPLAY").empty();
    if (!x11 && !wayland)
        return std::string("no display to open a window on (DISPLAY is not set)") + kHeadless;
    // With both displays named, SDL tries Wayland first and falls back on X11.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && x11 ? "wayland,x11" : wayland ? "wayland" : "x11");
    return std::nullopt;
}

// Call right after SDL_Init fails, while SDL_GetError() still holds the reason. DISPLAY is the one
// named when both variables are set.
std::string cannotOpenDisplay() {
    const std::string x11 = environment("DISPLAY");
    const std::string which =
        x11.empty() ? "WAYLAND_DISPLAY=" + environment("WAYLAND_DISPLAY") : "DISPLAY=" + x11;
    return "cannot open the display " + which + " (" + SDL_GetError() + ")" + kHeadless;
}

// SDL's performance counter only goes forward, as FrameClock requires. The frame clock and the
// reward countdown both read it.
double clockSeconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

}  // namespace

// SDL, the window and its GL context, released in that order's reverse.
struct DesktopHost::Sdl {
    // Set only once SDL_Init has succeeded. The destructor tests each field, so open() can give up
    // at any stage and whatever exists by then is released.
    bool started = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    ~Sdl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (started) SDL_Quit();
    }
};

DesktopHost::DesktopHost() = default;
DesktopHost::~DesktopHost() {
    engine_.reset();  // its GL renderer needs the context
}

// The event log of `--log`: its file, closed after the engine's last events.
struct DesktopHost::LiveLog {
    std::FILE* file = nullptr;
    std::unique_ptr<cli::EventLog> log;
    ~LiveLog() {
        log.reset();
        if (file) std::fclose(file);
    }
};

SDL_Window* DesktopHost::window() const {
    return sdl_->window;
}

std::unique_ptr<DesktopHost> DesktopHost::open(const DesktopOptions& options,
                                               OpenFailure* failure) {
    auto fail = [failure](int code, const std::string& message) {
        if (failure) *failure = {code, message};
        return nullptr;
    };

    const std::string assets = options.assets.empty() ? dataPath("assets") : options.assets;
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec))
        return fail(1, "asset folder " + assets + " not found");
    std::string why;
    std::optional<host::AdList> ads =
        options.ads.empty() ? host::allAds() : host::parseAdList(options.ads, &why);
    if (!ads) return fail(2, "bad --ads list: " + why);
    const std::optional<std::string> store = storePath(options.store, &why);
    if (!store) return fail(1, why);
    if (options.width <= 0 || options.height <= 0) return fail(2, "bad window size");

    std::unique_ptr<DesktopHost> host(new DesktopHost);
    host->sdl_ = std::make_unique<Sdl>();
    Sdl& sdl = *host->sdl_;
    if (auto problem = chooseDisplay()) return fail(1, *problem);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(1, cannotOpenDisplay());
    sdl.started = true;

    // Every play is recorded: the whole of it for --record, else the last minutes.
    DesktopHost* self = host.get();
    const std::uint32_t seed = std::random_device{}();
    host->recording_ = std::make_unique<SessionRecording>(
        RecordingHeader{packHash(assets), seed, options.width, options.height,
                        engine::storeKeyLines(*store)},
        options.record.empty() ? Recorder::kLastMinutes : 0);
    host->recording_->follow([self] { return self->core_ ? self->core_->steps() : 0; });
    host->recordingFolder_ = std::filesystem::path(*store).parent_path().string();
    if (!options.log.empty()) {
        host->log_ = std::make_unique<LiveLog>();
        host->log_->file = std::fopen(options.log.c_str(), "wb");
        if (!host->log_->file)
            return fail(1,
                        "cannot write the event log " + options.log + ": " + std::strerror(errno));
        host->log_->log = std::make_unique<cli::EventLog>(
            host->log_->file, [self] { return self->core_ ? self->core_->clockFrames() : 0; });
    }
    Trace* trace = host->log_ ? host->log_->log.get() : nullptr;

    Backends b;
    b.audio = makeSdlAudio(assets, trace);
    if (!b.audio) b.audio = makeRecordingAudio(assets, trace);  // no sound card: play silent
    // A file the store would have to leave alone: the player is told, and the game plays on
    // with its keys in memory.
    const std::optional<std::string> foreign = notAStoreFile(*store);
    if (foreign) std::fprintf(stderr, "velorine: %s; playing without saving\n", foreign->c_str());
    b.store = makeFileStore(foreign ? std::string() : *store, trace);
    // Where the system's message box cannot be shown (no window manager), the window shows it.
    auto system = std::make_unique<host::HeldMessages>(
        makeDesktopSystem(trace, [self](const std::string& title, const std::string& text) {
            self->core_->notify({title, text});
        }));
    host::HostAds shown;
    shown.messages = system.get();
    b.system = std::move(system);
    // The Java side is a handful of static methods: a small heap and one GC thread do.
    host->jvm_ = makeEmbeddedJvm(javaClassPath(),
                                 {"-Dvelorine.ads=" + host::javaAdsProperty(ads->java),
                                  "-Dvelorine.ads.rewardAfter=" + std::to_string(kJavaRewardAfter),
                                  "-Xmx32m", "-XX:+UseSerialGC"},
                                 nullptr);
    host->hasJvm_ = host->jvm_ != nullptr;
    if (!host->jvm_) {
        std::fprintf(stderr,
                     "velorine: no Java runtime (set JAVA_HOME to a JDK), so no ads from the "
                     "Java side\n");
        auto none = makeJniStandIn(nullptr);
        none->setMissing("*");
        host->jvm_ = std::move(none);
    }
    // The game's calls are logged and recorded; the window's own questions go straight to it.
    b.jni = host->recording_->watchJni(*host->jvm_, trace);
    if (host->hasJvm_) {
        host->java_ = host::javaAdsThrough(*host->jvm_);
        shown.java = host->java_.get();
    }
    auto admob = host->recording_->watchAds(makeStandInAds(trace, ads->admob));
    shown.admob = admob.get();
    b.ads = std::move(admob);
    auto renderer = std::make_unique<host::WindowRenderer>();
    host->renderer_ = renderer.get();
    b.renderer = std::move(renderer);
    host->recording_->recorder().launching();
    host->engine_ = std::make_unique<Engine>(assets, std::move(b), trace, seed);
    host->core_ = std::make_unique<host::HostCore>(*host->engine_, shown);
    host->core_->watch(host->recording_.get());
    host->core_->setHints(options.hints);
    if (foreign)
        host->core_->notify(
            {"Not saving", *foreign + ". The game plays on without saving its settings."});
    host->core_->useClock(clockSeconds);
    host->core_->setPointer(host::Pointer::Mouse);

    GameApp& app = velorine::nativeInit();
    host->core_->attach(app);

    const Application::GlAttributes gl = app.glContextAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, gl.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, gl.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, gl.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, gl.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, gl.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, gl.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, gl.multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, gl.multisamples);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    sdl.window = SDL_CreateWindow(
        "Velorine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl.window)
        return fail(1, std::string("cannot open an OpenGL ES 2 window: ") + SDL_GetError());
    setWindowIcon(sdl.window);
    sdl.context = SDL_GL_CreateContext(sdl.window);
    if (!sdl.context)
        return fail(1, std::string("cannot make an OpenGL ES 2 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(sdl.window, sdl.context);
    // Pictures wait for the display's refresh where it has one; the loop keeps the game's time
    // itself either way.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    std::unique_ptr<GlRenderer> glRenderer = GlRenderer::create();
    if (!glRenderer) return fail(1, "the OpenGL ES 2 context cannot run the game's shaders");
    host->renderer_->attach(std::move(glRenderer));

    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl.window, &w, &h);
    host->engine_->director().setWindowSize({float(w), float(h)});
    app.applicationDidFinishLaunching();
    host->recording_->recorder().launched();
    host->crashSave_ = std::make_unique<CrashSave>(
        host->recording_->recorder(),
        [](const void* h) { return static_cast<const DesktopHost*>(h)->core_->steps(); },
        host.get(),
        (std::filesystem::path(host->recordingFolder_) / ("crash-" + recordingFileName()))
            .string());
    host->core_->startClock(clockSeconds());
    return host;
}

bool DesktopHost::frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    int steps = 0;
    if (!quit_) steps = core_->advance(clockSeconds());
    if (engine_->director().hasEnded()) quit_ = true;
    if (quit_) return false;
    // A picture only for a step of game time (or, with the game stopped, for what an event
    // changed), only when it differs from the one on screen, and never out of sight.
    const bool running = engine_->director().isAnimating() && !core_->inBackground();
    if (!outOfSight() && (steps > 0 || !running || presented_ == 0) && core_->needsDraw()) {
        draw();
        SDL_GL_SwapWindow(sdl_->window);
        ++presented_;
    }
    pace();
    return true;
}

void DesktopHost::pace() {
    // Stopped or out of sight: nothing moves, so only an event can change the picture.
    if (!engine_->director().isAnimating() || outOfSight()) {
        SDL_Event event;
        if (SDL_WaitEvent(&event)) handle(event);
        return;
    }
    // Asleep on events for the whole milliseconds until the next step, then to the microsecond,
    // so the loop wakes when the step is due: neither early (a pass for nothing) nor late.
    const double due = clockSeconds() + core_->untilNext(clockSeconds());
    for (;;) {
        const double left = due - clockSeconds();
        if (left <= 0 || quit_) return;
        const int ms = int(left * 1000);
        if (ms < 1) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left));
            return;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, ms)) handle(event);
    }
}

void DesktopHost::draw() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    renderer_->gl()->setFramebuffer(0, w, h);
    core_->draw(*renderer_);
    renderer_->endFrame();
}

Image DesktopHost::screenshot() {
    draw();
    glFinish();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    Image image;
    if (w <= 0 || h <= 0) return image;
    std::vector<std::uint8_t> rows(std::size_t(w) * std::size_t(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    image.width = w;
    image.height = h;
    image.rgba.resize(rows.size());
    const std::size_t stride = std::size_t(w) * 4;
    for (int y = 0; y < h; ++y)  // GL's rows run bottom up
        std::memcpy(&image.rgba[std::size_t(y) * stride], &rows[std::size_t(h - 1 - y) * stride],
                    stride);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // as shown
    core_->redraw();  // drawn but not shown: the window's next pass presents it
    return image;
}

std::optional<std::string> DesktopHost::saveRecording(const std::string& path) {
    std::string file = path;
    if (file.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(recordingFolder_, ec);
        file = (std::filesystem::path(recordingFolder_) / recordingFileName()).string();
    }
    std::string why;
    if (!recording_->recorder().write(file, core_->steps(), &why)) {
        std::fprintf(stderr, "velorine: cannot write the recording %s: %s\n", file.c_str(),
                     why.c_str());
        return std::nullopt;
    }
    return file;
}

bool DesktopHost::flushLog() {
    return !log_ || log_->log->flush();
}

Vec2 DesktopHost::toDesign(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_->window, &w, &h);
    return core_->toDesign({float(x), float(y)}, {float(w), float(h)});
}

void DesktopHost::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    core_->toBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    minimised_ = false;
                    core_->redraw();
                    core_->toForeground();
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    hidden_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    hidden_ = false;
                    core_->redraw();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:  // what the window showed may be gone
                    core_->redraw();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    core_->toBackground();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    core_->toForeground();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = 0, h = 0;
                    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
                    engine_->director().setWindowSize({float(w), float(h)});
                    core_->redraw();
                    break;
                }
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) core_->press(toDesign(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            core_->move(toDesign(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                core_->release(toDesign(e.button.x, e.button.y));
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_F1) {
                core_->toggleHints();
            } else if (e.key.keysym.sym == SDLK_F2) {
                if (const std::optional<std::string> path = saveRecording())
                    core_->notify({"Recording saved", *path});
            } else if (e.key.keysym.sym == SDLK_F3) {
                // The picture on screen, named by its frame: a replay's screenshot of that frame
                // is held against it.
                const std::string file = (std::filesystem::path(recordingFolder_) /
                                          ("frame-" + std::to_string(core_->steps()) + ".png"))
                                             .string();
                if (writePng(file, screenshot()))
                    std::fprintf(stderr, "velorine: the window's picture is in %s\n", file.c_str());
            } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                       e.key.keysym.sym == SDLK_AC_BACK)
                core_->back();
            break;
        default:
            break;
    }
}

}  // namespace velorine::desktop
