// Level 1: the chat's sixteen steps, one Next tap each; the last Next leaves the level.

#include "levels/courtship/ChatView.h"
#include "Player.h"

namespace cli::autoplay {

bool playChatView(Player& p) {
    auto* chat = p.layer<ChatView>();
    if (!chat) return p.fail("the chat is not running");
    const auto buttons = p.findAll("UI_NextLevel.png");
    if (buttons.empty()) return p.fail("the chat has no Next button");
    engine::Node* next = buttons.front();
    // Starting from step 1, each turn moves the chat on by one, so sixteen steps take fifteen taps
    // here. The sixteenth tap belongs to leaveByNext.
    for (int step = 1; step < ChatView::kSteps; ++step) {
        const auto in = [&] { return Player::wholeOnScreen(next) && !chat->panelLocked(); };
        if (!p.waitFor(in, 10))
            return p.fail("Next never came in after step " + std::to_string(step));
        // Comparing with the step number proves that the tap moved the chat on; Next alone looks
        // the same before and after.
        if (!p.tapUntil(
                next, [&] { return chat->messageStep() > step; }, 2, 0.1))
            return p.fail("Next did not start step " + std::to_string(step + 1));
    }
    p.screenshot("ChatView-done");
    return leaveByNext(p);
}

}  // namespace cli::autoplay
