#pragma once
// The monkey's last words: a crash or a hang names the seed and the event it happened in.
// Crashing signals print them and then take their usual course; a frame or an input that
// runs longer than the watchdog allows is a hang and ends the run.

#include <cstdint>

namespace cli::monkey {

class CrashGuard {
  public:
    // Installs the handlers for this process; one guard at a time.
    CrashGuard(std::uint32_t seed, int hangSeconds);
    ~CrashGuard();
    CrashGuard(const CrashGuard&) = delete;
    CrashGuard& operator=(const CrashGuard&) = delete;

    void setEvent(std::int64_t event);
    // On a crash or a hang, `write(fd, context)` writes the run's recording into `path` (kept
    // by the caller), and the last line names the file. `write` must not allocate.
    using WriteRecording = void (*)(int fd, const void* context);
    void setRecording(const char* path, WriteRecording write, const void* context);
    // Restarts the watchdog: the next `hangSeconds` of wall time belong to one frame or input.
    void arm();
    void disarm();
};

}  // namespace cli::monkey
