#include "engine/engine.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

Engine* g_current = nullptr;  // the host's engine; one at a time

// Silent stand-ins for back ends a host did not give.
class SilentAudio : public Audio {
  public:
    void playMusic(const std::string&, bool) override {}
    void setMusicVolume(float v) override { music_ = v; }
    float musicVolume() const override { return music_; }
    // Ids still count up from 1, so each effect has its own handle although nothing sounds.
    unsigned playEffect(const std::string&, bool, float, float, float) override { return ++next_; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float v) override { effects_ = v; }
    float effectsVolume() const override { return effects_; }

  private:
    float music_ = 1, effects_ = 1;
    unsigned next_ = 0;
};

// Bools and ints share one map: after setInt(k, 5), getBool(k) is true. The values last only as
// long as the object, and flush has nothing to write.
class MemoryStore : public Store {
  public:
    bool getBool(const std::string& k, bool f) override {
        auto it = values_.find(k);
        return it == values_.end() ? f : it->second != 0;
    }
    int getInt(const std::string& k, int f) override {
        auto it = values_.find(k);
        return it == values_.end() ? f : it->second;
    }
    void setBool(const std::string& k, bool v) override { values_[k] = v ? 1 : 0; }
    void setInt(const std::string& k, int v) override { values_[k] = v; }
    bool flush() override { return true; }

  private:
    std::map<std::string, int> values_;
};

class QuietSystem : public System {
  public:
    void messageBox(const std::string&, const std::string&) override {}
    void openUrl(const std::string&) override {}
    void log(LogPriority, const std::string&, const std::string&) override {}
};

class NoJava : public Jni {
  public:
    bool callStaticVoid(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    bool callStaticBool(const std::string&, const std::string&, const std::string&,
                        bool* found) override {
        // Tells "no such method" apart from a method that ran and returned false.
        if (found) *found = false;
        return false;
    }
};

class NoAds : public AdPlugin {
  public:
    void initAdmob() override {}
    void initAds() override {}
    void cache(const std::string&) override {}
    void show(const std::string&) override {}
    void hide(const std::string&) override {}
    void setListener(AdListener*) override {}
    void update(double) override {}
};

}  // namespace

// textures_ reads the member assetDir_, as the parameter is already moved from; assetDir_ must
// therefore be declared before it.
Engine::Engine(std::string assetDir, Backends backends, Trace* trace, std::uint32_t seed)
    : assetDir_(std::move(assetDir)),
      trace_(trace),
      textures_(assetDir_),
      backends_(std::move(backends)),
      random_(seed) {
    if (!backends_.audio) backends_.audio = std::make_unique<SilentAudio>();
    if (!backends_.store) backends_.store = std::make_unique<MemoryStore>();
    if (!backends_.system) backends_.system = std::make_unique<QuietSystem>();
    if (!backends_.jni) backends_.jni = std::make_unique<NoJava>();
    if (!backends_.ads) backends_.ads = std::make_unique<NoAds>();
    if (!backends_.renderer) backends_.renderer = std::make_unique<NullRenderer>();
    g_current = this;
    director_ = std::make_unique<Director>(textures_, trace_);
}

Engine::~Engine() {
    director_->shutdown();  // scenes go while the services they use still exist
    director_.reset();
    // A later engine may have taken the pointer over, and its claim must stand.
    if (g_current == this) g_current = nullptr;
}

// Needs a live engine; ask exists() first where there may be none.
Engine& Engine::current() {
    return *g_current;
}
bool Engine::exists() {
    return g_current != nullptr;
}

// Null without an engine, and also while the engine's constructor has not yet made the director.
Director* currentDirector() {
    return g_current ? g_current->director_.get() : nullptr;
}

std::string Engine::assetPath(const std::string& file) const {
    return assetDir_.empty() ? file : assetDir_ + "/" + file;
}

void Engine::step(double dt) {
    // The ads get the time before this step's dt is added, and hear nothing while the director is
    // paused.
    if (director_->isAnimating()) backends_.ads->update(director_->time());
    director_->step(dt);
}

}  // namespace engine
