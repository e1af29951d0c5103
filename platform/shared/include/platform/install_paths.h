#pragma once
// Where velorine finds its data (the pack, the manifest, the Java side): beside the running
// binary, as in the build folder or a copy unpacked anywhere, else in the installed data folder,
// share/velorine under the binary's own prefix. Nothing is looked up where the build happened,
// so an installed binary never reads a build's files.

#include <string>

namespace velorine {

// `relative` (e.g. "assets") beside the binary when it is there, else in the installed data
// folder, whether it is there or not, so that a message names where it was looked for.
std::string dataPath(const std::string& relative);

// The folder the running binary is in; empty when it cannot be told.
std::string executableDir();

}  // namespace velorine
