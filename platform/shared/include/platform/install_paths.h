#pragma once
// Where an installed velorine finds its data: the pack, the manifest and the Java side lie in
// share/velorine under the same prefix as bin/velorine, found from the running binary so that
// a prefix or DESTDIR install works wherever it is unpacked.

#include <string>

namespace velorine {

// `relative` (e.g. "assets") in the installed data folder when this binary was installed and
// that is there; otherwise `built`, where the build left it.
std::string installedOr(const std::string& relative, const std::string& built);

// The folder the running binary is in; empty when it cannot be told.
std::string executableDir();

}  // namespace velorine
