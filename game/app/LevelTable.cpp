#include "app/LevelTable.h"

#include <array>

#include "levels/ceremony/Haldi.h"
#include "levels/ceremony/HandMehndi.h"
#include "levels/ceremony/Mandap.h"
#include "levels/courtship/CardView.h"
#include "levels/courtship/ChatView.h"
#include "levels/courtship/Datting.h"
#include "levels/courtship/Engagement.h"
#include "levels/courtship/MiniGame.h"
#include "levels/grooming/SpaLevel.h"
#include "levels/jewellery/JewelleryLevel.h"
#include "levels/styling/DressUp.h"
#include "levels/styling/DressUpBoy.h"
#include "levels/styling/MakeUp.h"
#include "menus/HelloWorld.h"
#include "menus/LevelScreen.h"

namespace {

constexpr engine::Vec2 kOn{700, 880};
constexpr engine::Vec2 kOff{900, 880};
constexpr bool kNoBanner = true;

// The coffee date and the henna are played without the banner: their strips of decorations
// and designs run along the bottom edge, where the banner sits. It comes down on the way in
// (from the map, or the Next of the level before) and back up with their own Next.
//
// Frame: panel z-order, Next at set-up, level-map fade and press end, interstitial before the
// back key stops the sounds.
// clang-format off
const std::array<LevelEntry, kLevelCount> kLevels{{
    {1,  "ChatView",   "Chat",           &ChatView::createScene,   2,  1,  false,     {5, {7010, 880}, 0.5f, 1.0f, false}},
    {2,  "Datting",    "Coffee date",    &Datting::createScene,    3,  2,  kNoBanner, {5, kOff, 0.5f, 1.0f, false}},
    {3,  "Engagement", "Engagement",     &Engagement::createScene, 4,  3,  false,     {5, kOff, 0.5f, 1.0f, false}},
    {4,  "CardView",   "Wedding card",   &CardView::createScene,   5,  4,  false,     {5, kOn,  1.0f, 0.5f, true}},
    {5,  "HandMehndi", "Hand henna",     &HandMehndi::createScene, 6,  5,  kNoBanner, {7, kOff, 0.5f, 1.0f, false}},
    {6,  "Haldi",      "Haldi",          &Haldi::createScene,      7,  6,  false,     {7, kOff, 0.5f, 1.0f, false}},
    {7,  "SpaView",    "Bride spa",      &SpaView::createScene,    8,  7,  false,     {7, kOff, 0.5f, 1.0f, false}},
    {8,  "SpaViewBoy", "Groom spa",      &SpaViewBoy::createScene, 9,  8,  false,     {7, kOff, 0.5f, 1.0f, true}},
    {9,  "DressUpBoy", "Groom dress-up", &DressUpBoy::createScene, 10, 9,  false,     {5, kOn,  0.5f, 1.0f, false}},
    {10, "MakeUp",     "Bride make-up",  &MakeUp::createScene,     11, 10, false,     {5, kOff, 0.5f, 1.0f, true}},
    {11, "DressUp",    "Bride dress-up", &DressUp::createScene,    12, 11, false,     {5, kOn,  0.5f, 1.0f, true}},
    {12, "BajuBand",   "Armband",        &BajuBand::createScene,   13, 12, false,     {5, kOn,  0.5f, 1.0f, false}},
    {13, "HandOrna",   "Hand ornaments", &HandOrna::createScene,   14, 13, false,     {5, kOn,  0.5f, 1.0f, false}},
    {14, "Mandap",     "Mandap",         &Mandap::createScene,     0,  14, false,     {8, kOff, 0.5f, 1.0f, true}},
}};

// The mini-game never brings its Next in; Replay starts the engagement again.
const LevelEntry kMiniGame{0, "MiniGame", "Ring memory game", &MiniGame::createScene, 0, 3, false, {5, kOff, 0.5f, 1.0f, false}};
// clang-format on

constexpr int kArmband = 12;

}  // namespace

const LevelEntry* levelEntry(int level) {
    if (level < 1 || level > kLevelCount) return nullptr;
    // The row is found by position, not by its level field, so rows must stay in level order:
    // level 14 reads index 13, Mandap, whose next is 0.
    return &kLevels[static_cast<std::size_t>(level - 1)];
}

const LevelEntry& sceneEntry(std::string_view sceneClass) {
    if (sceneClass == kMiniGame.sceneClass) return kMiniGame;
    for (const LevelEntry& e : kLevels)
        if (e.sceneClass == sceneClass) return e;
    return *levelEntry(kArmband);
}

BannerOnNext bannerOnNext(const LevelEntry& entry) {
    const LevelEntry* next = levelEntry(entry.next);
    if (next && next->playedWithoutBanner) return BannerOnNext::Hide;
    if (entry.playedWithoutBanner) return BannerOnNext::Show;
    return BannerOnNext::Keep;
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
