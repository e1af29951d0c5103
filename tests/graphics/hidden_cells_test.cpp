// Which quads the depth pass surely hides: only those whose every reachable pixel centre lies
// inside nearer solid parts, with a margin. A quad judged hidden wrongly would vanish.

#include "gles/hidden_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::testing {
namespace {

using gles::HiddenCells;

std::vector<Vec2> box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TEST(HiddenCells, OnlyQuadsWellInsideNearerSolidsAreHidden) {
    HiddenCells cells;
    cells.reset({768, 1024}, 768, 1024);
    const std::vector<Vec2> solid = box(100, 200, 300, 400);
    cells.cover(solid.data(), int(solid.size()));
    // A diamond, to check the slanted edges too.
    const std::vector<Vec2> diamond{{600, 500}, {700, 600}, {600, 700}, {500, 600}};
    cells.cover(diamond.data(), int(diamond.size()));

    // Pixels count by their centres: a quad over the very pixels the solid covers is hidden.
    struct Case {
        const char* what;
        Vec2 least, most;
        bool hidden;
    } cases[] = {
        {"well inside", {120, 220}, {280, 380}, true},
        {"the solid's own bounds", {100, 200}, {300, 400}, true},
        {"a third of a pixel past its right edge", {120, 220}, {300.3f, 380}, false},
        {"a pixel over its top", {120, 199}, {280, 380}, false},
        {"beside it", {310, 220}, {330, 240}, false},
        {"inside the diamond", {580, 580}, {620, 620}, true},
        {"in the diamond's bounds, past its slant", {510, 510}, {540, 540}, false},
        {"no size: no pixel to judge, left to the rasteriser", {150, 250}, {150, 250}, false},
        {"turned inside out", {200, 300}, {150, 250}, false},
        {"not a number", {std::nanf(""), 250}, {160, 260}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(cells.hides(c.least, c.most), c.hidden) << c.what;
}

TEST(HiddenCells, StretchedAndOddSizedDestinations) {
    // Four design units to a pixel.
    HiddenCells cells;
    cells.reset({768, 1024}, 192, 256);
    const std::vector<Vec2> solid = box(-100, -100, 400, 400);
    cells.cover(solid.data(), int(solid.size()));
    EXPECT_TRUE(cells.hides({0, 0}, {360, 360}));
    EXPECT_FALSE(cells.hides({0, 0}, {402, 360}));  // reaches pixel 100, past the solid
    // Off the destination is nothing to draw, so only the part on it needs covering.
    EXPECT_TRUE(cells.hides({-50, -50}, {360, 360}));

    // A width that leaves the last cell of each row narrow.
    cells.reset({770, 100}, 770, 100);
    const std::vector<Vec2> most = box(-10, -10, 769, 110), all = box(-10, -10, 780, 110);
    cells.cover(most.data(), int(most.size()));
    EXPECT_FALSE(cells.hides({700, 10}, {770, 90}));
    cells.cover(all.data(), int(all.size()));
    EXPECT_TRUE(cells.hides({700, 10}, {770, 90}));

    // A solid with a corner that is not a number, or infinitely far, covers nothing.
    cells.reset({768, 1024}, 768, 1024);
    const std::vector<Vec2> broken{{0, 0}, {std::nanf(""), 0}, {500, 500}, {0, 500}};
    const std::vector<Vec2> endless{{0, 0}, {INFINITY, 0}, {INFINITY, 500}, {0, 500}};
    cells.cover(broken.data(), int(broken.size()));
    cells.cover(endless.data(), int(endless.size()));
    EXPECT_FALSE(cells.hides({100, 100}, {200, 200}));

    // An empty destination hides nothing.
    cells.reset({768, 1024}, 0, 0);
    cells.cover(solid.data(), int(solid.size()));
    EXPECT_FALSE(cells.hides({10, 10}, {20, 20}));
}

}  // namespace
}  // namespace engine::testing
