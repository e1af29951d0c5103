/*
 * Draws a strip along the top edge and checks that both the pixels read back and the saved PNG
 * hold the picture top row first.
 */
#include <filesystem>

#include "draw_fixture.h"

namespace engine::testing {
namespace {

TEST_F(DrawTest, ScreenshotIsTheFramebufferTopRowFirst) {
    const Color sky{40, 90, 200, 255}, ground{30, 160, 60, 255};
    r->beginFrame(kDesign, ground);
    r->drawQuad(nullptr, quadOver(Rect(0, 1014, 768, 10), sky), {}, {});  // the top strip
    r->endFrame();

    const Image img = shot();
    ASSERT_EQ(img.width, 768);
    ASSERT_EQ(img.height, 1024);
    auto at = [&](int row) {
        const std::uint8_t* p = &img.rgba[std::size_t(row) * 768 * 4];
        return Color{p[0], p[1], p[2], p[3]};
    };
    // The strip fills the top ten rows, so a flipped image would swap these two colours.
    EXPECT_EQ(at(0), sky);
    EXPECT_EQ(at(1023), ground);

    const std::string path = ::testing::TempDir() + "/velorine_screenshot.png";
    ASSERT_TRUE(gl->screenshot(path));
    Image file;
    ASSERT_TRUE(readPng(path, &file));
    EXPECT_EQ(file.width, 768);
    EXPECT_EQ(file.height, 1024);
    EXPECT_EQ(file.rgba, img.rgba);
    std::filesystem::remove(path);

    // A path that cannot be written must be reported by the return value.
    EXPECT_FALSE(gl->screenshot("/nonexistent-dir/shot.png"));
}

}  // namespace
}  // namespace engine::testing
