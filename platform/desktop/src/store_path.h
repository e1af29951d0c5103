#pragma once
// Where the desktop keeps the game's settings file.

#include <optional>
#include <string>

namespace velorine::desktop {

// `given` when it names a file that can be written (its folder must exist); with `given` empty,
// "velorine/store" under $XDG_DATA_HOME, else under ~/.local/share, the folders made as needed.
// Null when neither works, with why in *error.
std::optional<std::string> storePath(const std::string& given, std::string* error);

}  // namespace velorine::desktop
