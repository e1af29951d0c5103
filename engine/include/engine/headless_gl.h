#pragma once
// A GL context with no window and no display server: Mesa's software rasteriser through EGL's
// surfaceless platform, drawing into a framebuffer object of its own. Used by headless runs,
// screenshots, image tests and benchmarks.

#include <memory>
#include <string>

#include "engine/gl_renderer.h"
#include "engine/image.h"

namespace engine {

class HeadlessGl {
  public:
    // Makes the context current. Null, with one line on stderr, when no context can be made.
    static std::unique_ptr<HeadlessGl> create(int width = 768, int height = 1024);
    ~HeadlessGl();
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    unsigned framebuffer() const { return fbo_; }
    // A renderer drawing into this context's framebuffer; destroy it before this object.
    std::unique_ptr<GlRenderer> createRenderer();
    // Waits until everything drawn so far is on the framebuffer.
    void finish();
    // What has been drawn, top row first. Waits for the drawing to finish.
    Image readPixels();
    // readPixels written as a PNG file; false when it cannot be written.
    bool screenshot(const std::string& path);

  private:
    struct Egl;
    HeadlessGl(std::unique_ptr<Egl> egl, int width, int height);

    std::unique_ptr<Egl> egl_;
    int width_;
    int height_;
    unsigned fbo_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
};

}  // namespace engine
