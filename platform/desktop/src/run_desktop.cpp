/*
 * Runs the game in a window until frame() returns false; if opening fails, prints the reason and
 * returns its exit code.
 */
#include <cstdio>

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
    while (host->frame()) {
    }
    return 0;
}

}  // namespace velorine
