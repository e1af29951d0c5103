// Headless runs show and open nothing: every request becomes an event. A URL the desktop
// would refuse is refused here as well, so both logs agree.

#include "system_common.h"

namespace engine {

namespace {

class HeadlessSystem final : public System {
  public:
    explicit HeadlessSystem(Trace* trace) : events_(trace) {}

    void messageBox(const std::string& title, const std::string& text) override {
        events_.message(title, text);
    }
    void openUrl(const std::string& url) override {
        if (acceptUrl(url)) events_.url(url);
    }
    void log(LogPriority priority, const std::string& tag, const std::string& text) override {
        events_.log(priority, tag, text);
    }

  private:
    SystemEvents events_;
};

}  // namespace

std::unique_ptr<System> makeHeadlessSystem(Trace* trace) {
    return std::make_unique<HeadlessSystem>(trace);
}

}  // namespace engine
