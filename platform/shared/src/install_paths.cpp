/*
 * Finds the running binary's folder through /proc and looks for the data at a fixed relative path
 * from there, falling back to the build's path.
 */
#include "platform/install_paths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace velorine {

std::string executableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string installedOr(const std::string& relative, const std::string& built) {
    const std::string bin = executableDir();
    if (bin.empty()) return built;
    std::error_code ec;
    const fs::path installed =
        (fs::path(bin) / VELORINE_DATA_FROM_BIN / relative).lexically_normal();
    // An error while looking counts as not there, so `built` is returned.
    return fs::exists(installed, ec) ? installed.string() : built;
}

}  // namespace velorine
