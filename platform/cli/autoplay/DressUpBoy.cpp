// Level 9: an item from each of the four categories put on the groom, then Next.

#include <string>
#include <vector>

#include "Steps.h"
#include "engine/widgets.h"

namespace cli::autoplay {

namespace {

bool dress(Player& p, int k) {
    engine::Node* button = p.find(named("DUB_MBtn%d.png", k));
    if (!button) return p.fail("no button for category " + std::to_string(k));
    if (!p.waitFor([&] { return unlocked(p); }, 3))
        return p.fail("the level stayed locked before category " + std::to_string(k));
    if (k != 1) p.tap(button);
    // The column's first items are in sight once it has run up to its top.
    const std::vector<engine::Node*> items = p.findAll(named("DUB_Side%d_%d.png", k, 2));
    if (items.empty() || !p.waitFor([&] { return columnItemReady(p, items.front()); }, 5))
        return p.fail("column " + std::to_string(k) + " never came to rest");
    p.tap(items.front());
    const std::string worn = named("DUB_Use%d_%d.png", k, 2);
    return p.waitFor([&] { return p.find(worn) != nullptr; }, 1) ||
           p.fail("the item did not put " + worn + " on the groom");
}

}  // namespace

bool playDressUpBoy(Player& p) {
    // Category 1's column is open from the start; the others each open their own.
    for (int k : {1, 2, 3, 4})
        if (!dress(p, k)) return false;
    p.screenshot("DressUpBoy-done");
    return leaveByNext(p);
}

}  // namespace cli::autoplay
