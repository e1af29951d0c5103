#pragma once
// The one program every quad is drawn with: position (with the depth that lets later opaque
// quads hide earlier ones), texture coordinate and premultiplied colour per vertex, one texture.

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
};

// False, with the reason in `error`, when it does not compile or link.
bool buildQuadProgram(QuadProgram* out, std::string* error);

}  // namespace engine::gles
