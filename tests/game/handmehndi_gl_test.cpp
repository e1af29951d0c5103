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

namespace {

// A phone may take the GL context away mid-level: the half-rubbed hand must come back as it
// was, with what the finger rubbed while the screen was gone, and the cone must still rub. The
// same play without the loss is the reference.
Image playRubbing(bool loseDevice) {
    game_test::GlGame g;
    if (!g.open()) return {};
    Director& d = g.director();
    d.runWithScene(HandMehndi::createScene());
    g.frames(100);
    auto* h = dynamic_cast<HandMehndi*>(d.runningScene()->children()[0].get());
    if (!h) return {};
    const Vec2 design = game_test::Game::centre(h->designButton(9));
    d.touchDown(0, design);
    g.frames(1);
    d.touchUp(0, design);
    g.frames(90);
    auto stroke = [&](float y) {
        d.touchDown(0, game_test::Game::centre(h->toolBox(1)));
        g.frames(1);
        for (float x = 260; x <= 500; x += 10) {
            d.touchMove(0, {x, y});
            g.frames(1);
        }
        d.touchUp(0, {500, y});
        g.frames(1);
    };
    stroke(730);
    if (loseDevice) {
        const Image before = g.screen();
        g.loseDevice();
        EXPECT_TRUE(g.restoreDevice());
        EXPECT_TRUE(g.screen().rgba == before.rgba) << "the screen after the rebuild differs";
        g.loseDevice();
    }
    stroke(650);  // unseen, when the device is lost
    if (loseDevice) {
        EXPECT_TRUE(g.restoreDevice());
    }
    stroke(570);
    return g.screen();
}

TEST(HandMehndiOnGl, APartlyRubbedCoverSurvivesTheGlObjectsBeingDroppedAndRebuilt) {
    const Image reference = playRubbing(false);
    if (reference.empty()) GTEST_SKIP() << "no headless GL context";
    const Image rebuilt = playRubbing(true);
    ASSERT_EQ(rebuilt.rgba.size(), reference.rgba.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < rebuilt.rgba.size(); ++i)
        differ += rebuilt.rgba[i] != reference.rgba[i];
    EXPECT_EQ(differ, 0u);
    // The strokes are there: the rubbed rows differ from the untouched wrist.
    EXPECT_NE(pixelAt(rebuilt, {384, 650}), pixelAt(rebuilt, {384, 300}));
}

}  // namespace
