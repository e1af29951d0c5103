#pragma once
// Level number → scene class → where its Next leads.

#include <string_view>

#include "engine/layer.h"

struct LevelEntry {
    int level;
    std::string_view sceneClass;
    engine::RefPtr<engine::Scene> (*build)();
    int next;  // 0: the level map, with LEVEL set to 1
};

constexpr int kLevelCount = 14;

// The entry of levels 1..14, or null.
const LevelEntry* levelEntry(int level);
// A new scene of the level's class (the bare frame scene for a level not built yet).
engine::RefPtr<engine::Scene> buildLevelScene(int level);
engine::RefPtr<engine::Scene> buildLevelMap();
engine::RefPtr<engine::Scene> buildTitle();
