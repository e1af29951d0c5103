// The desktop's own services. A web address goes to xdg-open as its one argument, started
// directly (no shell), so nothing in the address can become a command.

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "system_common.h"

namespace engine {

namespace {

class DesktopSystem final : public System {
  public:
    DesktopSystem(Trace* trace, MessageFallback noBox) : events_(trace), noBox_(std::move(noBox)) {}
    ~DesktopSystem() override { reap(); }

    // Blocks until the player closes it, like a modal dialog. When none can be shown it
    // becomes a line on stderr and goes to the fallback.
    void messageBox(const std::string& title, const std::string& text) override {
        events_.message(title, text);
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                     nullptr) == 0)
            return;
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
        if (noBox_) noBox_(title, text);
    }

    void openUrl(const std::string& url) override {
        reap();
        if (!acceptUrl(url)) return;
        events_.url(url);
        std::string program = "xdg-open";
        std::string arg = url;
        char* argv[] = {program.data(), arg.data(), nullptr};
        pid_t pid = 0;
        const int err = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
        if (err != 0) {
            std::fprintf(stderr, "system: cannot start xdg-open: %s\n", std::strerror(err));
            return;
        }
        children_.push_back(pid);
    }

    void log(LogPriority priority, const std::string& tag, const std::string& text) override {
        events_.log(priority, tag, text);
        std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(priority), tag.c_str(), text.c_str());
    }

  private:
    // Collects the xdg-opens that have finished, without waiting for the others.
    void reap() {
        std::erase_if(children_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    }

    SystemEvents events_;
    MessageFallback noBox_;
    std::vector<pid_t> children_;
};

}  // namespace

std::unique_ptr<System> makeDesktopSystem(Trace* trace, MessageFallback noBox) {
    return std::make_unique<DesktopSystem>(trace, std::move(noBox));
}

}  // namespace engine
