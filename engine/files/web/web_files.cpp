// Pack files fetched from the page's server. A read of a file not fetched yet waits for it:
// the wait hands the browser its loop back (the game stands still meanwhile, and the page says
// so), so the title needs only its own files. Without a network the wait goes on until the file
// comes. Files the page has prefetched, or read before, come at once: all are kept.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "../pack_source.h"

// web_files.js: 0 with the file's whole size and at most `want` of its first bytes (malloc'd,
// the caller frees them; none when the size is above `refuseAbove`), 1 for a file the server
// does not have, 2 for one that could not be fetched. `whole` 0 asks only for a look: the page
// keeps the bytes for the whole read that follows.
extern "C" int velorine_files_read(const char* path, int whole, double want, double refuseAbove,
                                   std::uint8_t** data, int* count, double* size);

namespace engine::files {

bool readPackFile(const std::string& path, bool whole, std::size_t want, std::uint64_t refuseAbove,
                  std::vector<std::uint8_t>* bytes, std::uint64_t* size, std::string* why) {
    bytes->clear();
    std::uint8_t* data = nullptr;
    int count = 0;
    double total = 0;
    const int status = velorine_files_read(path.c_str(), whole ? 1 : 0, double(want),
                                           double(refuseAbove), &data, &count, &total);
    if (status != 0) {
        if (why) *why = status == 1 ? "missing" : "could not be fetched";
        std::free(data);
        return false;
    }
    *size = static_cast<std::uint64_t>(total);
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), want);
    if (data) bytes->assign(data, data + n);
    std::free(data);
    return true;
}

}  // namespace engine::files
