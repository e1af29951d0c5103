#pragma once
// The frame's per-scene values: panel z-order, where Next starts and leads, the level-map fade,
// what Next does with the banner, and the back key's order.

#include <string_view>

#include "engine/geometry.h"

enum class BannerOnNext { Keep, Hide, Show };

struct FrameValues {
    std::string_view sceneClass;
    int level;  // 0: sets no level (the mini-game)
    int panelZ;
    engine::Vec2 nextAtSetUp;
    int nextLevel;    // 0: the level map, after LEVEL := 1
    int replayLevel;  // the level whose scene Replay opens
    float levelMapFade;
    float levelMapPressEnd;  // the level-map button's press ends at this scale
    BannerOnNext banner;
    bool interstitialBeforeStoppingSounds;  // the back key's order
};

// The values of a scene class; the bare level's values for an unknown name.
const FrameValues& frameValues(std::string_view sceneClass);
