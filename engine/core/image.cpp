#include "engine/image.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "engine/asset_file.h"

namespace engine {
namespace {

bool hasPngSignature(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

}  // namespace

bool readPngSize(const std::string& path, int* width, int* height) {
    std::vector<std::uint8_t> head;
    if (!readAssetHead(path, AssetKind::Picture, 24, &head, nullptr) || head.size() < 24 ||
        !hasPngSignature(head))
        return false;
    // IHDR follows the signature: length, "IHDR", width, height (big-endian).
    const unsigned char* h = head.data() + 8;
    if (h[4] != 'I' || h[5] != 'H' || h[6] != 'D' || h[7] != 'R') return false;
    auto be32 = [](const unsigned char* p) {
        return static_cast<int>((unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) |
                                (unsigned(p[2]) << 8) | unsigned(p[3]));
    };
    const int w = be32(h + 8), hh = be32(h + 12);
    if (w <= 0 || hh <= 0 || w > 16384 || hh > 16384) return false;
    *width = w;
    *height = hh;
    return true;
}

bool readPng(const std::string& path, Image* out) {
    *out = Image{};
    std::vector<std::uint8_t> bytes;
    if (!readAssetFile(path, AssetKind::Picture, &bytes, nullptr) || !hasPngSignature(bytes))
        return false;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return false;
    img.format = PNG_FORMAT_RGBA;
    Image result;
    result.width = static_cast<int>(img.width);
    result.height = static_cast<int>(img.height);
    result.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, result.rgba.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    *out = std::move(result);
    return true;
}

bool writePng(const std::string& path, const Image& image) {
    if (image.empty() || image.rgba.size() < size_t(image.width) * image.height * 4) return false;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width);
    img.height = static_cast<png_uint_32>(image.height);
    img.format = PNG_FORMAT_RGBA;
    // Screenshots are written many to a run and read by tools, not shipped: a fast zlib level
    // and no row filters write one in a fraction of the default's time.
    img.flags = PNG_IMAGE_FLAG_FAST;
    return png_image_write_to_file(&img, path.c_str(), 0, image.rgba.data(), 0, nullptr) != 0;
}

}  // namespace engine
