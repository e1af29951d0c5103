/*
 * Sets up an OpenGL ES 2 context with no window or surface, and a framebuffer object to draw into
 * and read back. create opens EGL first, since every GL call after it needs a current context,
 * then builds the colour texture and depth buffer and hands their names to the HeadlessGl. The
 * later methods make the context current again before touching GL, as another may have taken its
 * place on the thread. Pixels leave through readPixels, which screenshot passes on to the PNG
 * writer.
 */
#include "engine/headless_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gles/readback.h"

namespace engine {

// Owns the context, hence no copying: two copies would destroy it twice. A half-finished open
// leaves a state the destructor can handle, because `context` stays EGL_NO_CONTEXT until one is
// created.
struct HeadlessGl::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;

    Egl() = default;
    Egl(const Egl&) = delete;
    Egl& operator=(const Egl&) = delete;
    // The display stays initialised: EGL hands every caller the same one, and another
    // context may still live on it.
    ~Egl() {
        if (context != EGL_NO_CONTEXT) {
            // EGL puts off destroying a context while it is current, so it is released first.
            // Another context that is current is left alone.
            if (eglGetCurrentContext() == context)
                eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
    }
    // Empty on success, else why not.
    std::string open();
    bool makeCurrent() const {
        return eglGetCurrentContext() == context ||
               eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
    }
};

namespace {

// Matches whole names in a space-separated list. Looking for "EGL_KHR_image" in
// "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by '_' and skipped, the second
// ends the string and counts. A null list, as from a failed query, has no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[n] == '\0' || p[n] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

// eglGetError reports on the thread's latest EGL call and resets the error, so call this straight
// after the failure. EGL_BAD_MATCH, for example, reads "0x3009".
std::string eglFailure(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", unsigned(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

std::string HeadlessGl::Egl::open() {
    // Mesa's software rasteriser draws the same pixels on every machine; a GPU, where there is
    // one, would not.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // Client extensions are queried without a display, so this can be checked before one is
    // obtained.
    if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS),
                      "EGL_MESA_platform_surfaceless"))
        return "EGL has no surfaceless platform (is Mesa's libegl-mesa0 installed?)";
    display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return eglFailure("eglGetPlatformDisplay");
    if (!eglInitialize(display, nullptr, nullptr)) return eglFailure("eglInitialize");
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context"))
        return "EGL display lacks EGL_KHR_surfaceless_context";
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return eglFailure("eglBindAPI");

    // The surface type defaults to window configs; a mask of 0 drops that demand, as no surface is
    // ever made.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds with a count of 0 when nothing matches, so both are tested. A
    // context may still be created without a config where the extension allows it.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
        if (!hasExtension(extensions, "EGL_KHR_no_config_context"))
            return "no EGL config for OpenGL ES 2";
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) return eglFailure("eglCreateContext");
    if (!makeCurrent()) return eglFailure("eglMakeCurrent");
    return {};
}

// Returns null after printing the reason to stderr. On an early return `egl` goes out of scope and
// takes the context with it.
std::unique_ptr<HeadlessGl> HeadlessGl::create(int width, int height) {
    auto fail = [](const std::string& why) {
        std::fprintf(stderr, "error: headless GL unavailable: %s\n", why.c_str());
        return nullptr;
    };
    if (width <= 0 || height <= 0) return fail("bad framebuffer size");
    auto egl = std::make_unique<Egl>();
    if (std::string why = egl->open(); !why.empty()) return fail(why);

    GLuint colour = 0, depth = 0, fbo = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    // The default minifying filter expects mipmaps, and this texture has only its base level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    // Depth lets the renderer skip pixels that later opaque sprites cover.
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &colour);
        return fail("framebuffer object incomplete");
    }
    // A context first made current without a surface starts with an empty viewport. The texture's
    // contents are undefined until cleared, here to transparent black.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    std::unique_ptr<HeadlessGl> gl(new HeadlessGl(std::move(egl), width, height));
    gl->fbo_ = fbo;
    gl->colour_ = colour;
    gl->depth_ = depth;
    return gl;
}

HeadlessGl::HeadlessGl(std::unique_ptr<Egl> egl, int width, int height)
    : egl_(std::move(egl)), width_(width), height_(height) {}

// This body runs before the egl_ member is destroyed, so the context still exists for the
// deletions. If it cannot be made current, the objects go with the context, which shares them with
// no other.
HeadlessGl::~HeadlessGl() {
    if (egl_->makeCurrent()) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &depth_);
        glDeleteTextures(1, &colour_);
    }
}

// The renderer is pointed at fbo_, which the destructor deletes, so this object must outlive any
// drawing through it.
std::unique_ptr<GlRenderer> HeadlessGl::createRenderer() {
    if (!egl_->makeCurrent()) return nullptr;
    std::unique_ptr<GlRenderer> r = GlRenderer::create();
    if (r) r->setFramebuffer(fbo_, width_, height_);
    return r;
}

void HeadlessGl::finish() {
    if (egl_->makeCurrent()) glFinish();
}

// Gives an empty image when the context cannot be made current. readFramebuffer leaves fbo_ bound,
// so the caller's binding is saved beforehand and put back afterwards.
Image HeadlessGl::readPixels() {
    if (!egl_->makeCurrent()) return {};
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glFinish();
    Image image = gles::readFramebuffer(fbo_, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    return image;
}

bool HeadlessGl::screenshot(const std::string& path) {
    return writePng(path, readPixels());
}

}  // namespace engine
