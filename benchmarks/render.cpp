// One scene-sized frame through the GL renderer, headless: a full-screen background and more
// sprites over nine more pictures, drawn in runs of the same picture as a scene's layers are.
// The argument counts the quads, background included; 300 is a busy level screen.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/headless_gl.h"
#include "engine/texture.h"

namespace {

using namespace engine;

constexpr Size kDesign{768, 1024};
constexpr int kPictures = 9;

// A soft-edged disc in one colour, like most of the game's item pictures.
Image itemPicture(int size, std::uint8_t hue) {
    Image img{size, size, std::vector<std::uint8_t>(std::size_t(size) * size * 4)};
    // The centre lies between pixels: 127.5 for a size of 256, which keeps the disc symmetrical.
    const float c = (size - 1) / 2.f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x - c, y - c) / c;
            // Alpha is full up to 7/8 of the radius, then falls to 0 at the rim: d = 0.9375 gives
            // 0.5, stored as 127. The corners have d above 1, and the clamp keeps them at 0.
            const float a = std::fmin(1.f, std::fmax(0.f, (1.f - d) * 8.f));
            std::uint8_t* p = &img.rgba[(std::size_t(y) * size + x) * 4];
            p[0] = hue;
            p[1] = std::uint8_t(255 - hue);
            p[2] = std::uint8_t(x);
            p[3] = std::uint8_t(a * 255);
        }
    }
    return img;
}

// A full-screen overlay, opaque around a soft see-through window.
Image overlayPicture() {
    // The fill of 120 sets all four channels; the loop then replaces only alpha.
    Image img{768, 1024, std::vector<std::uint8_t>(768u * 1024 * 4, 120)};
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 768; ++x) {
            // An elliptical distance, 1 at 300 px sideways or 400 px up or down. Alpha is 0 up to
            // d = 0.8 (240 and 320 px) and full from d = 1.
            const float d = std::hypot(float(x - 384) / 300, float(y - 512) / 400);
            img.rgba[(std::size_t(y) * 768 + std::size_t(x)) * 4 + 3] =
                std::uint8_t(std::fmin(1.f, std::fmax(0.f, (d - 0.8f) * 5)) * 255);
        }
    }
    return img;
}

Image background() {
    Image img{768, 1024, std::vector<std::uint8_t>(768u * 1024 * 4)};
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        // i / 4 is the pixel index, so column / 3 and row / 4 both run from 0 to 255 without
        // wrapping.
        img.rgba[i] = std::uint8_t(i / 4 % 768 / 3);
        img.rgba[i + 1] = std::uint8_t(i / 4 / 768 / 4);
        img.rgba[i + 2] = 180;
        img.rgba[i + 3] = 255;
    }
    return img;
}

// Corners go left then right, first at y and then at y + h, and uv must keep that order. v is 1
// along y and 0 along y + h.
Quad quadAt(float x, float y, float w, float h, Color color) {
    Quad q;
    q.pos[0] = {x, y};
    q.pos[1] = {x + w, y};
    q.pos[2] = {x, y + h};
    q.pos[3] = {x + w, y + h};
    q.uv[0] = {0, 1};
    q.uv[1] = {1, 1};
    q.uv[2] = {0, 0};
    q.uv[3] = {1, 0};
    q.color = color;
    return q;
}

// The texture is borrowed: `pictures` in BM_SceneFrame holds the references and must outlive the
// sprites.
struct Sprite {
    Texture* texture;
    Quad quad;
};

void BM_SceneFrame(benchmark::State& state) {
    std::unique_ptr<HeadlessGl> gl = HeadlessGl::create(768, 1024);
    std::unique_ptr<GlRenderer> r = gl ? gl->createRenderer() : nullptr;
    // r is null both when there is no context and when the context gives no renderer, so one test
    // covers both.
    if (!r) {
        state.SkipWithError("no headless GL context");
        return;
    }
    std::vector<RefPtr<Texture>> pictures;
    pictures.push_back(make<Texture>("bg.png", "(in memory)", 768, 1024));
    r->upload(pictures.back().get(), background());
    for (int i = 0; i < kPictures; ++i) {
        pictures.push_back(make<Texture>("item.png", "(in memory)", 256, 256));
        r->upload(pictures.back().get(), itemPicture(256, std::uint8_t(i * 28)));
    }

    std::vector<Sprite> sprites;
    sprites.push_back({pictures[0].get(), quadAt(0, 0, 768, 1024, {})});
    // The fixed seed repeats the same pseudo-random sequence on every run, which keeps timings
    // comparable.
    std::uint32_t seed = 12345;
    auto next = [&seed](int n) {
        // The unsigned product wraps modulo 2^32 by design. The low 8 bits are dropped because
        // they repeat with short periods in such a generator.
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % unsigned(n));
    };
    const int count = int(state.range(0)) - 1;
    for (int i = 0; i < count; ++i) {
        // Sizes run from 64 to 223.
        const float size = float(64 + next(160));
        const Color tint{255, 255, 255, std::uint8_t(i % 7 == 0 ? 150 : 255)};
        // i * kPictures / count splits the sprites into nine runs in order. With 299 sprites, i =
        // 0 picks picture 1 and i = 298 picks 1 + 2682 / 299 = 9, so each run is about 33 long.
        // Since i stays below count, the index can't pass 9.
        sprites.push_back(
            {pictures[std::size_t(1 + i * kPictures / count)].get(),
             quadAt(float(next(768)) - size / 2, float(next(1024)) - size / 2, size, size, tint)});
    }

    for (auto _ : state) {
        r->beginFrame(kDesign, {0, 0, 0, 255});
        for (const Sprite& s : sprites) r->drawQuad(s.texture, s.quad, {}, {});
        r->endFrame();
        // Waiting here puts the GL work of the frame inside the timed iteration, not just the
        // issuing of its commands.
        gl->finish();
    }
    state.counters["draw_calls"] = r->drawCalls();
    state.counters["quads"] = double(sprites.size());
    state.counters["hidden"] = r->hiddenQuads();
}
BENCHMARK(BM_SceneFrame)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Uploading one picture: premultiplying, finding its solid parts and handing it to GL.
// 0: an item picture (256 px); 1: a full-screen overlay with a see-through window.
void BM_PictureUpload(benchmark::State& state) {
    std::unique_ptr<HeadlessGl> gl = HeadlessGl::create(64, 64);
    std::unique_ptr<GlRenderer> r = gl ? gl->createRenderer() : nullptr;
    if (!r) {
        state.SkipWithError("no headless GL context");
        return;
    }
    // The picture is made before the timed loop, so only the repeated upload to the same texture
    // is measured.
    const Image image = state.range(0) == 0 ? itemPicture(256, 40) : overlayPicture();
    auto texture = make<Texture>("picture.png", "(in memory)", image.width, image.height);
    for (auto _ : state) {
        r->upload(texture.get(), image);
        gl->finish();
    }
}
BENCHMARK(BM_PictureUpload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
