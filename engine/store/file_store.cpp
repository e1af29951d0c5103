// The store on the disk. The file is read once, when the store is made, and written whole on
// every flush: to a temporary file beside it, synced, then renamed over it, so that a crash or a
// full disk leaves either the old file or the new one, never half of one. A store linked in from
// elsewhere is written where the link points.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/store.h"
#include "store_medium.h"

namespace engine {

namespace {

// Null when there is no file or it cannot be read as one.
std::optional<std::string> readWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            std::fprintf(stderr, "store: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buf[4096];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            ok = false;
        else
            text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!ok) {
        std::fprintf(stderr, "store: %s is not a readable file\n", path.c_str());
        return std::nullopt;
    }
    return text;
}

bool failed(const std::string& what, const std::string& path) {
    std::fprintf(stderr, "store: cannot %s %s: %s\n", what.c_str(), path.c_str(),
                 std::strerror(errno));
    return false;
}

// The new file takes the old one's permissions; a first one is private to the player.
mode_t modeFor(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return 0600;
}

constexpr std::string_view kTempSuffix = ".tmp-";
constexpr std::size_t kTempRandomChars = 6;  // mkostemp's XXXXXX

// Where the store really lives: a link (a store kept elsewhere, linked in) is followed, so
// the new file replaces its target and the link stays.
std::string resolveLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p = path;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p.string();
}

// Temporary files of writes that a crash or a kill cut short: nothing else makes such names,
// and each is a partial copy nothing will read.
void removeStaleTemps(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file = path;
    const std::string prefix = file.filename().string() + std::string(kTempSuffix);
    const fs::path parent = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(parent, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() == prefix.size() + kTempRandomChars && name.rfind(prefix, 0) == 0 &&
            e.is_regular_file(ec))
            fs::remove(e.path(), ec);
    }
}

bool writeAtomically(const std::string& path, const std::string& text) {
    std::string temp = path + std::string(kTempSuffix) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return failed("create a file beside", path);
    FILE* f = ::fdopen(fd, "w");
    if (!f) {
        const bool r = failed("write", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return r;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
              ::fchmod(fd, modeFor(path)) == 0 && ::fsync(fd) == 0;
    if (!ok) failed("write", temp);
    if (std::fclose(f) != 0 && ok) ok = failed("write", temp);
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = failed("replace", path);
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is made durable by syncing the folder that holds the entry.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::filesystem::path dir = parent.empty() ? std::filesystem::path(".") : parent;
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return failed("sync the folder of", path);
    // EINVAL: a file system that cannot sync folders; the rename has been done all the same.
    ok = ::fsync(dfd) == 0 || errno == EINVAL || failed("sync the folder of", path);
    ::close(dfd);
    return ok;
}

class FileMedium final : public StoreMedium {
  public:
    // Temporary files that a cut-short save left beside the store go when it opens.
    explicit FileMedium(const std::string& path) : path_(resolveLinks(path)) {
        removeStaleTemps(path_);
    }
    std::optional<std::string> read() override { return readWhole(path_); }
    bool write(const std::string& text) override { return writeAtomically(path_, text); }
    std::string name() const override { return path_; }

  private:
    std::string path_;
};

}  // namespace

std::unique_ptr<Store> makeFileStore(const std::string& path, Trace* trace) {
    if (path.empty()) return makeStoreOn(nullptr, trace);
    return makeStoreOn(std::make_unique<FileMedium>(path), trace);
}

}  // namespace engine
