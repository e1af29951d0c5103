#include "asset_probe.h"

#include <lame/lame.h>

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/asset_file.h"
#include "engine/image.h"
#include "engine/particles.h"

namespace cli {

namespace {

void quiet(const char*, va_list) {}

struct HipCloser {
    void operator()(hip_global_flags* h) const { hip_decode_exit(h); }
};

// Bytes of an ID3v2 tag at the start, which comes before the first frame.
std::size_t id3Length(const std::vector<std::uint8_t>& b) {
    if (b.size() < 10 || b[0] != 'I' || b[1] != 'D' || b[2] != '3') return 0;
    const std::size_t size = (std::size_t(b[6] & 0x7f) << 21) | (std::size_t(b[7] & 0x7f) << 14) |
                             (std::size_t(b[8] & 0x7f) << 7) | std::size_t(b[9] & 0x7f);
    return 10 + size + ((b[5] & 0x10) ? 10 : 0);
}

}  // namespace

std::optional<std::string> pictureProblem(const std::string& path) {
    int w = 0, h = 0;
    std::string why;
    if (!engine::readPngSize(path, &w, &h, &why)) return why;
    engine::Image image;
    if (!engine::readPng(path, &image, &why)) return why;
    return std::nullopt;
}

std::optional<std::string> soundProblem(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!engine::readAssetFile(path, engine::AssetKind::Sound, &bytes, &why)) return why;
    if (bytes.empty()) return "empty file";
    std::unique_ptr<hip_global_flags, HipCloser> hip(hip_decode_init());
    if (!hip) return "no MP3 decoder";
    hip_set_errorf(hip.get(), quiet);
    hip_set_debugf(hip.get(), quiet);
    hip_set_msgf(hip.get(), quiet);
    // One frame is at most 1152 samples a channel; room for a few, as the decoder may give
    // what it holds at once.
    std::vector<short> left(1152 * 8), right(1152 * 8);
    constexpr std::size_t kPiece = 1024;
    for (std::size_t at = std::min(id3Length(bytes), bytes.size()); at < bytes.size();) {
        const std::size_t n = std::min(kPiece, bytes.size() - at);
        const int got = hip_decode1(hip.get(), bytes.data() + at, n, left.data(), right.data());
        if (got > 0) return std::nullopt;
        if (got < 0) return "not an MP3 sound: its first frame does not decode";
        at += n;
    }
    // The last frame may come out only when nothing more is fed.
    if (hip_decode1(hip.get(), nullptr, 0, left.data(), right.data()) > 0) return std::nullopt;
    return "not an MP3 sound: no frame in it decodes";
}

std::optional<std::string> particleProblem(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!engine::readAssetFile(path, engine::AssetKind::Particles, &bytes, &why)) return why;
    engine::ParticleConfig config;
    if (!engine::parseParticleConfig(std::string(bytes.begin(), bytes.end()), &config, &why))
        return "broken: " + why;
    return std::nullopt;
}

}  // namespace cli
