#include "gles/readback.h"

#include <cstring>

namespace engine::gles {

Image readFramebuffer(GLuint framebuffer, int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    const std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * std::size_t(height));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.rgba.data() + std::size_t(y) * row,
                    bottomUp.data() + std::size_t(height - 1 - y) * row, row);
    }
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
