#pragma once
// The OpenGL ES 2 back end of Renderer. It needs a current GL context for its whole life; the
// host (a window, or HeadlessGl) makes that context and says which framebuffer frames go to.
//
// Pictures are premultiplied when they are uploaded, so the default blend (one,
// one-minus-source-alpha) is right, and render targets hold premultiplied colour too.
// Pictures are stored top row first (v = 0 is their top); render targets bottom row first, as
// they are drawn (v = 0 is their bottom), so whoever draws a target's texture flips v.

#include <memory>

#include "engine/image.h"
#include "engine/renderer.h"

namespace engine {

class GlRenderer : public Renderer {
  public:
    // Null, with one line on stderr, when the shader cannot be built (no usable context).
    static std::unique_ptr<GlRenderer> create();

    // Where beginFrame draws: a framebuffer object (0 for the window's) and its size in pixels.
    // The design area is stretched onto it.
    virtual void setFramebuffer(unsigned framebuffer, int width, int height) = 0;
    // A render target's pixels, top row first, straight alpha; empty for anything else.
    virtual Image readTarget(Texture* target) = 0;
    // Quads left out since beginFrame because nearer opaque ones covered every pixel of them
    // (for benchmarks and tests).
    virtual int hiddenQuads() const = 0;

    // The context's objects are gone, as when a phone's browser reclaims a sleeping tab's GL:
    // with `freeObjects` the renderer lets them go itself first (the context is still there).
    // Until deviceRestored nothing reaches GL and frames draw nothing, but drawing into render
    // targets is still kept, so a cover rubbed meanwhile comes back rubbed.
    virtual void deviceLost(bool freeObjects) = 0;
    // A usable context is current again: the programs, buffers and render targets are made anew
    // and each target is drawn back as it was left (its clear, then what was drawn into it since,
    // from a copy of its pixels where that list grew long); pictures are wanted again as frames
    // show them, and targets drawn from pictures are drawn back once those are uploaded. False,
    // with a line on stderr, when the programs cannot be built.
    virtual bool deviceRestored() = 0;
    virtual bool deviceIsLost() const = 0;
};

}  // namespace engine
