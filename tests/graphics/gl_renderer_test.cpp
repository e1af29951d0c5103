#include <vector>

#include "draw_fixture.h"

namespace engine::testing {
namespace {

const Rect kBox(200, 300, 200, 200);  // centre (300, 400)
const Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
const Color kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

TEST_F(DrawTest, QuadCentreShowsPictureTimesTintOverTheClearColour) {
    struct Case {
        const char* name;
        bool textured;
        Color picture, tint, clear, expected;
    };
    // Alpha weighs the picture against what lies beneath: half opacity over black gives 255 * 128
    // / 255 = 128, and a picture red of 200 at alpha 128 gives about 100. The result stays opaque
    // because the clear colour is.
    const std::vector<Case> cases = {
        {"opaque picture", true, {200, 100, 50, 255}, kWhite, kBlack, {200, 100, 50, 255}},
        {"tinted", true, kWhite, {0, 128, 255, 255}, kBlack, {0, 128, 255, 255}},
        {"half opacity", true, kWhite, {255, 255, 255, 128}, kBlack, {128, 128, 128, 255}},
        {"straight-alpha picture", true, {200, 100, 0, 128}, kWhite, kBlack, {100, 50, 0, 255}},
        {"opacity 0",
         true,
         {200, 100, 50, 255},
         {255, 255, 255, 0},
         {20, 40, 60, 255},
         {20, 40, 60, 255}},
        {"untextured", false, {}, {10, 200, 30, 255}, kBlack, {10, 200, 30, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture> tex = c.textured ? solid(c.picture) : nullptr;
        // A frame for each case clears away the one before, so the pixel outside the box must show
        // this case's own clear colour.
        r->beginFrame(kDesign, c.clear);
        r->drawQuad(tex.get(), quadOver(kBox, c.tint), {}, {});
        r->endFrame();
        const Image img = shot();
        EXPECT_TRUE(near(pixelAt(img, 300, 400), c.expected));
        EXPECT_TRUE(near(pixelAt(img, 100, 100), c.clear));
    }
}

TEST_F(DrawTest, GreyAndColouredRunsInOneFrameKeepTheirTints) {
    // Runs of grey tints take a program of their own; a run with any colour in it, the full one.
    RefPtr<Texture> a = solid(kWhite), b = solid(kWhite);
    const Color half{255, 255, 255, 128}, sky{0, 128, 255, 255};
    const struct {
        Texture* tex;
        Color tint, expected;
    } steps[] = {
        {a.get(), half, {128, 128, 128, 255}},
        {b.get(), sky, sky},
        {a.get(), kWhite, kWhite},
        {b.get(), half, {128, 128, 128, 255}},
        {b.get(), sky, sky},
        {a.get(), {255, 255, 255, 64}, {64, 64, 64, 255}},
    };
    r->beginFrame(kDesign, kBlack);
    // Boxes 90 wide stand 100 apart, so no two overlap and each centre, at i * 100 + 45, shows one
    // tint over black.
    for (std::size_t i = 0; i < std::size(steps); ++i)
        r->drawQuad(steps[i].tex, quadOver(Rect(float(i) * 100, 0, 90, 90), steps[i].tint), {}, {});
    r->endFrame();
    // Six quads make five calls: the fourth and fifth share texture b and stay in one run, though
    // one tint is grey and the other coloured.
    EXPECT_EQ(r->drawCalls(), 5);
    const Image img = shot();
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_TRUE(near(pixelAt(img, int(i) * 100 + 45, 45), steps[i].expected)) << i;
}

TEST_F(DrawTest, PictureTopRowIsDrawnAtTheQuadTop) {
    Image img = solidImage(2, 2, kBlue);
    // The first 8 bytes are the two texels of the top row. Setting red and alpha to 255 and the
    // rest to 0 leaves the bottom row blue.
    for (int i = 0; i < 8; ++i) img.rgba[i] = i % 4 == 0 || i % 4 == 3 ? 255 : 0;  // top red
    RefPtr<Texture> tex = picture(img);
    r->beginFrame(kDesign, kBlack);
    r->drawQuad(tex.get(), quadOver(kBox), {}, {});
    r->endFrame();
    const Image out = shot();
    // The two rows have their texel centres at y 450 and 350. Sampling beyond them, at 480 and
    // 320, keeps smooth filtering from mixing the colours.
    EXPECT_TRUE(near(pixelAt(out, 300, 480), kRed));
    EXPECT_TRUE(near(pixelAt(out, 300, 320), kBlue));
}

TEST_F(DrawTest, LaterQuadsCoverEarlierOnes) {
    RefPtr<Texture> red = solid(kRed), green = solid(kGreen), blue = solid(kBlue);
    r->beginFrame(kDesign, kBlack);
    r->drawQuad(red.get(), quadOver(Rect(100, 100, 300, 300)), {}, {});
    r->drawQuad(green.get(), quadOver(Rect(250, 250, 300, 300)), {}, {});
    r->drawQuad(blue.get(), quadOver(Rect(500, 500, 100, 100), {255, 255, 255, 128}), {}, {});
    r->endFrame();
    const Image img = shot();
    EXPECT_TRUE(near(pixelAt(img, 150, 150), kRed));
    // (300, 300) lies in both the red and the green quad, so it shows which of them was drawn
    // last.
    EXPECT_TRUE(near(pixelAt(img, 300, 300), kGreen));
    EXPECT_TRUE(near(pixelAt(img, 520, 520), {0, 127, 128, 255}));  // half over the green
}

TEST_F(DrawTest, RunsOfTheSameTextureBlendAndMaskShareADrawCall) {
    RefPtr<Texture> a = solid(kRed), b = solid(kGreen);
    const BlendFunc additive{blend::kOne, blend::kOne};
    struct Step {
        Texture* tex;
        BlendFunc blend;
        ColorMask mask;
    };
    // Runs: a a a | b b | a (additive) | a (no blue) | a a
    const std::vector<Step> steps = {
        {a.get(), {}, {}},
        {a.get(), {}, {}},
        {a.get(), {}, {}},
        {b.get(), {}, {}},
        {b.get(), {}, {}},
        {a.get(), additive, {}},
        {a.get(), {}, {true, true, false, true}},
        {a.get(), {}, {}},
        {a.get(), {}, {}},
    };
    // The boxes are 70 wide and 80 apart, so blending between neighbours cannot change the sampled
    // colours.
    r->beginFrame(kDesign, kBlack);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Rect box(float(i) * 80, 0, 70, 70);
        r->drawQuad(steps[i].tex, quadOver(box), steps[i].blend, steps[i].mask);
    }
    r->endFrame();
    // Nine quads fall into five runs. The last two match the first three in texture, blend and
    // mask, but only consecutive quads are joined.
    EXPECT_EQ(r->drawCalls(), 5);
    const Image img = shot();
    EXPECT_TRUE(near(pixelAt(img, 35, 35), kRed));  // first of the first run
    EXPECT_TRUE(near(pixelAt(img, 4 * 80 + 35, 35), kGreen));
    EXPECT_TRUE(near(pixelAt(img, 8 * 80 + 35, 35), kRed));  // last of the last run

    r->beginFrame(kDesign, kBlack);  // the count is per frame
    EXPECT_EQ(r->drawCalls(), 0);
    r->endFrame();
}

TEST_F(DrawTest, ClipsCutQuadsAndNestedClipsIntersect) {
    const Rect wide(0, 400, 768, 100);  // row y = 450
    // Exact comparison works here because the sampled pixels lie 10 or more units from any clip
    // edge.
    auto drawnAt = [&](const Image& img, int x) { return pixelAt(img, x, 450) == kGreen; };
    RefPtr<Texture> green = solid(kGreen);

    r->beginFrame(kDesign, kBlack);
    // This frame ends with its clip still pushed. If the clip carried over into the next frame,
    // the check at x 700 there would fail.
    r->pushClip(Rect(0, 0, 400, 1024));
    r->drawQuad(green.get(), quadOver(wide), {}, {});
    r->endFrame();
    Image img = shot();
    EXPECT_TRUE(drawnAt(img, 390));
    EXPECT_FALSE(drawnAt(img, 410));

    r->beginFrame(kDesign, kBlack);
    r->pushClip(Rect(0, 0, 400, 1024));
    // The two clips overlap in x 300 to 400 only: 290 is cut by the inner one, 410 by the outer
    // one, and 350 passes both.
    r->pushClip(Rect(300, 0, 468, 1024));
    r->drawQuad(green.get(), quadOver(wide), {}, {});
    r->popClip();
    r->drawQuad(green.get(), quadOver(Rect(0, 0, 768, 100)), {}, {});  // row y = 50
    r->popClip();
    r->drawQuad(green.get(), quadOver(Rect(0, 900, 768, 100)), {}, {});  // row y = 950
    r->endFrame();
    img = shot();
    EXPECT_FALSE(drawnAt(img, 290));
    EXPECT_TRUE(drawnAt(img, 350));
    EXPECT_FALSE(drawnAt(img, 410));
    EXPECT_EQ(pixelAt(img, 100, 50), kGreen);  // back to the outer clip
    EXPECT_NE(pixelAt(img, 500, 50), kGreen);
    EXPECT_EQ(pixelAt(img, 700, 950), kGreen);  // no clip left
}

TEST_F(DrawTest, OverlayCoversEverythingDrawnEvenInsideAClip) {
    RefPtr<Texture> red = solid(kRed);
    r->beginFrame(kDesign, kWhite);
    r->drawQuad(red.get(), quadOver(kBox), {}, {});
    r->pushClip(Rect(0, 0, 10, 10));
    // The overlay ignores the 10 by 10 clip. Black at alpha 128 leaves 127 of every 255 beneath
    // it, in the box and far outside the clip alike.
    r->drawOverlay({0, 0, 0, 128});
    r->popClip();
    r->endFrame();
    const Image img = shot();
    EXPECT_TRUE(near(pixelAt(img, 300, 400), {127, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(img, 700, 1000), {127, 127, 127, 255}));
}

TEST_F(DrawTest, DesignAreaAndClipsStretchOntoASmallerFramebuffer) {
    // Opening again replaces the context and renderer that SetUp made, so textures must be created
    // after this line.
    open(384, 256);  // x halved, y quartered
    RefPtr<Texture> green = solid(kGreen);
    r->beginFrame(kDesign, kBlack);
    r->drawQuad(green.get(), quadOver(Rect(100, 200, 200, 400)), {}, {});
    r->pushClip(Rect(0, 0, 200, 1024));
    r->drawQuad(green.get(), quadOver(Rect(0, 800, 768, 100)), {}, {});
    r->popClip();
    r->endFrame();
    // The design x range 100 to 300 halves to 50 to 150, and y 200 to 600 quarters to the same.
    // Samples lie two pixels either side of an edge to allow for rounding there.
    const Image img = shot();
    ASSERT_EQ(img.width, 384);
    ASSERT_EQ(img.height, 256);
    // The quad covers pixels x 50..150, y 50..150.
    EXPECT_EQ(pixelAt(img, 52, 52), kGreen);
    EXPECT_EQ(pixelAt(img, 148, 148), kGreen);
    EXPECT_NE(pixelAt(img, 152, 100), kGreen);
    EXPECT_NE(pixelAt(img, 100, 152), kGreen);
    // The clip ends at pixel x 100; the strip covers y 200..225.
    EXPECT_EQ(pixelAt(img, 98, 212), kGreen);
    EXPECT_NE(pixelAt(img, 102, 212), kGreen);
}

// Only a quad that could show a pixel asks for its picture; the renderer never decodes it.
TEST_F(DrawTest, QuadsOutOfSightNeverAskForTheirPicture) {
    struct Case {
        const char* what;
        Rect clip, quad;
        bool wanted;
    } cases[] = {
        {"beyond the right edge", Rect(0, 0, 768, 1024), Rect(780, 100, 50, 50), false},
        {"below the bottom edge", Rect(0, 0, 768, 1024), Rect(100, -80, 50, 50), false},
        {"outside a panel's clip", Rect(0, 0, 300, 1024), Rect(400, 100, 50, 50), false},
        {"across the right edge", Rect(0, 0, 768, 1024), Rect(740, 100, 50, 50), true},
        {"across a clip's edge", Rect(0, 0, 300, 1024), Rect(280, 100, 50, 50), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto broken = make<Texture>("broken.png", "/nonexistent/broken.png", 4, 4);
        ::testing::internal::CaptureStderr();
        r->beginFrame(kDesign, kBlack);
        r->pushClip(c.clip);
        r->drawQuad(broken.get(), quadOver(c.quad), {}, {});
        r->popClip();
        r->endFrame();
        const std::vector<RefPtr<Texture>> wanted = r->takeWanted();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(wanted.size(), c.wanted ? 1u : 0u);
    }
}

// Pictures are pushed: a quad of one not uploaded draws nothing and asks for it once; the
// engine's upload step decodes the file, and the next frame shows it. A file that will not
// decode warns once, shows as a grey placeholder of its size and is not asked for again.
TEST_F(DrawTest, PicturesDrawOnlyOnceUploadedAndABrokenOneWarnsOnce) {
    const std::string dir = ::testing::TempDir();
    ASSERT_TRUE(writePng(dir + "/green.png", solidImage(4, 4, kGreen)));
    auto green = make<Texture>("green.png", dir + "/green.png", 4, 4);
    auto broken = make<Texture>("broken.png", "/nonexistent/broken.png", 4, 4);
    auto frame = [&] {
        r->beginFrame(kDesign, kBlack);
        r->drawQuad(green.get(), quadOver(kBox), {}, {});
        r->drawQuad(green.get(), quadOver(Rect(500, 300, 50, 50)), {}, {});
        r->drawQuad(broken.get(), quadOver(Rect(600, 600, 50, 50)), {}, {});
        r->endFrame();
        return shot();
    };
    EXPECT_EQ(pixelAt(frame(), 300, 400), kBlack);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(uploadWanted(*r));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "warning: picture \"broken.png\": missing\n");
    const Image img = frame();
    EXPECT_EQ(pixelAt(img, 300, 400), kGreen);
    EXPECT_EQ(pixelAt(img, 620, 620), (Color{120, 120, 120, 255}));  // its rim
    EXPECT_FALSE(uploadWanted(*r));                                  // neither is asked for again

    // After a lost device both are asked for again; the broken one does not warn twice.
    r->deviceLost(true);
    ASSERT_TRUE(r->deviceRestored());
    frame();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(uploadWanted(*r));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(pixelAt(frame(), 300, 400), kGreen);
}

// Past the budget, the pictures drawn longest ago are let go (one warning), and are asked for
// again when drawn; those of the frame being drawn are kept.
TEST_F(DrawTest, PicturesPastTheBudgetLetTheLeastRecentlyDrawnGo) {
    const std::string dir = ::testing::TempDir();
    const Color colours[3] = {kRed, kGreen, kBlue};
    std::vector<RefPtr<Texture>> pictures;
    for (int i = 0; i < 3; ++i) {
        const std::string path = dir + "/budget" + std::to_string(i) + ".png";
        ASSERT_TRUE(writePng(path, solidImage(64, 64, colours[i])));
        pictures.push_back(make<Texture>("budget.png", path, 64, 64));
    }
    r->setPictureBudget(2 * 64 * 64 * 4);  // room for two
    auto show = [&](int i) {
        r->beginFrame(kDesign, kBlack);
        r->drawQuad(pictures[std::size_t(i)].get(), quadOver(kBox), {}, {});
        r->endFrame();
        const bool asked = uploadWanted(*r);
        if (asked) {  // drawn again with it, as the director does
            r->beginFrame(kDesign, kBlack);
            r->drawQuad(pictures[std::size_t(i)].get(), quadOver(kBox), {}, {});
            r->endFrame();
        }
        EXPECT_EQ(pixelAt(shot(), 300, 400), colours[i]) << i;
        return asked;
    };
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(show(0));
    EXPECT_TRUE(show(1));
    EXPECT_FALSE(show(0));  // both held: 1 is now the least recently drawn
    EXPECT_TRUE(show(2));   // 1 goes
    EXPECT_FALSE(show(0));
    EXPECT_TRUE(show(1));  // decoded again; 2 goes
    EXPECT_TRUE(show(2));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the least recently drawn are let go"), std::string::npos) << said;
    EXPECT_EQ(said.find("warning"), said.rfind("warning")) << said;  // one warning
}

}  // namespace
}  // namespace engine::testing
