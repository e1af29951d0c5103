/*
 * Plays the whole game in one session and reports each step through the caller's function. The
 * title and the map come first, then level 1 is opened from the map and each later level is
 * reached by the Next of the one before. A failure on the title or in opening level 1 stops the
 * run; a failed unlock or level is counted and play goes on. One Player carries the clock, the
 * screenshots and the failure reason throughout, so the reason is cleared between steps.
 */
#include "Playthrough.h"

#include <cstdio>

#include "Menus.h"
#include "Player.h"
#include "app/LevelTable.h"
#include "app/globals.h"

namespace cli::autoplay {

namespace {

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", s);
    return buf;
}

// Lines are cut at 511 characters. The arguments go straight to snprintf, so strings must be
// passed as c_str().
std::string format(const char* fmt, auto... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// A level that could not be finished is skipped over, so the rest still gets played.
void forceOpen(Player& p, int nextLevel) {
    // A nextLevel of 0 stands for the level map, as in the table's next field.
    p.director().replaceAllScenes(nextLevel ? buildLevelScene(nextLevel) : buildLevelMap(), 0);
    p.settle();
}

}  // namespace

Playthrough playThrough(Session& session, const std::string& outDir,
                        const std::function<void(const std::string&)>& say,
                        const std::function<void(Player&, const std::string&)>& onScreen) {
    Playthrough result;
    session.launch();
    // A rewarded video to watch on the level map.
    session.adLoad(AdSource::Admob, engine::AdKind::Rewarded);
    Player p(session, outDir);
    // Set before the first screenshot so that the watcher sees that one too. The lambda holds p
    // and onScreen by reference; both last as long as this call.
    if (onScreen) p.watchScreens([&](const std::string& shot) { onScreen(p, shot); });

    p.settle();
    p.screenshot("HelloWorld");
    if (!leaveTitle(p)) {
        say(format("title: FAILED (%s)", p.failure().c_str()));
        result.stopped = true;
        return result;
    }
    p.screenshot("LevelScreen");
    int unlocked = 0;
    switch (unlockOnMap(p, &unlocked)) {
        case Unlock::Done:
            say(format("level map: level %d unlocked with a rewarded video", unlocked));
            break;
        case Unlock::NoLock:
            say("level map: no video-locked level to unlock");
            break;
        case Unlock::Failed:
            say(format("level map: unlock FAILED (%s)", p.failure().c_str()));
            // Player::fail keeps the first reason, so without this a later failure in startLevel
            // would be reported with the unlock's.
            p.clearFailure();
            ++result.failures;
            break;
    }
    if (!startLevel(p, 1)) {
        say(format("level map: FAILED (%s)", p.failure().c_str()));
        result.stopped = true;
        return result;
    }

    for (int level = 1; level <= kLevelCount; ++level) {
        const LevelEntry* entry = levelEntry(level);
        const std::string scene(entry->sceneClass);
        // The scene that Next has to lead to; a next of 0 means the map. It is worked out
        // beforehand and used after the driver has run.
        const std::string expected =
            entry->next ? std::string(levelEntry(entry->next)->sceneClass) : "LevelScreen";
        const double start = p.now();
        p.clearFailure();
        bool done = false;
        // A wrong scene fails the level without running its driver, which would look for pictures
        // that belong to another scene.
        if (p.sceneName() != scene) {
            p.fail("the scene is " + p.sceneName() + ", not " + scene);
        } else {
            // The last screen's pictures are no longer drawn: let them go, as a device host
            // does when memory runs short, so that a long run keeps to what one level needs.
            p.director().purgeCachedData();
            p.screenshot("level" + std::to_string(level) + "-" + scene);
            if (driverFor(entry->sceneClass)(p)) {
                // The driver returns once the scene has changed, so the right scene and the end of
                // its transition are still to be waited for.
                done = p.waitFor([&] { return p.sceneName() == expected; }, 5) && p.settle();
                if (!done) p.fail("Next led to " + p.sceneName() + ", not " + expected);
            }
        }
        if (done) {
            ++result.completed;
            say(format("level %d %s: done in %s s", level, scene.c_str(),
                       seconds(p.now() - start).c_str()));
        } else {
            ++result.failures;
            say(format("level %d %s: FAILED after %s s (%s)", level, scene.c_str(),
                       seconds(p.now() - start).c_str(), p.failure().c_str()));
            // Puts the following scene in place, so that the next turn of the loop finds the one
            // it expects and one failure does not spread to the levels after it.
            forceOpen(p, entry->next);
        }
    }

    p.wait(2);
    p.screenshot("LevelScreen-end");
    // The run must end on the map with LEVEL back at 1. Otherwise one more failure is counted,
    // even if each level was completed.
    if (p.sceneName() != "LevelScreen" || LEVEL != 1) {
        say(format("end: FAILED (the last Next led to %s with LEVEL %d)", p.sceneName().c_str(),
                   LEVEL));
        ++result.failures;
    }
    // The time is the session's clock since launch, with the title and the map included.
    say(format("autoplay: %d of %d levels completed in %s s of play", result.completed, kLevelCount,
               seconds(p.now()).c_str()));
    result.screenshots = p.screenshots();
    result.failedScreenshots = p.failedScreenshots();
    return result;
}

}  // namespace cli::autoplay
