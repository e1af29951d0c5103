#pragma once
// What the game will make of one file of its pack, found without playing: the reason it would
// warn about the file, or nothing when the file will load.

#include <optional>
#include <string>

namespace cli {

// A picture: its header, its size against the engine's limit, and its pixels decoded.
std::optional<std::string> pictureProblem(const std::string& path);
// A sound: its first MP3 frame decoded.
std::optional<std::string> soundProblem(const std::string& path);
// A particle file: read and parsed as the emitter does.
std::optional<std::string> particleProblem(const std::string& path);

}  // namespace cli
