#pragma once
// The program quads are drawn with: position (with the depth that lets later opaque quads hide
// earlier ones), texture coordinate and premultiplied colour per vertex, one texture. Beside
// it, the same for runs of quads whose colour is a grey (alpha alone), and the depth pass's own
// program, which reads nothing but positions.

#include <GLES2/gl2.h>

#include <string>

namespace engine::gles {

constexpr GLuint kAttrPosition = 0;
constexpr GLuint kAttrTexCoord = 1;
constexpr GLuint kAttrColor = 2;

struct QuadProgram {
    GLuint program = 0;
    GLint transform = -1;  // vec4: scale x, scale y, offset x, offset y (design to clip space)
    GLint sampler = -1;
    // The same for quads whose premultiplied colour has four equal channels.
    GLuint greyProgram = 0;
    GLint greyTransform = -1;
    GLint greySampler = -1;
    // The depth pass's: the same positions, nothing sampled.
    GLuint depthProgram = 0;
    GLint depthTransform = -1;
};

// All three programs; false, with the reason in `error`, when they do not compile or link.
bool buildQuadProgram(QuadProgram* out, std::string* error);

}  // namespace engine::gles
