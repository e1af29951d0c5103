#include "engine/gl_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/texture.h"
#include "gles/hidden_cells.h"
#include "gles/readback.h"
#include "gles/shader.h"
#include "gles/solid_parts.h"

namespace engine {
namespace {

// Quads per draw call at most; keeps every index within 16 bits.
constexpr int kMaxQuads = 4096;
constexpr std::size_t kMaxCallVertices = 65536;
// Quads held back before drawing at most; each gets its own depth, kept apart even in a
// 16-bit depth buffer.
constexpr int kMaxHeldQuads = 16384;
// Hidden-surface removal pays when the quads held cover the destination this many times over.
constexpr float kOverdrawToHide = 1.5f;
// Solid parts smaller than this (square design units) are not worth a depth polygon. Each
// polygon costs the software rasteriser set-up time on one thread, while the pixels it saves
// are shared out over all of them, so the caps beside a picture's solid rectangle must be big.
constexpr float kMinSolidArea = 256;
constexpr float kMinCapArea = 4096;
// How far inside a quad's edges its depth polygons stay (design units).
constexpr float kEdgeSliver = 1.f / 32;

struct Vertex {
    float x, y, z, u, v;
    std::uint8_t r, g, b, a;  // premultiplied
};
static_assert(sizeof(Vertex) == 24);

// Untextured quads and fully opaque pictures.
const gles::SolidParts kWholeQuad = gles::wholeQuad();

struct GpuTexture {
    GLuint texture = 0;
    GLuint framebuffer = 0;  // render targets only
    int width = 0;
    int height = 0;
    bool target = false;
    bool opaque = false;  // every pixel has full alpha
    gles::SolidParts solid;
    bool broken = false;  // the picture has no pixels: its quads draw nothing
    WeakPtr<Texture> owner;
    std::size_t bytes = 0;        // a picture's decoded size, counted against the budget
    std::uint64_t lastDrawn = 0;  // the frame that last showed it
};

struct Scissor {
    bool on = false;
    GLint x = 0, y = 0;
    GLsizei width = 0, height = 0;
    bool operator==(const Scissor&) const = default;
};

// What a batch shares; a change of any of it starts a new draw call.
struct BatchKey {
    GLuint texture = 0;
    BlendFunc blend;
    ColorMask mask;
    Scissor scissor;
    bool operator==(const BatchKey&) const = default;
};

struct Batch {
    BatchKey key;
    bool opaque = true;  // every quad covers what is under it
    bool grey = true;    // every quad's colour has four equal channels
    std::size_t firstQuad = 0;
    std::size_t quads = 0;
};

// A depth-only polygon over a held quad's solid part, `count` vertices from `first`.
struct SolidRun {
    std::size_t first = 0;
    std::size_t count = 0;
};

// A quad's upright bounds, and whether all its corners are finite.
struct QuadBounds {
    Vec2 least, most;
    bool finite = true;
};

QuadBounds boundsOf(const Quad& quad) {
    QuadBounds b{quad.pos[0], quad.pos[0]};
    for (const Vec2 p : quad.pos) {
        b.finite = b.finite && std::isfinite(p.x) && std::isfinite(p.y);
        b.least = {std::min(b.least.x, p.x), std::min(b.least.y, p.y)};
        b.most = {std::max(b.most.x, p.x), std::max(b.most.y, p.y)};
    }
    return b;
}

// A held quad's bounds and its solid runs, `runs` of them from `firstRun`.
struct HeldQuad {
    QuadBounds bounds;
    std::size_t firstRun = 0;
    std::size_t runs = 0;
    bool rectangle = false;  // the first run is its solid rectangle
    bool hidden = false;     // left out: nearer quads cover every pixel of it
};

// What a render target was given, so it can be drawn again on a new context: its clear (or a
// copy of its pixels as GL holds them, bottom row first and premultiplied) and the quads drawn
// into it since.
struct TargetDraw {
    RefPtr<Texture> picture;  // null for an untextured quad
    Quad quad;
    BlendFunc blend;
    ColorMask mask;
    Scissor scissor;
};
struct TargetLog {
    WeakPtr<Texture> owner;
    bool cleared = false;
    Color clear;
    std::vector<std::uint8_t> pixels;
    std::vector<TargetDraw> draws;
    bool pending = false;  // to be drawn back once the pictures it was drawn from are uploaded
};
// A cover rubbed for long is copied once its list grows this long, instead of growing further.
constexpr std::size_t kMaxTargetDraws = 4096;

// Where drawing goes: the frame's framebuffer or a render target, with its own clips.
struct Destination {
    Texture* target = nullptr;
    GLuint framebuffer = 0;
    int width = 0;  // pixels
    int height = 0;
    Size design;  // the units drawing comes in
    std::vector<Rect> clips;
    bool depth = false;  // has a depth buffer
};

// A render target as a destination: its own pixels are its design units.
Destination targetDestination(Texture* target, GLuint framebuffer, int width, int height) {
    Destination d;
    d.target = target;
    d.framebuffer = framebuffer;
    d.width = width;
    d.height = height;
    d.design = {float(width), float(height)};
    return d;
}

// Exact fit: the design area fills the destination, stretched in x and y on its own.
void setDesignToClip(GLint transform, const Destination& d) {
    const float w = d.design.width > 0 ? d.design.width : 1.f;
    const float h = d.design.height > 0 ? d.design.height : 1.f;
    glUniform4f(transform, 2.f / w, 2.f / h, -1.f, -1.f);
}

std::uint8_t scale255(unsigned c, unsigned a) {
    return std::uint8_t((c * a + 127) / 255);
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

// With these blends a source of full alpha replaces what is under it.
bool opaqueSourceReplaces(BlendFunc blend) {
    return blend.dst == blend::kOneMinusSrcAlpha &&
           (blend.src == blend::kOne || blend.src == blend::kSrcAlpha);
}

class GlesRenderer final : public GlRenderer {
  public:
    explicit GlesRenderer(gles::QuadProgram program);
    ~GlesRenderer() override;

    // Implements GlRenderer.
    void setFramebuffer(unsigned framebuffer, int width, int height) override;
    bool upload(Texture* texture, const Image& image) override;
    std::vector<RefPtr<Texture>> takeWanted() override;
    bool beginLookAhead(bool always) override;
    void endLookAhead() override;
    void setPictureBudget(std::size_t bytes) override { budget_ = bytes; }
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
    int hiddenQuads() const override { return hiddenQuads_; }
    void deviceLost(bool freeObjects) override;
    bool deviceRestored() override;
    bool deviceIsLost() const override { return lost_; }

  private:
    void makeObjects();
    void freeObjects();
    void logTargetDraw(Texture* picture, const Quad& quad, BlendFunc blend, ColorMask mask,
                       const Scissor& scissor);
    TargetLog& logOf(Texture* target);
    void copyTargetPixels(TargetLog& log, Texture* target);
    void redrawTarget(Texture* target, TargetLog& log, bool waitForPictures);
    void redrawIfPending(Texture* target);
    void bindPipeline();
    void applyDestination();
    void useDestination();
    void bindFramebuffer(GLuint framebuffer);
    // GL's binding was changed behind the tracking (or may be, by the host): bind again before
    // the next drawing.
    void forgetFramebuffer() {
        framebufferKnown_ = false;
        destinationStale_ = true;
    }
    Scissor currentScissor() const;
    void setScissor(const Scissor& scissor);
    void setMask(ColorMask mask);
    void setBlending(bool on);
    void pointAttributesAt(std::size_t firstVertex);
    void clearTo(Color color);
    void flushBatch();
    void leaveOutHiddenQuads(const Destination& d);
    void hideCoveredPixels();
    void addQuad(const BatchKey& key, const Quad& quad, const QuadBounds& bounds, bool opaque,
                 const gles::SolidParts* solid);
    void addSolids(const Quad& quad, const gles::SolidParts& solid, float z);
    // The GPU copy a quad draws from: a target's, or a picture's once uploaded (else wanted).
    GpuTexture* resolve(Texture* texture);
    GpuTexture* resolveTarget(Texture* target);
    void want(Texture* picture);
    void keepToBudget();
    void deleteGpu(GpuTexture& g);
    void sweepDeadTextures();

    gles::QuadProgram program_;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint solidIndexBuffer_ = 0;
    GLuint white_ = 0;

    Destination frame_;
    std::vector<Destination> targets_;  // open render targets, innermost last
    std::unordered_map<std::uint64_t, GpuTexture> textures_;

    // Pictures met with no GPU copy, each once, in order, until the engine takes them.
    bool lookingAhead_ = false;
    std::uint64_t lookedAheadTo_ = 0;  // the newest texture id when the last look began
    std::vector<RefPtr<Texture>> wanted_;
    std::unordered_set<std::uint64_t> noted_;
    // Decoded pictures held, against the budget; frames are counted for least recently drawn.
    std::size_t pictureBytes_ = 0;
    std::size_t budget_ = kDefaultPictureBudget;
    bool overBudgetSaid_ = false;
    std::uint64_t frameNo_ = 0;

    // Drawing held back until something needs it done, so the pixels later opaque quads will
    // cover can be found first and skipped.
    std::vector<Batch> batches_;
    std::vector<Vertex> vertices_;
    std::vector<Vertex> solids_;  // depth-only polygons over the held quads' opaque parts
    std::vector<SolidRun> solidRuns_;
    std::vector<Vertex> nearestFirst_;  // the same, reordered for the depth pass
    std::vector<GLushort> solidIndices_;
    std::vector<HeldQuad> held_;
    gles::HiddenCells hiddenCells_;
    // By texture id, which is creation order: a target drawn from another is redrawn after it.
    std::map<std::uint64_t, TargetLog> targetLogs_;
    bool lost_ = false;
    std::size_t heldQuads_ = 0;
    float heldArea_ = 0;
    int drawCalls_ = 0;
    int hiddenQuads_ = 0;

    // GL state as last set, so batches only change what differs.
    GLuint boundTexture_ = 0;
    // The destination is bound when something is drawn into it, not when it changes: a run of
    // drawing into one target (a brush stamped move after move) keeps it bound throughout, and
    // the software rasteriser gets it as one piece of work instead of one per stamp.
    bool destinationStale_ = true;
    GLuint boundFramebuffer_ = 0;
    bool framebufferKnown_ = false;  // hosts bind their own between frames
    BlendFunc boundBlend_;
    bool blending_ = true;
    ColorMask boundMask_;
    Scissor boundScissor_;
};

GlesRenderer::GlesRenderer(gles::QuadProgram program) : program_(program) {
    vertices_.reserve(std::size_t(kMaxQuads) * 4);
    solids_.reserve(std::size_t(kMaxQuads) * 4);
    makeObjects();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    setFramebuffer(0, viewport[2], viewport[3]);
    bindPipeline();
}

// The buffers and the white picture every context needs; the programs come with the renderer.
void GlesRenderer::makeObjects() {
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenBuffers(1, &solidIndexBuffer_);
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
    boundTexture_ = white_;
}

GlesRenderer::~GlesRenderer() {
    // A lost context took everything with it.
    if (!lost_) freeObjects();
}

void GlesRenderer::freeObjects() {
    for (auto& [id, g] : textures_) deleteGpu(g);
    textures_.clear();
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &solidIndexBuffer_);
    glDeleteProgram(program_.program);
    glDeleteProgram(program_.greyProgram);
    glDeleteProgram(program_.depthProgram);
}

void GlesRenderer::setFramebuffer(unsigned framebuffer, int width, int height) {
    flushBatch();
    frame_.framebuffer = framebuffer;
    frame_.width = std::max(width, 0);
    frame_.height = std::max(height, 0);
    if (lost_) return;  // asked again when the context is back
    GLint bound = 0, depthBits = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    forgetFramebuffer();
    frame_.depth = depthBits > 0;
    if (frame_.design.width <= 0 || frame_.design.height <= 0)
        frame_.design = {float(frame_.width), float(frame_.height)};
}

bool GlesRenderer::upload(Texture* texture, const Image& image) {
    if (lost_ || !texture || texture->isRenderTarget()) return false;
    if (image.empty() ||
        image.rgba.size() < std::size_t(image.width) * std::size_t(image.height) * 4) {
        // A picture with no pixels is not wanted again; one already shown keeps its own.
        GpuTexture& g = textures_[texture->id()];
        if (g.texture == 0) {
            g.broken = true;
            g.owner = WeakPtr<Texture>(texture);
        }
        return false;
    }
    GpuTexture& g = textures_[texture->id()];
    // Held quads may show the old pixels.
    if (g.texture != 0) flushBatch();
    if (g.texture == 0) glGenTextures(1, &g.texture);
    g.width = image.width;
    g.height = image.height;
    g.broken = false;
    g.owner = WeakPtr<Texture>(texture);
    pictureBytes_ -= g.bytes;
    g.bytes = std::size_t(image.width) * std::size_t(image.height) * 4;
    pictureBytes_ += g.bytes;
    g.lastDrawn = frameNo_;
    // Alpha is the same before and after premultiplying, so the solid part is found on the
    // picture as given.
    const std::size_t bytes = std::size_t(image.width) * std::size_t(image.height) * 4;
    g.opaque = true;
    for (std::size_t i = 3; i < bytes && g.opaque; i += 4) g.opaque = image.rgba[i] == 255;
    g.solid =
        g.opaque ? kWholeQuad : gles::solidParts(image.rgba.data(), image.width, image.height);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    boundTexture_ = g.texture;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Pictures are rarely powers of two, which GL ES 2 only samples clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows go in top first, so v = 0 is the picture's top row as the quads expect. An opaque
    // picture is already premultiplied; any other goes in a band of rows at a time, so a big
    // one is never held twice.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 g.opaque ? image.rgba.data() : nullptr);
    if (!g.opaque) {
        const std::size_t rowBytes = std::size_t(image.width) * 4;
        const int bandRows = int(std::max<std::size_t>(1, (256u << 10) / rowBytes));
        std::vector<std::uint8_t> band;
        for (int y = 0; y < image.height; y += bandRows) {
            const int rows = std::min(bandRows, image.height - y);
            const auto first = image.rgba.begin() + std::ptrdiff_t(std::size_t(y) * rowBytes);
            band.assign(first, first + std::ptrdiff_t(std::size_t(rows) * rowBytes));
            for (std::size_t i = 0; i < band.size(); i += 4)
                for (int c = 0; c < 3; ++c) band[i + c] = scale255(band[i + c], band[i + 3]);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, image.width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                            band.data());
        }
    }
    keepToBudget();
    return true;
}

// Over the budget, the pictures drawn longest ago go first; those of the frame being drawn stay.
void GlesRenderer::keepToBudget() {
    if (pictureBytes_ <= budget_) return;
    if (!overBudgetSaid_) {
        overBudgetSaid_ = true;
        std::fprintf(stderr,
                     "warning: pictures: more than the %zu MiB of decoded pictures allowed; the "
                     "least recently drawn are let go and decoded again when drawn\n",
                     budget_ >> 20);
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> byAge;  // last drawn, id
    for (const auto& [id, g] : textures_)
        if (!g.target && g.texture != 0 && g.lastDrawn < frameNo_)
            byAge.emplace_back(g.lastDrawn, id);
    std::sort(byAge.begin(), byAge.end());
    if (!byAge.empty()) flushBatch();  // held quads may show them
    for (const auto& [age, id] : byAge) {
        if (pictureBytes_ <= budget_) break;
        auto it = textures_.find(id);
        deleteGpu(it->second);
        textures_.erase(it);
    }
    lookedAheadTo_ = 0;  // the next frame looks for what it lets go
}

Image GlesRenderer::readTarget(Texture* target) {
    if (lost_) return {};
    redrawIfPending(target);
    GpuTexture* g = resolveTarget(target);
    if (!g) return {};
    flushBatch();
    Image image = gles::readFramebuffer(g->framebuffer, g->width, g->height);
    forgetFramebuffer();
    return image;
}

void GlesRenderer::beginFrame(Size design, Color clear) {
    flushBatch();
    targets_.clear();
    frame_.design = design;
    frame_.clips.clear();
    drawCalls_ = 0;
    hiddenQuads_ = 0;
    ++frameNo_;
    if (lost_) return;
    sweepDeadTextures();
    forgetFramebuffer();
    bindPipeline();
    useDestination();
    clearTo(clear);
}

void GlesRenderer::endFrame() {
    if (lost_) {
        targets_.clear();
        return;
    }
    flushBatch();
    if (!targets_.empty()) {
        // A target left open would swallow the next frame.
        targets_.clear();
        applyDestination();
    }
    // The host shows the frame from its framebuffer, bound as it was drawn.
    useDestination();
    forgetFramebuffer();
}

// True when no pixel the quad could touch is shown: wholly off the destination or outside its
// clip, with a unit to spare for rounding. Such a quad is left out before its picture is
// decoded, so a panel's items scrolled out of view or pieces waiting off screen cost nothing.
bool outOfSight(const QuadBounds& b, const Destination& d) {
    constexpr float kSpare = 1;
    const float x0 = b.least.x, x1 = b.most.x, y0 = b.least.y, y1 = b.most.y;
    const Rect shown =
        d.clips.empty() ? Rect(0, 0, d.design.width, d.design.height) : d.clips.back();
    const float sx0 = std::max(0.f, shown.minX()), sx1 = std::min(d.design.width, shown.maxX());
    const float sy0 = std::max(0.f, shown.minY()), sy1 = std::min(d.design.height, shown.maxY());
    return x1 < sx0 - kSpare || x0 > sx1 + kSpare || y1 < sy0 - kSpare || y0 > sy1 + kSpare;
}

void GlesRenderer::drawQuad(Texture* texture, const Quad& quad, BlendFunc blend, ColorMask mask) {
    if (quad.color.a == 0 && transparentIsNoOp(blend)) return;
    const QuadBounds bounds = boundsOf(quad);
    if (outOfSight(bounds, targets_.empty() ? frame_ : targets_.back())) return;
    if (lookingAhead_) {
        if (texture && !texture->isRenderTarget() && !textures_.count(texture->id())) want(texture);
        return;
    }
    // A target cannot be read while it is being drawn into.
    if (texture && !targets_.empty() && targets_.back().target == texture) return;
    if (!targets_.empty()) logTargetDraw(texture, quad, blend, mask, currentScissor());
    if (lost_) return;
    BatchKey key{white_, blend, effectiveMask(blend, mask), currentScissor()};
    bool opaque = quad.color.a == 255;
    const gles::SolidParts* solid = &kWholeQuad;
    if (texture) {
        GpuTexture* g = resolve(texture);
        if (!g || g->broken) return;
        key.texture = g->texture;
        opaque = opaque && g->opaque;
        solid = &g->solid;
    }
    addQuad(key, quad, bounds, opaque, solid);
}

void GlesRenderer::addQuad(const BatchKey& key, const Quad& quad, const QuadBounds& bounds,
                           bool opaque, const gles::SolidParts* solid) {
    if (heldQuads_ >= std::size_t(kMaxHeldQuads)) flushBatch();
    if (batches_.empty() || !(batches_.back().key == key) ||
        batches_.back().quads >= std::size_t(kMaxQuads))
        batches_.push_back({key, true, true, heldQuads_, 0});
    Batch& batch = batches_.back();
    batch.opaque = batch.opaque && opaque;
    ++batch.quads;
    // Later quads lie nearer: depth falls from 1 towards -1 in held order.
    const float z = 1.f - 2.f * float(heldQuads_ + 1) / float(kMaxHeldQuads + 2);
    ++heldQuads_;
    const Color c = quad.color;
    const std::uint8_t r = scale255(c.r, c.a), g = scale255(c.g, c.a), b = scale255(c.b, c.a);
    batch.grey = batch.grey && r == c.a && g == c.a && b == c.a;
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back(
            {quad.pos[i].x, quad.pos[i].y, z, quad.uv[i].x, quad.uv[i].y, r, g, b, c.a});
    }
    const Vec2 e1 = quad.pos[1] - quad.pos[0], e2 = quad.pos[2] - quad.pos[0];
    heldArea_ += std::fabs(e1.x * e2.y - e1.y * e2.x);
    held_.push_back({bounds, solidRuns_.size()});
    // Only what is sure to cover every pixel it touches may hide others: full alpha, a blend
    // that replaces, all channels written and no clip (depth quads are not clipped). Render
    // targets have no depth to hide with, and the first quad held has nothing under it to hide
    // (often the whole-screen background).
    const bool depth = (targets_.empty() ? frame_.depth : targets_.back().depth) && heldQuads_ > 1;
    if (depth && solid && solid->count > 0 && c.a == 255 && opaqueSourceReplaces(key.blend) &&
        key.mask == ColorMask{} && !key.scissor.on)
        addSolids(quad, *solid, z);
    held_.back().runs = solidRuns_.size() - held_.back().firstRun;
}

void GlesRenderer::addSolids(const Quad& quad, const gles::SolidParts& solid, float z) {
    const Vec2* p = quad.pos;
    const Vec2* uv = quad.uv;
    // The picture must lie on the quad as a rectangle on a parallelogram, so a point's
    // texture coordinate is the same linear function of its position in both triangles.
    if (uv[0].y != uv[1].y || uv[2].y != uv[3].y || uv[0].x != uv[2].x || uv[1].x != uv[3].x)
        return;
    const Vec2 e1 = p[1] - p[0], e2 = p[2] - p[0];
    const Vec2 far = p[3] - (p[1] + e2);
    if (std::fabs(far.x) > 0.01f || std::fabs(far.y) > 0.01f) return;
    const float du = uv[1].x - uv[0].x, dv = uv[2].y - uv[0].y;
    if (du == 0 || dv == 0) return;
    // Design units per unit of texture coordinates squared.
    const float scale = std::fabs((e1.x * e2.y - e1.y * e2.x) / (du * dv));
    // A quad scaled to nothing covers nothing.
    const float side1 = std::hypot(e1.x, e1.y), side2 = std::hypot(e2.x, e2.y);
    if (side1 == 0 || side2 == 0) return;
    // Only the part of the picture the quad shows, kept a sliver inside its edges so that
    // rounding never lets a depth polygon reach a pixel the quad itself leaves out.
    const float inU = std::fabs(du) * kEdgeSliver / side1;
    const float inV = std::fabs(dv) * kEdgeSliver / side2;
    const float u0 = std::min(uv[0].x, uv[1].x) + inU, u1 = std::max(uv[0].x, uv[1].x) - inU;
    const float v0 = std::min(uv[0].y, uv[2].y) + inV, v1 = std::max(uv[0].y, uv[2].y) - inV;
    if (u1 <= u0 || v1 <= v0) return;
    for (int k = 0; k < solid.count; ++k) {
        // The first part is the solid rectangle, the rest its caps.
        const float least = k == 0 ? kMinSolidArea : kMinCapArea;
        if (solid.part[k].area() * scale < least) continue;
        const gles::Polygon part = gles::clipToRect(solid.part[k], u0, v0, u1, v1);
        if (part.count < 3 || part.area() * scale < least) continue;
        if (k == 0) held_.back().rectangle = true;
        solidRuns_.push_back({solids_.size(), std::size_t(part.count)});
        for (int i = 0; i < part.count; ++i) {
            const float s = (part.points[i].x - uv[0].x) / du,
                        t = (part.points[i].y - uv[0].y) / dv;
            const Vec2 at = p[0] + e1 * s + e2 * t;
            solids_.push_back({at.x, at.y, z, 0, 0, 255, 255, 255, 255});
        }
    }
}

void GlesRenderer::pushClip(const Rect& world) {
    auto& clips = targets_.empty() ? frame_.clips : targets_.back().clips;
    clips.push_back(clips.empty() ? world : world.intersection(clips.back()));
}

void GlesRenderer::popClip() {
    auto& clips = targets_.empty() ? frame_.clips : targets_.back().clips;
    if (!clips.empty()) clips.pop_back();
}

// Only a frame that may show a texture made since the last look, or one let go, is looked over.
bool GlesRenderer::beginLookAhead(bool always) {
    if (lost_) return false;
    if (!always) {
        if (Texture::newestId() == lookedAheadTo_) return false;
        lookedAheadTo_ = Texture::newestId();
    }
    lookingAhead_ = true;
    return true;
}

void GlesRenderer::endLookAhead() {
    lookingAhead_ = false;
}

void GlesRenderer::want(Texture* picture) {
    if (noted_.insert(picture->id()).second) wanted_.emplace_back(picture);
}

std::vector<RefPtr<Texture>> GlesRenderer::takeWanted() {
    std::vector<RefPtr<Texture>> wanted;
    wanted.swap(wanted_);
    noted_.clear();
    return wanted;
}

void GlesRenderer::drawOverlay(Color color) {
    if (lookingAhead_ || color.a == 0) return;
    const Destination& d = targets_.empty() ? frame_ : targets_.back();
    Quad q;
    q.pos[0] = {0, 0};
    q.pos[1] = {d.design.width, 0};
    q.pos[2] = {0, d.design.height};
    q.pos[3] = {d.design.width, d.design.height};
    // It samples only white, but a quad with its picture laid on it can hide what is under it.
    q.uv[1] = {1, 0};
    q.uv[2] = {0, 1};
    q.uv[3] = {1, 1};
    q.color = color;
    if (!targets_.empty()) logTargetDraw(nullptr, q, BlendFunc{}, ColorMask{}, Scissor{});
    if (lost_) return;
    // Full screen means past any clip too.
    addQuad({white_, BlendFunc{}, ColorMask{}, Scissor{}}, q, boundsOf(q), color.a == 255,
            &kWholeQuad);
}

void GlesRenderer::targetClear(Texture* target, Color color) {
    if (!target || !target->isRenderTarget()) return;
    TargetLog& log = logOf(target);
    log.cleared = true;
    log.clear = color;
    log.pixels.clear();
    log.draws.clear();
    log.pending = false;
    if (lost_) return;
    GpuTexture* g = resolveTarget(target);
    if (!g) return;
    flushBatch();
    bindFramebuffer(g->framebuffer);
    clearTo(color);
    applyDestination();
}

void GlesRenderer::targetBegin(Texture* target) {
    if (lost_) {
        // Only noted: what is drawn into it is logged for the new context.
        if (!target || !target->isRenderTarget() || target->width() <= 0 || target->height() <= 0)
            return;
        targets_.push_back(targetDestination(target, 0, target->width(), target->height()));
        return;
    }
    redrawIfPending(target);
    GpuTexture* g = resolveTarget(target);
    if (!g) return;
    flushBatch();
    targets_.push_back(targetDestination(target, g->framebuffer, g->width, g->height));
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
    for (const Destination& d : targets_) {
        if (d.target == target) return;  // still being drawn into
    }
    targetLogs_.erase(target->id());
    auto it = textures_.find(target->id());
    if (it == textures_.end()) return;
    flushBatch();
    for (const Destination& d : targets_) {
        if (d.target == target) return;  // still being drawn into
    }
    deleteGpu(it->second);
    textures_.erase(it);
}

// The held quads go to GL now. GL is not told to start on them: it does when the frame is shown
// or read, and a software rasteriser takes a run of small target passes as one piece of work.
void GlesRenderer::flush() {
    if (!lost_) flushBatch();
}

void GlesRenderer::bindPipeline() {
    glUseProgram(program_.greyProgram);
    glUniform1i(program_.greySampler, 0);
    glUseProgram(program_.program);
    glUniform1i(program_.sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(gles::kAttrPosition);
    glEnableVertexAttribArray(gles::kAttrTexCoord);
    glEnableVertexAttribArray(gles::kAttrColor);
    pointAttributesAt(0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_SCISSOR_TEST);
    boundScissor_ = {};
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blending_ = true;
    glBlendFunc(boundBlend_.src, boundBlend_.dst);
    glColorMask(boundMask_.r, boundMask_.g, boundMask_.b, boundMask_.a);
    glBindTexture(GL_TEXTURE_2D, boundTexture_);
}

void GlesRenderer::applyDestination() {
    destinationStale_ = true;
}

void GlesRenderer::useDestination() {
    if (!destinationStale_) return;
    destinationStale_ = false;
    const Destination& d = targets_.empty() ? frame_ : targets_.back();
    bindFramebuffer(d.framebuffer);
    glViewport(0, 0, d.width, d.height);
    glUseProgram(program_.greyProgram);
    setDesignToClip(program_.greyTransform, d);
    glUseProgram(program_.program);
    setDesignToClip(program_.transform, d);
}

void GlesRenderer::bindFramebuffer(GLuint framebuffer) {
    if (framebufferKnown_ && boundFramebuffer_ == framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    boundFramebuffer_ = framebuffer;
    framebufferKnown_ = true;
}

Scissor GlesRenderer::currentScissor() const {
    const Destination& d = targets_.empty() ? frame_ : targets_.back();
    if (d.clips.empty()) return {};
    const Rect& r = d.clips.back();
    const float sx = d.design.width > 0 ? d.width / d.design.width : 1.f;
    const float sy = d.design.height > 0 ? d.height / d.design.height : 1.f;
    const auto x0 = GLint(std::lround(r.minX() * sx)), x1 = GLint(std::lround(r.maxX() * sx));
    const auto y0 = GLint(std::lround(r.minY() * sy)), y1 = GLint(std::lround(r.maxY() * sy));
    return {true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void GlesRenderer::setScissor(const Scissor& scissor) {
    if (scissor == boundScissor_) return;
    if (scissor.on != boundScissor_.on) {
        if (scissor.on)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
    }
    if (scissor.on) glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
    boundScissor_ = scissor;
}

void GlesRenderer::setBlending(bool on) {
    if (on == blending_) return;
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    blending_ = on;
}

void GlesRenderer::pointAttributesAt(std::size_t firstVertex) {
    const auto stride = GLsizei(sizeof(Vertex));
    const std::size_t base = firstVertex * sizeof(Vertex);
    glVertexAttribPointer(gles::kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
    glVertexAttribPointer(gles::kAttrTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
    glVertexAttribPointer(gles::kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Vertex, r)));
}

void GlesRenderer::setMask(ColorMask mask) {
    if (mask == boundMask_) return;
    glColorMask(mask.r, mask.g, mask.b, mask.a);
    boundMask_ = mask;
}

void GlesRenderer::clearTo(Color color) {
    setMask(ColorMask{});  // the mask and the scissor limit clears too
    setScissor({});
    glClearColor(scale255(color.r, color.a) / 255.f, scale255(color.g, color.a) / 255.f,
                 scale255(color.b, color.a) / 255.f, color.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlesRenderer::flushBatch() {
    if (lost_ || batches_.empty()) {
        batches_.clear();
        vertices_.clear();
        heldQuads_ = 0;
        heldArea_ = 0;
        solids_.clear();
        solidRuns_.clear();
        held_.clear();
        return;
    }
    useDestination();
    const Destination& d = targets_.empty() ? frame_ : targets_.back();
    const bool hide = d.depth && !solids_.empty() &&
                      heldArea_ > kOverdrawToHide * d.design.width * d.design.height;
    if (hide) {
        leaveOutHiddenQuads(d);
        hideCoveredPixels();
    }
    // Orphaning the buffer each time lets the driver keep the last batch's copy in flight.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    GLuint drawingWith = program_.program;
    for (const Batch& batch : batches_) {
        const BatchKey& key = batch.key;
        if (key.texture != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, key.texture);
            boundTexture_ = key.texture;
        }
        // Opaque quads under the usual blend just replace what is there, and reading the
        // pixels back to blend is much of the software rasteriser's work.
        const bool blended = !(batch.opaque && key.blend == BlendFunc{});
        setBlending(blended);
        if (blended && !(key.blend == boundBlend_)) {
            glBlendFunc(key.blend.src, key.blend.dst);
            boundBlend_ = key.blend;
        }
        setMask(key.mask);
        setScissor(key.scissor);
        const GLuint program = batch.grey ? program_.greyProgram : program_.program;
        if (program != drawingWith) glUseProgram(drawingWith = program);
        pointAttributesAt(batch.firstQuad * 4);
        glDrawElements(GL_TRIANGLES, GLsizei(batch.quads * 6), GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
    }
    if (hide) glDisable(GL_DEPTH_TEST);
    if (drawingWith != program_.program) glUseProgram(program_.program);
    pointAttributesAt(0);
    batches_.clear();
    vertices_.clear();
    solids_.clear();
    solidRuns_.clear();
    held_.clear();
    heldQuads_ = 0;
    heldArea_ = 0;
}

// Quads whose every pixel a nearer quad's solid part covers would draw nothing past the depth
// test: they are left out of both passes, nearest first so that each is judged by what lies
// over it. Deep stacks of pictures cost the rasteriser a depth test per hidden pixel otherwise.
void GlesRenderer::leaveOutHiddenQuads(const Destination& d) {
    hiddenCells_.reset(d.design, d.width, d.height);
    std::size_t left = 0;
    for (std::size_t q = held_.size(); q-- > 0;) {
        HeldQuad& held = held_[q];
        // Bounds that are not finite are never judged hidden.
        if (held.bounds.finite && hiddenCells_.hides(held.bounds.least, held.bounds.most)) {
            // Its solid parts lie under nearer ones and would change no depth either.
            held.hidden = true;
            for (std::size_t k = 0; k < held.runs; ++k) solidRuns_[held.firstRun + k].count = 0;
            ++left;
            continue;
        }
        // Only the solid rectangle: the caps beside it are narrow, and rarely complete the
        // cover of a whole quad.
        if (held.rectangle) {
            const SolidRun& run = solidRuns_[held.firstRun];
            static_assert(gles::Polygon::kMax <= gles::HiddenCells::kMaxCorners);
            Vec2 corners[gles::Polygon::kMax];
            for (std::size_t i = 0; i < run.count; ++i)
                corners[i] = {solids_[run.first + i].x, solids_[run.first + i].y};
            hiddenCells_.cover(corners, int(run.count));
        }
    }
    if (left == 0) return;
    hiddenQuads_ += int(left);
    // The quads drawn close up, in order, each batch keeping what is left of its own.
    std::size_t kept = 0;
    for (Batch& batch : batches_) {
        const std::size_t first = kept;
        for (std::size_t q = batch.firstQuad; q < batch.firstQuad + batch.quads; ++q) {
            if (held_[q].hidden) continue;
            if (kept != q)
                std::copy_n(vertices_.begin() + std::ptrdiff_t(q * 4), 4,
                            vertices_.begin() + std::ptrdiff_t(kept * 4));
            ++kept;
        }
        batch.firstQuad = first;
        batch.quads = kept - first;
    }
    vertices_.resize(kept * 4);
    std::erase_if(batches_, [](const Batch& b) { return b.quads == 0; });
}

// Marks in the depth buffer, nearest first, the pixels each held quad's opaque part will
// cover; the held quads are then drawn with a depth test that skips what a later one hides.
void GlesRenderer::hideCoveredPixels() {
    // Each polygon as a fan; each draw call's indices count from its own first vertex.
    struct Call {
        std::size_t firstIndex, firstVertex;
    };
    std::vector<Call> calls{{0, 0}};
    nearestFirst_.clear();
    solidIndices_.clear();
    for (auto run = solidRuns_.rbegin(); run != solidRuns_.rend(); ++run) {
        if (run->count < 3) continue;
        if (nearestFirst_.size() + run->count - calls.back().firstVertex > kMaxCallVertices)
            calls.push_back({solidIndices_.size(), nearestFirst_.size()});
        const auto base = GLushort(nearestFirst_.size() - calls.back().firstVertex);
        for (std::size_t i = 1; i + 1 < run->count; ++i)
            solidIndices_.insert(solidIndices_.end(),
                                 {base, GLushort(base + i), GLushort(base + i + 1)});
        nearestFirst_.insert(nearestFirst_.end(), solids_.begin() + std::ptrdiff_t(run->first),
                             solids_.begin() + std::ptrdiff_t(run->first + run->count));
    }
    calls.push_back({solidIndices_.size(), nearestFirst_.size()});

    setScissor({});
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    const ColorMask keep = boundMask_;
    setMask({false, false, false, false});
    setBlending(false);
    // Only depth is written, so the pass needs no texture and no colour.
    glUseProgram(program_.depthProgram);
    setDesignToClip(program_.depthTransform, targets_.empty() ? frame_ : targets_.back());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(nearestFirst_.size() * sizeof(Vertex)),
                 nearestFirst_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, solidIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(solidIndices_.size() * sizeof(GLushort)),
                 solidIndices_.data(), GL_STREAM_DRAW);
    for (std::size_t k = 0; k + 1 < calls.size(); ++k) {
        pointAttributesAt(calls[k].firstVertex);
        glDrawElements(GL_TRIANGLES, GLsizei(calls[k + 1].firstIndex - calls[k].firstIndex),
                       GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(calls[k].firstIndex * sizeof(GLushort)));
        ++drawCalls_;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glUseProgram(program_.program);
    setMask(keep);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
}

GpuTexture* GlesRenderer::resolve(Texture* texture) {
    if (texture->isRenderTarget()) {
        redrawIfPending(texture);
        return resolveTarget(texture);
    }
    auto it = textures_.find(texture->id());
    if (it == textures_.end()) {
        want(texture);
        return nullptr;
    }
    it->second.lastDrawn = frameNo_;
    return &it->second;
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
    bindFramebuffer(g.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // A new target starts transparent.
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
    pictureBytes_ -= g.bytes;
    g.bytes = 0;
    if (g.framebuffer) {
        glDeleteFramebuffers(1, &g.framebuffer);  // GL falls back to 0 if it was bound
        forgetFramebuffer();
    }
    if (g.texture) {
        if (boundTexture_ == g.texture) boundTexture_ = 0;
        glDeleteTextures(1, &g.texture);
    }
    g.framebuffer = g.texture = 0;
}

void GlesRenderer::sweepDeadTextures() {
    std::erase_if(targetLogs_, [](const auto& entry) { return !entry.second.owner; });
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

TargetLog& GlesRenderer::logOf(Texture* target) {
    TargetLog& log = targetLogs_[target->id()];
    if (!log.owner) log.owner = WeakPtr<Texture>(target);
    return log;
}

void GlesRenderer::logTargetDraw(Texture* picture, const Quad& quad, BlendFunc blend,
                                 ColorMask mask, const Scissor& scissor) {
    Texture* target = targets_.back().target;
    TargetLog& log = logOf(target);
    if (log.draws.size() >= kMaxTargetDraws && !lost_) copyTargetPixels(log, target);
    log.draws.push_back({RefPtr<Texture>(picture), quad, blend, mask, scissor});
}

// The target's pixels as GL holds them stand in for its clear and the draws so far.
void GlesRenderer::copyTargetPixels(TargetLog& log, Texture* target) {
    GpuTexture* g = resolveTarget(target);
    if (!g) return;
    flushBatch();
    log.pixels.resize(std::size_t(g->width) * std::size_t(g->height) * 4);
    bindFramebuffer(g->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, g->width, g->height, GL_RGBA, GL_UNSIGNED_BYTE, log.pixels.data());
    log.cleared = false;
    log.draws.clear();
    applyDestination();
}

void GlesRenderer::deviceLost(bool freeGl) {
    if (lost_) return;
    if (freeGl) {
        batches_.clear();  // what the frame held is drawn again by the next one
        freeObjects();
    }
    textures_.clear();
    pictureBytes_ = 0;
    vertexBuffer_ = indexBuffer_ = solidIndexBuffer_ = white_ = 0;
    program_ = {};
    boundTexture_ = 0;
    forgetFramebuffer();
    lost_ = true;
    flushBatch();
    wanted_.clear();
    noted_.clear();
    lookingAhead_ = false;
}

bool GlesRenderer::deviceRestored() {
    if (!lost_) return true;
    gles::QuadProgram program;
    std::string error;
    if (!gles::buildQuadProgram(&program, &error)) {
        std::fprintf(stderr, "error: GL renderer cannot start again: %s\n", error.c_str());
        return false;
    }
    program_ = program;
    lost_ = false;
    makeObjects();
    boundBlend_ = {};
    boundMask_ = {};
    setFramebuffer(frame_.framebuffer, frame_.width, frame_.height);
    bindPipeline();
    lookedAheadTo_ = 0;  // the next frame's new pictures are decoded side by side again
    // Targets open when the context went are drawn back first, then opened again.
    std::vector<Destination> open;
    open.swap(targets_);
    for (auto it = targetLogs_.begin(); it != targetLogs_.end();) {
        Texture* target = it->second.owner.get();
        if (!target) {
            it = targetLogs_.erase(it);
            continue;
        }
        redrawTarget(target, it->second, true);
        ++it;
    }
    for (Destination& d : open) {
        if (GpuTexture* g = resolveTarget(d.target)) d.framebuffer = g->framebuffer;
        targets_.push_back(std::move(d));
    }
    bindPipeline();
    applyDestination();
    return true;
}

void GlesRenderer::redrawIfPending(Texture* target) {
    auto it = targetLogs_.find(target->id());
    if (it != targetLogs_.end() && it->second.pending) redrawTarget(target, it->second, false);
}

void GlesRenderer::redrawTarget(Texture* target, TargetLog& log, bool waitForPictures) {
    GpuTexture* g = resolveTarget(target);  // new, and clear
    if (!g) return;
    // The pictures it was drawn from are uploaded before it is drawn back; it waits for them
    // until it is next used.
    bool ready = true;
    for (const TargetDraw& draw : log.draws) {
        if (draw.picture && !draw.picture->isRenderTarget() &&
            !textures_.count(draw.picture->id())) {
            want(draw.picture.get());
            ready = false;
        }
    }
    log.pending = !ready && waitForPictures;
    if (log.pending) return;
    flushBatch();  // a frame's held quads go to where they were drawn
    if (!log.pixels.empty()) {
        glBindTexture(GL_TEXTURE_2D, g->texture);
        boundTexture_ = g->texture;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, g->width, g->height, GL_RGBA, GL_UNSIGNED_BYTE,
                        log.pixels.data());
    } else if (log.cleared) {
        bindFramebuffer(g->framebuffer);
        clearTo(log.clear);
    }
    if (log.draws.empty()) {
        applyDestination();
        return;
    }
    targets_.push_back(targetDestination(target, g->framebuffer, g->width, g->height));
    bindPipeline();
    applyDestination();
    for (const TargetDraw& draw : log.draws) {
        BatchKey key{white_, draw.blend, effectiveMask(draw.blend, draw.mask), draw.scissor};
        bool opaque = draw.quad.color.a == 255;
        const gles::SolidParts* solid = &kWholeQuad;
        if (draw.picture) {
            GpuTexture* p = resolve(draw.picture.get());
            if (!p || p->broken) continue;
            key.texture = p->texture;
            opaque = opaque && p->opaque;
            solid = &p->solid;
        }
        addQuad(key, draw.quad, boundsOf(draw.quad), opaque, solid);
    }
    flushBatch();
    targets_.pop_back();
    applyDestination();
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
