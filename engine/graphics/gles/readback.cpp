#include "gles/readback.h"

#include <algorithm>
#include <cstddef>

namespace engine::gles {

Image readFramebuffer(GLuint framebuffer, int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    const std::size_t row = std::size_t(width) * 4;
    image.rgba.resize(row * std::size_t(height));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL reads bottom row first: turned over in place, without a second frame's worth.
    for (std::size_t top = 0, bottom = std::size_t(height) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.rgba.begin() + std::ptrdiff_t(top * row),
                         image.rgba.begin() + std::ptrdiff_t((top + 1) * row),
                         image.rgba.begin() + std::ptrdiff_t(bottom * row));
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        std::uint8_t* p = &image.rgba[i];
        const unsigned a = p[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // A transparent pixel has no colour of its own.
            const unsigned v = a == 0 ? 0 : (p[c] * 255u + a / 2) / a;
            p[c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
        }
    }
    return image;
}

}  // namespace engine::gles
