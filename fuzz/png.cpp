// PNG pictures: the header read and the whole decode agree, and neither goes past the limit.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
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
