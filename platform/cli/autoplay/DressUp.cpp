// Level 11: the fourth dress unlocked with a watched video and put on, an item from each of the
// other six categories put on the bride, paging down as the buttons run out, then Next.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Steps.h"
#include "engine/widgets.h"
#include "levels/styling/DressUp.h"

namespace cli::autoplay {

namespace {

// Short slow drags along the column, towards the item, until it stands in it.
bool scrollTo(Player& p, engine::Node* item) {
    const auto* view = static_cast<const engine::ScrollView*>(item->parent()->parent());
    // Let the column finish its own run to the top first.
    p.waitFor([&] { return !view->isMoving() && unlocked(p); }, 3);
    for (int i = 0; i < 12 && !columnItemReady(p, item); ++i) {
        const engine::Rect r = view->viewRect();
        const float gap = r.midY() - Player::centre(item).y;  // > 0: the item is below
        const float step = std::clamp(gap, -120.0f, 120.0f);
        p.session().drag({r.midX(), r.midY() - step / 2}, {r.midX(), r.midY() + step / 2}, 30, 180);
        p.wait(1.5);
    }
    return columnItemReady(p, item) || p.fail("the column never brought its item in sight");
}

// The page arrow pointing down: the one turned a quarter clockwise.
engine::Node* downArrow(Player& p) {
    for (engine::Node* n : p.findAll("PanNext.png"))
        if (std::lround(n->rotation()) % 360 == 90) return n;
    return nullptr;
}

// The make-up category each dress-up category changes; the dress is none.
constexpr int kMakeUpOf[DressUp::kCategories] = {0, 5, 3, 7, 11, 9, 10};

engine::Sprite* wornBy(DressUp* d, int k) {
    return k == 1 ? d->dress() : d->facePart(kMakeUpOf[k - 1]);
}

bool dress(Player& p, int k, int n) {
    const std::string what = "category " + std::to_string(k);
    auto* d = p.layer<DressUp>();
    if (!d) return p.fail("no dress-up level on screen");
    if (!p.waitFor([&] { return unlocked(p); }, 3))
        return p.fail("the level stayed locked before " + what);
    // The page's buttons grow in from nothing.
    engine::Node* button = nullptr;
    if (!p.waitFor(
            [&] {
                button = p.find(named("DU_MBtn%d.png", k));
                return button && button->scaleX() >= 1.0f;
            },
            3))
        return p.fail("no button for " + what);
    if (d->currentCategory() != k && !p.tapUntil(
                                         button, [&] { return d->currentCategory() == k; }, 2))
        return p.fail(what + " did not open its column");
    const std::vector<engine::Node*> items = p.findAll(named("DU_Side%d_%d.png", k, n));
    if (items.empty() || !scrollTo(p, items.front())) return p.fail(what + ": no item in sight");
    if (n == DressUp::kLockedItem && !unlockByVideo(p, items.front(), "fourth dress")) return false;
    p.tap(items.front());
    const std::string want =
        k == 1 ? named("DU_Use1_%d.png", n) : named("M_UseObj%d_%d.png", kMakeUpOf[k - 1], n);
    return p.waitFor([&] { return wornBy(d, k)->picture() == want; }, 1) ||
           p.fail("the item of " + what + " did not go on the bride");
}

}  // namespace

bool playDressUp(Player& p) {
    if (!dress(p, 1, DressUp::kLockedItem)) return false;
    for (int k = 2; k <= DressUp::kCategories; ++k) {
        // Three buttons a page: 4 and 7 start a new one.
        if ((k == 4 || k == 7) && !turnPage(p, downArrow(p), "category " + std::to_string(k)))
            return false;
        if (!dress(p, k, 2)) return false;
    }
    p.screenshot("DressUp-done");
    return leaveByNext(p);
}

}  // namespace cli::autoplay
