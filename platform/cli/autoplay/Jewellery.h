#pragma once
// The two jewellery levels play alike: ten items, two to a page, each one tapped and worn.

#include "Player.h"

namespace cli::autoplay {

// `itemFormat` and `wornFormat` take the item number ("Baju_Pan%d.png", "Baju_Use%d.png").
bool playJewellery(Player& p, const char* itemFormat, const char* wornFormat);

}  // namespace cli::autoplay
