#include "paths.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/printable.h"
#include "engine/store.h"
#include "platform/install_paths.h"

namespace fs = std::filesystem;

namespace cli {

std::string defaultAssetDir() {
    return velorine::dataPath("assets");
}

std::optional<std::string> assetDirProblem(const std::string& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec))
        return "asset folder " + engine::printablePath(dir) + " does not exist";
    if (!fs::is_directory(dir, ec))
        return "asset folder " + engine::printablePath(dir) + " is not a folder";
    return std::nullopt;
}

std::optional<std::string> storePathProblem(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return "the store path is empty";
    const fs::file_status st = fs::status(path, ec);
    const std::string shown = engine::printablePath(path);
    if (fs::exists(st) && !fs::is_regular_file(st)) return "store " + shown + " is not a file";
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) parent = ".";
    if (!fs::is_directory(parent, ec))
        return "store " + shown + ": folder " + engine::printablePath(parent.string()) +
               " does not exist";
    if (::access(parent.c_str(), W_OK | X_OK) != 0)
        return "store " + shown + ": folder " + engine::printablePath(parent.string()) +
               " is not writable";
    return engine::notAStoreFile(path);
}

namespace {

// Every signal that ends the process and can be caught. PIPE is how a run piped into `head`
// ends: the folder goes, and the process ends by the signal, quietly, as any command would.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT,  SIGHUP,  SIGPIPE,
                                  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

// What the handler of an ending signal needs to remove the temporary folder: made before any
// such signal can come, read only through async-signal-safe calls. One folder at a time.
struct PendingFolder {
    char dir[PATH_MAX] = {};
    volatile sig_atomic_t armed = 0;
    struct sigaction previous[std::size(kEndingSignals)];
} g_pending;

// Empties the folder (it holds files only) and removes it, with system calls alone.
void removeFolderNow(const char* dir) {
    const int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        alignas(8) char buf[4096];
        for (;;) {
            // The raw call is used because opendir and readdir are not async-signal-safe.
            const long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
            if (n <= 0) break;
            // Each record: inode (8), offset (8), record length (2), type (1), name.
            for (long at = 0; at < n;) {
                unsigned short length = 0;
                // The length sits at 8 + 8 = 16 and the name at 16 + 2 + 1 = 19. "store.txt" with
                // its terminator ends at byte 29, and the kernel pads the record to 32, so `at`
                // advances by 32.
                std::memcpy(&length, buf + at + 16, sizeof length);
                const char* name = buf + at + 19;
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
                    ::unlinkat(fd, name, 0);
                at += length;
            }
        }
        ::close(fd);
    }
    ::rmdir(dir);
}

}  // namespace

void removeTempStoreNow();

namespace {

void onEndingSignal(int sig) {
    removeTempStoreNow();
    // Then the signal's own ending, so whoever sent it sees the process end by it.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void removeOnEndingSignals(const std::string& dir) {
    std::snprintf(g_pending.dir, sizeof g_pending.dir, "%s", dir.c_str());
    g_pending.armed = 1;
    struct sigaction sa {};
    sa.sa_handler = onEndingSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : kEndingSignals) sigaddset(&sa.sa_mask, sig);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        // A signal the caller ignores (nohup, a background job) stays ignored.
        ::sigaction(kEndingSignals[i], nullptr, &g_pending.previous[i]);
        if (g_pending.previous[i].sa_handler != SIG_IGN)
            ::sigaction(kEndingSignals[i], &sa, nullptr);
    }
}

void keepOnEndingSignals() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        ::sigaction(kEndingSignals[i], &g_pending.previous[i], nullptr);
    g_pending.armed = 0;
}

}  // namespace

void removeTempStoreNow() {
    if (g_pending.armed) removeFolderNow(g_pending.dir);
    g_pending.armed = 0;
}

TempStore::TempStore() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "velorine-store-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable, terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        throw std::runtime_error("cannot make a temporary folder for the store");
    dir_ = buf.data();
    path_ = (fs::path(dir_) / "store.txt").string();
    removeOnEndingSignals(dir_);
}

TempStore::~TempStore() {
    // Comes first so that the handler cannot empty the folder while remove_all is working on it.
    keepOnEndingSignals();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

}  // namespace cli
