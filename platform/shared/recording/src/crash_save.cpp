/*
 * Hooks five crashing signals with a handler that saves the recording, names the file on stderr
 * and then lets the crash go on. The handler reads one process-wide record, so the constructor
 * fills it before it hooks the signals, and the destructor clears the recorder before it unhooks
 * them.
 */
#include "platform/crash_save.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace velorine {

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// What the handler may read. A signal handler has nowhere else to look.
struct Saving {
    const Recorder* recorder = nullptr;
    std::int64_t (*frame)(const void*) = nullptr;
    const void* context = nullptr;
    std::string path;
    // Indexed by signal number, not by place in kCrashSignals.
    struct sigaction previous[32];
} g_saving;

void put(const char* s) {
    ssize_t ignored = ::write(STDERR_FILENO, s, std::strlen(s));
    (void)ignored;
}

void onCrash(int sig, siginfo_t* info, void*) {
    if (const Recorder* r = g_saving.recorder) {
        g_saving.recorder = nullptr;  // once, even if writing faults
        const int fd = ::open(g_saving.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            r->writeTo(fd, g_saving.frame(g_saving.context));
            ::close(fd);
            put("velorine: the game crashed; its recording is in ");
            put(g_saving.path.c_str());
            put(" (send it with the fault report)\n");
        }
    }
    ::sigaction(sig, &g_saving.previous[sig], nullptr);
    // A real fault happens again once the handler returns to its instruction, now under the old
    // action. An abort or a signal sent by a process has no such instruction, so it is raised
    // again.
    if (sig == SIGABRT || info->si_code <= 0) ::raise(sig);
}

}  // namespace

CrashSave::CrashSave(const Recorder& recorder, std::int64_t (*frame)(const void*),
                     const void* context, std::string path) {
    g_saving.path = std::move(path);
    g_saving.frame = frame;
    g_saving.context = context;
    g_saving.recorder = &recorder;
    struct sigaction sa {};
    sa.sa_sigaction = onCrash;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (int sig : kCrashSignals) ::sigaction(sig, &sa, &g_saving.previous[sig]);
}

CrashSave::~CrashSave() {
    g_saving.recorder = nullptr;
    for (int sig : kCrashSignals) ::sigaction(sig, &g_saving.previous[sig], nullptr);
}

}  // namespace velorine
