// The henna cover drawn for real on headless GL: the cone's strokes wipe the plain hand away
// under the finger and nowhere else.

#include <gtest/gtest.h>

#include "gl_game.h"
#include "levels/ceremony/HandMehndi.h"

using namespace engine;
using game_test::pixelAt;

namespace {

TEST(HandMehndiOnGl, TheConeWipesTheCoverUnderTheFingerOnly) {
    game_test::GlGame g;
    if (!g.open()) GTEST_SKIP() << "no headless GL context";
    Director& d = g.director();
    d.runWithScene(HandMehndi::createScene());
    g.frames(100);
    auto* h = dynamic_cast<HandMehndi*>(d.runningScene()->children()[0].get());
    ASSERT_TRUE(h);
    const Vec2 design = game_test::Game::centre(h->designButton(9));
    d.touchDown(0, design);
    g.frames(1);
    d.touchUp(0, design);
    g.frames(90);
    const Vec2 rubbed{384, 730}, untouched{384, 300};  // on the hand, on screen
    const Image before = g.screen();

    d.touchDown(0, game_test::Game::centre(h->toolBox(1)));
    g.frames(1);
    for (float x = 200; x <= 560; x += 10) {
        d.touchMove(0, {x, rubbed.y});
        g.frames(1);
    }
    const Image after = g.screen();
    EXPECT_NE(pixelAt(after, rubbed), pixelAt(before, rubbed));
    EXPECT_EQ(pixelAt(after, untouched), pixelAt(before, untouched));

    // In the cover's own pixels, which are the scene's units.
    const Image cover = g.target(h->cover().target()->texture());
    EXPECT_EQ(pixelAt(cover, h->convertToNodeSpace(rubbed)).a, 0);
    EXPECT_EQ(pixelAt(cover, h->convertToNodeSpace(untouched)).a, 255);
    d.touchUp(0, rubbed);
}

}  // namespace
