/*
 * Keeps the seed and the current event in one global record that signal handlers can read, and
 * reports them when the process crashes or stalls. The constructor fills the record and installs
 * the handlers, the caller updates it as the run goes on, and arm() and disarm() move the alarm
 * behind the hang report. Crash, hang and sanitizer reports all go through where(), which also
 * saves the recording if one is set. A second guard alive at the same time would overwrite the
 * first one's record and saved handlers.
 */
#include "CrashGuard.h"

#include "paths.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace cli::monkey {

namespace {

// What a signal handler may read: where the monkey is. The one global of the command.
struct Record {
    volatile std::uint32_t seed = 0;
    volatile std::int64_t event = 0;
    int hangSeconds = 5;
    const char* recordingPath = nullptr;
    CrashGuard::WriteRecording writeRecording = nullptr;
    const void* recordingContext = nullptr;
    // Indexed by signal number, so every entry of kCrashSignals must be below 32.
    struct sigaction previous[32];
} g_record;

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Async-signal-safe: no stdio, no allocation.
void put(const char* s) {
    const std::size_t n = std::strlen(s);
    ssize_t ignored = ::write(STDERR_FILENO, s, n);
    (void)ignored;
}

void putNumber(std::int64_t v) {
    char buf[24];
    int i = sizeof buf;
    buf[--i] = '\0';
    const bool negative = v < 0;
    // Negating as unsigned also works for the lowest 64-bit value, whose positive counterpart does
    // not fit the signed type.
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    do {
        buf[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u && i > 1);
    if (negative) buf[--i] = '-';
    put(buf + i);
}

void where() {
    put(" at seed ");
    putNumber(g_record.seed);
    put(", event ");
    putNumber(g_record.event);
    // Without a writer, or if the file cannot be opened, the line still ends after the event
    // number.
    if (g_record.writeRecording && g_record.recordingPath) {
        const int fd = ::open(g_record.recordingPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            g_record.writeRecording(fd, g_record.recordingContext);
            ::close(fd);
            put("; replay it: velorine sim --script ");
            put(g_record.recordingPath);
        }
    }
    put("\n");
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        default:
            return "a signal";
    }
}

void onCrash(int sig, siginfo_t* info, void*) {
    put("velorine monkey: crash (");
    put(signalName(sig));
    put(")");
    where();
    removeTempStoreNow();
    // The handler that was there before (the default, or a sanitizer's) has the last word:
    // a fault comes back when we return; a signal that was sent (an abort, a kill) is sent
    // again.
    ::sigaction(sig, &g_record.previous[sig], nullptr);
    // A bad memory access has a positive si_code and simply runs again on return; kill() gives 0
    // and needs the raise. The signal is blocked while this handler runs, so the raised one
    // arrives after the return, at the restored handler.
    if (sig == SIGABRT || info->si_code <= 0) ::raise(sig);
}

// Returning would resume the stuck call, so the process ends here; _exit runs no destructors or
// exit handlers, hence the store is removed first.
void onHang(int) {
    put("velorine monkey: hang (one frame or input ran over ");
    putNumber(g_record.hangSeconds);
    put(" s)");
    where();
    removeTempStoreNow();
    ::_exit(1);
}

#if defined(__SANITIZE_ADDRESS__)
void onSanitizerDeath() {
    put("velorine monkey: sanitizer error");
    where();
}
#endif

}  // namespace

CrashGuard::CrashGuard(std::uint32_t seed, int hangSeconds) {
    // Filled before any handler is installed, so that an early signal finds this run's values.
    g_record.seed = seed;
    g_record.event = 0;
    g_record.hangSeconds = hangSeconds;
    struct sigaction sa {};
    sa.sa_sigaction = onCrash;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (int sig : kCrashSignals) ::sigaction(sig, &sa, &g_record.previous[sig]);
    struct sigaction alarm {};
    alarm.sa_handler = onHang;
    sigemptyset(&alarm.sa_mask);
    ::sigaction(SIGALRM, &alarm, nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
}

CrashGuard::~CrashGuard() {
    // The alarm goes first: once SIGALRM is back to its default, a pending one would kill the
    // process.
    disarm();
    g_record.writeRecording = nullptr;
    for (int sig : kCrashSignals) ::sigaction(sig, &g_record.previous[sig], nullptr);
    ::signal(SIGALRM, SIG_DFL);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(nullptr);
#endif
}

void CrashGuard::setEvent(std::int64_t event) {
    g_record.event = event;
}

void CrashGuard::setRecording(const char* path, WriteRecording write, const void* context) {
    g_record.writeRecording = nullptr;  // never half set when a signal comes
    g_record.recordingPath = path;
    g_record.recordingContext = context;
    g_record.writeRecording = write;
}

// A new alarm replaces the pending one: with 5 seconds, arming at 0 and again at 3 fires at 8.
void CrashGuard::arm() {
    ::alarm(static_cast<unsigned>(g_record.hangSeconds));
}

void CrashGuard::disarm() {
    ::alarm(0);
}

}  // namespace cli::monkey
