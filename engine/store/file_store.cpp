// The store on the disk. The file is read once, when the store is made, and written whole on
// every flush: to a temporary file beside it, synced, then renamed over it, so that a crash or a
// full disk leaves either the old file or the new one, never half of one. A store linked in from
// elsewhere is written where the link points.
//
// Writers of the same folder take turns through an advisory lock on the folder, held from the
// temporary file's creation to its rename. A temporary file carries its writer's pid, so one
// left by a killed save is told from one still being written.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/printable.h"
#include "engine/store.h"
#include "store_format.h"
#include "store_medium.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

bool failed(const std::string& what, const std::string& path) {
    std::fprintf(stderr, "store: cannot %s %s: %s\n", what.c_str(), printablePath(path).c_str(),
                 std::strerror(errno));
    return false;
}

StoredText unreadable(std::string why) {
    return {StoredText::Kind::Unreadable, std::move(why), false};
}

// At most kMaxStoreBytes of the file, the size looked at before anything is allocated; of a
// larger file only the start, enough to tell whether it is a store.
StoredText readCapped(const std::string& path) {
    // Non-blocking: a pipe named as the store is refused below, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? StoredText{} : unreadable(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return unreadable("not a regular file");
    }
    StoredText out{StoredText::Kind::Text, {}, false};
    const std::size_t size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    out.cut = size > kMaxStoreBytes;
    const std::size_t want = out.cut ? 64 : kMaxStoreBytes + 1;
    out.text.resize(std::min(want, size + 1));
    std::size_t have = 0;
    while (have < want) {
        if (have == out.text.size()) out.text.resize(std::min(want, have * 2 + 64));
        const ssize_t n = ::read(fd, out.text.data() + have, out.text.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return unreadable(std::strerror(e));
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.text.resize(have);
    if (have > kMaxStoreBytes) out.cut = true;  // it grew while we looked
    return out;
}

}  // namespace

std::string storeKeyLines(const std::string& path) {
    const StoredText stored = readCapped(path);
    if (stored.kind != StoredText::Kind::Text || stored.cut) return "";
    return storeKeyLinesOfText(stored.text);
}

namespace {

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
    fs::path p = path;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p.string();
}

fs::path folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// The folder's writers' lock, held while this lives. A file system without such locks lets
// every writer through, as before there were any.
class FolderLock {
  public:
    enum class Wait { No, AWhile };
    FolderLock(const std::string& store, Wait wait) {
        fd_ = ::open(folderOf(store).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        const auto start = std::chrono::steady_clock::now();
        bool said = false;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) return;  // not supported here: go ahead unlocked
            const auto waited = std::chrono::steady_clock::now() - start;
            if (wait == Wait::No || waited >= kPatience) {
                if (wait == Wait::AWhile)
                    std::fprintf(stderr,
                                 "store: another process is still saving beside %s; this save "
                                 "is skipped\n",
                                 printablePath(store).c_str());
                ::close(fd_);
                fd_ = -1;
                busy_ = true;
                return;
            }
            // A save takes milliseconds: only a longer wait is worth a line.
            if (!said && waited >= kQuietWait)
                std::fprintf(stderr, "store: another process is saving beside %s; waiting\n",
                             printablePath(store).c_str());
            said = said || waited >= kQuietWait;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Another process holds the lock and did not let go in time.
    bool busy() const { return busy_; }

  private:
    static constexpr std::chrono::milliseconds kQuietWait{200};
    static constexpr std::chrono::seconds kPatience{5};
    int fd_ = -1;
    bool busy_ = false;
};

bool processGone(long pid) {
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
           errno == ESRCH;
}

// "STORE.tmp-PID-XXXXXX": the pid of the save that made it, or 0 for any other name.
long tempWriter(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() + kTempRandomChars + 1 || name.rfind(prefix, 0) != 0) return 0;
    const std::string_view digits(name.data() + prefix.size(),
                                  name.size() - prefix.size() - kTempRandomChars - 1);
    if (name[name.size() - kTempRandomChars - 1] != '-' || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stol(std::string(digits));
}

// Temporary files of saves that a crash or a kill cut short, each a partial copy nothing will
// read: removed only when their writer is gone and no save of the folder is under way.
void removeDeadTemps(const std::string& path) {
    const std::string prefix = fs::path(path).filename().string() + std::string(kTempSuffix);
    std::vector<fs::path> dead;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folderOf(path), ec))
        if (processGone(tempWriter(e.path().filename().string(), prefix)) && e.is_regular_file(ec))
            dead.push_back(e.path());
    if (dead.empty()) return;
    const FolderLock lock(path, FolderLock::Wait::No);
    if (lock.busy()) return;  // its writer will see to it; the next open looks again
    for (const fs::path& p : dead) fs::remove(p, ec);
}

bool writeAtomically(const std::string& path, const std::string& text) {
    const FolderLock lock(path, FolderLock::Wait::AWhile);
    if (lock.busy()) return false;
    std::string temp = path + std::string(kTempSuffix) + std::to_string(::getpid()) + "-XXXXXX";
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
    const int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return failed("sync the folder of", path);
    // EINVAL: a file system that cannot sync folders; the rename has been done all the same.
    ok = ::fsync(dfd) == 0 || errno == EINVAL || failed("sync the folder of", path);
    ::close(dfd);
    return ok;
}

// Renames `from` to `to` unless `to` exists.
bool renameNew(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without the no-replace rename: a hard link cannot replace either.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

class FileMedium final : public StoreMedium {
  public:
    explicit FileMedium(const std::string& path) : path_(resolveLinks(path)) {
        removeDeadTemps(path_);
    }
    StoredText read() override { return readCapped(path_); }
    bool write(const std::string& text) override { return writeAtomically(path_, text); }
    std::optional<std::string> setAside() override {
        const std::string base = path_ + ".damaged-" + utcStamp();
        for (int n = 1; n < 100; ++n) {
            const std::string to = n == 1 ? base : base + "-" + std::to_string(n);
            if (renameNew(path_, to)) return to;
            if (errno != EEXIST) break;
        }
        failed("move aside", path_);
        return std::nullopt;
    }
    std::string name() const override { return path_; }

  private:
    std::string path_;
};

}  // namespace

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

std::optional<std::string> notAStoreFile(const std::string& path) {
    const StoredText t = readCapped(resolveLinks(path));
    if (t.kind == StoredText::Kind::Unreadable)
        return "store " + printablePath(path) + " cannot be read: " + t.text;
    if (t.kind == StoredText::Kind::Text && !t.text.empty() && !hasStoreHeader(t.text))
        return "store " + printablePath(path) +
               " is not a store file (it does not start with the store's header)";
    return std::nullopt;
}

std::unique_ptr<Store> makeFileStore(const std::string& path, Trace* trace) {
    if (path.empty()) return makeStoreOn(nullptr, trace);
    return makeStoreOn(std::make_unique<FileMedium>(path), trace);
}

}  // namespace engine
