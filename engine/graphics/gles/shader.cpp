/*
 * Builds the three GL programs that quads are drawn with, from source text held here: one with a
 * tint per channel, one with a single grey factor, one for depth alone. buildQuadProgram passes
 * each pair of sources to link, which compiles both halves and joins them; a failed compile or
 * link comes back as 0 with the reason in `error`. All three use the same attribute locations, so
 * one vertex layout can feed them. A GL context must be current.
 */
#include "gles/shader.h"

namespace engine::gles {
namespace {

// The quads' program. Most quads are tinted grey or not at all (a premultiplied colour with
// equal channels): built with GREY, it carries one factor for all four channels, so the
// rasteriser interpolates one value per pixel instead of four. The products are the very same.
constexpr const char* kVertex = R"(
attribute vec3 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec4 uTransform;
varying vec2 vTexCoord;
#ifdef GREY
varying float vTint;
#else
varying vec4 vTint;
#endif
void main() {
    gl_Position = vec4(aPosition.xy * uTransform.xy + uTransform.zw, aPosition.z, 1.0);
    vTexCoord = aTexCoord;
#ifdef GREY
    vTint = aColor.a;
#else
    vTint = aColor;
#endif
}
)";

// GLSL ES gives fragment shaders no default float precision, so it has to be declared before the
// varyings. With GREY the float scales all four channels of the texel, just as a vec4 with equal
// channels would.
constexpr const char* kFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vTexCoord;
#ifdef GREY
varying float vTint;
#else
varying vec4 vTint;
#endif
void main() {
    gl_FragColor = texture2D(uTexture, vTexCoord) * vTint;
}
)";

// The #version line must come before everything else in a shader, so the two bodies leave it out
// and it is put in front here. GREY has to be defined ahead of the body, whose #ifdefs test it.
std::string quadSource(const char* body, bool grey) {
    return std::string("#version 100\n") + (grey ? "#define GREY\n" : "") + body;
}

// The depth pass writes depth only: the same position, no texture to read.
constexpr const char* kDepthVertex = R"(#version 100
attribute vec3 aPosition;
uniform vec4 uTransform;
void main() {
    gl_Position = vec4(aPosition.xy * uTransform.xy + uTransform.zw, aPosition.z, 1.0);
}
)";

constexpr const char* kDepthFragment = R"(#version 100
precision mediump float;
void main() {
    gl_FragColor = vec4(1.0);
}
)";

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the terminating NUL, so 1 already means an empty log.
    if (length <= 1) return "no log";
    std::string log(static_cast<std::size_t>(length), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns a shader the caller must delete, or 0 with `error` set and nothing left behind.
GLuint compile(GLenum type, const char* source, std::string* error) {
    GLuint shader = glCreateShader(type);
    if (shader == 0) {
        *error = "cannot create a shader (is a GL context current?)";
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        *error = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(const char* vertex, const char* fragment, std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (vs == 0) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Bindings take effect at the next link, so they must precede glLinkProgram. The depth shader
    // lacks two of these names, which GL permits.
    glBindAttribLocation(program, kAttrPosition, "aPosition");
    glBindAttribLocation(program, kAttrTexCoord, "aTexCoord");
    glBindAttribLocation(program, kAttrColor, "aColor");
    glLinkProgram(program);
    // The program keeps what it needs once linked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        *error = infoLog(program, true);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

// Each program is tried only once the one before it has linked, so `error` describes the first
// failure. `out` is written only after all three exist.
bool buildQuadProgram(QuadProgram* out, std::string* error) {
    const GLuint program =
        link(quadSource(kVertex, false).c_str(), quadSource(kFragment, false).c_str(), error);
    const GLuint grey = program ? link(quadSource(kVertex, true).c_str(),
                                       quadSource(kFragment, true).c_str(), error)
                                : 0;
    const GLuint depth = grey ? link(kDepthVertex, kDepthFragment, error) : 0;
    // A nonzero depth implies the other two are nonzero as well, so this one test covers them all.
    if (!depth) {
        for (GLuint made : {program, grey})
            if (made) glDeleteProgram(made);
        return false;
    }
    out->program = program;
    out->transform = glGetUniformLocation(program, "uTransform");
    out->sampler = glGetUniformLocation(program, "uTexture");
    out->greyProgram = grey;
    // Uniform locations belong to a single program, so the grey one needs its own lookups.
    out->greyTransform = glGetUniformLocation(grey, "uTransform");
    out->greySampler = glGetUniformLocation(grey, "uTexture");
    out->depthProgram = depth;
    out->depthTransform = glGetUniformLocation(depth, "uTransform");
    return true;
}

}  // namespace engine::gles
