// Pack files straight from the disk, and the tools' own text files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "../pack_source.h"
#include "engine/asset_file.h"

namespace engine {
namespace {

// Takes the reason by value, so a text made from errno is complete before close can change errno.
// A negative fd means there is nothing to close.
bool fail(std::string* why, std::string reason, int fd = -1) {
    if (fd >= 0) ::close(fd);
    if (why) *why = std::move(reason);
    return false;
}

// Up to `want` bytes from `fd`; false on a read error.
template <class Bytes>
bool readUpTo(int fd, std::size_t want, Bytes* bytes) {
    char chunk[64 * 1024];
    while (bytes->size() < want) {
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, want - bytes->size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    return true;
}

}  // namespace

namespace files {

bool readPackFile(const std::string& path, bool, std::size_t want, std::uint64_t refuseAbove,
                  std::vector<std::uint8_t>* bytes, std::uint64_t* size, std::string* why) {
    bytes->clear();
    // Non-blocking, so a pipe in the pack is refused below instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(why, errno == ENOENT ? "missing" : std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(why, std::strerror(errno), fd);
    if (!S_ISREG(st.st_mode)) return fail(why, "not a regular file", fd);
    *size = static_cast<std::uint64_t>(st.st_size);
    // The size seen may change under us; reading never goes past `want` all the same.
    if (*size <= refuseAbove) {
        bytes->reserve(std::min(want, static_cast<std::size_t>(st.st_size)));
        if (!readUpTo(fd, want, bytes)) {
            bytes->clear();
            return fail(why, "read error", fd);
        }
    }
    ::close(fd);
    return true;
}

}  // namespace files

bool readLocalText(const std::string& path, std::size_t cap, const char* what, std::string* text,
                   std::string* why) {
    text->clear();
    const bool fromStdin = path == "-";
    // Non-blocking, so a pipe is refused below instead of waiting for a writer.
    const int fd =
        fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(why, errno == ENOENT ? "missing" : std::strerror(errno));
    const auto done = [&](bool ok, std::string reason = {}) {
        if (!fromStdin) ::close(fd);
        if (ok) return true;
        text->clear();
        return fail(why, std::move(reason));
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return done(false, std::strerror(errno));
    if (!fromStdin && !S_ISREG(st.st_mode)) return done(false, "not a regular file");
    const std::string tooLarge = files::tooLargeReason(cap, what);
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > cap)
        return done(false, tooLarge);
    // The size seen may change under us (or there is none); reading never goes past the cap.
    if (S_ISREG(st.st_mode)) text->reserve(std::min(cap + 1, static_cast<std::size_t>(st.st_size)));
    if (!readUpTo(fd, cap + 1, text)) return done(false, "read error");
    if (text->size() > cap) return done(false, tooLarge);
    return done(true);
}

}  // namespace engine
