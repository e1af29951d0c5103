// The native view of a headless session: a window-less GL context of the design's size.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/headless_gl.h"
#include "engine/printable.h"
#include "session.h"

namespace cli {

namespace {

// Makes the GL context with its complaints held back: when it fails, the reason goes into
// the one error line; when it works, whatever it said is passed on.
std::unique_ptr<engine::HeadlessGl> makeGl(std::string* reason) {
    // A headless run draws a frame only for a screenshot. Up to eight rasteriser threads
    // still shorten it (a whole autoplay: 1.49 s on four, 1.24 s on eight, 1.11 s on fifteen),
    // while the rest of the cores decode and compress. A user's own setting stands.
    const unsigned cores = std::thread::hardware_concurrency();
    setenv("LP_NUM_THREADS", std::to_string(cores == 0 ? 4 : std::min(cores, 8u)).c_str(), 0);
    std::FILE* held = std::tmpfile();
    const int saved = held ? ::dup(STDERR_FILENO) : -1;
    if (saved >= 0) {
        std::fflush(stderr);
        ::dup2(::fileno(held), STDERR_FILENO);
    }
    std::unique_ptr<engine::HeadlessGl> gl = engine::HeadlessGl::create(768, 1024);
    if (saved < 0) return gl;
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string said;
    std::rewind(held);
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, held)) said.append(buf, n);
    std::fclose(held);
    if (gl) {
        std::fputs(said.c_str(), stderr);
        return gl;
    }
    while (!said.empty() && said.back() == '\n') said.pop_back();
    const std::size_t nl = said.rfind('\n');
    *reason = nl == std::string::npos ? said : said.substr(nl + 1);
    if (reason->rfind("error: ", 0) == 0) reason->erase(0, 7);
    return nullptr;
}

class HeadlessView final : public SessionView {
  public:
    explicit HeadlessView(std::unique_ptr<engine::HeadlessGl> gl) : gl_(std::move(gl)) {}

    std::unique_ptr<engine::Renderer> createRenderer() override { return gl_->createRenderer(); }

    // Written beside its place and renamed there, so a full disk leaves no cut picture: the
    // screenshot is whole or not there.
    bool screenshot(engine::Engine&, const std::string& path) override {
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        const std::string temp = path + ".tmp-" + std::to_string(::getpid());
        if (!gl_->screenshot(temp) || std::rename(temp.c_str(), path.c_str()) != 0) {
            std::remove(temp.c_str());
            std::fprintf(stderr, "velorine: cannot write the screenshot %s\n",
                         engine::printablePath(path).c_str());
            return false;
        }
        return true;
    }

  private:
    std::unique_ptr<engine::HeadlessGl> gl_;
};

std::unique_ptr<SessionView> headlessView(bool render) {
    if (!render) return nullptr;
    std::string reason;
    std::unique_ptr<engine::HeadlessGl> gl = makeGl(&reason);
    if (!gl)
        throw std::runtime_error("screenshots need a headless GL context: " +
                                 (reason.empty() ? std::string("none could be made") : reason));
    return std::make_unique<HeadlessView>(std::move(gl));
}

}  // namespace

Session::Session(const SessionConfig& config, engine::Trace* trace)
    : Session(config, trace, headlessView(config.render)) {}

}  // namespace cli
