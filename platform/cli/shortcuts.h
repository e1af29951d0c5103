#pragma once
// The monkey's shortcuts into the game, kept as script commands so that a monkey run replays:
// a level opened straight away, as the level map opens it, and the ring memory game pushed over
// the engagement, as its last tool opens it.

#include "engine/director.h"

namespace cli {

// False for a level the game does not have.
bool openLevel(engine::Director& director, int level);
void openRingGame(engine::Director& director);

}  // namespace cli
