// Level 6: rose water, sandalwood, turmeric and the spoon each carried into the bowl; then, in
// the level reopened for the applying, the leaf swept over both faces until they are covered,
// then Next.

#include <string>

#include "Steps.h"
#include "frame/FrameConstants.h"
#include "levels/ceremony/Haldi.h"

namespace cli::autoplay {

namespace {

using Tool = Haldi::Tool;

// Takes the item and carries it towards the bowl in short moves until it pours.
bool pourIn(Player& p, int n, const char* picture) {
    auto* level = p.layer<Haldi>();
    engine::Node* item = level ? level->item(n) : nullptr;
    engine::Node* bowl = p.find("HlMkBowlB.png");
    if (!item || !bowl ||
        !p.waitFor(
            [&] {
                return unlocked(p) && item->opacity() == opacity::kIdle &&
                       Player::wholeOnScreen(item);
            },
            6))
        return p.fail(std::string(picture) + " never came up");
    const engine::Vec2 from = Player::centre(item), to = Player::centre(bowl);
    p.session().touchDown(from);
    p.session().frames(1);
    if (level->toolInUse() == Tool::None) return p.fail(std::string(picture) + " was not taken");
    constexpr int kSteps = 40;
    for (int i = 1; i <= kSteps && level->toolInUse() != Tool::None; ++i) {
        p.session().touchMove(from + (to - from) * (static_cast<float>(i) / kSteps));
        p.session().frames(1);
    }
    p.session().touchUp(to);
    if (level->toolInUse() != Tool::None || item->opacity() != opacity::kDisabled)
        return p.fail(std::string(picture) + " never poured");
    return true;
}

// Back and forth over the node's box, a row at a time, until `done` holds.
bool sweep(Player& p, const engine::Node* face, const std::function<bool()>& done) {
    const engine::Rect box = face->worldBoundingBox();
    constexpr float kStep = 20;
    bool leftToRight = true;
    for (float y = box.maxY() - kStep / 2; y > box.minY(); y -= kStep) {
        for (float dx = 0; dx <= box.size.width; dx += kStep) {
            p.session().touchMove({leftToRight ? box.minX() + dx : box.maxX() - dx, y});
            p.session().frames(1);
            if (done()) return true;
        }
        leftToRight = !leftToRight;
    }
    return done();
}

bool apply(Player& p) {
    if (!p.waitFor(
            [&] {
                auto* l = p.layer<Haldi>();
                return l && l->subScene() == 2 && unlocked(p);
            },
            8))
        return p.fail("the level never reopened to apply the paste");
    p.settle();
    p.screenshot("Haldi-mixed");
    auto* level = p.layer<Haldi>();
    engine::Node* leaf = level->leafItem();
    p.session().touchDown(Player::centre(leaf));
    p.session().frames(1);
    if (level->toolInUse() == Tool::None) return p.fail("the leaf was not taken");
    auto done = [&] { return level->toolInUse() == Tool::None; };
    for (int pass = 0; pass < 3 && !done(); ++pass)
        for (const char* face : {"HldMaskG.png", "HldMaskB.png"})
            if (engine::Node* f = spot(p, face); f && !done()) sweep(p, f, done);
    p.session().touchUp(Player::centre(leaf));
    if (!done() || level->cover().cleared() < Haldi::kCheckPoints)
        return p.fail("the faces were never covered");
    p.screenshot("Haldi-applied");
    return true;
}

}  // namespace

bool playHaldi(Player& p) {
    auto* level = p.layer<Haldi>();
    if (level && level->subScene() == 1) {
        if (!pourIn(p, 1, "the rose water") || !pourIn(p, 2, "the sandalwood") ||
            !pourIn(p, 3, "the turmeric") || !pourIn(p, 4, "the spoon"))
            return false;
    }
    if (!apply(p)) return false;
    return leaveByNext(p);
}

}  // namespace cli::autoplay
