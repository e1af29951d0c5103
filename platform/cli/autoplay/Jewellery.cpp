#include "Jewellery.h"

#include <string>
#include <vector>

#include "Steps.h"

namespace cli::autoplay {

namespace {

// Fully in: the page has turned and the item is no longer growing.
bool itemReady(Player& p, const std::string& picture) {
    engine::Node* item = p.find(picture);
    return item && item->scaleX() >= 1.0f && unlocked(p);
}

// The page-down arrow: of the two page arrows, the lower one on screen.
engine::Node* lowerPageArrow(Player& p) {
    engine::Node* lowest = nullptr;
    for (engine::Node* a : p.findAll("PanNext.png"))
        if (Player::reachable(a) && (!lowest || Player::centre(a).y < Player::centre(lowest).y))
            lowest = a;
    return lowest;
}

}  // namespace

bool playJewellery(Player& p, const char* itemFormat, const char* wornFormat) {
    for (int n = 1; n <= 10; ++n) {
        const std::string item = named(itemFormat, n);
        const std::vector<engine::Node*> all = p.findAll(item);
        if (all.empty()) return p.fail("no " + item + " in the scene");
        // An item of another page is folded away to nothing.
        const bool elsewhere = all.front()->scaleX() == 0.0f;
        if (elsewhere || !p.waitFor([&] { return itemReady(p, item); }, 3)) {
            // Not on this page: turn to the next one.
            if (!turnPage(p, lowerPageArrow(p), item)) return false;
            if (!p.waitFor([&] { return itemReady(p, item); }, 3))
                return p.fail(item + " did not come in after turning the page");
        }
        p.tap(p.find(item));
        const std::string worn = named(wornFormat, n);
        if (!p.waitFor([&] { return p.find(worn) != nullptr; }, 1))
            return p.fail("tapping " + item + " did not put on " + worn);
    }
    p.screenshot(p.sceneName() + "-done");
    return leaveByNext(p);
}

}  // namespace cli::autoplay
