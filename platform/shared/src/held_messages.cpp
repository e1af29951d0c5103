/*
 * Passes message boxes straight to the system, or queues them while the game is covered, until
 * release shows them in order of arrival.
 */
#include "platform/held_messages.h"

namespace velorine::host {

void HeldMessages::messageBox(const std::string& title, const std::string& text) {
    if (covered())
        held_.emplace_back(title, text);
    else
        system_->messageBox(title, text);
}

void HeldMessages::release() {
    while (!held_.empty() && !covered()) {
        const auto [title, text] = std::move(held_.front());
        // Removed before it is shown, so a release() made from inside messageBox cannot show it
        // twice.
        held_.pop_front();
        system_->messageBox(title, text);
    }
}

}  // namespace velorine::host
