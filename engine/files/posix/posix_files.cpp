// Pack files straight from the disk.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/asset_file.h"

namespace engine {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool readUpTo(const std::string& path, std::size_t limit, std::vector<std::uint8_t>* bytes,
              std::string* why) {
    bytes->clear();
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        if (why) *why = errno == ENOENT ? "missing" : std::strerror(errno);
        return false;
    }
    std::uint8_t chunk[64 * 1024];
    while (bytes->size() < limit) {
        const std::size_t want = std::min(sizeof chunk, limit - bytes->size());
        const std::size_t got = std::fread(chunk, 1, want, f.get());
        bytes->insert(bytes->end(), chunk, chunk + got);
        if (got < want) break;
    }
    if (std::ferror(f.get())) {
        if (why) *why = "read error";
        bytes->clear();
        return false;
    }
    return true;
}

}  // namespace

bool readAssetFile(const std::string& path, AssetKind, std::vector<std::uint8_t>* bytes,
                   std::string* why) {
    return readUpTo(path, static_cast<std::size_t>(-1), bytes, why);
}

bool readAssetHead(const std::string& path, AssetKind, std::size_t count,
                   std::vector<std::uint8_t>* bytes, std::string* why) {
    return readUpTo(path, count, bytes, why);
}

}  // namespace engine
