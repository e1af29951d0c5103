// Preloaded into `velorine play` by battery.sh: counts the frames the window presents, so the
// figures come from outside the game and a build that knows nothing of them can be measured.
//
// VELORINE_PRESENTS names a file. On SIGUSR1 it gets one line: the frames presented so far and
// the seconds from the program's start to the first of them.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

struct SDL_Window;

namespace {

std::atomic<long> presented{0};
std::atomic<double> firstAfter{-1};
double startedAt = 0;
int out = -1;

double monotonic() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void report(int) {
    if (out < 0) return;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%ld %.4f\n", presented.load(),
                                firstAfter.load());
    if (n > 0) (void)!pwrite(out, line, size_t(n), 0);
}

__attribute__((constructor)) void setUp() {
    startedAt = monotonic();
    if (const char* path = std::getenv("VELORINE_PRESENTS"))
        out = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    struct sigaction sa{};
    sa.sa_handler = report;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &sa, nullptr);
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    if (presented.fetch_add(1) == 0) firstAfter = monotonic() - startedAt;
}
