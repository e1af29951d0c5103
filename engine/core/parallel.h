#pragma once
// Runs independent pieces of one job on up to `most` cores, for work whose result must not
// depend on how many there are. fn(piece, worker) is told which worker runs it, below
// workerCount(), so each worker's room can be made beforehand on the calling thread (memory a
// helper thread allocates stays with it after it ends). Pieces start in the order given, so
// the longest should come first. A browser build without threads runs them in turn.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)

inline std::size_t workerCount(std::size_t, std::size_t) {
    return 1;
}

// Threads beside the caller, each running fn until it returns; joined when this goes. None
// in a build without threads.
class Helpers {
  public:
    template <class Fn>
    Helpers(std::size_t, Fn&&) {}
};

#else

inline std::size_t workerCount(std::size_t pieces, std::size_t most) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max<std::size_t>(1, std::min({pieces, cores, most}));
}

class Helpers {
  public:
    template <class Fn>
    Helpers(std::size_t count, Fn&& fn) {
        threads_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) threads_.emplace_back(fn);
    }
    ~Helpers() {
        for (std::thread& t : threads_) t.join();
    }
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;

  private:
    std::vector<std::thread> threads_;
};

#endif

template <class Fn>
void parallelFor(std::size_t count, std::size_t most, Fn&& fn) {
    const std::size_t workers = workerCount(count, most);
    std::atomic<std::size_t> next{0}, nextWorker{1};
    auto work = [&](std::size_t worker) {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) fn(i, worker);
    };
    Helpers helpers(workers - 1, [&] { work(nextWorker.fetch_add(1)); });
    work(0);
}

}  // namespace engine
