// Level 14: the seven altar tools in their order, page by page: five dragged onto their
// places, two pictures opened and closed, tool 5 unlocked through the reward pop-up with a
// watched video, then Next back to the level map.

#include <cstdio>
#include <string>

#include "Player.h"
#include "frame/LevelScene.h"

namespace cli::autoplay {

namespace {

std::string named(const char* format, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

bool unlocked(Player& p) {
    auto* level = p.layer<LevelScene>();
    return level && !level->activityLocked();
}

// The first node drawing the picture, shown or not (the places are hidden until used).
engine::Node* spot(Player& p, const std::string& picture) {
    auto all = p.findAll(picture);
    return all.empty() ? nullptr : all.front();
}

// The page arrow drawn the right way round that sits on the panel (the pictures' arrows are
// drawn the same way, but inside a picture).
engine::Node* nextPageArrow(Player& p) {
    for (engine::Node* a : p.findAll("PanNext.png"))
        if (!a->isFlippedX() && Player::reachable(a) && a->parent() == p.layer<LevelScene>())
            return a;
    return nullptr;
}

// Turns pages until the box stands on the screen with the scene free.
bool bringUp(Player& p, engine::Node* box, int n) {
    for (int turns = 0; turns < 4; ++turns) {
        if (p.waitFor([&] { return unlocked(p) && Player::wholeOnScreen(box); }, 2)) return true;
        engine::Node* arrow = nextPageArrow(p);
        if (!arrow || !p.waitFor([&] { return unlocked(p) && arrow->opacity() == 255; }, 2))
            return p.fail("no page arrow to reach tool " + std::to_string(n));
        p.tap(arrow);
    }
    return p.fail("tool " + std::to_string(n) + " never came up");
}

bool unlockTool(Player& p, engine::Node* box, engine::Node* badge) {
    p.tap(box);
    engine::Node* popup = spot(p, "RVA_Pop_Popup.png");
    engine::Node* watch = spot(p, "RVA_Pop_Watch.png");
    if (!popup || !watch ||
        !p.waitFor([&] { return popup->opacity() == 254 && Player::reachable(watch); }, 2))
        return p.fail("the locked tool 5 did not open the reward pop-up");
    p.session().java().setLoaded(engine::AdKind::Rewarded, true);
    p.tap(watch);
    p.session().java().grantReward();
    if (!p.waitFor([&] { return badge->opacity() == 0 && popup->opacity() == 255; }, 3))
        return p.fail("the watched video did not unlock tool 5");
    return true;
}

bool decorate(Player& p, int n, engine::Node* box, engine::Node* place, engine::Node* nextBox) {
    p.session().drag(Player::centre(box), Player::centre(place), 12, 30);
    if (!p.waitFor([&] { return place->isVisible() && nextBox->opacity() == 255 && unlocked(p); },
                   2))
        return p.fail("tool " + std::to_string(n) + " did not decorate its place");
    return true;
}

bool showPicture(Player& p, int n, engine::Node* box, engine::Node* picture) {
    p.tap(box);
    engine::Node* close = picture->children().empty() ? nullptr : picture->children().front().get();
    if (!close ||
        !p.waitFor([&] { return picture->scaleX() >= 1.0f && Player::reachable(close); }, 2))
        return p.fail("tool " + std::to_string(n) + " did not open its picture");
    p.screenshot("Mandap-picture" + std::to_string(n));
    p.tap(close);
    if (!p.waitFor([&] { return picture->scaleX() == 0.0f && unlocked(p); }, 2))
        return p.fail("picture " + std::to_string(n) + " did not close");
    return true;
}

}  // namespace

bool playMandap(Player& p) {
    for (int n = 1; n <= 7; ++n) {
        engine::Node* box = spot(p, named("MndpBTool%d.png", n));
        engine::Node* place = spot(p, named("MndpUTool%d.png", n));
        if (!box || !place) return p.fail("tool " + std::to_string(n) + " is missing");
        if (!bringUp(p, box, n)) return false;
        if (n == 3 || n == 7) {
            if (!showPicture(p, n, box, place)) return false;
            continue;
        }
        if (n == 5) {
            engine::Node* badge = spot(p, "UI_VidBtn.png");
            if (badge && badge->opacity() == 255 && !unlockTool(p, box, badge)) return false;
            if (!p.waitFor([&] { return unlocked(p); }, 2))
                return p.fail("the panel stayed locked");
        }
        engine::Node* nextBox = spot(p, named("MndpBTool%d.png", n + 1));
        if (!nextBox || !decorate(p, n, box, place, nextBox)) return false;
    }
    p.screenshot("Mandap-done");
    return leaveByNext(p);
}

}  // namespace cli::autoplay
