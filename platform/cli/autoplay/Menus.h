#pragma once
// The autoplay's way through the title screen and the level map.

#include "Player.h"

namespace cli::autoplay {

// On the title screen: taps Play and waits for the level map.
bool leaveTitle(Player& p);

// What the level map's video lock came to.
enum class Unlock { Done, NoLock, Failed };
// On the level map: steps to the first video-locked level, opens its pop-up, watches the
// rewarded video (AdMob, with a simulated reward) and checks that the level opened. Comes
// back to the level it started on.
Unlock unlockOnMap(Player& p, int* unlockedLevel);

// On the level map: brings `level` to the middle and taps it; waits for its scene.
bool startLevel(Player& p, int level);

}  // namespace cli::autoplay
