/*
 * Swaps in a level's scene, setting LEVEL before building it, or pushes the ring game over the
 * scene now running.
 */
#include "shortcuts.h"

#include "app/LevelTable.h"
#include "app/globals.h"
#include "levels/courtship/MiniGame.h"

namespace cli {

bool openLevel(engine::Director& director, int level) {
    if (level < 1 || level > kLevelCount) return false;
    LEVEL = level;
    director.replaceAllScenes(buildLevelScene(level), 1.0f);
    return true;
}

void openRingGame(engine::Director& director) {
    director.pushScene(MiniGame::createScene(), 0.5f);
}

}  // namespace cli
