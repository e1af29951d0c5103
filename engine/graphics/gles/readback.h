#pragma once
// Reading a framebuffer back into an Image.

#include <GLES2/gl2.h>

#include "engine/image.h"

namespace engine::gles {

// The framebuffer's pixels, top row first, with the premultiplied colour GL holds turned back
// into straight alpha. Leaves `framebuffer` bound.
Image readFramebuffer(GLuint framebuffer, int width, int height);

}  // namespace engine::gles
