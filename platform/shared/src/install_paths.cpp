/*
 * Finds data files from the running program's own location, read from Linux's /proc, not from the
 * working directory. A file beside the program wins; otherwise the path through
 * VELORINE_DATA_FROM_BIN is returned without a check that it exists.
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

std::string dataPath(const std::string& relative) {
    const fs::path bin = executableDir();
    std::error_code ec;
    // With an empty bin, beside would be relative to the working directory, so that case is ruled
    // out before the disk is asked.
    if (const fs::path beside = bin / relative; !bin.empty() && fs::exists(beside, ec))
        return beside.string();
    return (bin / VELORINE_DATA_FROM_BIN / relative).lexically_normal().string();
}

}  // namespace velorine
