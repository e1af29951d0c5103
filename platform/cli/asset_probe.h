#pragma once
// What the game will make of one file of its pack, found without playing: the reason it would
// warn about the file, or nothing when the file will load.

#include <optional>
#include <string>
#include <vector>

#include "engine/asset_file.h"

namespace cli {

// A picture: its header, its size against the engine's limit, and its pixels decoded.
std::optional<std::string> pictureProblem(const std::string& path);
// A sound: its first MP3 frame decoded.
std::optional<std::string> soundProblem(const std::string& path);
// A particle file: read and parsed as the emitter does, and the picture it names.
std::optional<std::string> particleProblem(const std::string& path);
// What the game asked for by `name`: a plain file name in `dir`, then the probe of its kind.
std::optional<std::string> problemOfAsked(const std::string& dir, const std::string& name,
                                          engine::AssetKind kind);
struct AskedFile {
    std::string name;
    engine::AssetKind kind;
};
// The same for many files at once, in their order.
std::vector<std::optional<std::string>> problemsOfAsked(const std::string& dir,
                                                        const std::vector<AskedFile>& files);

}  // namespace cli
