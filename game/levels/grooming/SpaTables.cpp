/*
 * Holds the fixed data behind the spa scenes. The check points, drops and scrub entries serve both
 * faces, while kBrideSpa and kGroomSpa each gather one face's pictures, coordinates, tool pages
 * and page turns. Pages and turns are built first in the unnamed namespace, then handed to those
 * two tables. Turns refer to pages by index, so a page list and its turn list have to change
 * together.
 */
#include "levels/grooming/SpaTables.h"

using engine::Vec2;
using T = SpaTool;

// clang-format off
const std::array<Vec2, SpaLevel::kCheckPoints> kSpaCheckPoints{{
    {252, 555}, {262, 526}, {295, 517}, {327, 525}, {275, 498}, {309, 491}, {287, 471},
    {313, 462}, {296, 438}, {325, 437}, {340, 414}, {367, 402}, {397, 401}, {423, 414},
    {447, 430}, {471, 454}, {491, 470}, {507, 496}, {501, 519}, {514, 544}, {441, 527},
    {475, 529}, {452, 500}, {477, 498}, {471, 482}, {499, 543}, {386, 525}, {391, 560},
    {389, 591}, {372, 628}, {403, 626}, {358, 656}, {285, 660}, {309, 670}, {338, 666},
    {332, 683}, {367, 687}, {392, 657}, {482, 666}, {453, 679}, {428, 689}, {403, 691},
    {418, 658}, {447, 663}, {320, 499}, {330, 425}, {520, 558}, {515, 527}, {384, 678},
    {389, 617},
}};

// The delays run from 0.4 to 0.9 and no two are equal, so the drops do not set off in step.
const std::array<SpaDrop, SpaLevel::kDrops> kSpaDrops{{
    {{399, 603}, 0.5f},
    {{349, 712}, 0.7f},
    {{292, 533}, 0.9f},
    {{341, 547}, 0.4f},
    {{449, 514}, 0.6f},
    {{493, 504}, 0.8f},
}};

const std::array<SpaCleansing, 3> kSpaCleansing{{
    // scrub offset  brush offset  mask  dirt
    {{0, 10},        {0, 10},      1,    1},
    {{60, 20},       {110, 30},    2,    2},
    {{80, 60},       {140, 110},   3,    -1},
}};

namespace {

// Each tool is paired with its x on the panel. Three tools stand 265 apart (120, 385, 650), two
// sit evenly about the middle (210 and 560 around 385), and a single one takes 385 itself.
const SpaPage kScrub1{{{T::Scrub1, 120}, {T::Shower, 385}, {T::Towel, 650}}};
const SpaPage kScrub2{{{T::Scrub2, 120}, {T::Shower, 385}, {T::Towel, 650}}};
const SpaPage kScrub3{{{T::Scrub3, 120}, {T::Shower, 385}, {T::Towel, 650}}};
const SpaPage kNose{{{T::NoseStrip, 210}, {T::Steamer, 560}}};
const SpaPage kPimples{{{T::PimpleRemover, 210}, {T::Plucker, 560}}};
const SpaPage kLemon{{{T::Lemon, 120}, {T::Shower, 385}, {T::Towel, 650}}};
const SpaPage kSprays{{{T::Spray1, 210}, {T::Spray2, 560}}};
const SpaPage kTrimmer{{{T::Trimmer, 385}}};

const SpaPage kBridePages[] = {kScrub1, kScrub2, kScrub3, kNose, kPimples, kLemon, kSprays};
const SpaPage kGroomPages[] = {kScrub1, kTrimmer, kScrub2, kScrub3, kNose, kPimples, kLemon,
                               kSprays};

// At this scope kCheckPoints is the turn flag, not SpaLevel::kCheckPoints, which sizes the array
// above.
constexpr unsigned kLeaveCleansing = kCleanseLeft | kCheckPoints;
constexpr unsigned kLeaveLemon = kEyesCheck | kLemonReset;

// Each entry gives the page left, the page entered and what the turn has to tidy up. {5, 6} and
// {5, 4} both leave the lemon page, at index 5 of kBridePages, so both carry kLeaveLemon.
constexpr SpaTurn kBrideTurns[] = {
    {0, 1, kLeaveCleansing}, {1, 2, kLeaveCleansing}, {2, 3, kLeaveCleansing},
    {5, 6, kLeaveLemon},
    {1, 0, kLeaveCleansing}, {2, 1, kLeaveCleansing},
    {3, 2, kCheckPoints},    {4, 3, kCheckPoints},
    {5, 4, kLeaveLemon},
};
// The trimmer at index 1 moves the later pages up by one: the lemon is 6 here, not 5, and {4, 3}
// goes from the nose back to the third scrub, as {3, 2} does for the bride.
constexpr SpaTurn kGroomTurns[] = {
    {0, 1, kLeaveCleansing}, {2, 3, kLeaveCleansing}, {3, 4, kLeaveCleansing},
    {6, 7, kLeaveLemon},
    {2, 1, kLeaveCleansing}, {3, 2, kLeaveCleansing},
    {4, 3, kCheckPoints},    {5, 4, kCheckPoints},
    {6, 5, kLeaveLemon},
};

}  // namespace

// Values are matched by position, so their order must follow SpaValues. The nullptr stands where
// the groom has his beard picture; the bride's pages hold no trimmer to need one.
const SpaValues kBrideSpa{
    "SpaView",
    "SpaBg.png",
    "Spa_Char.png", {384, 425},
    "Spa_CloseEye.png", {386, 598},
    "Spa_towel.png", {377, 774},
    "SNoseCD.png", {384, 521},
    {{{339, 531}, {280, 501}, {429, 691}, {427, 419}, {344, 685}, {463, 506}}},
    {"SDirtyFace_1.png", "SDirtyFace_2.png"}, {388, 532},
    nullptr, {},
    {"SMask_1.png", "SMask_2.png", "SMask_3.png"},
    {{{386, 544}, {386, 544}, {386, 544}}},
    {{
        // picture           hair        its box
        {"S_ExtraHair11.png", {290, 635}, {334, 631}},
        {"S_ExtraHair12.png", {295, 638}, {291, 639}},
        {"S_ExtraHair13.png", {300, 637}, {261, 632}},
        {"S_ExtraHair21.png", {480, 639}, {439, 633}},
        {"S_ExtraHair22.png", {477, 642}, {482, 642}},
        {"S_ExtraHair23.png", {472, 636}, {513, 630}},
    }},
    {{{305, 590}, {465, 590}}},
    {384, 526},
    kBridePages,
    kBrideTurns,
};

const SpaValues kGroomSpa{
    "SpaViewBoy",
    "BSpaBg.png",
    "BSpa_Char.png", {384, 500},
    "BSpa_CloseEye.png", {398, 608},
    "BSpa_towel.png", {396, 783},
    "BSNoseCD.png", {400, 510},
    {{{318, 671}, {364, 652}, {424, 673}, {443, 561}, {498, 547}, {321, 535}}},
    {"BSDirtyFace_1.png", "BSDirtyFace_2.png"}, {388, 532},
    "BoySpaBeard.png", {400, 445},
    {"BSMask_1.png", "BSMask_2.png", "BSMask_3.png"},
    {{{395, 514}, {398, 600}, {398, 600}}},
    {{
        {"BS_ExtraHair11.png", {316, 631}, {357, 620}},
        {"BS_ExtraHair12.png", {317, 639}, {313, 634}},
        {"BS_ExtraHair13.png", {311, 636}, {275, 624}},
        {"BS_ExtraHair21.png", {476, 632}, {438, 619}},
        {"BS_ExtraHair22.png", {475, 638}, {479, 633}},
        {"BS_ExtraHair23.png", {478, 635}, {513, 625}},
    }},
    {{{315, 590}, {475, 590}}},
    {400, 507},
    kGroomPages,
    kGroomTurns,
};
// clang-format on
