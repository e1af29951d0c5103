/*
 * Holds the single copy of the game's shared state, set at library load and put back by one
 * function. The starting values that are not zero or false come from named constants, used both in
 * the definitions and in the reset so that the two agree.
 */
#include "app/globals.h"

#include <algorithm>

#include "frame/SpriteHelper.h"

namespace {
// What a new process starts with; everything else starts at zero or false.
constexpr std::int32_t kFirstLevel = 1;
constexpr std::int32_t kSoundOn = 1;
constexpr std::int32_t kDefaultLanguage = 6;
constexpr std::int32_t kMixingScene = 1;
}  // namespace

std::int32_t LEVEL = kFirstLevel;
std::int32_t MUSIC = kSoundOn;
std::int32_t MULTILANGNO = kDefaultLanguage;
std::int32_t HLDSCENENO = kMixingScene;
bool IPhone5 = false;
std::uint8_t LVLVIDCHK[25] = {};
// Level 2, panel 3, item 4 sits at 2 * 625 + 3 * 25 + 4 = 1329.
std::uint8_t VIDADBTNCHK[25 * 25 * 25] = {};
std::int32_t BINDINO = 0, BLUSHNO = 0, EARRINGNO = 0, EYEBALLNO = 0, MASKARANO = 0, EYESHADENO = 0,
             HAIRNO = 0, LIPNO = 0, NECKLESSNO = 0, NOSERINGNO = 0, TIKANO = 0;
std::int32_t DRESSNO = 0;
bool ISBANNERLOADED = false;
bool ISFULLADLOADED = false;
bool ISBANNERVISIBLE = false;
bool ISREWARDLOADED = false;
bool ISREWARDCOMP = false;
SpriteHelper SH;

// A global added above needs its line here too, or a second start in the same process inherits the
// old value.
void resetGlobalsForNewProcess() {
    LEVEL = kFirstLevel;
    MUSIC = kSoundOn;
    MULTILANGNO = kDefaultLanguage;
    HLDSCENENO = kMixingScene;
    IPhone5 = false;
    std::fill(std::begin(LVLVIDCHK), std::end(LVLVIDCHK), 0);
    std::fill(std::begin(VIDADBTNCHK), std::end(VIDADBTNCHK), 0);
    BINDINO = BLUSHNO = EARRINGNO = EYEBALLNO = MASKARANO = EYESHADENO = HAIRNO = LIPNO =
        NECKLESSNO = NOSERINGNO = TIKANO = 0;
    DRESSNO = 0;
    ISBANNERLOADED = ISFULLADLOADED = ISBANNERVISIBLE = ISREWARDLOADED = ISREWARDCOMP = false;
    SH.ClearIndication(nullptr);
}
