// The rubbed cover drawn for real: headless GL, pixels read back.

#include <gtest/gtest.h>

#include "engine/headless_gl.h"
#include "engine/render_target.h"
#include "engine/sprite.h"
#include "fixture.h"

using namespace engine;

namespace {

// Rows are stored top first, so y is flipped before indexing: in a 1024-high image, y = 900 reads
// row 123.
Color at(const Image& img, int x, int y) {  // y up from the bottom row
    const std::size_t i = (std::size_t(img.height - 1 - y) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

TEST(CoverOnGl, BrushErasesTheCoversAlphaAndTheCoverKeepsItsOrientation) {
    std::unique_ptr<HeadlessGl> gl = HeadlessGl::create(768, 1024);
    ASSERT_TRUE(gl) << "no headless GL context";
    std::unique_ptr<GlRenderer> owned = gl->createRenderer();
    ASSERT_TRUE(owned);
    // Moving the unique_ptr hands over the same object, so this pointer stays usable while the
    // renderer lives. The block then destroys the nodes and h before gl.
    GlRenderer* r = owned.get();
    {
        widgets_test::Headless h(std::move(owned));
        RefPtr<Scene> scene = Scene::create();
        RefPtr<RenderTarget> cover = RenderTarget::create(768, 1024);
        cover->setPosition(384, 512);
        scene->addChild(cover, 3);
        RefPtr<Sprite> mark = Sprite::create("mark.png");  // near the top-left corner
        mark->setPosition(100, 900);
        RefPtr<Sprite> brush = Sprite::create("brush.png");
        brush->setPosition(384, 512);
        // The result is destination × (1 − source alpha), so an opaque brush pixel takes the cover
        // to 0.
        brush->setBlendFunc({blend::kZero, blend::kOneMinusSrcAlpha});
        h.director.runWithScene(scene);

        cover->clear({0, 0, 255, 255});
        cover->begin();
        cover->draw(*mark);
        cover->end();
        cover->begin();
        // Without the mask the blend would darken the cover's colour channels too.
        cover->setColorMask({false, false, false, true});
        cover->draw(*brush);
        cover->setColorMask({});
        cover->end();
        RenderTarget::flush();

        const Image target = r->readTarget(cover->texture());
        ASSERT_EQ(target.width, 768);
        // Only alpha is compared, because the mask kept the stamp out of the colour channels.
        EXPECT_EQ(at(target, 384, 512).a, 0);
        EXPECT_EQ(at(target, 600, 200), (Color{0, 0, 255, 255}));
        EXPECT_EQ(at(target, 100, 900), (Color{255, 0, 0, 255}));

        h.director.draw(*r);
        const Image screen = gl->readPixels();
        EXPECT_EQ(at(screen, 384, 512), (Color{0, 0, 0, 255}));  // rubbed through
        EXPECT_EQ(at(screen, 600, 200), (Color{0, 0, 255, 255}));
        EXPECT_EQ(at(screen, 100, 900), (Color{255, 0, 0, 255}));
        // This is where the mark would land if the cover were upside down: 1024 − 900 = 124.
        EXPECT_EQ(at(screen, 100, 124), (Color{0, 0, 255, 255}));  // not mirrored
    }
}

}  // namespace
