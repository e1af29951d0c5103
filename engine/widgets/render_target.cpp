/*
 * Lets nodes be drawn into a texture, which the scene then shows through a sprite. The calls go
 * begin, draw(Node&), end; drawing outside that pair is ignored, while clear needs no begin. The
 * work goes to the current engine's renderer and is skipped when there is no engine. Clearing and
 * drawing both call damage, because the pixels change while the node itself does not.
 */
#include "engine/render_target.h"

#include "engine/engine.h"
#include "engine/texture.h"

namespace engine {
namespace {

// Passes drawing on with colour writes narrowed to the target's mask, so that a brush drawn
// with alpha-only writes leaves the cover's colour alone whatever the brush sprite's own mask.
class MaskedRenderer final : public Renderer {
  public:
    MaskedRenderer(Renderer& to, ColorMask mask) : to_(to), mask_(mask) {}
    void beginFrame(Size design, Color clear) override { to_.beginFrame(design, clear); }
    void endFrame() override { to_.endFrame(); }
    void drawQuad(Texture* texture, const Quad& quad, BlendFunc blend, ColorMask mask) override {
        // Each channel needs both masks: a brush that writes all four, under an alpha-only target,
        // comes out as {false, false, false, true}.
        to_.drawQuad(texture, quad, blend,
                     {mask.r && mask_.r, mask.g && mask_.g, mask.b && mask_.b, mask.a && mask_.a});
    }
    void pushClip(const Rect& world) override { to_.pushClip(world); }
    void popClip() override { to_.popClip(); }
    void drawOverlay(Color color) override { to_.drawOverlay(color); }
    void targetClear(Texture* t, Color c) override { to_.targetClear(t, c); }
    void targetBegin(Texture* t) override { to_.targetBegin(t); }
    void targetEnd(Texture* t) override { to_.targetEnd(t); }
    void targetRelease(Texture* t) override { to_.targetRelease(t); }
    void flush() override { to_.flush(); }
    int drawCalls() const override { return to_.drawCalls(); }

  private:
    // Held by reference, so this wrapper must not outlive the renderer; draw makes one on the
    // stack for each call.
    Renderer& to_;
    ColorMask mask_;
};

}  // namespace

RefPtr<RenderTarget> RenderTarget::create(int width, int height) {
    return make<RenderTarget>(width, height);
}

// A negative width or height becomes 0 before the texture is made.
RenderTarget::RenderTarget(int width, int height)
    : texture_(make<Texture>("(render target)", width < 0 ? 0 : width, height < 0 ? 0 : height)),
      sprite_(Sprite::create()) {
    sprite_->setTexture(texture_, texture_->name());
    // With the anchor at the corner, the picture starts at this node's own origin.
    sprite_->setAnchorPoint({0, 0});
    setContentSize(sprite_->contentSize());
}

RenderTarget::~RenderTarget() {
    if (!Engine::exists()) return;
    Renderer& r = Engine::current().renderer();
    // A target destroyed between begin and end is closed first, so the renderer is not left
    // drawing into a released texture.
    if (drawing_) r.targetEnd(texture_.get());
    r.targetRelease(texture_.get());
}

void RenderTarget::clear(Color c) {
    if (!Engine::exists()) return;
    Engine::current().renderer().targetClear(texture_.get(), c);
    damage();
}

void RenderTarget::begin() {
    // A second begin is ignored, which keeps each targetBegin paired with one targetEnd.
    if (drawing_ || !Engine::exists()) return;
    drawing_ = true;
    Engine::current().renderer().targetBegin(texture_.get());
}

void RenderTarget::draw(Node& node) {
    if (!drawing_ || !Engine::exists()) return;
    Renderer& r = Engine::current().renderer();
    MaskedRenderer masked(r, mask_);
    // Drawing into a target cannot be done again, so its pictures are uploaded first.
    if (r.beginLookAhead(true)) {
        // The node may be visited twice, here to find the pictures it wants and below to draw
        // them, so its drawing must not change state that alters the second pass.
        node.visit(masked, Affine::identity(), 1.0f);
        r.endLookAhead();
        uploadWanted(r);
    }
    // Starting from identity and full opacity leaves out the transforms and fading of the node's
    // parents.
    node.visit(masked, Affine::identity(), 1.0f);
    damage();  // the picture the scene shows has new pixels
}

void RenderTarget::end() {
    if (!drawing_ || !Engine::exists()) return;
    drawing_ = false;
    Engine::current().renderer().targetEnd(texture_.get());
}

void RenderTarget::flush() {
    if (Engine::exists()) Engine::current().renderer().flush();
}

// This overload shows the finished picture in the scene. The constructor does not add the sprite
// as a child, so it is visited by hand with this node's transform and opacity.
void RenderTarget::draw(Renderer& r, const Affine& world, float opacity) {
    sprite_->visit(r, world, opacity);
}

}  // namespace engine
