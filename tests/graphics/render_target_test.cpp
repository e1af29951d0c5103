#include <algorithm>
#include <cmath>

#include "draw_fixture.h"

namespace engine::testing {
namespace {

const Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
const Color kBlack{0, 0, 0, 255};

// White, opaque in the middle and fading to nothing at the rim, like the rubbing brush.
Image softBrush(int size) {
    Image img = solidImage(size, size, {255, 255, 255, 0});
    const float c = (size - 1) / 2.f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x - c, y - c) / c;
            const float a = std::clamp(1.5f - 1.5f * d, 0.f, 1.f);  // full up to d = 1/3
            img.rgba[(std::size_t(y) * size + x) * 4 + 3] = std::uint8_t(std::lround(a * 255));
        }
    }
    return img;
}

TEST_F(DrawTest, BrushErasesTheCoverWhereStampedAndTheBackgroundShowsThrough) {
    const Color cover{200, 30, 30, 255};
    auto target = make<Texture>("cover", 768, 1024);
    RefPtr<Texture> brush = picture(softBrush(64));
    const Rect stamp(384 - 64, 512 - 64, 128, 128);  // radius 64 around (384, 512)
    const BlendFunc erase{blend::kZero, blend::kOneMinusSrcAlpha};
    const ColorMask alphaOnly{false, false, false, true};

    // As the game does it: outside any frame, at once.
    r->targetClear(target.get(), cover);
    r->targetBegin(target.get());
    r->drawQuad(brush.get(), quadOver(stamp), erase, alphaOnly);
    r->targetEnd(target.get());

    const Image cov = r->readTarget(target.get());
    ASSERT_EQ(cov.width, 768);
    ASSERT_EQ(cov.height, 1024);
    EXPECT_LE(pixelAt(cov, 384, 512).a, 2);                  // rubbed through
    const std::uint8_t rim = pixelAt(cov, 384 + 40, 512).a;  // soft edge: partly erased
    EXPECT_GT(rim, 40);
    EXPECT_LT(rim, 215);
    EXPECT_TRUE(near(pixelAt(cov, 384 + 40, 512), {200, 30, 30, rim}));  // same colour
    EXPECT_TRUE(near(pixelAt(cov, 100, 900), cover));                    // untouched
    EXPECT_TRUE(near(pixelAt(cov, 384 + 70, 512), cover));

    r->beginFrame(kDesign, kBlue);
    r->drawQuad(target.get(), targetQuadOver(Rect(0, 0, 768, 1024)), {}, {});
    r->endFrame();
    const Image img = shot();
    EXPECT_TRUE(near(pixelAt(img, 384, 512), kBlue));
    EXPECT_TRUE(near(pixelAt(img, 100, 900), cover));
    // Where half the cover is left, half of each shows.
    const Color mixed = pixelAt(img, 384 + 40, 512);
    const int keep = rim;
    EXPECT_TRUE(near(mixed,
                     {std::uint8_t(200 * keep / 255), std::uint8_t(30 * keep / 255),
                      std::uint8_t(30 * keep / 255 + 255 - keep), 255},
                     3));
}

TEST_F(DrawTest, TargetDrawnMidFrameKeepsItsOrientationAndTheScreenDrawing) {
    auto target = make<Texture>("canvas", 256, 128);
    RefPtr<Texture> red = solid(kRed), green = solid(kGreen);

    r->targetClear(target.get(), {0, 0, 0, 0});
    r->beginFrame(kDesign, kBlack);
    r->drawQuad(green.get(), quadOver(Rect(700, 0, 68, 68)), {}, {});  // queued, not yet drawn
    r->targetBegin(target.get());
    r->drawQuad(red.get(), quadOver(Rect(0, 0, 128, 64)), {}, {});  // the target's bottom left
    r->targetEnd(target.get());
    r->drawQuad(target.get(), targetQuadOver(Rect(0, 512, 768, 512)), {}, {});
    r->drawQuad(green.get(), quadOver(Rect(700, 100, 68, 68)), {}, {});
    r->endFrame();

    const Image canvas = r->readTarget(target.get());
    EXPECT_EQ(pixelAt(canvas, 10, 10), kRed);
    EXPECT_EQ(pixelAt(canvas, 200, 100).a, 0);

    const Image img = shot();
    EXPECT_TRUE(near(pixelAt(img, 100, 600), kRed));    // bottom left of the upper half
    EXPECT_TRUE(near(pixelAt(img, 600, 950), kBlack));  // the target's clear part
    EXPECT_TRUE(near(pixelAt(img, 730, 30), kGreen));   // before the target, on the screen
    EXPECT_TRUE(near(pixelAt(img, 730, 130), kGreen));  // after it, in design units again
    EXPECT_TRUE(near(pixelAt(img, 730, 300), kBlack));

    // A released target comes back empty.
    r->targetRelease(target.get());
    EXPECT_EQ(pixelAt(r->readTarget(target.get()), 10, 10).a, 0);
}

// Rubbed long enough that the target is kept as a copy of its pixels, partly inside a clip, and
// rubbed again while the context is gone: after the rebuild it is as it was, plus that rubbing.
TEST_F(DrawTest, RenderTargetsComeBackAsDrawnWhenTheDeviceIsLost) {
    const Color cover{200, 30, 30, 255};
    auto target = make<Texture>("cover", 256, 256);
    const BlendFunc erase{blend::kZero, blend::kOneMinusSrcAlpha};
    const ColorMask alphaOnly{false, false, false, true};
    auto rub = [&](int from, int count, float y0) {
        r->targetBegin(target.get());
        for (int i = from; i < from + count; ++i) {
            const bool clipped = i % 1000 < 50;
            if (clipped) r->pushClip(Rect(0, 0, 128, 256));
            const Rect stamp(float(i * 7 % 240), y0 + float(i * 13 % 100), 6, 6);
            r->drawQuad(nullptr, quadOver(stamp, {255, 255, 255, 255}), erase, alphaOnly);
            if (clipped) r->popClip();
        }
        r->targetEnd(target.get());
    };
    r->targetClear(target.get(), cover);
    rub(0, 6000, 0);
    const Image before = r->readTarget(target.get());
    ASSERT_EQ(before.width, 256);

    r->deviceLost(true);
    EXPECT_TRUE(r->deviceIsLost());
    EXPECT_TRUE(r->readTarget(target.get()).empty());
    r->beginFrame(kDesign, kBlack);  // frames meanwhile draw nothing, and do not fail
    r->drawQuad(target.get(), targetQuadOver(Rect(0, 0, 768, 1024)), {}, {});
    r->endFrame();
    r->targetBegin(target.get());
    r->drawQuad(nullptr, quadOver(Rect(0, 200, 256, 40), {255, 255, 255, 255}), erase, alphaOnly);
    r->targetEnd(target.get());
    ASSERT_TRUE(r->deviceRestored());

    const Image after = r->readTarget(target.get());
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    int differ = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (y >= 200 && y < 240) {
                EXPECT_EQ(pixelAt(after, x, y).a, 0) << x << ", " << y;
            } else {
                differ += pixelAt(after, x, y) != pixelAt(before, x, y);
            }
        }
    }
    EXPECT_EQ(differ, 0);

    // And it still shows and takes drawing.
    r->beginFrame(kDesign, kBlue);
    r->drawQuad(target.get(), targetQuadOver(Rect(0, 0, 256, 256)), {}, {});
    r->endFrame();
    const Image img = shot();
    EXPECT_TRUE(near(pixelAt(img, 100, 220), kBlue));
    EXPECT_TRUE(near(pixelAt(img, 250, 250), pixelAt(before, 250, 250).a ? cover : kBlue));
}

}  // namespace
}  // namespace engine::testing
