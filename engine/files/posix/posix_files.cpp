// Pack files straight from the disk.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/asset_file.h"

namespace engine {
namespace {

const char* kindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture:
            return "a picture";
        case AssetKind::Particles:
            return "a particle file";
        case AssetKind::Sound:
            return "a sound";
    }
    return "an asset";
}

bool fail(std::string* why, std::string reason, int fd = -1) {
    if (fd >= 0) ::close(fd);
    if (why) *why = std::move(reason);
    return false;
}

std::string mebibytes(std::size_t cap) {
    return cap >= (1u << 20) ? std::to_string(cap >> 20) + " MiB"
                             : std::to_string(cap >> 10) + " KiB";
}

// Reads at most `limit` bytes of the file; false with `why` when it is not a regular file or
// is over `cap` ("larger than the CAP WHAT may be"). Standard input when fd is 0 and `stdin`.
template <class Bytes>
bool readCapped(const std::string& path, bool orStdin, std::size_t cap, std::size_t limit,
                const char* what, Bytes* bytes, std::string* why) {
    bytes->clear();
    const bool fromStdin = orStdin && path == "-";
    // Non-blocking, so a pipe is refused below instead of waiting for a writer.
    const int fd =
        fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(why, errno == ENOENT ? "missing" : std::strerror(errno));
    const auto done = [&](bool ok, std::string reason = {}) {
        if (!fromStdin) ::close(fd);
        if (ok) return true;
        bytes->clear();
        return fail(why, std::move(reason));
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return done(false, std::strerror(errno));
    if (!fromStdin && !S_ISREG(st.st_mode)) return done(false, "not a regular file");
    const std::string tooLarge = "larger than the " + mebibytes(cap) + " " + what + " may be";
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > cap)
        return done(false, tooLarge);
    // The size seen may change under us (or there is none); reading never goes past the cap.
    const std::size_t want = std::min(limit, cap + 1);
    if (S_ISREG(st.st_mode)) bytes->reserve(std::min(want, static_cast<std::size_t>(st.st_size)));
    char chunk[64 * 1024];
    while (bytes->size() < want) {
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, want - bytes->size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return done(false, "read error");
        if (got == 0) break;
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    if (bytes->size() > cap) return done(false, tooLarge);
    return done(true);
}

bool readUpTo(const std::string& path, AssetKind kind, std::size_t limit,
              std::vector<std::uint8_t>* bytes, std::string* why) {
    return readCapped(path, false, maxAssetFileBytes(kind), limit, kindName(kind), bytes, why);
}

}  // namespace

bool readAssetFile(const std::string& path, AssetKind kind, std::vector<std::uint8_t>* bytes,
                   std::string* why) {
    return readUpTo(path, kind, static_cast<std::size_t>(-1), bytes, why);
}

bool readLocalText(const std::string& path, std::size_t cap, const char* what, std::string* text,
                   std::string* why) {
    return readCapped(path, true, cap, static_cast<std::size_t>(-1), what, text, why);
}

bool readAssetHead(const std::string& path, AssetKind kind, std::size_t count,
                   std::vector<std::uint8_t>* bytes, std::string* why) {
    return readUpTo(path, kind, count, bytes, why);
}

}  // namespace engine
