// Window pixels to design points: exact fit stretches each axis on its own, and the window's
// rows count down from the top while the design's y counts up from the bottom.

#include <gtest/gtest.h>

#include "platform/design_fit.h"

using engine::Size;
using engine::Vec2;
using velorine::host::designToWindow;
using velorine::host::windowToDesign;

namespace {

constexpr Size kDesign{768, 1024};

struct Case {
    Size window;
    Vec2 pixel;
    Vec2 design;
};

TEST(WindowToDesign, StretchesEachAxisOnItsOwnAndFlipsY) {
    const Case cases[] = {
        {{576, 768}, {0, 0}, {0, 1024}},                // top left
        {{576, 768}, {576, 768}, {768, 0}},             // bottom right
        {{576, 768}, {288, 384}, {384, 512}},           // the middle
        {{1000, 500}, {250, 125}, {192, 768}},          // wide window: x and y scale differently
        {{300, 900}, {150, 0}, {384, 1024}},            // tall window
        {{1000, 500}, {1100, -50}, {844.8f, 1126.4f}},  // outside the window stays linear
    };
    for (const Case& c : cases) {
        const Vec2 d = windowToDesign(c.pixel, c.window, kDesign);
        EXPECT_FLOAT_EQ(d.x, c.design.x) << c.window.width << "x" << c.window.height;
        EXPECT_FLOAT_EQ(d.y, c.design.y) << c.window.width << "x" << c.window.height;
        const Vec2 back = designToWindow(d, c.window, kDesign);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3);
    }
}

TEST(WindowToDesign, AWindowWithNoAreaGivesTheOrigin) {
    EXPECT_EQ(windowToDesign({10, 10}, {0, 768}, kDesign), Vec2(0, 0));
    EXPECT_EQ(windowToDesign({10, 10}, {576, 0}, kDesign), Vec2(0, 0));
}

}  // namespace
