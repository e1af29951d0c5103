/*
 * Holds one constant row per scene class and finds it by name with a linear search. The rows live
 * as long as the program, so a scene can keep the returned reference, as LevelScene does, and read
 * its layout and navigation from it.
 */
#include "frame/FrameValues.h"

#include <array>

namespace {

// On a 768-wide scene x = 700 shows Next, while x = 900 keeps it past the right edge until
// something such as nextArrival moves it.
constexpr engine::Vec2 kOn{700, 880};
constexpr engine::Vec2 kOff{900, 880};
using B = BannerOnNext;

// clang-format off
constexpr std::array<FrameValues, 15> kTable{{
    // class        level z  Next at set-up  next replay map-fade press  banner   interstitial first
    {"ChatView",     1,  5, {7010, 880},     2,   1,     0.5f,   1.0f,  B::Hide, false},
    {"Datting",      2,  5, kOff,            3,   2,     0.5f,   1.0f,  B::Show, false},
    {"Engagement",   3,  5, kOff,            4,   3,     0.5f,   1.0f,  B::Keep, false},
    {"CardView",     4,  5, kOn,             5,   4,     1.0f,   0.5f,  B::Hide, true},
    {"HandMehndi",   5,  7, kOff,            6,   5,     0.5f,   1.0f,  B::Show, false},
    {"Haldi",        6,  7, kOff,            7,   6,     0.5f,   1.0f,  B::Keep, false},
    {"SpaView",      7,  7, kOff,            8,   7,     0.5f,   1.0f,  B::Keep, false},
    {"SpaViewBoy",   8,  7, kOff,            9,   8,     0.5f,   1.0f,  B::Keep, true},
    {"DressUpBoy",   9,  5, kOn,             10,  9,     0.5f,   1.0f,  B::Keep, false},
    {"MakeUp",       10, 5, kOff,            11,  10,    0.5f,   1.0f,  B::Keep, true},
    {"DressUp",      11, 5, kOn,             12,  11,    0.5f,   1.0f,  B::Keep, true},
    {"BajuBand",     12, 5, kOn,             13,  12,    0.5f,   1.0f,  B::Keep, false},
    {"HandOrna",     13, 5, kOn,             14,  13,    0.5f,   1.0f,  B::Keep, false},
    {"Mandap",       14, 8, kOff,            0,   14,    0.5f,   1.0f,  B::Keep, true},
    {"MiniGame",     0,  5, kOff,            0,   3,     0.5f,   1.0f,  B::Keep, false},
}};
// clang-format on

}  // namespace

const FrameValues& frameValues(std::string_view sceneClass) {
    for (const FrameValues& v : kTable)
        if (v.sceneClass == sceneClass) return v;
    // Index 11 is the BajuBand row, level 12; adding or moving rows above it changes what an
    // unknown name gets.
    return kTable[11];
}
