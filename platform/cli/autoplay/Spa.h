#pragma once
// The two spa levels play alike: every page of the panel in turn, each tool on it taken from
// its box and worked over the face until its step is done, then Next.

#include "Player.h"

namespace cli::autoplay {

bool playSpa(Player& p, const char* name);

}  // namespace cli::autoplay
