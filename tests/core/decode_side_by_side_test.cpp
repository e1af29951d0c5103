// A frame about to show many new pictures decodes them side by side. Whatever the mix, each
// picture must come out as a decode of its own would give it, be handed on in the order asked,
// and a broken one must say so once, in its place in that order.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/image.h"
#include "engine/texture.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

Image shaded(int w, int h, std::uint8_t seed) {
    Image img{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
    for (std::size_t i = 0; i < img.rgba.size(); ++i)
        img.rgba[i] = std::uint8_t(i * 7 + seed + i / 4096);
    return img;
}

TEST(DecodeSideBySide, EveryPictureAsAloneInTheOrderAskedAndBrokenOnesSaySoInTurn) {
    const fs::path dir =
        fs::temp_directory_path() / ("velorine-ahead-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Picture {
        const char* name;
        int w, h;  // 0: a file that is not a PNG
    } table[] = {
        {"big1.png", 2000, 1100},  // with big2, more than the room for decoding at once
        {"small1.png", 30, 20},   {"broken.png", 0, 0}, {"big2.png", 2100, 1000},
        {"small2.png", 64, 64},   {"gone.png", -1, -1}, {"small3.png", 1, 1},
    };
    std::vector<RefPtr<Texture>> pictures;
    for (const Picture& p : table) {
        const fs::path path = dir / p.name;
        if (p.w > 0) {
            ASSERT_TRUE(writePng(path.string(), shaded(p.w, p.h, std::uint8_t(p.w))));
        }
        if (p.w == 0) std::ofstream(path) << "not a picture";
        pictures.push_back(
            make<Texture>(p.name, path.string(), std::max(p.w, 1), std::max(p.h, 1)));
    }
    // One of them decoded already: it is passed on as it is.
    const Image early = pictures[4]->pixels();

    std::vector<std::string> order;
    ::testing::internal::CaptureStderr();
    decodeSideBySide(pictures, [&](Texture* t) {
        order.push_back(t->name());
        std::fprintf(stderr, "used %s\n", t->name().c_str());
    });
    const std::string said = ::testing::internal::GetCapturedStderr();

    std::vector<std::string> asked;
    for (const Picture& p : table) asked.push_back(p.name);
    EXPECT_EQ(order, asked);
    const std::size_t brokenWarning = said.find("\"broken.png\"");
    const std::size_t goneWarning = said.find("\"gone.png\"");
    ASSERT_NE(brokenWarning, std::string::npos) << said;
    ASSERT_NE(goneWarning, std::string::npos) << said;
    EXPECT_LT(said.find("used small1.png"), brokenWarning);
    EXPECT_LT(brokenWarning, said.find("used broken.png"));
    EXPECT_LT(said.find("used small2.png"), goneWarning);
    EXPECT_EQ(said.find("\"broken.png\"", brokenWarning + 1), std::string::npos);

    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        Image alone;
        const bool readable = readPng((dir / table[i].name).string(), &alone);
        const Image& got = pictures[i]->pixels();
        if (readable) {
            EXPECT_TRUE(got.rgba == alone.rgba && got.width == alone.width);
        } else {  // a placeholder of its size
            EXPECT_EQ(got.width, pictures[i]->width());
            EXPECT_EQ(got.rgba.size(), std::size_t(got.width) * got.height * 4);
        }
    }
    EXPECT_TRUE(pictures[4]->pixels().rgba == early.rgba);
    fs::remove_all(dir);
}

}  // namespace
