#include "engine/image.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/asset_file.h"

namespace engine {
namespace {

bool hasPngSignature(const std::vector<std::uint8_t>& bytes) {
    // The length is tested first because png_sig_cmp reads eight bytes.
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

// The result is false in every case, so a caller can report and leave in one return statement.
bool fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

// The sides are compared while still unsigned, before callers cast them to int.
bool sizeAllowed(std::uint32_t w, std::uint32_t h, std::string* why) {
    if (w == 0 || h == 0) return fail(why, "no pixels");
    if (w > std::uint32_t(kMaxPictureSide) || h > std::uint32_t(kMaxPictureSide))
        return fail(why, std::to_string(w) + " x " + std::to_string(h) + ", beyond the " +
                             std::to_string(kMaxPictureSide) + " px a side a picture may be");
    return true;
}

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

// The decoder takes a chunk's length on trust and makes room for it before reading it: a few
// bytes claiming a 2 GB text chunk would cost 2 GB. No chunk of a real file is longer than
// what is left of the file.
bool chunksFit(const std::vector<std::uint8_t>& bytes, std::string* why) {
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::size_t length = be32(&bytes[at]);
        if (length > bytes.size() - at - 8)
            return fail(why, "a chunk runs past the end of the file");
        if (std::equal(&bytes[at + 4], &bytes[at + 8], "IEND")) break;
        at += length + 12;
    }
    return true;
}

}  // namespace

bool pngHeaderSize(const std::vector<std::uint8_t>& head, int* width, int* height,
                   std::string* why) {
    if (head.size() < 24 || !hasPngSignature(head)) return fail(why, "not a PNG");
    // IHDR follows the signature: length, "IHDR", width, height (big-endian).
    const unsigned char* h = head.data() + 8;
    if (h[4] != 'I' || h[5] != 'H' || h[6] != 'D' || h[7] != 'R') return fail(why, "not a PNG");
    const std::uint32_t w = be32(h + 8), hh = be32(h + 12);
    if (!sizeAllowed(w, hh, why)) return false;
    *width = int(w);
    *height = int(hh);
    return true;
}

bool readPngSize(const std::string& path, int* width, int* height, std::string* why) {
    std::vector<std::uint8_t> head;
    if (!readAssetHead(path, AssetKind::Picture, 24, &head, why)) return false;
    return pngHeaderSize(head, width, height, why);
}

bool decodePng(const std::vector<std::uint8_t>& bytes, Image* out, std::string* why) {
    // Room the caller made for the pixels is kept.
    std::vector<std::uint8_t> room = std::move(out->rgba);
    room.clear();
    *out = Image{};
    // The header is judged as the size read judges it, so the two always agree.
    int width = 0, height = 0;
    if (!pngHeaderSize(bytes, &width, &height, why) || !chunksFit(bytes, why)) return false;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
        return fail(why, "not a PNG");
    // The header's size, checked above before the pixels are given room, is the one decoded.
    if (img.width != std::uint32_t(width) || img.height != std::uint32_t(height)) {
        png_image_free(&img);
        return fail(why, "not a PNG");
    }
    img.format = PNG_FORMAT_RGBA;
    Image result;
    result.width = static_cast<int>(img.width);
    result.height = static_cast<int>(img.height);
    result.rgba = std::move(room);
    result.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, result.rgba.data(), 0, nullptr)) {
        png_image_free(&img);
        return fail(why, "broken PNG data");
    }
    *out = std::move(result);
    return true;
}

bool readPng(const std::string& path, Image* out, std::string* why) {
    *out = Image{};
    std::vector<std::uint8_t> bytes;
    if (!readAssetFile(path, AssetKind::Picture, &bytes, why)) return false;
    return decodePng(bytes, out, why);
}

}  // namespace engine
