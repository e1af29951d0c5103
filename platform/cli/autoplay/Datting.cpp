// Level 2: every decoration set tried once, then the whole date served in its order, the
// coffee unlocked through the reward pop-up with a watched video, then Next.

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

// The first node drawing the picture, shown or not (drop spots are hidden until used).
engine::Node* spot(Player& p, const std::string& picture) {
    auto all = p.findAll(picture);
    return all.empty() ? nullptr : all.front();
}

// The arrow that turns on: the one drawn the right way round.
engine::Node* nextPageArrow(Player& p) {
    for (engine::Node* a : p.findAll("PanNext.png"))
        if (!a->isFlippedX() && Player::reachable(a)) return a;
    return nullptr;
}

// A thumbnail that has arrived with its strip and answers taps.
bool thumbReady(Player& p, engine::Node* n) {
    auto* b = dynamic_cast<engine::Button*>(n);
    if (!b || !b->isTouchEnabled() || !Player::wholeOnScreen(b) || !unlocked(p)) return false;
    auto* view = dynamic_cast<engine::ScrollView*>(b->parent() ? b->parent()->parent() : nullptr);
    return view && !view->isMoving();
}

bool decorate(Player& p, int set) {
    engine::Node* tool = spot(p, named("DtPanTool%d.png", set, 0));
    if (!tool || !p.waitFor([&] { return unlocked(p) && Player::wholeOnScreen(tool); }, 5))
        return p.fail("decoration tool " + std::to_string(set) + " never came up");
    p.tap(tool);
    engine::Node* thumb = spot(p, named("DtThumb%d%d.png", set, 2));
    if (!thumb || !p.waitFor([&] { return thumbReady(p, thumb); }, 5))
        return p.fail("strip " + std::to_string(set) + " never arrived");
    p.tap(thumb);
    const std::string used = named("DtUseObj%d%d.png", set, 2);
    if (!p.waitFor([&] { return p.find(used) != nullptr; }, 1))
        return p.fail("the thumbnail did not put up " + used);
    engine::Node* close = spot(p, "M_ClosePan.png");
    if (!close || !p.waitFor([&] { return unlocked(p) && Player::reachable(close); }, 3))
        return p.fail("the close button never came in");
    p.tap(close);
    return p.waitFor([&] { return unlocked(p) && Player::wholeOnScreen(tool); }, 3) ||
           p.fail("the tools did not come back after closing the strip");
}

// Drags `from` onto `to` and waits until `done` (the step's result) holds and the scene is free.
bool serve(Player& p, const char* what, engine::Node* from, engine::Node* to,
           const std::function<bool()>& done, double timeout) {
    if (!from || !to) return p.fail(std::string("nothing to serve ") + what + " with");
    p.session().drag(Player::centre(from), Player::centre(to), 12, 30);
    if (!p.waitFor([&] { return done() && unlocked(p); }, timeout))
        return p.fail(std::string("serving ") + what + " did not take");
    return true;
}

// A watched video, the reward pop-up's way to the coffee.
bool unlockCoffee(Player& p, engine::Node* coffee, engine::Node* badge) {
    p.tap(coffee);
    engine::Node* popup = spot(p, "RVA_Pop_Popup.png");
    engine::Node* watch = spot(p, "RVA_Pop_Watch.png");
    if (!popup || !watch ||
        !p.waitFor([&] { return popup->opacity() == 254 && Player::reachable(watch); }, 2))
        return p.fail("the locked coffee did not open the reward pop-up");
    p.session().java().setLoaded(engine::AdKind::Rewarded, true);
    p.tap(watch);
    p.session().java().grantReward();
    if (!p.waitFor([&] { return badge->opacity() == 0 && popup->opacity() == 255; }, 3))
        return p.fail("the watched video did not unlock the coffee");
    return true;
}

}  // namespace

bool playDatting(Player& p) {
    for (int set = 1; set <= 3; ++set)
        if (!decorate(p, set)) return false;
    p.screenshot("Datting-decorated");

    engine::Node* arrow = nextPageArrow(p);
    if (!arrow) return p.fail("no next-page arrow");
    p.tap(arrow);
    engine::Node* fries = spot(p, "DtPanTool4.png");
    engine::Node* tissue = spot(p, "DtPanTool5.png");
    engine::Node* coffee = spot(p, "DtPanTool6.png");
    if (!fries || !tissue || !coffee) return p.fail("the serving tools are missing");
    if (!p.waitFor([&] { return unlocked(p) && Player::wholeOnScreen(fries); }, 3))
        return p.fail("the serving page did not come up");

    engine::Node* tableFries = spot(p, "DtUseFries.png");
    engine::Node* tableTissue = spot(p, "DtUseTissue.png");
    engine::Node* mouth = spot(p, "CloseNormal.png");
    if (!tableFries || !tableTissue || !mouth) return p.fail("the table is not laid out");
    if (!serve(
            p, "fries to the table", fries, tableFries,
            [&] { return tableFries->isVisible() && tissue->opacity() == 255; }, 2) ||
        !serve(
            p, "the tissue to the table", tissue, tableTissue,
            [&] { return tableTissue->isVisible() && coffee->opacity() == 255; }, 2))
        return false;

    engine::Node* badge = spot(p, "UI_VidBtn.png");
    if (badge && badge->opacity() == 255 && !unlockCoffee(p, coffee, badge)) return false;
    if (!p.waitFor([&] { return unlocked(p); }, 2)) return p.fail("the panel stayed locked");
    p.tap(coffee);
    engine::Node* cup = spot(p, "MkCoffCupP.png");
    engine::Node* machine = spot(p, "MkCoffPop.png");
    if (!cup || !machine ||
        !p.waitFor([&] { return machine->scaleX() >= 1.0f && Player::wholeOnScreen(cup); }, 2))
        return p.fail("the coffee machine did not come up");
    p.session().drag(Player::centre(cup), Player::centre(mouth), 12, 30);
    if (!p.waitFor([&] { return tableFries->opacity() == 253 && unlocked(p); }, 6))
        return p.fail("no coffee was made");
    p.screenshot("Datting-coffee");

    const auto opacityIs = [](engine::Node* n, int o) {
        return [n, o] { return n->opacity() == o; };
    };
    if (!serve(p, "the bride's fries", tableFries, mouth, opacityIs(tableFries, 252), 3) ||
        !serve(p, "the groom's fries", tableFries, mouth, opacityIs(tableTissue, 253), 3) ||
        !serve(p, "the bride's tissue", tableTissue, mouth, opacityIs(tableTissue, 252), 3) ||
        !serve(p, "the groom's tissue", tableTissue, mouth, opacityIs(tableTissue, 250), 3))
        return false;
    p.screenshot("Datting-done");
    return leaveByNext(p);
}

}  // namespace cli::autoplay
