// The ring memory game: the cards read by their ring tags and turned pair by pair, until the
// game pops back to the engagement beneath it.

#include <map>
#include <vector>

#include "Player.h"
#include "frame/FrameConstants.h"
#include "frame/LevelScene.h"

namespace cli::autoplay {

namespace {

bool unlocked(Player& p) {
    auto* game = p.layer<LevelScene>();
    return game && !game->activityLocked();
}

}  // namespace

bool playMiniGame(Player& p) {
    engine::Scene* board = p.scene();
    // The cards are the face-down pictures carrying a ring tag; the cell markers carry none.
    std::map<int, std::vector<engine::Node*>> byRing;
    for (engine::Node* n : p.findAll("MGRing0.png"))
        if (n->tag() > 0 && Player::reachable(n)) byRing[n->tag()].push_back(n);
    if (byRing.size() != 8) return p.fail("the board does not hold eight ring pairs");
    p.screenshot("MiniGame-dealt");
    for (auto& [ring, cards] : byRing) {
        if (cards.size() != 2) return p.fail("ring " + std::to_string(ring) + " is not a pair");
        for (engine::Node* card : cards) {
            if (!p.waitFor([&] { return unlocked(p); }, 3))
                return p.fail("the board stayed locked");
            if (!p.tapUntil(
                    card, [card] { return card->opacity() != opacity::kIdle; }, 2))
                return p.fail("a card of ring " + std::to_string(ring) + " did not turn");
        }
    }
    if (!p.waitFor([&] { return p.scene() != board; }, 5))
        return p.fail("the won game did not return to the engagement");
    return true;
}

}  // namespace cli::autoplay
