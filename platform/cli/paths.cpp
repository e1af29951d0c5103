#include "paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/install_paths.h"

namespace fs = std::filesystem;

namespace cli {

std::string defaultAssetDir() {
    std::error_code ec;
    if (const std::string bin = velorine::executableDir(); !bin.empty()) {
        const fs::path beside = fs::path(bin) / "assets";
        if (fs::is_directory(beside, ec)) return beside.string();
    }
    return velorine::installedOr("assets", VELORINE_DEFAULT_ASSETS);
}

std::optional<std::string> assetDirProblem(const std::string& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) return "asset folder " + dir + " does not exist";
    if (!fs::is_directory(dir, ec)) return "asset folder " + dir + " is not a folder";
    return std::nullopt;
}

std::optional<std::string> storePathProblem(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return "the store path is empty";
    const fs::file_status st = fs::status(path, ec);
    if (fs::exists(st) && !fs::is_regular_file(st)) return "store " + path + " is not a file";
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) parent = ".";
    if (!fs::is_directory(parent, ec))
        return "store " + path + ": folder " + parent.string() + " does not exist";
    if (::access(parent.c_str(), W_OK | X_OK) != 0)
        return "store " + path + ": folder " + parent.string() + " is not writable";
    return std::nullopt;
}

TempStore::TempStore() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "velorine-store-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        throw std::runtime_error("cannot make a temporary folder for the store");
    dir_ = buf.data();
    path_ = (fs::path(dir_) / "store.txt").string();
}

TempStore::~TempStore() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

}  // namespace cli
