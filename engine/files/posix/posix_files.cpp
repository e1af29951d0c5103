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

// Takes the reason by value, so a text made from errno is complete before close can change errno.
// A negative fd means there is nothing to close.
bool fail(std::string* why, std::string reason, int fd = -1) {
    if (fd >= 0) ::close(fd);
    if (why) *why = std::move(reason);
    return false;
}

// Reads at most `limit` bytes from the start of the file. A shorter file still succeeds with what
// it has; every failure leaves `bytes` empty.
bool readUpTo(const std::string& path, AssetKind kind, std::size_t limit,
              std::vector<std::uint8_t>* bytes, std::string* why) {
    bytes->clear();
    // Non-blocking, so a pipe in the pack is refused below instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(why, errno == ENOENT ? "missing" : std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(why, std::strerror(errno), fd);
    if (!S_ISREG(st.st_mode)) return fail(why, "not a regular file", fd);
    const std::size_t cap = maxAssetFileBytes(kind);
    const auto tooLarge = [&] {
        // The shift turns bytes into whole MiB: a cap of 8388608 would read as 8.
        return "larger than the " + std::to_string(cap >> 20) + " MiB " + kindName(kind) +
               " may be";
    };
    // The whole file's size is judged here, so even a short look at the head is refused when the
    // file is over the cap.
    if (static_cast<std::uintmax_t>(st.st_size) > cap) return fail(why, tooLarge(), fd);
    // The size seen may change under us; reading never goes past the cap all the same.
    const std::size_t want = std::min(limit, cap + 1);
    bytes->reserve(std::min(want, static_cast<std::size_t>(st.st_size)));
    std::uint8_t chunk[64 * 1024];
    while (bytes->size() < want) {
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, want - bytes->size()));
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            bytes->clear();
            return fail(why, "read error", fd);
        }
        if (got == 0) break;
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    ::close(fd);
    // Reached when the file yields more than fstat reported: `want` allows one byte past the cap,
    // and that extra byte tells an oversized file from one exactly at the cap.
    if (bytes->size() > cap) {
        bytes->clear();
        return fail(why, tooLarge());
    }
    return true;
}

}  // namespace

bool readAssetFile(const std::string& path, AssetKind kind, std::vector<std::uint8_t>* bytes,
                   std::string* why) {
    // The largest size_t sets no limit of its own, leaving the kind's cap as the bound.
    return readUpTo(path, kind, static_cast<std::size_t>(-1), bytes, why);
}

bool readAssetHead(const std::string& path, AssetKind kind, std::size_t count,
                   std::vector<std::uint8_t>* bytes, std::string* why) {
    return readUpTo(path, kind, count, bytes, why);
}

}  // namespace engine
