#pragma once
// The renderer a host gives the engine before it has a GL context: it draws nothing until the
// GL renderer is attached, then draws through it.

#include <memory>

#include "engine/gl_renderer.h"
#include "engine/texture.h"

namespace velorine::host {

// The engine is made before the GL context, because the start-up hook logs through it and
// says what context it wants; so its renderer starts out drawing nothing and takes the GL
// renderer once the context exists.
class WindowRenderer final : public engine::Renderer {
  public:
    void attach(std::unique_ptr<engine::GlRenderer> gl) {
        gl_ = std::move(gl);
        if (gl_) gl_->setPictureBudget(budget_);
    }
    engine::GlRenderer* gl() const { return gl_.get(); }

    // Implements Renderer.
    void beginFrame(engine::Size design, engine::Color clear) override {
        to().beginFrame(design, clear);
    }
    void endFrame() override { to().endFrame(); }
    void drawQuad(engine::Texture* t, const engine::Quad& q, engine::BlendFunc b,
                  engine::ColorMask m) override {
        to().drawQuad(t, q, b, m);
    }
    void pushClip(const engine::Rect& world) override { to().pushClip(world); }
    void popClip() override { to().popClip(); }
    void drawOverlay(engine::Color color) override { to().drawOverlay(color); }
    void targetClear(engine::Texture* t, engine::Color color) override {
        to().targetClear(t, color);
    }
    void targetBegin(engine::Texture* t) override { to().targetBegin(t); }
    void targetEnd(engine::Texture* t) override { to().targetEnd(t); }
    void targetRelease(engine::Texture* t) override { to().targetRelease(t); }
    void flush() override { to().flush(); }
    int drawCalls() const override { return gl_ ? gl_->drawCalls() : 0; }
    bool upload(engine::Texture* t, const engine::Image& image) override {
        return to().upload(t, image);
    }
    std::vector<engine::RefPtr<engine::Texture>> takeWanted() override { return to().takeWanted(); }
    bool beginLookAhead(bool always) override { return to().beginLookAhead(always); }
    void endLookAhead() override { to().endLookAhead(); }
    // Kept for a GL renderer attached later.
    void setPictureBudget(std::size_t bytes) override {
        budget_ = bytes;
        if (gl_) gl_->setPictureBudget(bytes);
    }

  private:
    engine::Renderer& to() { return gl_ ? static_cast<engine::Renderer&>(*gl_) : none_; }
    std::unique_ptr<engine::GlRenderer> gl_;
    engine::NullRenderer none_;
    std::size_t budget_ = engine::kDefaultPictureBudget;
};

}  // namespace velorine::host
