/*
 * Looks a picture up by name in the engine's texture cache, takes the content size from the
 * texture found, and draws it as one quad whose corners are that size mapped through the world
 * transform.
 */
#include "engine/sprite.h"

#include <utility>

#include "engine/engine.h"

namespace engine {

RefPtr<Sprite> Sprite::create() {
    return make<Sprite>();
}

RefPtr<Sprite> Sprite::create(const std::string& picture) {
    RefPtr<Sprite> s = make<Sprite>();
    s->setPicture(picture);
    return s;
}

void Sprite::setPicture(const std::string& picture) {
    // With no engine there is no cache to ask: the sprite keeps the name, has no texture and draws
    // nothing.
    RefPtr<Texture> t = Engine::exists() ? Engine::current().textures().get(picture) : nullptr;
    setTexture(t, picture);
}

void Sprite::setTexture(const RefPtr<Texture>& texture, const std::string& name) {
    if (texture_ != texture) damage();
    texture_ = texture;
    picture_ = name;
    setContentSize(texture ? Size{float(texture->width()), float(texture->height())} : Size{});
}

Quad pictureQuad(const Texture& texture, const Affine& world, Size size, bool flipX, bool flipY,
                 Color color, float opacity) {
    Quad q;
    q.pos[0] = world.apply(Vec2{0, 0});
    q.pos[1] = world.apply(Vec2{size.width, 0});
    q.pos[2] = world.apply(Vec2{0, size.height});
    q.pos[3] = world.apply(Vec2{size.width, size.height});
    float u0 = 0, u1 = 1, v0 = 1, v1 = 0;  // v = 0 is the picture's top row
    if (flipX) std::swap(u0, u1);
    // Flips swap texture coordinates, so the corners stay put; flipping a render target vertically
    // swaps v twice, back to 1 and 0.
    if (flipY) std::swap(v0, v1);
    // Render targets hold their rows bottom-up.
    if (texture.isRenderTarget()) std::swap(v0, v1);
    q.uv[0] = {u0, v0};
    q.uv[1] = {u1, v0};
    q.uv[2] = {u0, v1};
    q.uv[3] = {u1, v1};
    q.color = color;
    // Adding 0.5 rounds to nearest: opacity 0.5 gives 128, and 1 gives 255.
    q.color.a = static_cast<std::uint8_t>(opacity * 255.0f + 0.5f);
    return q;
}

void Sprite::draw(Renderer& r, const Affine& world, float opacity) {
    if (!texture_ || opacity <= 0) return;
    const Quad q =
        pictureQuad(*texture_, world, contentSize(), isFlippedX(), isFlippedY(), color_, opacity);
    r.drawQuad(texture_.get(), q, blend_, mask_);
}

}  // namespace engine
