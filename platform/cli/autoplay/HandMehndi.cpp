// Level 5: a design from the strip, then the cone rubbed over the hand until the paste shows,
// the spray and the drier swept over it in strokes, then Next.

#include <functional>
#include <string>

#include "Steps.h"
#include "frame/FrameConstants.h"
#include "levels/ceremony/HandMehndi.h"

namespace cli::autoplay {

namespace {

using Tool = HandMehndi::Tool;

// Back and forth over the hand's box, a row at a time, until `done` holds. `halfway` runs once
// the first pass has done the top half.
bool sweep(Player& p, const engine::Node* hand, const std::function<bool()>& done, int passes,
           const std::function<void()>& halfway) {
    const engine::Rect box = hand->worldBoundingBox();
    constexpr float kStep = 25;
    bool leftToRight = true;
    for (int pass = 0; pass < passes; ++pass)
        for (float y = box.maxY() - kStep / 2; y > box.minY(); y -= kStep) {
            if (pass == 0 && y < box.midY() && y + kStep >= box.midY()) halfway();
            for (float i = 0; i * kStep <= box.size.width; ++i) {
                const float dx = i * kStep;
                p.session().touchMove({leftToRight ? box.minX() + dx : box.maxX() - dx, y});
                p.session().frames(1);
                if (done()) return true;
            }
            leftToRight = !leftToRight;
        }
    return false;
}

// Picks up the tool from its box, works it over the hand until its step is over, and lets go.
bool work(Player& p, int tool, const char* what, int passes) {
    auto* level = p.layer<HandMehndi>();
    engine::Node* hand = p.find("HandM_Char.png");
    engine::Node* box = level ? level->toolBox(tool) : nullptr;
    if (!hand || !box ||
        !p.waitFor(
            [&] {
                return unlocked(p) && box->opacity() == opacity::kIdle &&
                       Player::wholeOnScreen(box);
            },
            5))
        return p.fail(std::string("the ") + what + " never came up");
    p.session().touchDown(Player::centre(box));
    p.session().frames(1);
    if (level->toolInUse() == Tool::None)
        return p.fail(std::string("the ") + what + " was not taken");
    const std::string name = std::string("HandMehndi-") + what;
    const bool done = sweep(
        p, hand, [&] { return level->toolInUse() == Tool::None; }, passes,
        [&] { p.screenshot(name + "-halfway"); });
    p.session().touchUp(Player::centre(hand));
    if (!done) return p.fail(std::string("the ") + what + " never finished its step");
    p.screenshot(name);
    return true;
}

}  // namespace

bool playHandMehndi(Player& p) {
    engine::Node* design = nullptr;
    for (engine::Node* n : p.findAll("HandM_SPObj_9.png")) design = n;
    if (!design || !p.waitFor([&] { return stripItemReady(p, design); }, 5))
        return p.fail("the design strip never settled");
    p.tap(design);
    // The wet paste takes the design's picture, hidden under the cover until rubbed.
    if (!p.waitFor([&] { return !p.findAll("HandM_MehB9.png").empty(); }, 1))
        return p.fail("the design was not chosen");
    if (!work(p, 1, "cone", 2) || !work(p, 2, "spray", 4) || !work(p, 3, "drier", 1)) return false;
    return leaveByNext(p);
}

}  // namespace cli::autoplay
