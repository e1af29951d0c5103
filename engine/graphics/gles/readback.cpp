#include "gles/readback.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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
    std::vector<std::uint8_t> spare(row);
    for (std::size_t top = 0, bottom = std::size_t(height) - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = image.rgba.data() + top * row;
        std::uint8_t* b = image.rgba.data() + bottom * row;
        std::memcpy(spare.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, spare.data(), row);
    }
    for (std::size_t y = 0; y < std::size_t(height); ++y) {
        std::uint8_t* line = image.rgba.data() + y * row;
        // Most rows of a frame are opaque throughout: one pass of ANDs tells, and spares them
        // the divisions.
        std::uint32_t all = ~0u;
        for (std::size_t x = 0; x < row; x += 4) {
            std::uint32_t px;
            std::memcpy(&px, line + x, 4);
            all &= px;
        }
        std::uint8_t bytes[4];
        std::memcpy(bytes, &all, 4);
        if (bytes[3] == 255) continue;
        for (std::size_t x = 0; x < row; x += 4) {
            std::uint8_t* p = line + x;
            const unsigned a = p[3];
            if (a == 255) continue;
            for (int c = 0; c < 3; ++c) {
                // A transparent pixel has no colour of its own.
                const unsigned v = a == 0 ? 0 : (p[c] * 255u + a / 2) / a;
                p[c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
            }
        }
    }
    return image;
}

}  // namespace engine::gles
