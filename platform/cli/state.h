#pragma once
// The game's globals as the `state` event shows them, by their names in the game.

#include "json.h"

namespace cli {

// Writes the globals as keys and values of the open object.
void writeGameState(JsonWriter& w);

}  // namespace cli
