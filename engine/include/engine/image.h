#pragma once
// RGBA8 pixel buffers and PNG files.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row-major, top row first, 4 bytes per pixel
    bool empty() const { return width <= 0 || height <= 0; }
};

// Reads only the header; false for a missing or non-PNG file.
bool readPngSize(const std::string& path, int* width, int* height);
// Decodes to RGBA8; false (and an empty image) for a missing or broken file.
bool readPng(const std::string& path, Image* out);
// Writes RGBA8; false when the file cannot be written.
bool writePng(const std::string& path, const Image& image);

}  // namespace engine
