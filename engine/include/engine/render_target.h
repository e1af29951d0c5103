#pragma once
// An off-screen picture that nodes are drawn into, shown in the scene like a sprite: the cover
// that the player rubs away. Its pixel space has the origin at the bottom left; a target of the
// design size at (384, 512) covers the screen one pixel per design unit.
//
// clear, begin, draw, end and flush go straight to the engine's renderer and happen at once,
// outside the frame; with no GL renderer they do nothing.

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace engine {

class RenderTarget : public Node {
  public:
    // RGBA, width × height pixels; content size the same in design units.
    static RefPtr<RenderTarget> create(int width, int height);
    RenderTarget(int width, int height);
    ~RenderTarget() override;
    std::string_view typeName() const override { return "RenderTarget"; }

    Texture* texture() const { return texture_.get(); }
    // The sprite that shows the target in the scene (blend, colour, opacity of the picture).
    Sprite* sprite() const { return sprite_.get(); }

    void clear(Color c);
    void begin();
    // Draws the node with its own transform, as if it had no parent, into the target. Only
    // between begin and end.
    void draw(Node& node);
    void end();
    bool isDrawing() const { return drawing_; }
    // Channels that draw(node) writes; all four by default.
    void setColorMask(ColorMask m) { mask_ = m; }
    ColorMask colorMask() const { return mask_; }
    // Makes the renderer carry out what has been queued.
    static void flush();

    void draw(Renderer& r, const Affine& world, float opacity) override;

  private:
    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    ColorMask mask_;
    bool drawing_ = false;
};

}  // namespace engine
