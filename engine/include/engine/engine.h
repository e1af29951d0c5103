#pragma once
// The engine context a host creates: the director, the picture cache and the services,
// each on the back end the host chose. Game code reaches it through Engine::current().

#include <memory>
#include <set>
#include <string>

#include "engine/ads.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/jni.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/store.h"
#include "engine/system.h"
#include "engine/texture.h"
#include "engine/trace.h"

namespace engine {

struct Backends {
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Store> store;
    std::unique_ptr<System> system;
    std::unique_ptr<Jni> jni;
    std::unique_ptr<AdPlugin> ads;
    std::unique_ptr<Renderer> renderer;  // null: draws nothing
};

class Engine {
  public:
    // Becomes the current engine until destroyed. Missing back ends get silent ones.
    Engine(std::string assetDir, Backends backends, Trace* trace = nullptr, std::uint32_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    Director& director() { return *director_; }
    TextureCache& textures() { return textures_; }
    Audio& audio() { return *backends_.audio; }
    Store& store() { return *backends_.store; }
    System& system() { return *backends_.system; }
    Jni& jni() { return *backends_.jni; }
    AdPlugin& ads() { return *backends_.ads; }
    Renderer& renderer() { return *backends_.renderer; }
    Random& random() { return random_; }
    Trace* trace() const { return trace_; }
    const std::string& assetDir() const { return assetDir_; }
    std::string assetPath(const std::string& file) const;

    // One frame of the main loop: ad call-backs, then the director's step.
    void step(double dt);

    // True the first time `what` (a pack file that cannot be used) is asked about this run:
    // a file is warned about once, however often the game asks for it.
    bool firstReport(const std::string& what) { return reported_.insert(what).second; }

  private:
    friend Director* currentDirector();
    std::string assetDir_;
    Trace* trace_;
    TextureCache textures_;
    Backends backends_;
    Random random_;
    std::unique_ptr<Director> director_;
    std::set<std::string> reported_;
};

// The application base a game derives from; the host calls these.
class Application {
  public:
    struct GlAttributes {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamples = 0;
    };
    virtual ~Application() = default;
    virtual GlAttributes glContextAttributes() { return {}; }
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
