/*
 * Maps level numbers to the functions that build their scenes, and makes the title and level map
 * scenes too. The table holds only pointers to createScene functions, so a scene comes into being
 * when a build function is called, not when a row is looked up.
 */
#include "app/LevelTable.h"

#include <array>

#include "levels/ceremony/Haldi.h"
#include "levels/ceremony/HandMehndi.h"
#include "levels/ceremony/Mandap.h"
#include "levels/courtship/CardView.h"
#include "levels/courtship/ChatView.h"
#include "levels/courtship/Datting.h"
#include "levels/courtship/Engagement.h"
#include "levels/grooming/SpaLevel.h"
#include "levels/jewellery/JewelleryLevel.h"
#include "levels/styling/DressUp.h"
#include "levels/styling/DressUpBoy.h"
#include "levels/styling/MakeUp.h"
#include "menus/HelloWorld.h"
#include "menus/LevelScreen.h"

namespace {

// clang-format off
const std::array<LevelEntry, kLevelCount> kLevels{{
    {1,  "ChatView",   &ChatView::createScene,  2},
    {2,  "Datting",    &Datting::createScene,   3},
    {3,  "Engagement", &Engagement::createScene, 4},
    {4,  "CardView",   &CardView::createScene,  5},
    {5,  "HandMehndi", &HandMehndi::createScene, 6},
    {6,  "Haldi",      &Haldi::createScene,     7},
    {7,  "SpaView",    &SpaView::createScene,   8},
    {8,  "SpaViewBoy", &SpaViewBoy::createScene, 9},
    {9,  "DressUpBoy", &DressUpBoy::createScene, 10},
    {10, "MakeUp",     &MakeUp::createScene,   11},
    {11, "DressUp",    &DressUp::createScene,  12},
    {12, "BajuBand",   &BajuBand::createScene,  13},
    {13, "HandOrna",   &HandOrna::createScene,  14},
    {14, "Mandap",     &Mandap::createScene,    0},
}};
// clang-format on

}  // namespace

const LevelEntry* levelEntry(int level) {
    if (level < 1 || level > kLevelCount) return nullptr;
    // The row is found by position, not by its level field, so rows must stay in level order:
    // level 14 reads index 13, Mandap, whose next is 0.
    return &kLevels[static_cast<std::size_t>(level - 1)];
}

// A number outside 1 to 14, such as 0 or 15, has no entry and gives the level map instead.
engine::RefPtr<engine::Scene> buildLevelScene(int level) {
    const LevelEntry* e = levelEntry(level);
    return e ? e->build() : buildLevelMap();
}

engine::RefPtr<engine::Scene> buildLevelMap() {
    return LevelScreen::createScene();
}
engine::RefPtr<engine::Scene> buildTitle() {
    return HelloWorld::createScene();
}
