#pragma once
// Steps that more than one level driver takes: the panel's tools and pages, its strips of
// thumbnails, and the reward pop-up that unlocks a tool with a watched video.

#include <string>

#include "Player.h"

namespace cli::autoplay {

// A picture name from a printf format taking one or two numbers ("DtThumb%d%d.png").
std::string named(const char* format, int a, int b = 0);

// The level scene is on screen and its panel takes taps.
bool unlocked(Player& p);

// The first node drawing the picture, shown or not (drop spots are hidden until used).
engine::Node* spot(Player& p, const std::string& picture);

// The page arrow that turns on: the one drawn the right way round. With `panel`, only an
// arrow sitting directly on it counts (pictures may carry arrows of their own).
engine::Node* nextPageArrow(Player& p, const engine::Node* panel = nullptr);

// Waits until the arrow has come in with the scene free, and taps it.
bool turnPage(Player& p, engine::Node* arrow, const std::string& toReach);

// A strip item (a button inside a scroll view's container) that stands whole on the screen
// with its strip at rest and the scene free.
bool stripItemReady(Player& p, engine::Node* n);
// A strip item ready as above whose middle is also inside its column's view, where a tap lands.
bool columnItemReady(Player& p, engine::Node* n);

// Taps the tool that opens a strip, then the thumbnail, waits until the strip has put up
// `used`, closes the strip and waits until the tool is back.
bool pickFromStrip(Player& p, const std::string& tool, const std::string& thumb,
                   const std::string& used, const std::string& what);

// When the tool still wears its video badge: taps it, watches a simulated video through the
// reward pop-up, and waits until the badge is gone. Then waits until the panel is free.
bool unlockByVideo(Player& p, engine::Node* tool, const std::string& what);

}  // namespace cli::autoplay
