// Level 2: every decoration set tried once, then the whole date served in its order, the
// coffee unlocked through the reward pop-up with a watched video, then Next.

#include <functional>
#include <string>

#include "Steps.h"
#include "frame/FrameConstants.h"

namespace cli::autoplay {

namespace {

// Plays the date level from start to end through the same touches a player makes, stopping at the
// first step that fails. Decorating comes first, then the arrow to the serving page, two items
// laid on the table, the coffee, and four servings to the mouth. Each step waits for a visible
// result and an unlocked level before the next begins, because progress is read from the nodes'
// visibility, scale and opacity.
bool decorate(Player& p, int set) {
    // Item 2 is taken from each set: for set 3 the names are DtPanTool3.png, DtThumb32.png and
    // DtUseObj32.png.
    return pickFromStrip(p, named("DtPanTool%d.png", set), named("DtThumb%d%d.png", set, 2),
                         named("DtUseObj%d%d.png", set, 2),
                         "decoration tool " + std::to_string(set));
}

// Drags `from` onto `to` and waits until `done` (the step's result) holds and the scene is free.
bool serve(Player& p, const char* what, engine::Node* from, engine::Node* to,
           const std::function<bool()>& done, double timeout) {
    if (!from || !to) return p.fail(std::string("nothing to serve ") + what + " with");
    p.session().drag(Player::centre(from), Player::centre(to), 12, 30);
    // The result alone is not enough: a drag begun while the level is still locked could be lost,
    // so both must hold in the same check.
    if (!p.waitFor([&] { return done() && unlocked(p); }, timeout))
        return p.fail(std::string("serving ") + what + " did not take");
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
    // The fries stand for the whole page: once they are fully on screen and the level is free,
    // dragging can start.
    if (!p.waitFor([&] { return unlocked(p) && Player::wholeOnScreen(fries); }, 3))
        return p.fail("the serving page did not come up");

    engine::Node* tableFries = spot(p, "DtUseFries.png");
    engine::Node* tableTissue = spot(p, "DtUseTissue.png");
    engine::Node* mouth = spot(p, "CloseNormal.png");
    if (!tableFries || !tableTissue || !mouth) return p.fail("the table is not laid out");
    // Each drop must both show the item on the table and bring the next tool to its idle opacity,
    // fries readying the tissue and the tissue readying the coffee.
    if (!serve(
            p, "fries to the table", fries, tableFries,
            [&] { return tableFries->isVisible() && tissue->opacity() == opacity::kIdle; }, 2) ||
        !serve(
            p, "the tissue to the table", tissue, tableTissue,
            [&] { return tableTissue->isVisible() && coffee->opacity() == opacity::kIdle; }, 2))
        return false;

    if (!unlockByVideo(p, coffee, "coffee")) return false;
    p.tap(coffee);
    engine::Node* cup = spot(p, "MkCoffCupP.png");
    engine::Node* machine = spot(p, "MkCoffPop.png");
    // Full scale and a cup wholly on screen mean the pop-up has finished opening, so the centres
    // used for the drag are final.
    if (!cup || !machine ||
        !p.waitFor([&] { return machine->scaleX() >= 1.0f && Player::wholeOnScreen(cup); }, 2))
        return p.fail("the coffee machine did not come up");
    p.session().drag(Player::centre(cup), Player::centre(mouth), 12, 30);
    // An opacity of 253 on the table's fries is the sign that the coffee step is over.
    if (!p.waitFor([&] { return tableFries->opacity() == 253 && unlocked(p); }, 6))
        return p.fail("no coffee was made");
    p.screenshot("Datting-coffee");

    const auto opacityIs = [](engine::Node* n, int o) {
        // Captured by value, since the parameters are gone by the time the returned check runs.
        return [n, o] { return n->opacity() == o; };
    };
    // Opacities one or two apart tell the servings apart: the fries go from 253 to 252 for the
    // bride, then the tissue reads 253, 252 and 250. The groom's fries are therefore confirmed on
    // the tissue, not on the node dragged. The order is fixed, and the first failure skips the
    // rest.
    if (!serve(p, "the bride's fries", tableFries, mouth, opacityIs(tableFries, 252), 3) ||
        !serve(p, "the groom's fries", tableFries, mouth, opacityIs(tableTissue, 253), 3) ||
        !serve(p, "the bride's tissue", tableTissue, mouth, opacityIs(tableTissue, 252), 3) ||
        !serve(p, "the groom's tissue", tableTissue, mouth, opacityIs(tableTissue, 250), 3))
        return false;
    p.screenshot("Datting-done");
    return leaveByNext(p);
}

}  // namespace cli::autoplay
