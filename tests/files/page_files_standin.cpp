// The page's side of the browser's file back end, headless: it serves the disk as the game's
// server does (regular files only; anything else is not on the server) and hands over what
// the page would, so the browser's back end runs through the same loader as the desktop's.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern "C" int velorine_files_read(const char* path, int, double want, double refuseAbove,
                                   std::uint8_t** data, int* count, double* size) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return 1;
    const double total = double(fs::file_size(path, ec));
    if (ec) return 2;
    const std::size_t n = total > refuseAbove ? 0 : std::size_t(std::min(total, want));
    *data = static_cast<std::uint8_t*>(std::malloc(n ? n : 1));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(*data), std::streamsize(n));
    *count = int(in.gcount());
    *size = total;
    return 0;
}
