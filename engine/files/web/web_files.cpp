// Pack files fetched from the page's server. A read of a file not fetched yet waits for it:
// the wait hands the browser its loop back (the game stands still meanwhile, and the page says
// so), so the title needs only its own files. Without a network the wait goes on until the file
// comes. Files the page has prefetched, or read before, come at once: all are kept.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/asset_file.h"

// web_files.js: 0 with the file's bytes (malloc'd, the caller frees them), 1 for a file the
// server does not have, 2 for one that could not be fetched. `whole` 0 asks only for a look:
// the page keeps the bytes for the whole read that follows.
extern "C" int velorine_files_read(const char* path, int whole, std::uint8_t** data, int* size);

namespace engine {
namespace {

bool fetchFile(const std::string& path, bool whole, std::size_t limit,
               std::vector<std::uint8_t>* bytes, std::string* why) {
    bytes->clear();
    std::uint8_t* data = nullptr;
    int size = 0;
    const int status = velorine_files_read(path.c_str(), whole ? 1 : 0, &data, &size);
    if (status != 0) {
        if (why) *why = status == 1 ? "missing" : "could not be fetched";
        std::free(data);
        return false;
    }
    const std::size_t n = std::min(static_cast<std::size_t>(size), limit);
    bytes->assign(data, data + n);
    std::free(data);
    return true;
}

}  // namespace

bool readAssetFile(const std::string& path, AssetKind, std::vector<std::uint8_t>* bytes,
                   std::string* why) {
    return fetchFile(path, true, static_cast<std::size_t>(-1), bytes, why);
}

bool readAssetHead(const std::string& path, AssetKind, std::size_t count,
                   std::vector<std::uint8_t>* bytes, std::string* why) {
    return fetchFile(path, false, count, bytes, why);
}

}  // namespace engine
