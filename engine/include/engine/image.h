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

// Pictures wider or taller than this are refused from their header, before anything is
// allocated: every GL ES 2 device the game is meant for samples textures of this size, the
// pack's largest picture is a quarter of it, and one decoded takes 64 MiB.
constexpr int kMaxPictureSide = 4096;

// Reads only the header; false for a missing or non-PNG file, or one beyond kMaxPictureSide,
// with `why` set to a short reason for the caller's one warning.
bool readPngSize(const std::string& path, int* width, int* height, std::string* why = nullptr);
// Decodes to RGBA8; false (and an empty image) for a missing, broken or too large file.
bool readPng(const std::string& path, Image* out, std::string* why = nullptr);
// The same two on a file's bytes already read.
bool pngHeaderSize(const std::vector<std::uint8_t>& head, int* width, int* height,
                   std::string* why = nullptr);
bool decodePng(const std::vector<std::uint8_t>& bytes, Image* out, std::string* why = nullptr);
// Writes RGBA8, the same bytes on every machine; false when the file cannot be written.
bool writePng(const std::string& path, const Image& image);

}  // namespace engine
