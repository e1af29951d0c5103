#pragma once
// Reading the files of the app's pack. Every picture, particle file and sound the engine loads
// comes through here, so a host that keeps its pack elsewhere (a browser fetching it, an APK's
// asset manager) provides its own back end, and the limits on what a file may be live in one
// place.
//
// A pack is outside input all the same (a bad export, a half-copied folder, a modded install):
// only regular files are read, links followed, and each kind has a size no real file of it
// reaches, so a link to a device, a pipe or a runaway file is one warning, never a hang or
// the memory of the machine.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class AssetKind { Picture, Particles, Sound, Manifest };

// Bytes a file of each kind may have at most. A picture of the largest side the engine takes
// (image.h) compresses far below its cap; particle files are a few kilobytes of XML, a little
// more with an embedded texture; sounds are short effects and a music loop of a few minutes.
constexpr std::size_t kMaxPictureFileBytes = 64u << 20;
constexpr std::size_t kMaxParticleFileBytes = 4u << 20;
constexpr std::size_t kMaxSoundFileBytes = 32u << 20;
// The pack's list of its files (manifest.txt): some fifty kilobytes of text.
constexpr std::size_t kMaxManifestFileBytes = 1u << 20;
constexpr std::size_t maxAssetFileBytes(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture:
            return kMaxPictureFileBytes;
        case AssetKind::Particles:
            return kMaxParticleFileBytes;
        case AssetKind::Sound:
            return kMaxSoundFileBytes;
        case AssetKind::Manifest:
            return kMaxManifestFileBytes;
    }
    return 0;
}

// The pack is one flat folder: a name the game asks for is a plain file name in it, never a
// path that leads elsewhere.
inline bool isPlainAssetName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// The whole file, or false with a short reason ("missing", "not a regular file", "larger than
// the 4 MiB a particle file may be", ...) that the caller puts in its one warning.
bool readAssetFile(const std::string& path, AssetKind kind, std::vector<std::uint8_t>* bytes,
                   std::string* why);

// At most the first `count` bytes of the file (fewer when it is shorter); for header reads.
// The same checks as readAssetFile, so a file refused whole is refused here too.
bool readAssetHead(const std::string& path, AssetKind kind, std::size_t count,
                   std::vector<std::uint8_t>* bytes, std::string* why);

// A text file of the tools' own (a script, a manifest), bounded the same way: a regular file
// or "-" for standard input, at most `cap` bytes, else false with a reason ("larger than the
// 4 MiB a manifest may be": `what` is "a manifest").
bool readLocalText(const std::string& path, std::size_t cap, const char* what, std::string* text,
                   std::string* why);

}  // namespace engine
