/*
 * Holds the moves that several level drivers share: building picture names, turning panel pages,
 * choosing from a strip and unlocking a tool with a rewarded video. Each move waits until the
 * level scene is unlocked before it taps, then watches the nodes for the effect. Nodes are often
 * looked up while still hidden or off screen, and the same pointer is then watched until it comes
 * in. A failed move leaves its reason in Player::fail and returns false.
 */
#include "Steps.h"

#include <cstdio>

#include "engine/widgets.h"
#include "frame/FrameConstants.h"
#include "frame/LevelScene.h"

namespace cli::autoplay {

// Both numbers are always passed; a format with a single %d ignores the second.
// "M_PanObj%d_%d.png" with 4 and 2 gives "M_PanObj4_2.png". Names longer than 63 characters are
// cut.
std::string named(const char* format, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// Also false when the running scene has no LevelScene layer.
bool unlocked(Player& p) {
    auto* level = p.layer<LevelScene>();
    return level && !level->activityLocked();
}

// Unlike Player::find this takes the first match even if it is hidden or off screen, so a driver
// can get hold of a node before it arrives.
engine::Node* spot(Player& p, const std::string& picture) {
    auto all = p.findAll(picture);
    return all.empty() ? nullptr : all.front();
}

engine::Node* nextPageArrow(Player& p, const engine::Node* panel) {
    // The back arrow shares the picture but is mirrored. With a null panel an arrow under any
    // parent will do.
    for (engine::Node* a : p.findAll("PanNext.png"))
        if (!a->isFlippedX() && Player::reachable(a) && (!panel || a->parent() == panel)) return a;
    return nullptr;
}

bool turnPage(Player& p, engine::Node* arrow, const std::string& toReach) {
    if (!arrow || !p.waitFor([&] { return unlocked(p) && arrow->opacity() == opacity::kIdle; }, 3))
        return p.fail("no page arrow to reach " + toReach);
    // Returns right after the tap; waiting for the new page is left to the caller.
    p.tap(arrow);
    return true;
}

bool stripItemReady(Player& p, engine::Node* n) {
    auto* b = dynamic_cast<engine::Button*>(n);
    if (!b || !Player::wholeOnScreen(b) || !unlocked(p)) return false;
    // A strip item is a button inside a container inside the scroll view, so the view is its
    // grandparent. Any other nesting is not ready.
    auto* view = dynamic_cast<engine::ScrollView*>(b->parent() ? b->parent()->parent() : nullptr);
    return view && !view->isMoving();
}

bool columnItemReady(Player& p, engine::Node* n) {
    if (!stripItemReady(p, n)) return false;
    // The plain cast relies on stripItemReady having just proved that the grandparent exists and
    // is a ScrollView.
    const auto* view = static_cast<const engine::ScrollView*>(n->parent()->parent());
    // An item can lie on the screen and still be scrolled outside the view's window, so its middle
    // is tested against that window.
    return view->viewRect().contains(Player::centre(n));
}

bool pickFromStrip(Player& p, const std::string& tool, const std::string& thumb,
                   const std::string& used, const std::string& what) {
    engine::Node* opener = spot(p, tool);
    if (!opener || !p.waitFor([&] { return unlocked(p) && Player::wholeOnScreen(opener); }, 5))
        return p.fail(what + " never came up");
    p.tap(opener);
    engine::Node* item = spot(p, thumb);
    const auto takes = [&] {
        auto* b = dynamic_cast<engine::Button*>(item);
        // The thumbnail must accept touches as well as stand still, or the tap would have no
        // effect.
        return b && b->isTouchEnabled() && stripItemReady(p, b);
    };
    if (!item || !p.waitFor(takes, 5)) return p.fail("the strip of " + what + " never arrived");
    p.tap(item);
    if (!p.waitFor([&] { return p.find(used) != nullptr; }, 1))
        return p.fail("the thumbnail did not put up " + used);
    engine::Node* close = spot(p, "M_ClosePan.png");
    if (!close || !p.waitFor([&] { return unlocked(p) && Player::reachable(close); }, 3))
        return p.fail("the close button never came in");
    p.tap(close);
    // Waiting for the opener to be back in full leaves the panel ready for the next pick or page
    // turn.
    return p.waitFor([&] { return unlocked(p) && Player::wholeOnScreen(opener); }, 3) ||
           p.fail(what + " did not come back after closing the strip");
}

bool unlockByVideo(Player& p, engine::Node* tool, const std::string& what) {
    engine::Node* badge = spot(p, "UI_VidBtn.png");
    // An idle badge means the tool is still locked. With no badge, or one already cleared, the
    // video is skipped and only the wait for the panel remains.
    if (badge && badge->opacity() == opacity::kIdle) {
        p.tap(tool);
        engine::Node* popup = spot(p, "RVA_Pop_Popup.png");
        engine::Node* watch = spot(p, "RVA_Pop_Watch.png");
        if (!popup || !watch ||
            !p.waitFor(
                [&] { return popup->opacity() == opacity::kOpen && Player::reachable(watch); }, 2))
            return p.fail("the locked " + what + " did not open the reward pop-up");
        // The rewarded video is marked as loaded before Watch is tapped, and the reward is granted
        // straight after.
        p.session().java().setLoaded(engine::AdKind::Rewarded, true);
        p.tap(watch);
        p.session().java().grantReward();
        if (!p.waitFor(
                [&] {
                    // Both must hold: the badge is cleared and the pop-up is idle again, so it no
                    // longer covers the panel.
                    return badge->opacity() == opacity::kCleared &&
                           popup->opacity() == opacity::kIdle;
                },
                3))
            return p.fail("the watched video did not unlock the " + what);
    }
    return p.waitFor([&] { return unlocked(p); }, 2) || p.fail("the panel stayed locked");
}

}  // namespace cli::autoplay
