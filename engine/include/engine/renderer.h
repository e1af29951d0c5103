#pragma once
// What the scene graph hands to a renderer. Back ends: OpenGL ES 2 (engine/graphics/gles)
// and a null one that draws nothing. Coordinates are design units, origin bottom left.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Texture;
struct Image;

// GL blend factors by their GL values.
namespace blend {
constexpr std::uint32_t kZero = 0;
constexpr std::uint32_t kOne = 1;
constexpr std::uint32_t kSrcAlpha = 0x0302;
constexpr std::uint32_t kOneMinusSrcAlpha = 0x0303;
}  // namespace blend

struct BlendFunc {
    std::uint32_t src = blend::kOne;  // textures are premultiplied
    std::uint32_t dst = blend::kOneMinusSrcAlpha;
    bool operator==(const BlendFunc&) const = default;
};

struct ColorMask {
    bool r = true, g = true, b = true, a = true;
    bool operator==(const ColorMask&) const = default;
};

// A textured quad: corners bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vec2 pos[4];
    Vec2 uv[4];   // v = 0 is a picture's top row, but a render target's bottom row
    Color color;  // tint and opacity
};

// Decoded pictures a renderer holds at most, unless told otherwise: far above what any screen
// of the game shows.
constexpr std::size_t kDefaultPictureBudget = std::size_t(512) << 20;

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Begins a frame on the screen (or the screenshot target) sized in design units.
    virtual void beginFrame(Size design, Color clear) = 0;
    virtual void endFrame() = 0;
    // `texture` may be null for an untextured quad.
    virtual void drawQuad(Texture* texture, const Quad& quad, BlendFunc blend, ColorMask mask) = 0;
    // Clip to a world rectangle; nested clips intersect.
    virtual void pushClip(const Rect& world) = 0;
    virtual void popClip() = 0;
    // A full-screen colour over everything drawn so far (the fade transition).
    virtual void drawOverlay(Color color) = 0;

    // Render targets, drawn immediately: begin redirects drawing to the target's texture
    // (its pixel space, origin bottom left) until end.
    virtual void targetClear(Texture* target, Color color) = 0;
    virtual void targetBegin(Texture* target) = 0;
    virtual void targetEnd(Texture* target) = 0;
    virtual void targetRelease(Texture* target) = 0;
    // Hands queued drawing to the GPU, in order with everything drawn after it.
    virtual void flush() = 0;

    // Draw calls issued since beginFrame (for benchmarks).
    virtual int drawCalls() const = 0;

    // ---- pictures are pushed ----
    // A renderer draws only the pictures uploaded to it and never reads a file: a quad of a
    // picture it does not hold draws nothing, and the picture is noted as wanted. The engine
    // decodes what is wanted and uploads it before drawing (uploadWanted, engine/texture.h).
    //
    // Gives a picture its pixels (straight alpha, top row first). An empty image says the
    // picture has none: its quads draw nothing and it is not wanted again. False for render
    // targets and for an image that is empty or short of pixels.
    virtual bool upload(Texture*, const Image&) { return false; }
    // The pictures wanted since the last call, each once, in the order they were met: by quads,
    // and by render targets to be drawn back after the device was lost.
    virtual std::vector<RefPtr<Texture>> takeWanted();
    // A frame about to show new pictures has them noted first: when beginLookAhead says yes,
    // the caller visits the scene once more before drawing it, with drawQuad only noting the
    // pictures, then calls endLookAhead and uploads what is wanted. Without `always`, only
    // when pictures may have come (or gone) since the last look.
    virtual bool beginLookAhead(bool always = false) {
        (void)always;
        return false;
    }
    virtual void endLookAhead() {}
    // Bytes of decoded pictures the renderer may hold at most; past it the least recently
    // drawn are let go, and wanted again when drawn.
    virtual void setPictureBudget(std::size_t) {}
};

// Draws nothing; used when no GL context exists.
class NullRenderer : public Renderer {
  public:
    void beginFrame(Size, Color) override {}
    void endFrame() override {}
    void drawQuad(Texture*, const Quad&, BlendFunc, ColorMask) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void drawOverlay(Color) override {}
    void targetClear(Texture*, Color) override {}
    void targetBegin(Texture*) override {}
    void targetEnd(Texture*) override {}
    void targetRelease(Texture*) override {}
    void flush() override {}
    int drawCalls() const override { return 0; }
};

// A plain rectangle of one colour, in design units, drawn as an untextured quad.
void fillRect(Renderer& r, const Rect& area, Color colour);

}  // namespace engine
