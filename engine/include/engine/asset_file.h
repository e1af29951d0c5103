#pragma once
// Reading the files of the app's pack. Every picture, particle file and sound the engine loads
// comes through here, so a host that keeps its pack elsewhere (a browser fetching it, an APK's
// asset manager) provides its own back end, and the limits on what a file may be live in one
// place.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class AssetKind { Picture, Particles, Sound };

// The whole file, or false with a short reason ("missing", "not a regular file", ...) that the
// caller puts in its one warning.
bool readAssetFile(const std::string& path, AssetKind kind, std::vector<std::uint8_t>* bytes,
                   std::string* why);

// At most the first `count` bytes of the file (fewer when it is shorter); for header reads.
bool readAssetHead(const std::string& path, AssetKind kind, std::size_t count,
                   std::vector<std::uint8_t>* bytes, std::string* why);

}  // namespace engine
