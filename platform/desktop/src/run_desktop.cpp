/*
 * Runs the game from opening the window to the exit code: a failed open returns its own code, and
 * otherwise frames run until the host says the game is over or an exception ends it.
 */
#include <cstdio>
#include <exception>

#include "desktop/desktop.h"
#include "host.h"

namespace velorine {

int runDesktop(const DesktopOptions& options) {
    desktop::OpenFailure failure;
    auto host = desktop::DesktopHost::open(options, &failure);
    if (!host) {
        std::fprintf(stderr, "velorine: %s\n", failure.message.c_str());
        return failure.exitCode;
    }
    try {
        while (host->frame()) {
        }
    } catch (const std::exception& e) {
        // An error end: what led to it goes with the report.
        std::fprintf(stderr, "velorine: the game stopped on an error: %s\n", e.what());
        if (const auto path = host->saveRecording(options.record))
            std::fprintf(stderr, "velorine: its recording is in %s (send it with the report)\n",
                         path->c_str());
        return 1;
    }
    int code = 0;
    // An empty path would make saveRecording choose a file itself, so a normal end skips it; the
    // error end above saves either way.
    if (!options.record.empty() && !host->saveRecording(options.record)) code = 1;
    if (!host->flushLog()) {
        std::fprintf(stderr, "velorine: cannot write the event log %s\n", options.log.c_str());
        code = 1;
    }
    return code;
}

}  // namespace velorine
