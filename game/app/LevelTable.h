#pragma once
// Everything about a level in one row: its number, scene class and name, where its Next
// leads, the banner, and the frame's own values for its scene.

#include <string_view>

#include "engine/layer.h"
#include "frame/FrameValues.h"

enum class BannerOnNext { Keep, Hide, Show };

struct LevelEntry {
    int level;  // 0: the ring mini-game, played inside level 3
    std::string_view sceneClass;
    std::string_view name;  // as the player knows it
    engine::RefPtr<engine::Scene> (*build)();
    int next;    // 0: the level map, with LEVEL set to 1
    int replay;  // the level whose scene Replay opens
    bool playedWithoutBanner;
    FrameValues frame;
};

constexpr int kLevelCount = 14;

// The entry of levels 1..14, or null.
const LevelEntry* levelEntry(int level);
// The row of a scene class: a level's, or the mini-game's. An unknown name gets the armband's
// row, the plainest level of the frame.
const LevelEntry& sceneEntry(std::string_view sceneClass);
// What a level's Next does with the banner: down before a level played without one, back up
// when leaving such a level.
BannerOnNext bannerOnNext(const LevelEntry& entry);

// A new scene of the level's class; the level map for a number outside 1..14.
engine::RefPtr<engine::Scene> buildLevelScene(int level);
engine::RefPtr<engine::Scene> buildLevelMap();
engine::RefPtr<engine::Scene> buildTitle();
