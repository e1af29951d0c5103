#pragma once
// The words every screen of the game shares, written once: the design size, where a sprite
// waits while it is not in play, what a node's opacity says, and the tap feedback.

#include <string>

#include "engine/geometry.h"
#include "engine/node.h"

// Every scene is laid out in this size; the director fits it to the screen.
constexpr engine::Size kDesignSize{768, 1024};

// Far off every screen: a tool not in hand, a Next between messages, a drag image at rest.
constexpr engine::Vec2 kParked{1000000, 1000000};

// A button's or tool's opacity carries its state; the eye cannot tell 255 from 254, and the
// touch handlers act only on the exact value.
namespace opacity {
constexpr int kIdle = 255;      // ready for a tap
constexpr int kOpen = 254;      // the settings panel open, a folded button, a button pressed once
constexpr int kStep = 254;      // a step begun and not yet finished
constexpr int kDisabled = 150;  // greyed: not yet, or used up
constexpr int kCleared = 0;     // gone from sight: a rubbed-off mask, an unlocked badge
}  // namespace opacity

// Scale to `down` in 0.1 s, then to `end` in 0.1 s: the press every button shows.
void press(engine::Node* n, float end = 1.0f, float down = 0.9f);
// The same for a node with its own x and y scale; `downFactor` of each.
void press(engine::Node* n, float endX, float endY, float downFactor);
// A sound effect once, at full volume, centred.
unsigned sfx(const std::string& file);
