#pragma once
// A node that draws a picture. Without a picture (or with a missing one) its content size
// is 0 and it draws nothing.

#include <string>

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

class Sprite : public Node {
  public:
    static RefPtr<Sprite> create();
    static RefPtr<Sprite> create(const std::string& picture);
    std::string_view typeName() const override { return "Sprite"; }

    // Changes the picture; the content size becomes the picture's size (0 when missing).
    void setPicture(const std::string& picture);
    const std::string& picture() const { return picture_; }
    void setTexture(const RefPtr<Texture>& texture, const std::string& name);
    Texture* texture() const { return texture_.get(); }

    void setBlendFunc(BlendFunc b) { change(blend_, b); }
    BlendFunc blendFunc() const { return blend_; }
    void setColorMask(ColorMask m) { change(mask_, m); }
    void setColor(Color c) { change(color_, c); }
    Color color() const { return color_; }

    void draw(Renderer& r, const Affine& world, float opacity) override;

  private:
    std::string picture_;
    RefPtr<Texture> texture_;
    BlendFunc blend_;
    ColorMask mask_;
    Color color_;
};

// The quad that draws `texture` over a node's content box of `size` under `world`, flipped as
// asked, tinted by `color` and faded by `opacity` (0..1). Sprites and buttons draw with it.
Quad pictureQuad(const Texture& texture, const Affine& world, Size size, bool flipX, bool flipY,
                 Color color, float opacity);

}  // namespace engine
