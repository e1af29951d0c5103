// The spa's face cover drawn for real on headless GL: the scrub wipes the cover away under its
// strokes, so the face pack shows there, and leaves it whole everywhere else.

#include <gtest/gtest.h>

#include <memory>

#include "app/LevelTable.h"
#include "app/globals.h"
#include "engine/engine.h"
#include "engine/headless_gl.h"
#include "game_harness.h"
#include "levels/grooming/SpaLevel.h"

using namespace engine;
using game_test::onScreen;

namespace {

Color at(const Image& img, Vec2 p) {  // y up from the bottom row
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const std::size_t i = (std::size_t(img.height - 1 - y) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

TEST(SpaViewOnGl, TheScrubWipesTheCoverUnderItsStrokesOnly) {
    std::unique_ptr<HeadlessGl> gl = HeadlessGl::create(768, 1024);
    if (!gl) GTEST_SKIP() << "no headless GL context";
    std::unique_ptr<GlRenderer> renderer = gl->createRenderer();
    ASSERT_TRUE(renderer);
    GlRenderer* r = renderer.get();
    resetGlobalsForNewProcess();
    IPhone5 = true;
    {
        Backends b;
        b.renderer = std::move(renderer);
        Engine e(game_test::packDir(), std::move(b));
        Director& d = e.director();
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) e.step(1.0 / 60);
        };
        d.runWithScene(buildLevelScene(7));
        frames(100);
        auto* spa = dynamic_cast<SpaLevel*>(d.runningScene()->children()[0].get());
        ASSERT_TRUE(spa);
        auto screen = [&] {
            d.draw(*r);
            return gl->readPixels();
        };
        // In the scene's units: a stroke across her cheeks, and her forehead left alone. The
        // first page's brush lands 10 above the finger.
        const float strokeY = 540, brushY = strokeY + 10;
        const Vec2 rubbed{400, brushY}, untouched{384, 680};

        d.touchDown(0, game_test::Game::centre(spa->box(0, SpaTool::Scrub1)));
        frames(1);
        const Image before = screen();  // the fresh cover: her face as it was
        for (float x = 250; x <= 520; x += 10) {
            d.touchMove(0, onScreen({x, strokeY}));
            frames(1);
        }
        const Image after = screen();
        EXPECT_NE(at(after, onScreen(rubbed)), at(before, onScreen(rubbed)));
        EXPECT_EQ(at(after, onScreen(untouched)), at(before, onScreen(untouched)));

        // In the cover's own pixels, which are the scene's units.
        const Image cover = r->readTarget(spa->cover().target()->texture());
        EXPECT_EQ(at(cover, rubbed).a, 0);
        EXPECT_EQ(at(cover, untouched).a, 255);
        EXPECT_EQ(at(cover, {rubbed.x, brushY + 60}).a, 255);
        d.touchUp(0, onScreen(rubbed));
        d.shutdown();
    }
    resetGlobalsForNewProcess();
}

}  // namespace
