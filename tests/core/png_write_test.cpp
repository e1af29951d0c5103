// Screenshots are compressed in bands side by side and joined into one stream. Whatever the
// picture's shape, the file must decode (by libpng, checksums and all) to exactly the pixels
// written, and be the same bytes every time.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/image.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Noise with stretches that repeat rows far above them, so matches reach back across the
// joins between bands.
Image picture(int w, int h) {
    Image img{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
    std::uint32_t seed = 7;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgba[(std::size_t(y) * w + x) * 4];
            if (y % 5 == 3 && y >= 40) {
                std::copy_n(p - std::size_t(w) * 4 * 40, 4, p);
                continue;
            }
            seed = seed * 1664525u + 1013904223u;
            for (int c = 0; c < 4; ++c) p[c] = std::uint8_t(seed >> (8 * c));
        }
    }
    return img;
}

// libpng itself, for shapes beyond what the game reads.
bool decode(const fs::path& p, Image* out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, p.c_str())) return false;
    img.format = PNG_FORMAT_RGBA;
    *out = Image{int(img.width), int(img.height), std::vector<std::uint8_t>(PNG_IMAGE_SIZE(img))};
    return png_image_finish_read(&img, nullptr, out->rgba.data(), 0, nullptr) != 0;
}

std::vector<char> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PngWrite, EveryShapeReadsBackAsWrittenAndTheSameBytesEachTime) {
    const fs::path dir = fs::temp_directory_path() / ("velorine-png-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Shape {
        int w, h;
        const char* what;
    } shapes[] = {
        {1, 1, "a single pixel"},
        {3, 2, "a few pixels, one band"},
        {768, 1024, "a screenshot: many bands"},
        {17, 4000, "narrow rows: the window before a band spans hundreds of them"},
        {40000, 3, "rows longer than a band: a band a row"},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        const Image img = picture(s.w, s.h);
        const fs::path a = dir / "a.png", b = dir / "b.png";
        ASSERT_TRUE(writePng(a.string(), img));
        ASSERT_TRUE(writePng(b.string(), img));
        EXPECT_EQ(bytesOf(a), bytesOf(b));
        Image back;
        ASSERT_TRUE(decode(a, &back));
        EXPECT_EQ(back.width, s.w);
        EXPECT_EQ(back.height, s.h);
        EXPECT_TRUE(back.rgba == img.rgba);
    }
    fs::remove_all(dir);
}

TEST(PngWrite, NothingToWriteOrNowhereToWriteItIsAFailure) {
    EXPECT_FALSE(writePng((fs::temp_directory_path() / "velorine-empty.png").string(), Image{}));
    EXPECT_FALSE(writePng("/nonexistent-folder/shot.png", picture(4, 4)));
}

}  // namespace
