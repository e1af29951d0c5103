// The one place the asset kinds' caps are enforced, whatever back end finds the files.

#include "engine/asset_file.h"

#include <algorithm>

#include "pack_source.h"

namespace engine {
namespace {

const char* kindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture:
            return "a picture";
        case AssetKind::Particles:
            return "a particle file";
        case AssetKind::Sound:
            return "a sound";
        case AssetKind::Manifest:
            return "the pack's manifest";
    }
    return "an asset";
}

// Both public readers end here. On false `bytes` is left empty, so a partial or oversized read
// does not reach the caller.
bool load(const std::string& path, AssetKind kind, bool whole, std::size_t count,
          std::vector<std::uint8_t>* bytes, std::string* why) {
    bytes->clear();
    const std::size_t cap = maxAssetFileBytes(kind);
    std::uint64_t size = 0;
    // One byte past the cap is enough to tell a file that grew while it was read.
    const std::size_t want = std::min(count, cap + 1);
    if (!files::readPackFile(path, whole, want, cap, bytes, &size, why)) {
        bytes->clear();
        return false;
    }
    // `size` is checked beside the bytes read because a head read asks for only `count` of them:
    // 10 bytes wanted under a cap of 1000 could not show that the file is larger.
    if (size > cap || bytes->size() > cap) {
        bytes->clear();
        if (why) *why = files::tooLargeReason(cap, kindName(kind));
        return false;
    }
    return true;
}

}  // namespace

std::string files::tooLargeReason(std::size_t cap, const char* what) {
    // Whole units, rounded down: a cap of 65536 bytes reads as 64 KiB, one of 2097152 as 2 MiB.
    const std::string amount =
        cap >= (1u << 20) ? std::to_string(cap >> 20) + " MiB" : std::to_string(cap >> 10) + " KiB";
    return "larger than the " + amount + " " + what + " may be";
}

bool readAssetFile(const std::string& path, AssetKind kind, std::vector<std::uint8_t>* bytes,
                   std::string* why) {
    // The largest size_t as the count lets the cap decide: the smaller of count and cap + 1 is
    // then cap + 1.
    return load(path, kind, true, static_cast<std::size_t>(-1), bytes, why);
}

bool readAssetHead(const std::string& path, AssetKind kind, std::size_t count,
                   std::vector<std::uint8_t>* bytes, std::string* why) {
    return load(path, kind, false, count, bytes, why);
}

}  // namespace engine
