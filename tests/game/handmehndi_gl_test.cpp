// The henna cover drawn for real on headless GL: the cone's strokes wipe the plain hand away
// under the finger and nowhere else.

#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "engine/engine.h"
#include "engine/headless_gl.h"
#include "game_harness.h"
#include "levels/ceremony/HandMehndi.h"

using namespace engine;

namespace {

Color at(const Image& img, Vec2 p) {  // y up from the bottom row
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const std::size_t i = (std::size_t(img.height - 1 - y) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

TEST(HandMehndiOnGl, TheConeWipesTheCoverUnderTheFingerOnly) {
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
        d.runWithScene(HandMehndi::createScene());
        frames(100);
        auto* h = dynamic_cast<HandMehndi*>(d.runningScene()->children()[0].get());
        ASSERT_TRUE(h);
        const Vec2 design = game_test::Game::centre(h->designButton(9));
        d.touchDown(0, design);
        frames(1);
        d.touchUp(0, design);
        frames(90);
        auto screen = [&] {
            d.draw(*r);
            return gl->readPixels();
        };
        const Vec2 rubbed{384, 730}, untouched{384, 300};  // on the hand, on screen
        const Image before = screen();

        d.touchDown(0, game_test::Game::centre(h->toolBox(1)));
        frames(1);
        for (float x = 200; x <= 560; x += 10) {
            d.touchMove(0, {x, rubbed.y});
            frames(1);
        }
        const Image after = screen();
        EXPECT_NE(at(after, rubbed), at(before, rubbed));
        EXPECT_EQ(at(after, untouched), at(before, untouched));

        // In the cover's own pixels, which are the scene's units.
        const Image cover = r->readTarget(h->cover().target()->texture());
        EXPECT_EQ(at(cover, h->convertToNodeSpace(rubbed)).a, 0);
        EXPECT_EQ(at(cover, h->convertToNodeSpace(untouched)).a, 255);
        d.touchUp(0, rubbed);
        d.shutdown();
    }
    resetGlobalsForNewProcess();
}

}  // namespace
