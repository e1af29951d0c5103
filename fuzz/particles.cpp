// Particle files: parsed, then a loaded emitter runs and draws for a few frames, so the numbers
// a file may hold go through every conversion the emitter makes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/layer.h"
#include "engine/particles.h"

namespace {

struct Draws : engine::NullRenderer {
    std::size_t quads = 0;
    void drawQuad(engine::Texture*, const engine::Quad& q, engine::BlendFunc,
                  engine::ColorMask) override {
        quads += q.color.a;  // read, so nothing is optimised away
    }
};

std::string& assetDir() {
    static std::string dir = [] {
        char pattern[] = "/tmp/velorine-fuzz-XXXXXX";
        std::string d = ::mkdtemp(pattern);
        engine::Image dot{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255)};
        engine::writePng(d + "/dot.png", dot);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ParticleConfig config;
    std::string error;
    if (!engine::parseParticleConfig(text, &config, &error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    config.textureFileName = "dot.png";
    engine::Backends b;
    b.renderer = std::make_unique<Draws>();
    engine::Engine e(assetDir(), std::move(b), nullptr, 1);
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<engine::ParticleSystem> p = engine::ParticleSystem::create(config, "fuzz");
    p->setPosition({384, 512});
    scene->addChild(p);
    e.director().runWithScene(scene);
    for (int f = 0; f < 8; ++f) {
        e.step(1.0 / 60);
        e.director().draw(e.renderer());
    }
    return 0;
}
