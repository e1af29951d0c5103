// Level 4: a picture from each of the five categories put on the card, then Next.

#include <cstdio>
#include <string>

#include "Player.h"
#include "engine/widgets.h"
#include "frame/LevelScene.h"

namespace cli::autoplay {

namespace {

std::string named(const char* format, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

bool unlocked(Player& p) {
    auto* level = p.layer<LevelScene>();
    return level && !level->activityLocked();
}

engine::Node* first(Player& p, const std::string& picture) {
    auto all = p.findAll(picture);
    return all.empty() ? nullptr : all.front();
}

engine::Node* nextPageArrow(Player& p) {
    for (engine::Node* a : p.findAll("PanNext.png"))
        if (!a->isFlippedX() && Player::reachable(a)) return a;
    return nullptr;
}

bool thumbReady(Player& p, engine::Node* n) {
    auto* b = dynamic_cast<engine::Button*>(n);
    if (!b || !b->isTouchEnabled() || !Player::wholeOnScreen(b) || !unlocked(p)) return false;
    auto* view = dynamic_cast<engine::ScrollView*>(b->parent() ? b->parent()->parent() : nullptr);
    return view && !view->isMoving();
}

bool pickFrom(Player& p, int k) {
    // The category's label sits inside its button.
    engine::Node* label = first(p, named("CVMBtn_%d.png", k, 0));
    if (!label || !p.waitFor([&] { return unlocked(p) && Player::wholeOnScreen(label); }, 5))
        return p.fail("category " + std::to_string(k) + " never came up");
    p.tap(label);
    engine::Node* thumb = first(p, named("CV_Pan%d_%d.png", k, 2));
    if (!thumb || !p.waitFor([&] { return thumbReady(p, thumb); }, 5))
        return p.fail("strip " + std::to_string(k) + " never arrived");
    p.tap(thumb);
    const std::string used = named("CV_Use%d_%d.png", k, 2);
    if (!p.waitFor([&] { return p.find(used) != nullptr; }, 1))
        return p.fail("the thumbnail did not put " + used + " on the card");
    engine::Node* close = first(p, "M_ClosePan.png");
    if (!close || !p.waitFor([&] { return unlocked(p) && Player::reachable(close); }, 3))
        return p.fail("the close button never came in");
    p.tap(close);
    return p.waitFor([&] { return unlocked(p) && Player::wholeOnScreen(label); }, 3) ||
           p.fail("the categories did not come back after closing the strip");
}

}  // namespace

bool playCardView(Player& p) {
    for (int k = 1; k <= 5; ++k) {
        if (k == 4) {
            // The last two categories are on the panel's second page.
            if (!p.waitFor([&] { return unlocked(p) && nextPageArrow(p); }, 3))
                return p.fail("no next-page arrow");
            p.tap(nextPageArrow(p));
        }
        if (!pickFrom(p, k)) return false;
    }
    p.screenshot("CardView-done");
    return leaveByNext(p);
}

}  // namespace cli::autoplay
