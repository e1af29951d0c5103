// The spa's face cover drawn for real on headless GL: the scrub wipes the cover away under its
// strokes, so the face pack shows there, and leaves it whole everywhere else.

#include <gtest/gtest.h>

#include "app/LevelTable.h"
#include "gl_game.h"
#include "levels/grooming/SpaLevel.h"

using namespace engine;
using game_test::onScreen;
using game_test::pixelAt;

namespace {

TEST(SpaViewOnGl, TheScrubWipesTheCoverUnderItsStrokesOnly) {
    game_test::GlGame g;
    if (!g.open()) GTEST_SKIP() << "no headless GL context";
    Director& d = g.director();
    d.runWithScene(buildLevelScene(7));
    g.frames(100);
    auto* spa = dynamic_cast<SpaLevel*>(d.runningScene()->children()[0].get());
    ASSERT_TRUE(spa);
    // In the scene's units: a stroke across her cheeks, and her forehead left alone. The
    // first page's brush lands 10 above the finger.
    const float strokeY = 540, brushY = strokeY + 10;
    const Vec2 rubbed{400, brushY}, untouched{384, 680};

    d.touchDown(0, game_test::Game::centre(spa->box(0, SpaTool::Scrub1)));
    g.frames(1);
    const Image before = g.screen();  // the fresh cover: her face as it was
    for (float x = 250; x <= 520; x += 10) {
        d.touchMove(0, onScreen({x, strokeY}));
        g.frames(1);
    }
    const Image after = g.screen();
    EXPECT_NE(pixelAt(after, onScreen(rubbed)), pixelAt(before, onScreen(rubbed)));
    EXPECT_EQ(pixelAt(after, onScreen(untouched)), pixelAt(before, onScreen(untouched)));

    // In the cover's own pixels, which are the scene's units.
    const Image cover = g.target(spa->cover().target()->texture());
    EXPECT_EQ(pixelAt(cover, rubbed).a, 0);
    EXPECT_EQ(pixelAt(cover, untouched).a, 255);
    EXPECT_EQ(pixelAt(cover, {rubbed.x, brushY + 60}).a, 255);
    d.touchUp(0, onScreen(rubbed));
}

}  // namespace
