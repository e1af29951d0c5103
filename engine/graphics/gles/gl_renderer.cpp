#include "engine/gl_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/texture.h"
#include "gles/readback.h"
#include "gles/shader.h"

namespace engine {
namespace {

// Quads per draw call at most; keeps every index within 16 bits.
constexpr int kMaxQuads = 4096;

struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;  // premultiplied
};
static_assert(sizeof(Vertex) == 20);

struct GpuTexture {
    GLuint texture = 0;
    GLuint framebuffer = 0;  // render targets only
    int width = 0;
    int height = 0;
    bool target = false;
    bool opaque = false;  // every pixel has full alpha
    bool broken = false;  // the picture could not be decoded: its quads draw nothing
    WeakPtr<Texture> owner;
};

// What a batch shares; a change of any of it starts a new draw call.
struct BatchKey {
    GLuint texture = 0;
    BlendFunc blend;
    ColorMask mask;
    bool operator==(const BatchKey&) const = default;
};

// Where drawing goes: the frame's framebuffer or a render target, with its own clips.
struct Destination {
    Texture* target = nullptr;
    GLuint framebuffer = 0;
    int width = 0;  // pixels
    int height = 0;
    Size design;  // the units drawing comes in
    std::vector<Rect> clips;
};

std::uint8_t scale255(unsigned c, unsigned a) {
    return std::uint8_t((c * a + 127) / 255);
}

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

// Our targets hold premultiplied colour, so a write that scales only alpha would leave colour
// behind where the cover is rubbed away. With a zero source factor the blend scales what is
// there by one factor; applying it to colour as well keeps the straight colour unchanged, which
// is what an alpha-only write means.
ColorMask effectiveMask(BlendFunc blend, ColorMask mask) {
    if (!mask.r && !mask.g && !mask.b && mask.a && blend.src == blend::kZero) return {};
    return mask;
}

// A fully transparent premultiplied source is all zeros: these destination factors keep what
// is there.
bool transparentIsNoOp(BlendFunc blend) {
    return blend.dst == blend::kOne || blend.dst == blend::kOneMinusSrcAlpha;
}

class GlesRenderer final : public GlRenderer {
  public:
    explicit GlesRenderer(gles::QuadProgram program);
    ~GlesRenderer() override;

    // Implements GlRenderer.
    void setFramebuffer(unsigned framebuffer, int width, int height) override;
    bool upload(Texture* texture, const Image& image) override;
    Image readTarget(Texture* target) override;

    // Implements Renderer.
    void beginFrame(Size design, Color clear) override;
    void endFrame() override;
    void drawQuad(Texture* texture, const Quad& quad, BlendFunc blend, ColorMask mask) override;
    void pushClip(const Rect& world) override;
    void popClip() override;
    void drawOverlay(Color color) override;
    void targetClear(Texture* target, Color color) override;
    void targetBegin(Texture* target) override;
    void targetEnd(Texture* target) override;
    void targetRelease(Texture* target) override;
    void flush() override;
    int drawCalls() const override { return drawCalls_; }

  private:
    void bindPipeline();
    void applyDestination();
    void applyScissor();
    void setMask(ColorMask mask);
    void clearTo(Color color);
    void flushBatch();
    void addQuad(const BatchKey& key, const Quad& quad, bool opaque);
    GpuTexture* resolve(Texture* texture);
    GpuTexture* resolveTarget(Texture* target);
    void deleteGpu(GpuTexture& g);
    void sweepDeadTextures();

    gles::QuadProgram program_;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint white_ = 0;

    Destination frame_;
    std::vector<Destination> targets_;  // open render targets, innermost last
    std::unordered_map<std::uint64_t, GpuTexture> textures_;

    BatchKey batchKey_;
    std::vector<Vertex> vertices_;
    bool batchOpaque_ = true;  // every quad so far covers what is under it
    int drawCalls_ = 0;

    // GL state as last set, so batches only change what differs.
    GLuint boundTexture_ = 0;
    BlendFunc boundBlend_;
    bool blending_ = true;
    ColorMask boundMask_;
};

GlesRenderer::GlesRenderer(gles::QuadProgram program) : program_(program) {
    vertices_.reserve(std::size_t(kMaxQuads) * 4);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    std::vector<GLushort> indices;
    indices.reserve(std::size_t(kMaxQuads) * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        // Corners come bottom-left, bottom-right, top-left, top-right.
        const auto base = GLushort(q * 4);
        for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(GLushort(base + i));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);

    // Untextured quads sample one white pixel, so every quad goes through the same program.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    setFramebuffer(0, viewport[2], viewport[3]);
    bindPipeline();
}

GlesRenderer::~GlesRenderer() {
    for (auto& [id, g] : textures_) deleteGpu(g);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteProgram(program_.program);
}

void GlesRenderer::setFramebuffer(unsigned framebuffer, int width, int height) {
    frame_.framebuffer = framebuffer;
    frame_.width = std::max(width, 0);
    frame_.height = std::max(height, 0);
    if (frame_.design.width <= 0 || frame_.design.height <= 0)
        frame_.design = {float(frame_.width), float(frame_.height)};
}

bool GlesRenderer::upload(Texture* texture, const Image& image) {
    if (!texture || texture->isRenderTarget() || image.empty() ||
        image.rgba.size() < std::size_t(image.width) * std::size_t(image.height) * 4)
        return false;
    flushBatch();
    GpuTexture& g = textures_[texture->id()];
    if (g.texture == 0) glGenTextures(1, &g.texture);
    g.width = image.width;
    g.height = image.height;
    g.broken = false;
    g.owner = WeakPtr<Texture>(texture);
    g.opaque = true;

    std::vector<std::uint8_t> premultiplied(
        image.rgba.begin(), image.rgba.begin() + std::ptrdiff_t(image.width) * image.height * 4);
    for (std::size_t i = 0; i < premultiplied.size(); i += 4) {
        std::uint8_t* p = &premultiplied[i];
        if (p[3] == 255) continue;
        g.opaque = false;
        for (int c = 0; c < 3; ++c) p[c] = scale255(p[c], p[3]);
    }
    glBindTexture(GL_TEXTURE_2D, g.texture);
    boundTexture_ = g.texture;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Pictures are rarely powers of two, which GL ES 2 only samples clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows go in top first, so v = 0 is the picture's top row as the quads expect.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 premultiplied.data());
    return true;
}

Image GlesRenderer::readTarget(Texture* target) {
    GpuTexture* g = resolveTarget(target);
    if (!g) return {};
    flushBatch();
    Image image = gles::readFramebuffer(g->framebuffer, g->width, g->height);
    glBindFramebuffer(GL_FRAMEBUFFER,
                      targets_.empty() ? frame_.framebuffer : targets_.back().framebuffer);
    return image;
}

void GlesRenderer::beginFrame(Size design, Color clear) {
    flushBatch();
    targets_.clear();
    frame_.design = design;
    frame_.clips.clear();
    drawCalls_ = 0;
    sweepDeadTextures();
    bindPipeline();
    applyDestination();
    clearTo(clear);
}

void GlesRenderer::endFrame() {
    flushBatch();
    if (!targets_.empty()) {
        // A target left open would swallow the next frame.
        targets_.clear();
        applyDestination();
    }
}

void GlesRenderer::drawQuad(Texture* texture, const Quad& quad, BlendFunc blend, ColorMask mask) {
    if (quad.color.a == 0 && transparentIsNoOp(blend)) return;
    BatchKey key{white_, blend, effectiveMask(blend, mask)};
    bool opaque = quad.color.a == 255;
    if (texture) {
        // A target cannot be read while it is being drawn into.
        if (!targets_.empty() && targets_.back().target == texture) return;
        GpuTexture* g = resolve(texture);
        if (!g || g->broken) return;
        key.texture = g->texture;
        opaque = opaque && g->opaque;
    }
    addQuad(key, quad, opaque);
}

void GlesRenderer::addQuad(const BatchKey& key, const Quad& quad, bool opaque) {
    if (!(key == batchKey_) || vertices_.size() >= std::size_t(kMaxQuads) * 4) {
        flushBatch();
        batchKey_ = key;
    }
    batchOpaque_ = batchOpaque_ && opaque;
    const Color c = quad.color;
    const std::uint8_t r = scale255(c.r, c.a), g = scale255(c.g, c.a), b = scale255(c.b, c.a);
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back(
            {quad.pos[i].x, quad.pos[i].y, quad.uv[i].x, quad.uv[i].y, r, g, b, c.a});
    }
}

void GlesRenderer::pushClip(const Rect& world) {
    flushBatch();
    auto& clips = targets_.empty() ? frame_.clips : targets_.back().clips;
    clips.push_back(clips.empty() ? world : intersect(world, clips.back()));
    applyScissor();
}

void GlesRenderer::popClip() {
    flushBatch();
    auto& clips = targets_.empty() ? frame_.clips : targets_.back().clips;
    if (!clips.empty()) clips.pop_back();
    applyScissor();
}

void GlesRenderer::drawOverlay(Color color) {
    if (color.a == 0) return;
    flushBatch();
    // Full screen means past any clip too.
    glDisable(GL_SCISSOR_TEST);
    const Destination& d = targets_.empty() ? frame_ : targets_.back();
    Quad q;
    q.pos[0] = {0, 0};
    q.pos[1] = {d.design.width, 0};
    q.pos[2] = {0, d.design.height};
    q.pos[3] = {d.design.width, d.design.height};
    q.color = color;
    addQuad({white_, BlendFunc{}, ColorMask{}}, q, color.a == 255);
    flushBatch();
    applyScissor();
}

void GlesRenderer::targetClear(Texture* target, Color color) {
    GpuTexture* g = resolveTarget(target);
    if (!g) return;
    flushBatch();
    glBindFramebuffer(GL_FRAMEBUFFER, g->framebuffer);
    glDisable(GL_SCISSOR_TEST);
    clearTo(color);
    applyDestination();
}

void GlesRenderer::targetBegin(Texture* target) {
    GpuTexture* g = resolveTarget(target);
    if (!g) return;
    flushBatch();
    Destination d;
    d.target = target;
    d.framebuffer = g->framebuffer;
    d.width = g->width;
    d.height = g->height;
    d.design = {float(g->width), float(g->height)};
    targets_.push_back(std::move(d));
    // Targets are drawn into outside frames too, so the pipeline may not be set up yet.
    bindPipeline();
    applyDestination();
}

void GlesRenderer::targetEnd(Texture* target) {
    if (targets_.empty() || targets_.back().target != target) return;
    flushBatch();
    targets_.pop_back();
    applyDestination();
}

void GlesRenderer::targetRelease(Texture* target) {
    if (!target) return;
    auto it = textures_.find(target->id());
    if (it == textures_.end()) return;
    flushBatch();
    for (const Destination& d : targets_) {
        if (d.target == target) return;  // still being drawn into
    }
    deleteGpu(it->second);
    textures_.erase(it);
}

void GlesRenderer::flush() {
    flushBatch();
    glFlush();
}

void GlesRenderer::bindPipeline() {
    glUseProgram(program_.program);
    glUniform1i(program_.sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(gles::kAttrPosition);
    glEnableVertexAttribArray(gles::kAttrTexCoord);
    glEnableVertexAttribArray(gles::kAttrColor);
    glVertexAttribPointer(gles::kAttrPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(gles::kAttrTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(gles::kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blending_ = true;
    glBlendFunc(boundBlend_.src, boundBlend_.dst);
    glColorMask(boundMask_.r, boundMask_.g, boundMask_.b, boundMask_.a);
    glBindTexture(GL_TEXTURE_2D, boundTexture_);
}

void GlesRenderer::applyDestination() {
    const Destination& d = targets_.empty() ? frame_ : targets_.back();
    glBindFramebuffer(GL_FRAMEBUFFER, d.framebuffer);
    glViewport(0, 0, d.width, d.height);
    // Exact fit: the design area fills the destination, stretched in x and y on its own.
    const float w = d.design.width > 0 ? d.design.width : 1.f;
    const float h = d.design.height > 0 ? d.design.height : 1.f;
    glUniform4f(program_.transform, 2.f / w, 2.f / h, -1.f, -1.f);
    applyScissor();
}

void GlesRenderer::applyScissor() {
    const Destination& d = targets_.empty() ? frame_ : targets_.back();
    if (d.clips.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& r = d.clips.back();
    const float sx = d.design.width > 0 ? d.width / d.design.width : 1.f;
    const float sy = d.design.height > 0 ? d.height / d.design.height : 1.f;
    const auto x0 = GLint(std::lround(r.minX() * sx)), x1 = GLint(std::lround(r.maxX() * sx));
    const auto y0 = GLint(std::lround(r.minY() * sy)), y1 = GLint(std::lround(r.maxY() * sy));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GlesRenderer::setMask(ColorMask mask) {
    if (mask == boundMask_) return;
    glColorMask(mask.r, mask.g, mask.b, mask.a);
    boundMask_ = mask;
}

void GlesRenderer::clearTo(Color color) {
    setMask(ColorMask{});  // the mask limits clears too
    glClearColor(scale255(color.r, color.a) / 255.f, scale255(color.g, color.a) / 255.f,
                 scale255(color.b, color.a) / 255.f, color.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlesRenderer::flushBatch() {
    if (vertices_.empty()) return;
    if (batchKey_.texture != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, batchKey_.texture);
        boundTexture_ = batchKey_.texture;
    }
    // Opaque quads under the usual blend just replace what is there, and reading the pixels
    // back to blend is much of the software rasteriser's work (backgrounds are full screen).
    const bool blended = !(batchOpaque_ && batchKey_.blend == BlendFunc{});
    if (blended != blending_) {
        if (blended)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        blending_ = blended;
    }
    if (blended && !(batchKey_.blend == boundBlend_)) {
        glBlendFunc(batchKey_.blend.src, batchKey_.blend.dst);
        boundBlend_ = batchKey_.blend;
    }
    setMask(batchKey_.mask);
    // Orphaning the buffer each time lets the driver keep the last batch's copy in flight.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    vertices_.clear();
    batchOpaque_ = true;
}

GpuTexture* GlesRenderer::resolve(Texture* texture) {
    if (texture->isRenderTarget()) return resolveTarget(texture);
    auto it = textures_.find(texture->id());
    if (it != textures_.end()) return &it->second;
    // First use: decode and upload now.
    if (!upload(texture, texture->pixels())) {
        GpuTexture& g = textures_[texture->id()];
        g.broken = true;
        g.owner = WeakPtr<Texture>(texture);
        return &g;
    }
    return &textures_[texture->id()];
}

GpuTexture* GlesRenderer::resolveTarget(Texture* target) {
    if (!target || !target->isRenderTarget() || target->width() <= 0 || target->height() <= 0)
        return nullptr;
    auto it = textures_.find(target->id());
    if (it != textures_.end()) return &it->second;
    flushBatch();
    GpuTexture g;
    g.target = true;
    g.width = target->width();
    g.height = target->height();
    g.owner = WeakPtr<Texture>(target);
    glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    boundTexture_ = g.texture;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &g.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // A new target starts transparent.
        glDisable(GL_SCISSOR_TEST);
        clearTo(Color{0, 0, 0, 0});
    }
    applyDestination();
    if (!complete) {
        std::fprintf(stderr, "warning: render target \"%s\" (%dx%d) cannot be drawn into\n",
                     target->name().c_str(), g.width, g.height);
        deleteGpu(g);
        return nullptr;
    }
    return &textures_.emplace(target->id(), std::move(g)).first->second;
}

void GlesRenderer::deleteGpu(GpuTexture& g) {
    if (g.framebuffer) glDeleteFramebuffers(1, &g.framebuffer);
    if (g.texture) {
        if (boundTexture_ == g.texture) boundTexture_ = 0;
        glDeleteTextures(1, &g.texture);
    }
    g.framebuffer = g.texture = 0;
}

void GlesRenderer::sweepDeadTextures() {
    // Pictures the cache has let go of take their GPU copies with them.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.owner) {
            deleteGpu(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create() {
    gles::QuadProgram program;
    std::string error;
    if (!gles::buildQuadProgram(&program, &error)) {
        std::fprintf(stderr, "error: GL renderer unavailable: %s\n", error.c_str());
        return nullptr;
    }
    return std::make_unique<GlesRenderer>(program);
}

}  // namespace engine
