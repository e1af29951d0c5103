#pragma once
// The game's message boxes wait behind a full-screen ad: on a phone the ad is an activity of its
// own, and the app's dialog shows once it has closed. Everything else goes straight through.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/system.h"

namespace velorine::host {

class HeldMessages final : public engine::System {
  public:
    explicit HeldMessages(std::unique_ptr<engine::System> system) : system_(std::move(system)) {}

    // Messages wait while `covered` answers true; the host core sets it.
    void holdWhile(std::function<bool()> covered) { covered_ = std::move(covered); }
    // Shows what waited, once nothing covers the game any more.
    void release();

    // Implements System.
    void messageBox(const std::string& title, const std::string& text) override;
    void openUrl(const std::string& url) override { system_->openUrl(url); }
    void log(engine::LogPriority priority, const std::string& tag,
             const std::string& text) override {
        system_->log(priority, tag, text);
    }

  private:
    bool covered() const { return covered_ && covered_(); }

    std::unique_ptr<engine::System> system_;
    std::function<bool()> covered_;
    std::deque<std::pair<std::string, std::string>> held_;
};

}  // namespace velorine::host
