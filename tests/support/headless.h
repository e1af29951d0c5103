#pragma once
// A headless engine on a fixed 1/60 s clock, over a folder of solid-colour pictures written
// for the test.

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/layer.h"

namespace test_support {

struct TestPicture {
    const char* name;
    int width, height;
    engine::Color colour;
};

// Writes the pictures into a folder of this process's own, named after `prefix`, and gives
// the folder.
inline std::string writePictures(const std::string& prefix,
                                 std::initializer_list<TestPicture> pictures) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / (prefix + "-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const TestPicture& p : pictures) {
        engine::Image img{p.width, p.height, {}};
        for (int i = 0; i < p.width * p.height; ++i)
            img.rgba.insert(img.rgba.end(), {p.colour.r, p.colour.g, p.colour.b, p.colour.a});
        engine::writePng((dir / p.name).string(), img);
    }
    return dir.string();
}

struct HeadlessEngine {
    explicit HeadlessEngine(const std::string& pictureDir, engine::Backends backends = {})
        : engine(pictureDir, std::move(backends)) {}
    engine::Engine engine;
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

}  // namespace test_support
