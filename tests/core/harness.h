#pragma once
// A headless engine on a fixed 1/60 s clock, with pictures written for the test.

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/layer.h"

namespace testing_support {

inline std::string makePictureDir() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("velorine-core-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto write = [&](const char* name, int w, int h) {
        engine::Image img{w, h, std::vector<std::uint8_t>(size_t(w) * h * 4, 200)};
        engine::writePng((dir / name).string(), img);
    };
    write("a200x100.png", 200, 100);
    write("b50x50.png", 50, 50);
    return dir.string();
}

struct Headless {
    engine::Engine engine{makePictureDir(), {}};
    engine::Director& director = engine.director();
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    void tap(engine::Vec2 p) {
        director.touchDown(0, p);
        frames(1);
        director.touchUp(0, p);
    }
};

}  // namespace testing_support
