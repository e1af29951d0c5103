#pragma once
// The frame's own values for one scene: panel z-order, where Next starts, the level-map fade,
// and the back key's order. Each scene's row of the level table (app/LevelTable.h) holds them,
// next to where its Next leads and what it does with the banner.

#include "engine/geometry.h"

struct FrameValues {
    int panelZ;
    engine::Vec2 nextAtSetUp;
    float levelMapFade;
    float levelMapPressEnd;                 // the level-map button's press ends at this scale
    bool interstitialBeforeStoppingSounds;  // the back key's order
};
