#include "asset_probe.h"

#include <lame/lame.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/asset_file.h"
#include "engine/image.h"
#include "engine/particles.h"
#include "engine/printable.h"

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

// The first frame of a sound lies near its start; a scan that finds none there gives up, so a
// file of noise costs the same short time as a real sound.
constexpr std::size_t kScanBytes = 64 * 1024;

// Where an MPEG audio frame header starts: the sync bits, then a version, layer, bitrate and
// sample rate that exist.
bool frameHeaderAt(const std::uint8_t* p) {
    return p[0] == 0xff && (p[1] & 0xe0) == 0xe0 && ((p[1] >> 3) & 3) != 1 &&
           ((p[1] >> 1) & 3) != 0 && (p[2] >> 4) != 15 && ((p[2] >> 2) & 3) != 3;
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
    std::size_t at = std::min(id3Length(bytes), bytes.size());
    const std::size_t scanEnd = std::min(bytes.size(), at + kScanBytes);
    while (at + 4 <= scanEnd && !frameHeaderAt(&bytes[at])) ++at;
    if (at + 4 > scanEnd) return "not an MP3 sound: no frame header in its first 64 KiB";
    // One frame is at most 1152 samples a channel; room for a few, as the decoder may give
    // what it holds at once.
    std::vector<short> left(1152 * 8), right(1152 * 8);
    constexpr std::size_t kPiece = 1024;
    for (const std::size_t end = std::min(bytes.size(), at + kScanBytes); at < end;) {
        const std::size_t n = std::min(kPiece, end - at);
        const int got = hip_decode1(hip.get(), bytes.data() + at, n, left.data(), right.data());
        if (got > 0) return std::nullopt;
        if (got < 0) return "not an MP3 sound: its first frame does not decode";
        at += n;
    }
    // The last frame may come out only when nothing more is fed.
    if (hip_decode1(hip.get(), nullptr, 0, left.data(), right.data()) > 0) return std::nullopt;
    return "not an MP3 sound: no frame in its first 64 KiB decodes";
}

std::optional<std::string> particleProblem(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!engine::readAssetFile(path, engine::AssetKind::Particles, &bytes, &why)) return why;
    engine::ParticleConfig config;
    if (!engine::parseParticleConfig(std::string(bytes.begin(), bytes.end()), &config, &why))
        return "broken: " + why;
    // The picture it names is looked for beside it, as the game does.
    const std::string& texture = config.textureFileName;
    if (texture.empty()) return std::nullopt;
    if (!engine::isPlainAssetName(texture))
        return "its texture " + engine::printable(texture) + " is not a plain file name";
    const std::filesystem::path picture = std::filesystem::path(path).parent_path() / texture;
    if (std::optional<std::string> problem = pictureProblem(picture.string()))
        return "its texture " + engine::printable(texture) + ": " + *problem;
    return std::nullopt;
}

std::optional<std::string> problemOfAsked(const std::string& dir, const std::string& name,
                                          engine::AssetKind kind) {
    if (!engine::isPlainAssetName(name)) return "not a plain file name";
    const std::string path = (std::filesystem::path(dir) / name).string();
    switch (kind) {
        case engine::AssetKind::Picture:
            return pictureProblem(path);
        case engine::AssetKind::Sound:
            return soundProblem(path);
        case engine::AssetKind::Particles:
            return particleProblem(path);
        case engine::AssetKind::Manifest:
            break;  // the game never asks for it by name
    }
    return std::nullopt;
}

std::vector<std::optional<std::string>> problemsOfAsked(const std::string& dir,
                                                        const std::vector<AskedFile>& files) {
    std::vector<std::optional<std::string>> out(files.size());
    // LAME's decoder shares tables between its instances: sounds are probed one at a time,
    // here, and the rest by helpers.
    const auto isSound = [&](std::size_t i) { return files[i].kind == engine::AssetKind::Sound; };
    for (std::size_t i = 0; i < files.size(); ++i)
        if (isSound(i)) out[i] = problemOfAsked(dir, files[i].name, files[i].kind);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next++) < files.size();)
            if (!isSound(i)) out[i] = problemOfAsked(dir, files[i].name, files[i].kind);
    };
    // Decoding every picture of the pack is most of the time: a few cores share it.
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < cores; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    return out;
}

}  // namespace cli
