// PNG pictures: the header read and the whole decode agree, and neither goes past the limit.
// Chunk checksums are made right first, or nearly every changed input would stop at the first
// one and the decoder behind it would never be reached.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image.h"

namespace {

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

void fixChecksums(std::vector<std::uint8_t>& b) {
    std::size_t at = 8;  // past the signature
    while (at + 12 <= b.size()) {
        const std::size_t length = be32(&b[at]);
        if (length > b.size() - at - 12) break;
        const std::uint32_t crc = std::uint32_t(crc32(0, &b[at + 4], uInt(length + 4)));
        std::uint8_t* out = &b[at + 8 + length];
        for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(crc >> (24 - 8 * i));
        at += length + 12;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    fixChecksums(bytes);
    int w = 0, h = 0;
    const bool sized = engine::pngHeaderSize(bytes, &w, &h);
    if (sized && (w < 1 || h < 1 || w > engine::kMaxPictureSide || h > engine::kMaxPictureSide))
        __builtin_trap();
    engine::Image image;
    if (!engine::decodePng(bytes, &image)) {
        if (!image.empty()) __builtin_trap();
        return 0;
    }
    if (!sized || image.width != w || image.height != h ||
        image.rgba.size() != std::size_t(w) * std::size_t(h) * 4)
        __builtin_trap();
    return 0;
}
