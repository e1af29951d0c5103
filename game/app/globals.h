#pragma once
// The game's process-wide state: read and written on the main thread only, never stored.

#include <cstdint>

class SpriteHelper;

extern std::int32_t LEVEL;        // level being played or last played
extern std::int32_t MUSIC;        // 1 = sound on; anything else is off
extern std::int32_t MULTILANGNO;  // mirror of the stored "MULTILANGNO"
extern std::int32_t HLDSCENENO;   // haldi sub-scene: 1 = mixing, 2 = applying
extern bool IPhone5;              // tall-screen layout; set at every start-up

extern std::uint8_t LVLVIDCHK[25];              // [level] = 1 once its video lock is gone
extern std::uint8_t VIDADBTNCHK[25 * 25 * 25];  // [level][panel][item], row-major
inline std::uint8_t& vidAdBtn(int level, int panel, int item) {
    return VIDADBTNCHK[level * 625 + panel * 25 + item];
}

// The bride's make-up and jewellery choices; 0 = none chosen.
extern std::int32_t BINDINO, BLUSHNO, EARRINGNO, EYEBALLNO, MASKARANO, EYESHADENO, HAIRNO, LIPNO,
    NECKLESSNO, NOSERINGNO, TIKANO;
extern std::int32_t DRESSNO;

// The ad flags.
extern bool ISBANNERLOADED;
extern bool ISFULLADLOADED;
extern bool ISBANNERVISIBLE;
extern bool ISREWARDLOADED;
extern bool ISREWARDCOMP;

extern SpriteHelper SH;

// Puts every global back to its value at library load, as a new process would have them.
// Headless runs that start the game twice in one process call it between the two.
void resetGlobalsForNewProcess();
