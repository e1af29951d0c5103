// Picture sizes that decide whether the levels can be played: the scenes hit-test bounding
// boxes made from these sizes at the positions and scales the scenes place them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/ceremony/HennaCheckPoints.h"
#include "manifest/manifest.h"
#include "pack_files.h"

namespace {

// Box and width both take picture sizes from this manifest, so a resized picture shows up in the
// layout checks below without a change here, while the positions and scales in the tables are
// written by hand and must follow the scenes.
const manifest::Manifest& pack() {
    return packtest::shippedManifest();
}

// An axis-aligned box with x0 <= x1 and y0 <= y1. Both tests are strict: a point on an edge is not
// contained, and boxes that merely touch do not intersect, so targets 0..160 and 160..320 may
// stand side by side.
struct Rect {
    double x0, y0, x1, y1;
    bool contains(double x, double y) const { return x > x0 && x < x1 && y > y0 && y < y1; }
    bool intersects(const Rect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

// A picture as a scene places it: centred on (x, y), scaled, turned by a multiple of 90°.
struct Placed {
    // The tables fill this struct by position, so the order of the members matters: a fourth value
    // is the scale and a fifth the turn.
    std::string picture;
    double x, y;
    double scale = 1;
    bool turned = false;  // rotated by ±90°: width and height swap in the box
};

// Turns a placement into the box its picture covers. A 768 by 1024 picture at (384, 512) with
// scale 1 gives 0..768 by 0..1024.
Rect box(const Placed& p) {
    const manifest::Entry* e = pack().find(p.picture);
    // A wrong name is reported without ending the test. The box returned has no area and therefore
    // contains no point, so a coverage check on it fails as well.
    if (!e || !e->picture()) {
        ADD_FAILURE() << p.picture << " is not a picture of the pack";
        return {p.x, p.y, p.x, p.y};
    }
    double w = e->picture()->width * p.scale, h = e->picture()->height * p.scale;
    // The swap comes before the halves are taken, so a turned 100 by 60 picture reaches 30 to each
    // side and 50 up and down.
    if (p.turned) std::swap(w, h);
    return {p.x - w / 2, p.y - h / 2, p.x + w / 2, p.y + h / 2};
}

// Unlike box, this dereferences the lookup directly, so the name must be that of a picture in the
// pack.
double width(const std::string& picture) {
    return pack().find(picture)->picture()->width;
}

TEST(PlaySizes, FullScreenPicturesFillTheDesignSpace) {
    for (const char* name :
         {"MSBG.png",     "LSBG.png",       "ChatBBG.png",   "ChatGBG.png",    "DtBG.png",
          "MkCoffBG.png", "ENBG.png",       "MGBG.png",      "CVBG.png",       "HandM_BG.png",
          "HlMkBG.png",   "HldBG.png",      "MndpBG.png",    "MndpUTool3.png", "MndpUTool7.png",
          "SpaBg.png",    "BSpaBg.png",     "MU_BG.png",     "DUBBG.png",      "DUBG.png",
          "BajuBG.png",   "HandOrnaBG.png", "RVA_Pop_Bg.png"}) {
        const manifest::Entry* e = pack().find(name);
        // The lines below dereference the entry, so a missing name has to end the test here; a
        // wrong size only fails its own line and the loop goes on.
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->picture()->width, 768) << name;
        EXPECT_EQ(e->picture()->height, 1024) << name;
    }
}

TEST(PlaySizes, ThumbnailsFitTheirPanelCells) {
    // One family of thumbnails, picked by name prefix, with the cell it must fit after scaling and
    // the number of pictures the family should have.
    struct Cells {
        std::string prefix;
        double cellWidth, cellHeight, scale;
        int expected;
    };
    // The scale is applied to the picture, not to the cell: at 0.9 a picture 211 wide still fits
    // the 190 cell (189.9), while one 212 wide does not (190.8).
    const Cells strips[] = {{"DtThumb", 250, 250, 1, 15},   {"CV_Pan", 250, 250, 1, 45},
                            {"M_PanObj", 250, 250, 1, 110}, {"HandM_SPObj_", 215, 250, 1, 10},
                            {"DUB_Side", 190, 200, 1, 35},  {"DU_Side", 190, 200, 0.9, 70}};
    for (const Cells& s : strips) {
        int found = 0;
        for (const manifest::Entry& e : pack().entries) {
            // Entries that are not pictures have no size to compare and do not count towards the
            // expected number. The prefixes do not catch each other's pictures: DU_Side differs
            // from DUB_Side at the third character.
            if (!e.picture() || !e.name.starts_with(s.prefix)) continue;
            ++found;
            EXPECT_LE(e.picture()->width * s.scale, s.cellWidth) << e.name;
            EXPECT_LE(e.picture()->height * s.scale, s.cellHeight) << e.name;
        }
        // Without the count, a prefix that matches nothing would pass, because the loop would have
        // compared no sizes at all.
        EXPECT_EQ(found, s.expected) << s.prefix;
    }
}

// Things a player taps separately on one screen; no two boxes may overlap.
struct Screen {
    const char* what;
    std::vector<Placed> targets;
};

// Builds the table of screens for the overlap test. That test picks the rewarded pop-up by its
// index, 3, so a new screen has to go after it, or the index must change too.
std::vector<Screen> tapScreens() {
    std::vector<Screen> screens = {
        {"title screen",
         {{"MSPlay.png", 145, 525},
          {"MSRate.png", 65, 345},
          {"MSTitle.png", 255, 790},
          {"MSMore.png", 145, 225},
          {"MSSound.png", 225, 345}}},
        {"open settings panel",
         {{"UI_Setting.png", 65, 880},
          {"UI_Level.png", 165, 880},
          {"UI_Replay.png", 265, 880},
          {"UI_Sound.png", 365, 880},
          {"UI_NextLevel.png", 700, 880}}},
        {"level map",
         {{"UI_NextLevel.png", 700, 500},
          {"UI_NextLevel.png", 70, 500},
          {"Lvl_Btn_1.png", 384, 350, 0.8},
          {"UI_Home.png", 70, 850}}},
        {"rewarded pop-up (its own coordinates)",
         {{"RVA_Pop_Watch.png", 345, 70},
          {"RVA_Pop_Cancle.png", 170, 70},
          {"RVA_Pop_TextI.png", 260, 205}}},
        {"three-tool panel",
         {{"SpaToolBack.png", 120, 30},
          {"SpaToolBack.png", 385, 30},
          {"SpaToolBack.png", 650, 30},
          {"PanNext.png", 700, 205},
          {"PanNext.png", 70, 205}}},
        {"two-tool panel",
         {{"SpaToolBack.png", 210, 30},
          {"SpaToolBack.png", 560, 30},
          {"PanNext.png", 700, 205},
          {"PanNext.png", 70, 205}}},
        {"coffee-date tools",
         {{"DtPanTool4.png", 120, 30},
          {"DtPanTool5.png", 385, 30},
          {"DtPanTool6.png", 650, 30},
          {"DtUseFries.png", 390, 480},
          {"DtUseTissue.png", 185, 460}}},
        {"open decoration strip",
         {{"DtThumb11.png", 125, 30},
          {"DtThumb12.png", 375, 30},
          {"DtThumb13.png", 625, 30},
          {"M_ClosePan.png", 700, 205}}},
        {"mandap full-screen picture",
         {{"PanNext.png", 700, 1000}, {"UI_NextLevel.png", 700, 880}, {"UI_Setting.png", 65, 880}}},
        {"wedding-card tools",
         {{"CVToolBack.png", 120, 30},
          {"CVToolBack.png", 385, 30},
          {"CVToolBack.png", 650, 30},
          {"M_ClosePan.png", 700, 205},
          {"PanNext.png", 70, 205}}},
        {"engagement tools",
         {{"ENPTool1.png", 210, 30}, {"ENPTool2.png", 560, 30}, {"PanNext.png", 700, 205}}},
        {"henna tool boxes",
         {{"HandM_ToolB.png", 137, 55},
          {"HandM_ToolB.png", 402, 55},
          {"HandM_ToolB.png", 643, 55}}},
        {"haldi first items", {{"HlMkRWatP1.png", 170, 95}, {"HlMkCBowlP.png", 575, 30}}},
        {"haldi second items", {{"HlMkHBowlP.png", 175, 55}, {"HlMkSpnP.png", 575, 10}}},
        {"mandap tool boxes", {{"MndpBTool1.png", 210, 30}, {"MndpBTool2.png", 560, 30}}},
        {"armband panel",
         {{"PanNext.png", 650, 125, 1, true},
          {"PanNext.png", 650, 700, 1, true},
          {"Baju_Pan1.png", 650, 525},
          {"Baju_Pan2.png", 650, 300},
          {"UI_NextLevel.png", 700, 880}}},
        {"hand ornament panel",
         {{"PanNext.png", 100, 65, 1, true},
          {"PanNext.png", 100, 620, 1, true},
          {"HandOrnaP1.png", 100, 450},
          {"HandOrnaP2.png", 100, 225},
          {"UI_Setting.png", 65, 880}}},
        {"bride dress-up buttons",
         {{"PanNext.png", 95, 60, 1, true},
          {"PanNext.png", 95, 755, 1, true},
          {"DU_MBtn1.png", 100, 610},
          {"DU_MBtn2.png", 100, 410},
          {"DU_MBtn3.png", 100, 210},
          {"UI_Setting.png", 65, 880}}},
        {"groom dress-up buttons",
         {{"DUB_MBtn1.png", 103, 721},
          {"DUB_MBtn2.png", 102, 518},
          {"DUB_MBtn3.png", 100, 314},
          {"DUB_MBtn4.png", 102, 113},
          {"UI_Setting.png", 65, 880}}},
        {"bride spa pimples",
         {{"SPimple1.png", 339, 531, 0.3},
          {"SPimple1.png", 280, 501, 0.3},
          {"SPimple1.png", 429, 691, 0.3},
          {"SPimple1.png", 427, 419, 0.3},
          {"SPimple1.png", 344, 685, 0.3},
          {"SPimple1.png", 463, 506, 0.3}}},
        {"bride spa stray hairs",
         {{"CloseNormal.png", 334, 631, 0.4},
          {"CloseNormal.png", 291, 639, 0.4},
          {"CloseNormal.png", 261, 632, 0.4},
          {"CloseNormal.png", 439, 633, 0.4},
          {"CloseNormal.png", 482, 642, 0.4},
          {"CloseNormal.png", 513, 630, 0.4}}},
        {"groom spa stray hairs",
         {{"CloseNormal.png", 357, 620, 0.4},
          {"CloseNormal.png", 313, 634, 0.4},
          {"CloseNormal.png", 275, 624, 0.4},
          {"CloseNormal.png", 438, 619, 0.4},
          {"CloseNormal.png", 479, 633, 0.4},
          {"CloseNormal.png", 513, 625, 0.4}}},
        {"lemon slices", {{"SLemonU.png", 305, 590, 0.3}, {"SLemonU.png", 465, 590, 0.3}}},
        {"mandap decorations",
         {{"MndpUTool1.png", 201, 523},
          {"MndpUTool2.png", 565, 538},
          {"MndpUTool4.png", 397, 486},
          {"MndpUTool5.png", 548, 839},
          {"MndpUTool6.png", 547, 632}}},
    };
    // The memory board is computed rather than listed: 16 face-down cards in four rows of four.
    // Card 5 has column 5 % 4 = 1 and row 5 / 4 = 1, which puts it at (305, 343.3). The column
    // step of 160 and row step of 161.3 are the largest card size that avoids overlap.
    Screen cards{"ring memory board", {}};
    for (int c = 0; c < 16; ++c)
        cards.targets.push_back({"MGRing0.png", 145.0 + 160 * (c % 4), 182.0 + 161.3 * (c / 4)});
    screens.push_back(cards);
    return screens;
}

TEST(PlaySizes, TapTargetsOfAScreenDoNotOverlap) {
    const std::vector<Screen> screens = tapScreens();
    for (const Screen& s : screens) {
        // Starting b after a compares each pair once and never a target with itself; five targets
        // make ten pairs. The same picture listed twice at different places is still compared, as
        // with the two PanNext arrows.
        for (size_t a = 0; a < s.targets.size(); ++a)
            for (size_t b = a + 1; b < s.targets.size(); ++b)
                EXPECT_FALSE(box(s.targets[a]).intersects(box(s.targets[b])))
                    << s.what << ": " << s.targets[a].picture << " at (" << s.targets[a].x << ", "
                    << s.targets[a].y << ") overlaps " << s.targets[b].picture << " at ("
                    << s.targets[b].x << ", " << s.targets[b].y << ")";
    }
    // The pop-up's buttons lie on the pop-up, and the face-down card matches the faces.
    Rect popup{0, 0, width("RVA_Pop_Popup.png"),
               static_cast<double>(pack().find("RVA_Pop_Popup.png")->picture()->height)};
    // Index 3 is the rewarded pop-up. Its targets are placed relative to the pop-up's own corner
    // at (0, 0), not to the screen, so they can be held against a box that starts there. The
    // comparison is inclusive: a button flush with the edge passes.
    for (const Placed& p : screens[3].targets) {
        Rect b = box(p);
        EXPECT_TRUE(b.x0 >= popup.x0 && b.x1 <= popup.x1 && b.y0 >= popup.y0 && b.y1 <= popup.y1)
            << p.picture;
    }
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(width("MGRing" + std::to_string(k) + ".png"), width("MGRing0.png"));
    // The mute picture takes the sound button's place.
    EXPECT_EQ(box({"UI_Mute.png", 0, 0}).x1, box({"UI_Sound.png", 0, 0}).x1);
    // Both boxes are centred on the origin, so x1 and y1 are half the width and half the height;
    // equal values mean equal sizes.
    EXPECT_EQ(box({"UI_Mute.png", 0, 0}).y1, box({"UI_Sound.png", 0, 0}).y1);
}

using Points = std::vector<std::pair<double, double>>;

// The hand's points as the level lays them; the hand is shifted down by 70 on a tall screen
// as the scene does.
const Points kHennaPoints = [] {
    // The points are copied from the level's own header, so a change to them there is tested here
    // at once. The paste and face points below are separate lists and have to be kept in step with
    // their levels by hand.
    Points out;
    for (auto [x, y] : kHennaCheckPoints) out.emplace_back(x, y);
    return out;
}();
// Added to y, so the hand picture's centre goes from 500 to 430. Picture and points must get the
// same shift, since the coverage check depends on their position relative to each other.
constexpr double kHennaShift = -70;

// Used twice: the girl's picture and her paste must cover these points, and the haldi leaf row of
// the rubbing test measures how many of them one stamp clears.
const Points kBridePastePoints = {{497, 852}, {516, 852}, {532, 852}, {509, 807}, {495, 797},
                                  {512, 775}, {546, 784}, {549, 812}, {493, 750}, {520, 741},
                                  {547, 749}, {513, 727}, {440, 661}, {426, 631}, {430, 593},
                                  {534, 535}, {595, 602}};
// These take part in the coverage test only; the rubbing test has no row for them.
const Points kGroomPastePoints = {{176, 481}, {196, 468}, {256, 476}, {276, 493}, {204, 767},
                                  {236, 752}, {263, 756}, {218, 823}, {204, 828}, {257, 821},
                                  {270, 822}, {237, 825}, {194, 862}, {212, 863}, {231, 863},
                                  {246, 867}, {265, 868}, {228, 749}};

// One list serves both the BSMask and the SMask pictures, although those are placed at different
// centres, so a point moved for one set must still lie under the other.
const Points kFacePoints = {
    {252, 555}, {262, 526}, {295, 517}, {327, 525}, {275, 498}, {309, 491}, {287, 471}, {313, 462},
    {296, 438}, {325, 437}, {340, 414}, {367, 402}, {397, 401}, {423, 414}, {447, 430}, {471, 454},
    {491, 470}, {507, 496}, {501, 519}, {514, 544}, {441, 527}, {475, 529}, {452, 500}, {477, 498},
    {471, 482}, {499, 543}, {386, 525}, {391, 560}, {389, 591}, {372, 628}, {403, 626}, {358, 656},
    {285, 660}, {309, 670}, {338, 666}, {332, 683}, {367, 687}, {392, 657}, {482, 666}, {453, 679},
    {428, 689}, {403, 691}, {418, 658}, {447, 663}, {320, 499}, {330, 425}, {520, 558}, {515, 527},
    {384, 678}, {389, 617}};

// Works on a copy and changes y only. The unshifted henna points stay as they are for the rubbing
// test, where only distances between points count.
Points shifted(const Points& points, double dy) {
    Points out = points;
    for (auto& p : out) p.second += dy;
    return out;
}

// GCC 12 at -O3 takes the strings of the table's temporaries for uninitialised as it
// destroys them; they are not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The layer a rub reveals (paste, face pack, henna) must lie under every point it counts.
TEST(PlaySizes, RevealedLayersCoverTheirCheckPoints) {
    // The points are held by value because shifted returns a temporary list that a reference would
    // outlive.
    struct Layer {
        Placed picture;
        Points points;
    };
    // Besides the revealed layers, the table holds the figures themselves (the hand, the girl and
    // the boy), so a point that falls off the figure is caught too.
    std::vector<Layer> layers = {
        {{"HandM_Char.png", 385, 500 + kHennaShift}, shifted(kHennaPoints, kHennaShift)},
        {{"HldGirl.png", 510, 550}, kBridePastePoints},
        {{"HldMaskG.png", 510, 690}, kBridePastePoints},
        {{"HldBoy.png", 230, 525}, kGroomPastePoints},
        {{"HldMaskB.png", 229, 664}, kGroomPastePoints},
        {{"BSMask_1.png", 395, 514}, kFacePoints},
        {{"BSMask_2.png", 398, 600}, kFacePoints},
        {{"BSMask_3.png", 398, 600}, kFacePoints},
    };
    // Adds twenty henna layers, HandM_MehB1 to HandM_MehB10 and HandM_MehA1 to HandM_MehA10,
    // placed exactly like the hand they lie on.
    for (int d = 1; d <= 10; ++d) {
        for (const char* kind : {"HandM_MehB", "HandM_MehA"})
            layers.push_back({{kind + std::to_string(d) + ".png", 385, 500 + kHennaShift},
                              shifted(kHennaPoints, kHennaShift)});
    }
    for (int k = 1; k <= 3; ++k)
        layers.push_back({{"SMask_" + std::to_string(k) + ".png", 386, 544}, kFacePoints});

    for (const Layer& l : layers) {
        // Only the bounding box is checked, so a point over a transparent part of the picture
        // still counts as covered.
        Rect r = box(l.picture);
        for (const auto& [x, y] : l.points)
            EXPECT_TRUE(r.contains(x, y))
                << l.picture.picture << " misses (" << x << ", " << y << ")";
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A finger has to pass within `reach` of a point to clear it: far enough for a rub, but not
// so far that one stamp clears much of the picture. The brush must visibly erase at least the
// band the probe clears, or points would count where nothing shows.
TEST(PlaySizes, RubbingIsPlayableByAFinger) {
    // The three scales are those of the probe that follows the finger, of a check point and of the
    // brush that erases.
    struct Rub {
        const char* level;
        double probeScale, pointScale, brushScale;
        Points points;
    };
    const Rub rubs[] = {{"henna cone", 0.7, 1.0, 2.0, kHennaPoints},
                        {"haldi leaf", 0.8, 0.5, 1.5, kBridePastePoints},
                        {"spa scrub", 0.7, 1.0, 2.0, kFacePoints}};
    // Probe and check points are measured by the same picture, and its width stands for its height
    // as well.
    const double point = width("CloseNormal.png");
    const double brush = width("Back_brush.png");
    for (const Rub& r : rubs) {
        SCOPED_TRACE(r.level);
        // Two centred boxes overlap when their centres are closer than half the sum of their
        // sizes. For a picture 60 wide, the henna row gives (42 + 60) / 2 = 51 and the haldi row
        // (48 + 30) / 2 = 39.
        double reach = (point * r.probeScale + point * r.pointScale) / 2;
        EXPECT_GE(reach, 30);
        // The probe clears points up to reach on either side of its path, so the band is twice
        // reach wide and the scaled brush must be at least that wide.
        EXPECT_GE(brush * r.brushScale, 2 * reach);
        size_t most = 0;
        for (const auto& p : r.points) {
            // Counts the points that one stamp centred on p would clear. The two axes are tested
            // separately because the boxes are rectangles, and p itself is included, so the count
            // is at least 1.
            size_t cleared = std::count_if(r.points.begin(), r.points.end(), [&](const auto& q) {
                return std::abs(q.first - p.first) < reach && std::abs(q.second - p.second) < reach;
            });
            most = std::max(most, cleared);
        }
        // One stamp may clear a quarter of the points at most. Multiplying avoids the rounding of
        // an integer division: of the 17 bride points, 4 pass (16 <= 17) and 5 do not (20 > 17).
        EXPECT_LE(most * 4, r.points.size()) << "one stamp clears " << most << " points";
    }
}

// Where a drag ends must be on the picture it belongs to, on screen, and not already under
// the item where the finger picks it up (or it would drop at the first move).
TEST(PlaySizes, DropTargetsAreReachableAndClearOfTheDragStart) {
    // One drag: the item at its pick-up point, the area it must reach and, where given, the
    // picture that area should lie on.
    struct Drag {
        Placed dragged;  // at the pick-up point
        Placed target;
        const char* on;  // the picture the target belongs to, or nullptr
        // The centre of the picture named by on, which is taken at scale 1; not read when on is
        // null.
        double onX, onY;
    };
    // Some rows continue others: the fries are dragged to (390, 480) in the first row and picked
    // up from there in the fourth and fifth, so moving that place means changing all three. The
    // tissue does the same at (185, 460).
    const Drag drags[] = {
        {{"DtUseFries.png", 120, 30}, {"DtUseFries.png", 390, 480}, "DtBG.png", 384, 512},
        {{"DtUseTissue.png", 385, 30}, {"DtUseTissue.png", 185, 460}, "DtBG.png", 384, 512},
        {{"MkCoffCupU.png", 440, 40}, {"CloseNormal.png", 385, 530, 2}, "MkCoffPop.png", 384, 550},
        {{"DtUseFriesU.png", 390, 480}, {"CloseNormal.png", 215, 675, 2}, "DtGirl.png", 185, 645},
        {{"DtUseFriesU.png", 390, 480}, {"CloseNormal.png", 575, 700, 2}, "DtBoy.png", 575, 645},
        {{"DtUseTissueU.png", 185, 460}, {"CloseNormal.png", 215, 675, 2}, "DtGirl.png", 185, 645},
        {{"DtUseTissueU.png", 185, 460}, {"CloseNormal.png", 575, 700, 2}, "DtBoy.png", 575, 645},
        {{"ENUTool1.png", 210, 30}, {"ENUTool1.png", 320, 537}, "ENChar1.png", 384, 445},
        {{"ENUTool11.png", 560, 30}, {"ENUTool11.png", 517, 559}, "ENChar1.png", 384, 445},
        {{"ENUTool2.png", 210, 30}, {"ENUTool2.png", 317, 561}, "ENChar1.png", 384, 445},
        {{"HlMkRWatU.png", 170, 95}, {"CloseNormal.png", 400, 700, 2}, nullptr, 0, 0},
        {{"HlMkCBowlU.png", 575, 30}, {"CloseNormal.png", 400, 700, 2}, nullptr, 0, 0},
        {{"HlMkHBowlU.png", 175, 55}, {"CloseNormal.png", 400, 700, 2}, nullptr, 0, 0},
        {{"HlMkSpnU.png", 575, 10}, {"CloseNormal.png", 400, 700, 2}, nullptr, 0, 0},
        {{"CloseNormal.png", 210, 30, 0.5}, {"MndpUTool1.png", 201, 523}, nullptr, 0, 0},
        {{"CloseNormal.png", 560, 30, 0.5}, {"MndpUTool2.png", 565, 538}, nullptr, 0, 0},
        {{"CloseNormal.png", 560, 30, 0.5}, {"MndpUTool4.png", 397, 486}, nullptr, 0, 0},
        {{"CloseNormal.png", 210, 30, 0.5}, {"MndpUTool5.png", 548, 839}, nullptr, 0, 0},
        {{"CloseNormal.png", 560, 30, 0.5}, {"MndpUTool6.png", 547, 632}, nullptr, 0, 0},
    };
    // The tall-screen layer shows design y from -128 to 1152.
    const Rect screen{0, -128, 768, 1152};
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.dragged.picture + " to " + d.target.picture + " at (" +
                     std::to_string(d.target.x) + ", " + std::to_string(d.target.y) + ")");
        // Both boxes are scaled first, so a target with scale 2 needs twice the clearance of the
        // plain picture.
        EXPECT_FALSE(box(d.dragged).intersects(box(d.target)));
        // Only the centre of the target has to be on the screen; its box may stick out over the
        // edge.
        EXPECT_TRUE(screen.contains(d.target.x, d.target.y));
        if (d.on) {
            EXPECT_TRUE(box({d.on, d.onX, d.onY}).contains(d.target.x, d.target.y));
        }
    }
    // The engagement finale lands on the couple too.
    for (const Placed& finale :
         {Placed{"ENUTool3.png", 521, 466}, Placed{"ENUTool4.png", 305, 411}})
        EXPECT_TRUE(box({"ENChar1.png", 384, 445}).contains(finale.x, finale.y)) << finale.picture;
}

}  // namespace
