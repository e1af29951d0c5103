// Sprites drawn through the scene graph and the director onto the headless framebuffer.

#include <cstdlib>

#include "draw_fixture.h"
#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/render_target.h"
#include "engine/sprite.h"

namespace engine::testing {
namespace {

// An empty variable counts as unset, so both fall back to the directory compiled in.
std::string assetDir() {
    const char* dir = std::getenv("VELORINE_ASSETS");
    return dir && *dir ? dir : VELORINE_TEST_ASSETS;
}

class SceneDrawTest : public ::testing::Test {
  protected:
    // The order matters: the renderer is made from the context and then moved into the engine, and
    // the design size is set before the scene runs. A failed ASSERT returns from here and gtest
    // then skips the test body, so the tests needn't check these pointers.
    void SetUp() override {
        gl = HeadlessGl::create();
        ASSERT_TRUE(gl) << "no headless GL context";
        Backends backends;
        backends.renderer = gl->createRenderer();
        ASSERT_TRUE(backends.renderer) << "no GL renderer";
        engine = std::make_unique<Engine>(assetDir(), std::move(backends));
        engine->director().setDesignSize({768, 1024});
        scene = Scene::create();
        engine->director().runWithScene(scene);
    }
    // Taken down in the reverse of the set-up: the scene's nodes first, then the engine with the
    // renderer it owns, and last the context that renderer was made from.
    void TearDown() override {
        scene = nullptr;
        engine.reset();
        gl.reset();
    }
    // A missing picture fails the test but doesn't stop it; the sprite is still placed and
    // returned.
    RefPtr<Sprite> add(const std::string& picture, Vec2 at, int z = 0) {
        RefPtr<Sprite> s = Sprite::create(picture);
        EXPECT_TRUE(s->texture()) << picture << " missing from " << assetDir();
        s->setPosition(at);
        scene->addChild(s, z);
        return s;
    }
    // One clock step comes before the drawing, so what is read back is the scene after 1/60 s of
    // game time.
    Image frame() {
        engine->step(1.0 / 60);
        engine->director().draw(engine->renderer());
        return gl->readPixels();
    }
    std::unique_ptr<HeadlessGl> gl;
    std::unique_ptr<Engine> engine;
    RefPtr<Scene> scene;
};

// Fill colours of the placeholder pictures; their names are written across the middle.
const Color kBackground{0xFF, 0xE0, 0xB2, 255};  // HandM_BG.png, 768 x 1024
const Color kTool{0x6D, 0x4C, 0x41, 255};        // HandM_PTool1.png, 140 x 140

TEST_F(SceneDrawTest, SpriteShowsItsPictureAndAHiddenOneNothing) {
    add("HandM_BG.png", {384, 512});
    add("HandM_PTool1.png", {200, 300});
    add("HandM_UTool1.png", {600, 600})->setVisible(false);

    const Image img = frame();
    // The picture is 140 high and centred on y = 300, so it reaches up to 370: 340 is still inside
    // it and 390 is past it.
    EXPECT_TRUE(near(pixelAt(img, 200, 300 + 40), kTool));  // above its label
    EXPECT_TRUE(near(pixelAt(img, 200, 300 + 90), kBackground));
    EXPECT_TRUE(near(pixelAt(img, 600, 600), kBackground));
}

TEST_F(SceneDrawTest, BrushRubsAHoleInTheCoverWhereItIsStamped) {
    add("HandM_BG.png", {384, 512});
    RefPtr<RenderTarget> cover = RenderTarget::create(768, 1024);
    // Centred on the middle of a 768 x 1024 design, a cover of that size lines up with the scene,
    // so a point has the same coordinates in both.
    cover->setPosition(384, 512);
    scene->addChild(cover, 3);
    const Color paste{90, 40, 20, 255};
    cover->clear(paste);

    RefPtr<Sprite> brush = Sprite::create("Back_brush.png");  // 48 x 48, soft edged
    ASSERT_TRUE(brush->texture());
    // The cover's alpha is multiplied by one minus the brush's alpha: 0 under an opaque brush
    // texel, unchanged under a clear one. The mask set below keeps the colour channels out of it.
    brush->setBlendFunc({blend::kZero, blend::kOneMinusSrcAlpha});
    brush->setScale(2);
    brush->setPosition(200, 250);
    cover->setColorMask({false, false, false, true});
    cover->begin();
    cover->draw(*brush);
    cover->end();

    const Image img = frame();
    EXPECT_TRUE(near(pixelAt(img, 200, 250), kBackground));
    // At twice its 48 texels the brush spans y = 202 to 298. A cover flipped top to bottom would
    // have its hole around 1024 - 250 = 774 instead.
    EXPECT_TRUE(near(pixelAt(img, 200, 1024 - 250), paste));  // not mirrored
    EXPECT_TRUE(near(pixelAt(img, 600, 250), paste));
}

}  // namespace
}  // namespace engine::testing
