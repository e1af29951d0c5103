/*
 * Gets the autoplay from the title screen through the level map into a level, and on the way opens
 * one level locked behind a rewarded video. The map is a ring of level buttons, and the functions
 * keep no position of their own: they read the level in the middle off the screen each time. Moves
 * go one arrow tap at a time, each waiting until another button has come to rest. Failures end up
 * in Player::fail, so a false or Failed result comes with a reason.
 */
#include "Menus.h"

#include <string>

#include "app/LevelTable.h"
#include "app/globals.h"
#include "frame/FrameConstants.h"

namespace cli::autoplay {

namespace {

std::string buttonPicture(int level) {
    return "Lvl_Btn_" + std::to_string(level) + ".png";
}

// The level button in the middle of the map: the shown one, wholly on screen and at rest.
int shownLevel(Player& p) {
    // Gives 0 while no button is both wholly on screen and free of actions, as during a slide.
    // Levels count from 1, so callers can wait for a nonzero answer.
    for (int level = 1; level <= kLevelCount; ++level)
        for (engine::Node* b : p.findAll(buttonPicture(level)))
            if (Player::wholeOnScreen(b) && b->numberOfRunningActions() == 0) return level;
    return 0;
}

// Unlike shownLevel this does not ask for rest, so a button with a running action is still found.
engine::Node* shownButton(Player& p, int level) {
    for (engine::Node* b : p.findAll(buttonPicture(level)))
        if (Player::wholeOnScreen(b)) return b;
    return nullptr;
}

// The map's two arrows share a picture; the left one is the mirrored one.
engine::Node* arrow(Player& p, bool right) {
    for (engine::Node* a : p.findAll("UI_NextLevel.png")) {
        // The right arrow is the unmirrored one: isFlippedX() false differs from right true. For
        // the left arrow it is true against false.
        auto* s = dynamic_cast<engine::Sprite*>(a);
        if (s && s->isFlippedX() != right && Player::reachable(a)) return a;
    }
    return nullptr;
}

// One step of the ring. The arrows hide while the buttons slide, so a tap that took shows.
bool step(Player& p, bool right) {
    // The level is noted before the tap, since the last wait needs a different one at rest as
    // proof that the map turned.
    const int from = shownLevel(p);
    if (!p.waitFor([&] { return arrow(p, right) != nullptr; }, 3)) return false;
    engine::Node* a = arrow(p, right);
    if (!p.tapUntil(
            a, [&] { return !Player::reachable(a); }, 4, 0.2))
        return false;
    return p.waitFor([&] { return shownLevel(p) != 0 && shownLevel(p) != from; }, 3);
}

bool bringToMiddle(Player& p, int level) {
    for (int i = 0; i < kLevelCount && shownLevel(p) != level; ++i) {
        if (!p.waitFor([&] { return shownLevel(p) != 0; }, 3)) return false;
        const int shown = shownLevel(p);
        // Takes the shorter way round the ring. Were kLevelCount 14, going from 13 to 2 gives (2 -
        // 13 + 14) % 14 = 3, at most 7, so right; from 2 to 13 gives 11, so left.
        const bool right = (level - shown + kLevelCount) % kLevelCount <= kLevelCount / 2;
        if (!step(p, right)) return false;
    }
    return shownLevel(p) == level;
}

// Returns the icon even when it is hidden, because the unlock check needs to tell a hidden icon
// from a missing one. Null also when the level's button is not wholly on screen.
engine::Node* lockIcon(Player& p, int level) {
    engine::Node* button = shownButton(p, level);
    if (!button) return nullptr;
    for (const auto& c : button->children())
        if (auto* s = dynamic_cast<engine::Sprite*>(c.get()); s && s->picture() == "UI_VidBtn.png")
            return s;
    return nullptr;
}

}  // namespace

bool leaveTitle(Player& p) {
    // Play comes in from nothing: it can be tapped once it has a box.
    if (!p.waitFor([&] { return p.find("MSPlay.png") != nullptr; }, 5))
        return p.fail("no Play button on the title screen");
    engine::Node* play = p.find("MSPlay.png");
    // Either sign will do: a button that keeps a looping action never runs out of actions, but its
    // scale tells that it has come in.
    if (!p.waitFor([&] { return play->numberOfRunningActions() == 0 || play->scaleX() >= 1; }, 3))
        return p.fail("Play never finished coming in");
    if (!p.tapUntil(
            play, [&] { return p.sceneName() == "LevelScreen"; }, 5, 1.0))
        return p.fail("Play did not open the level map");
    return p.settle();
}

Unlock unlockOnMap(Player& p, int* unlockedLevel) {
    // Hidden icons count here too, so NoLock means that no node in the scene draws the lock
    // picture.
    if (p.findAll("UI_VidBtn.png").empty()) return Unlock::NoLock;
    const auto failed = [&p](const std::string& why) {
        p.fail(why);
        return Unlock::Failed;
    };
    if (!p.waitFor([&] { return shownLevel(p) != 0; }, 4)) return failed("no level in the middle");
    const int start = shownLevel(p);
    int locked = 0;
    // One turn of the ring at most. A reachable lock ends the loop without a step, so the locked
    // level stays in the middle for the tap below.
    for (int i = 0; i < kLevelCount && !locked; ++i) {
        const int shown = shownLevel(p);
        if (engine::Node* icon = lockIcon(p, shown); icon && Player::reachable(icon))
            locked = shown;
        else if (!step(p, true))
            return failed("the right arrow did not turn the map");
    }
    if (!locked) return failed("no level with its video lock showing");

    engine::Node* popup =
        p.findAll("RVA_Pop_Popup.png").empty() ? nullptr : p.findAll("RVA_Pop_Popup.png").front();
    if (!popup) return failed("no rewarded pop-up on the map");
    // The pop-up's opacity is its state.
    const auto open = [&] { return popup->opacity() == opacity::kOpen; };
    // Tapping stops as soon as the pop-up leaves its idle state; the full opening is waited for
    // separately, so no further tap lands while it comes in.
    if (!p.tapUntil(
            shownButton(p, locked), [&] { return popup->opacity() != opacity::kIdle; }, 4, 0.2) ||
        !p.waitFor(open, 2))
        return failed("tapping locked level " + std::to_string(locked) + " opened no pop-up");
    p.screenshot("LevelScreen-popup");
    engine::Node* watch = p.find("RVA_Pop_Watch.png");
    if (!watch) return failed("no Watch button on the pop-up");
    engine::ScriptedAds& admob = p.session().admob();
    if (!p.tapUntil(
            watch, [&] { return admob.isShowing("RewardedAd"); }, 2, 0.2))
        return failed("Watch showed no rewarded video");
    p.wait(1);
    // The reward is delivered before the ad is dismissed, while the video is still up.
    admob.deliverReward("RewardedAd");
    admob.dismiss();
    // Both the stored flag and the picture must agree: LVLVIDCHK is set and the icon is still
    // there but hidden.
    const auto unlocked = [&] {
        engine::Node* icon = lockIcon(p, locked);
        return LVLVIDCHK[locked] == 1 && icon && !icon->isVisible();
    };
    if (!p.waitFor(unlocked, 2))
        return failed("the reward did not unlock level " + std::to_string(locked));
    p.wait(1);  // the congratulations come half a second later
    p.screenshot("LevelScreen-unlocked");
    *unlockedLevel = locked;
    // unlockedLevel is already filled in by now, so it holds the level even if this way back
    // fails.
    if (!bringToMiddle(p, start))
        return failed("could not come back to level " + std::to_string(start));
    return Unlock::Done;
}

bool startLevel(Player& p, int level) {
    const LevelEntry* entry = levelEntry(level);
    if (!entry) return p.fail("no level " + std::to_string(level));
    if (!p.waitFor([&] { return shownLevel(p) != 0; }, 4)) return p.fail("no level in the middle");
    if (!bringToMiddle(p, level))
        return p.fail("could not bring level " + std::to_string(level) + " to the middle");
    engine::Node* button = shownButton(p, level);
    // The scene's class name, taken from the level table, tells that the right level opened. The
    // final settle then lets the transition end.
    const auto arrived = [&] { return p.sceneName() == entry->sceneClass; };
    if (!p.tapUntil(button, arrived, 5, 1.0))
        return p.fail("tapping level " + std::to_string(level) + " did not open it");
    return p.settle();
}

}  // namespace cli::autoplay
