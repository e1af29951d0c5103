// Level 14: the seven altar tools in their order, page by page: five dragged onto their
// places, two pictures opened and closed, tool 5 unlocked through the reward pop-up with a
// watched video, then Next back to the level map.

#include <string>

#include "Steps.h"
#include "frame/FrameConstants.h"
#include "frame/LevelScene.h"

namespace cli::autoplay {

namespace {

// Turns pages until the box stands on the screen with the scene free.
bool bringUp(Player& p, engine::Node* box, int n) {
    for (int turns = 0; turns < 4; ++turns) {
        if (p.waitFor([&] { return unlocked(p) && Player::wholeOnScreen(box); }, 2)) return true;
        // The pictures carry arrows of their own: only the panel's turns its pages.
        if (!turnPage(p, nextPageArrow(p, p.layer<LevelScene>()), "tool " + std::to_string(n)))
            return false;
    }
    return p.fail("tool " + std::to_string(n) + " never came up");
}

bool decorate(Player& p, int n, engine::Node* box, engine::Node* place, engine::Node* nextBox) {
    p.session().drag(Player::centre(box), Player::centre(place), 12, 30);
    if (!p.waitFor(
            [&] {
                return place->isVisible() && nextBox->opacity() == opacity::kIdle && unlocked(p);
            },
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
        if (n == 5 && !unlockByVideo(p, box, "tool 5")) return false;
        engine::Node* nextBox = spot(p, named("MndpBTool%d.png", n + 1));
        if (!nextBox || !decorate(p, n, box, place, nextBox)) return false;
    }
    p.screenshot("Mandap-done");
    return leaveByNext(p);
}

}  // namespace cli::autoplay
