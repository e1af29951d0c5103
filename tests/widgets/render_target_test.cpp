// The cover render target as the rubbing levels use it, through a renderer that writes down
// what it is asked to do.

#include <gtest/gtest.h>

#include "engine/render_target.h"
#include "engine/sprite.h"
#include "fixture.h"

using namespace engine;
using widgets_test::DrawOp;
using widgets_test::Headless;
using widgets_test::RecordingRenderer;

namespace {

// Nothing of the source is added; what is there is scaled by 1 − source alpha.
const BlendFunc kErase{blend::kZero, blend::kOneMinusSrcAlpha};
const ColorMask kAlphaOnly{false, false, false, true};

// The reference r points into the renderer that h holds, so h has to be declared first. The cast
// is valid because a RecordingRenderer is exactly what h was given.
struct Cover : ::testing::Test {
    Headless h{std::make_unique<RecordingRenderer>()};
    RecordingRenderer& r = static_cast<RecordingRenderer&>(h.engine.renderer());
};

TEST_F(Cover, CoversTheScreenAndDrawsItsPictureThere) {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<RenderTarget> cover = RenderTarget::create(768, 1024);
    cover->setPosition(384, 512);
    scene->addChild(cover, 3);
    h.director.runWithScene(scene);
    EXPECT_EQ(cover->typeName(), "RenderTarget");
    // The node is placed by its centre: 384 − 768 / 2 = 0 and 512 − 1024 / 2 = 0.
    EXPECT_EQ(cover->worldBoundingBox(), Rect(0, 0, 768, 1024));
    ASSERT_TRUE(cover->texture()->isRenderTarget());

    h.director.draw(r);
    ASSERT_EQ(r.ops.size(), 1u);
    const DrawOp& op = r.ops[0];
    EXPECT_EQ(op.texture, cover->texture());
    EXPECT_EQ(op.quad.pos[0], Vec2(0, 0));
    EXPECT_EQ(op.quad.pos[3], Vec2(768, 1024));
}

TEST_F(Cover, BrushStampGoesIntoTheTargetWithItsOwnTransformAlphaOnly) {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = make<Layer>();
    layer->setScaleY(0.8f);  // the brush's parent does not count
    scene->addChild(layer);
    RefPtr<Sprite> brush = Sprite::create("brush.png");
    brush->setPosition(300, 400);
    brush->setScale(2);
    brush->setBlendFunc(kErase);
    layer->addChild(brush, -100);
    RefPtr<RenderTarget> cover = RenderTarget::create(768, 1024);
    cover->setPosition(384, 512);
    layer->addChild(cover, 3);
    h.director.runWithScene(scene);
    Texture* target = cover->texture();

    cover->clear({0, 0, 0, 255});
    cover->draw(*brush);  // not begun: nothing
    cover->begin();
    cover->setColorMask(kAlphaOnly);
    cover->draw(*brush);
    cover->setColorMask({});
    cover->end();
    RenderTarget::flush();

    // The five operations are clear, begin, stamp, end and flush. The draw before begin leaves no
    // trace, and the mask changes are not operations of their own: the mask shows up as a field of
    // the stamp. The director never draws here, so the scene adds nothing to the list.
    ASSERT_EQ(r.ops.size(), 5u);
    EXPECT_EQ(r.ops[0].kind, DrawOp::Clear);
    EXPECT_EQ(r.ops[0].texture, target);
    EXPECT_EQ(r.ops[0].color, (Color{0, 0, 0, 255}));
    EXPECT_EQ(r.ops[1].kind, DrawOp::Begin);
    EXPECT_EQ(r.ops[1].texture, target);
    const DrawOp& stamp = r.ops[2];
    EXPECT_EQ(stamp.kind, DrawOp::Quad);
    EXPECT_EQ(stamp.texture, brush->texture());
    EXPECT_EQ(stamp.blend, kErase);
    EXPECT_EQ(stamp.mask, kAlphaOnly);
    // Half of 64 is 32, so the corners are 300 − 32 = 268 and 400 − 32 = 368. Had the layer's 0.8
    // counted, the stamp would be only 51.2 high.
    EXPECT_EQ(stamp.quad.pos[0], Vec2(268, 368));  // 64 × 64 around (300, 400)
    EXPECT_EQ(stamp.quad.pos[3], Vec2(332, 432));
    EXPECT_EQ(r.ops[3].kind, DrawOp::End);
    EXPECT_EQ(r.ops[4].kind, DrawOp::Flush);

    // Hidden nodes draw nothing into the cover either.
    brush->setVisible(false);
    cover->begin();
    cover->draw(*brush);
    cover->end();
    // Five from before plus a begin and an end, with no quad between them.
    EXPECT_EQ(r.ops.size(), 7u);
}

TEST_F(Cover, GoingAwayReleasesTheTarget) {
    RefPtr<RenderTarget> cover = RenderTarget::create(64, 64);
    Texture* target = cover->texture();
    cover->begin();
    // This drops the last reference while a pass is open. The pass must be closed before its
    // texture is released, so the expected order is Begin, End, Release.
    cover = nullptr;  // even in the middle of drawing
    ASSERT_EQ(r.ops.size(), 3u);
    EXPECT_EQ(r.ops[1].kind, DrawOp::End);
    EXPECT_EQ(r.ops[2].kind, DrawOp::Release);
    EXPECT_EQ(r.ops[2].texture, target);
}

// With no renderer behind it the whole sequence must still run through, and the begin/end pair
// must leave the cover in its not-drawing state.
TEST(CoverWithoutRenderer, EveryCallIsSafe) {
    Headless h;  // the null renderer
    RefPtr<RenderTarget> cover = RenderTarget::create(768, 1024);
    RefPtr<Sprite> brush = Sprite::create("brush.png");
    cover->clear({0, 0, 0, 255});
    cover->begin();
    cover->setColorMask(kAlphaOnly);
    cover->draw(*brush);
    cover->end();
    RenderTarget::flush();
    EXPECT_FALSE(cover->isDrawing());
}

}  // namespace
