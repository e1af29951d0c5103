// Level 3: the three items dragged onto their places, the ring memory game won, then Next.

#include <string>

#include "Player.h"
#include "frame/FrameConstants.h"
#include "frame/LevelScene.h"

namespace cli::autoplay {

// Plays the engagement level: three tools are dragged to their places one after another, then a
// fourth is tapped to open the memory game, which playMiniGame plays. Control must then come back
// to the very scene it left, where the finale's picture has to show before moving on.
bool playMiniGame(Player& p);

namespace {

bool unlocked(Player& p) {
    auto* level = p.layer<LevelScene>();
    return level && !level->activityLocked();
}

// The item a tool puts in place; hidden until it is dropped there.
engine::Node* placeOf(Player& p, const char* picture) {
    auto all = p.findAll(picture);
    return all.empty() ? nullptr : all.front();
}

// A null tool simply reads as not ready, so callers can keep polling with a lookup that has found
// nothing yet.
bool ready(Player& p, engine::Node* tool) {
    return tool && unlocked(p) && tool->opacity() == opacity::kIdle && Player::wholeOnScreen(tool);
}

}  // namespace

bool playEngagement(Player& p) {
    // Listed by hand because the numbers don't match: tool 2 belongs to ENUTool11.png and tool 3
    // to ENUTool2.png.
    const char* places[] = {"ENUTool1.png", "ENUTool11.png", "ENUTool2.png"};
    for (int i = 1; i <= 3; ++i) {
        const std::string toolName = "ENPTool" + std::to_string(i) + ".png";
        engine::Node* tool = nullptr;
        // The lookup is repeated on every poll and its last result stays in tool for the drag
        // below.
        if (!p.waitFor([&] { return ready(p, tool = p.find(toolName)); }, 5))
            return p.fail(toolName + " never came up");
        engine::Node* place = placeOf(p, places[i - 1]);
        if (!place) return p.fail(std::string("no place for ") + places[i - 1]);
        p.session().drag(Player::centre(tool), Player::centre(place), 12, 30);
        if (!p.waitFor([&] { return place->isVisible() && unlocked(p); }, 3))
            return p.fail(toolName + " did not drop onto its place");
    }
    engine::Node* rings = nullptr;
    if (!p.waitFor([&] { return ready(p, rings = p.find("ENPTool4.png")); }, 5))
        return p.fail("the ring tool never came up");
    // Kept from before the tap, so the check after the game compares scene objects and not just
    // names.
    engine::Scene* level = p.scene();
    p.tap(rings);
    if (!p.waitFor([&] { return p.sceneName() == "MiniGame"; }, 2) || !p.settle())
        return p.fail("the ring tool did not open the memory game");
    if (!playMiniGame(p)) return false;
    if (p.scene() != level) return p.fail("the memory game did not return to the engagement");
    if (!p.waitFor([&] { return placeOf(p, "ENUTool3.png")->isVisible(); }, 3))
        return p.fail("no finale after the memory game");
    p.screenshot("Engagement-finale");
    return leaveByNext(p);
}

}  // namespace cli::autoplay
