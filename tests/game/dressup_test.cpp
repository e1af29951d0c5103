// The bride's dress-up: her face as the make-up level left it, seven categories three a page,
// each with its column of items, and the fourth dress behind a rewarded video.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/LevelTable.h"
#include "app/globals.h"
#include "frame/Pictures.h"
#include "game_harness.h"
#include "levels/styling/DressUp.h"

using namespace engine;
using game_test::Game;
using game_test::onScreen;

namespace {

// Set the make-up globals first, then open().
struct Bride : Game {
    // Kept out of a constructor because the level reads the make-up globals as it is built. Each
    // call also renews d, so a test may open the level again, but sprites and buttons fetched
    // before that belong to the old visit.
    void open11() {
        open(buildLevelScene(11));
        d = layer<DressUp>();
    }
    DressUp* d = nullptr;
    // Both numbers count from 1: item(1, 4) is thumbs()[3] of the first category's panel.
    Button* item(int k, int n) { return d->panel(k).thumbs()[static_cast<std::size_t>(n - 1)]; }
    bool inView(int k, int n) {
        return d->panel(k).view()->viewRect().contains(centre(item(k, n)));
    }
    // A button still growing does not count, so callers wait for the page change to finish. The
    // numbers come out in rising order and can be compared with a plain list.
    std::vector<int> buttonsUp() {
        std::vector<int> up;
        for (int k = 1; k <= DressUp::kCategories; ++k)
            if (d->categoryButton(k)->scaleX() > 0.99f) up.push_back(k);
        return up;
    }
    std::vector<int> shownPanels() {
        std::vector<int> out;
        for (int k = 1; k <= DressUp::kCategories; ++k)
            if (d->panel(k).view()->isVisible()) out.push_back(k);
        return out;
    }
    // Slow drags up the column, so it barely glides, until item n is in sight.
    void scrollUntilSeen(int k, int n) {
        // Each pass drags 400 upwards and waits for the column to settle. It stops without a word
        // after ten passes, so a test that depends on the item checks inView() afterwards.
        for (int i = 0; i < 10 && !inView(k, n); ++i) {
            const Rect r = d->panel(k).view()->viewRect();
            drag({r.midX(), r.midY() - 200}, {r.midX(), r.midY() + 200}, 30, 3.0);
            seconds(1.5);
        }
    }
    // Each tap moves one page, and the 1.2 s wait outlasts the hold during which another tap would
    // be ignored. Going from page 0 to page 2 takes two passes, the longest way there is, so four
    // are enough.
    void pageTo(int page) {
        for (int i = 0; i < 4 && d->page() != page; ++i) {
            tapNode(d->page() < page ? d->downArrow() : d->upArrow());
            seconds(1.2);
        }
    }
    void openCategory(int k) {
        // Three categories share a page: 1 to 3 give page 0, 4 to 6 page 1, and 7 page 2.
        pageTo((k - 1) / 3);
        // The button of the category already shown ignores a tap, so it is tapped only for a
        // change.
        if (d->currentCategory() != k) tapNode(d->categoryButton(k));
        seconds(1.1);
    }
};

TEST(DressUp, RebuildsTheFaceFromTheMakeUpChoices) {
    Bride g;
    // These four show up below as M_UseObj8_3, 5_2, 11_5 and 3_7. The choices left at 0 give an
    // empty picture, except the hair, part 7, which has a picture numbered 0.
    LIPNO = 3;
    MASKARANO = 2;
    TIKANO = 5;
    EARRINGNO = 7;
    g.open11();
    EXPECT_EQ(LEVEL, 11);
    EXPECT_EQ(g.d->dress()->picture(), "DU_Use1_1.png");
    EXPECT_EQ(g.find("UI_NextLevel.png")->position(), Vec2(700, 880));
    EXPECT_EQ(g.find("DUBG.png")->scaleY(), 1.3f);
    struct Part {
        int category;
        std::string picture;
    };
    const Part parts[] = {{0, "M_WhiteEye.png"},
                          {4, "M_EyeBall.png"},
                          {8, "M_UseObj8_3.png"},
                          {6, ""},
                          {5, "M_UseObj5_2.png"},
                          {1, ""},
                          {2, ""},
                          {10, ""},
                          {9, ""},
                          {7, "M_UseObj7_0.png"},
                          {11, "M_UseObj11_5.png"},
                          {3, "M_UseObj3_7.png"}};
    // Children of the face, bottom to top in this order.
    const auto& children = g.d->face()->children();
    // The loop below indexes both lists up to 12, so a shorter list of children has to stop the
    // test here.
    ASSERT_EQ(children.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        // Comparing the pointers checks the drawing order, and not only that each part exists.
        EXPECT_EQ(children[i].get(), g.d->facePart(parts[i].category)) << i;
        EXPECT_EQ(g.d->facePart(parts[i].category)->picture(), parts[i].picture) << i;
    }
    EXPECT_EQ(g.d->facePart(11)->position(), Vec2(377, 742));
    EXPECT_FLOAT_EQ(g.d->face()->scaleX(), 0.3f);
}

TEST(DressUp, SevenCategoriesThreeAPageWithTheArrowsFadedAtTheEnds) {
    struct Page {
        std::vector<int> up;
        int upArrow, downArrow;
    };
    const Page pages[] = {{{1, 2, 3}, 150, 255}, {{4, 5, 6}, 255, 255}, {{7}, 255, 150}};
    Bride g;
    g.open11();
    // The category buttons are not up when the level opens; they need the 1.6 s that follow.
    EXPECT_EQ(g.buttonsUp(), std::vector<int>{});
    g.seconds(1.6);
    // Down to the last page and back again, so the middle page is reached from both sides and both
    // arrows are used. The first 0 needs no tap.
    for (int p : {0, 1, 2, 1, 0}) {
        g.pageTo(p);
        const Page& want = pages[p];
        EXPECT_EQ(g.d->page(), p);
        EXPECT_EQ(g.buttonsUp(), want.up) << p;
        EXPECT_EQ(g.d->upArrow()->opacity(), want.upArrow) << p;
        EXPECT_EQ(g.d->downArrow()->opacity(), want.downArrow) << p;
        for (int k : want.up) EXPECT_FLOAT_EQ(g.d->categoryButton(k)->position().x, 100) << k;
    }
    // A faded arrow does nothing.
    const int taps = g.sfxPlays("ButtonTapSFX.mp3");
    g.tapNode(g.d->upArrow());
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), taps);
    EXPECT_EQ(g.d->page(), 0);
}

TEST(DressUp, EachCategoryOpensItsOwnColumn) {
    Bride g;
    g.open11();
    // The first column is already visible although no category counts as chosen yet, which is why
    // tapping button 1 below still plays its sound.
    EXPECT_EQ(g.shownPanels(), std::vector<int>{1});
    g.seconds(1.6);
    EXPECT_TRUE(g.inView(1, 1));
    // The last 5 goes back to a category opened before, which must show its column from the top
    // again.
    for (int k : {1, 2, 3, 4, 5, 6, 7, 5}) {
        g.pageTo((k - 1) / 3);
        const int taps = g.sfxPlays("ToolTapSFX.mp3");
        g.tapNode(g.d->categoryButton(k));
        EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), taps + 1) << k;
        EXPECT_EQ(g.d->currentCategory(), k);
        // Comparing the whole list shows that the previous column was hidden as well as the new
        // one shown.
        EXPECT_EQ(g.shownPanels(), std::vector<int>{k});
        g.seconds(1.1);
        EXPECT_TRUE(g.inView(k, 1)) << k;
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(g.item(k, n)->picture(), pictureName("DU_Side%d_%d.png", k, n));
        // The shown category's button again does nothing.
        g.tapNode(g.d->categoryButton(k));
        EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), taps + 1) << k;
    }
}

TEST(DressUp, AnItemGoesOnTheBrideWithTheSparkleAndTheChimeAndIsRemembered) {
    // The sprite is given as a function because the table is built before the level is open, when
    // there is no DressUp to ask; the global is given by address so that it is read after the tap.
    struct Case {
        int category, item;
        std::function<Sprite*(DressUp*)> sprite;
        std::int32_t* global;
        std::string picture;
        Vec2 sparkle;
    };
    const Case cases[] = {
        {1, 2, [](DressUp* d) { return d->dress(); }, &DRESSNO, "DU_Use1_2.png", {430, 535}},
        {2,
         3,
         [](DressUp* d) { return d->facePart(5); },
         &MASKARANO,
         "M_UseObj5_3.png",
         {415, 785}},
        {3,
         1,
         [](DressUp* d) { return d->facePart(3); },
         &EARRINGNO,
         "M_UseObj3_1.png",
         {415, 785}},
        {4, 2, [](DressUp* d) { return d->facePart(7); }, &HAIRNO, "M_UseObj7_2.png", {415, 785}},
        {5, 4, [](DressUp* d) { return d->facePart(11); }, &TIKANO, "M_UseObj11_4.png", {415, 785}},
        {6,
         3,
         [](DressUp* d) { return d->facePart(9); },
         &NECKLESSNO,
         "M_UseObj9_3.png",
         {415, 785}},
        {7,
         2,
         [](DressUp* d) { return d->facePart(10); },
         &NOSERINGNO,
         "M_UseObj10_2.png",
         {415, 785}},
    };
    Bride g;
    g.open11();
    g.seconds(1.6);
    for (const Case& c : cases) {
        g.openCategory(c.category);
        g.scrollUntilSeen(c.category, c.item);
        // The one fourth item in the table belongs to category 5. Its badge must be clear, or the
        // tap would be about a video and not about dressing.
        if (c.item == 4) {
            ASSERT_EQ(g.d->badge(c.category)->opacity(), 0) << c.category;
        }
        // This also restarts the sound count, so each round expects exactly one chime, whatever
        // came before.
        g.clearEvents();
        g.tapNode(g.item(c.category, c.item));
        EXPECT_EQ(c.sprite(g.d)->picture(), c.picture);
        EXPECT_EQ(*c.global, c.item) << c.picture;
        auto sparks = g.events("particle");
        ASSERT_EQ(sparks.size(), 1u) << c.picture;
        EXPECT_EQ(sparks[0].str("file"), "DRWCompPar.plist");
        EXPECT_NEAR(*sparks[0].num("x"), c.sparkle.x, 0.01);
        // Only y goes through onScreen(); x is the same in the event as in the level.
        EXPECT_NEAR(*sparks[0].num("y"), onScreen(c.sparkle).y, 0.01);
        EXPECT_EQ(*sparks[0].num("z"), 100);
        EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1) << c.picture;
        // A second tap while the sparkle runs does nothing.
        g.tapNode(g.item(c.category, c.item));
        EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1) << c.picture;
        // The wait outlasts the sparkle, during which the next choice would be ignored.
        g.seconds(0.6);
    }

    // Coming back shows the face choices made here; the dress starts over.
    g.open11();
    EXPECT_EQ(g.d->facePart(5)->picture(), "M_UseObj5_3.png");
    EXPECT_EQ(g.d->facePart(11)->picture(), "M_UseObj11_4.png");
    EXPECT_EQ(g.d->dress()->picture(), "DU_Use1_1.png");
}

TEST(DressUp, TheFourthDressOpensTheRewardPopUpAndAWatchedVideoUnlocksIt) {
    Bride g;
    g.open11();
    g.seconds(1.6);
    ASSERT_TRUE(g.d->badge(1)->isVisible());
    EXPECT_EQ(g.d->badge(1)->opacity(), 255);
    // The badge is a child of the fourth button, so it scrolls along with it.
    EXPECT_EQ(g.d->badge(1)->parent(), g.item(1, 4));
    for (int k = 2; k <= 7; ++k) EXPECT_EQ(g.d->badge(k)->opacity(), 0) << k;
    g.scrollUntilSeen(1, 4);
    ASSERT_TRUE(g.inView(1, 4));

    g.tapNode(g.item(1, 4));
    // The tap only asks for the pop-up. The category is kept as pending, while the dress, its
    // global and the chime stay untouched.
    EXPECT_EQ(g.d->reward().state(), 253);
    EXPECT_EQ(g.d->pendingCategory(), 1);
    EXPECT_EQ(g.d->dress()->picture(), "DU_Use1_1.png");
    EXPECT_EQ(DRESSNO, 0);
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 0);
    g.seconds(0.6);
    EXPECT_EQ(g.d->reward().state(), 254);
    // Nothing else answers while it is up: not the frame, the arrows, the categories or items.
    g.tapNode(g.find("UI_Setting.png"));
    g.tapNode(g.d->downArrow());
    g.tapNode(g.d->categoryButton(2));
    g.tapNode(g.item(1, 3));
    EXPECT_EQ(g.find("UI_Setting.png")->opacity(), 255);
    EXPECT_EQ(g.d->page(), 0);
    // No category button has been accepted in this test, so the current category is still 0.
    EXPECT_EQ(g.d->currentCategory(), 0);
    EXPECT_EQ(g.d->dress()->picture(), "DU_Use1_1.png");

    g.watchVideo(g.d->reward());
    // The video has been watched but the reward is not in, so the dress is still locked.
    EXPECT_EQ(vidAdBtn(11, 1, 1), 0);

    const double rewarded = g.rewardArrives();
    EXPECT_EQ(g.d->badge(1)->opacity(), 0);
    EXPECT_EQ(vidAdBtn(11, 1, 1), 1);
    EXPECT_TRUE(g.events("message").empty());
    g.expectUnlockedMessage(rewarded);

    // Unlocked, it dresses like the others, and stays unlocked on a later visit.
    g.tapNode(g.item(1, 4));
    EXPECT_EQ(g.d->dress()->picture(), "DU_Use1_4.png");
    EXPECT_EQ(DRESSNO, 4);
    // open11() renews g.d, so the badge checked below is the one built for the new visit.
    g.open11();
    EXPECT_EQ(g.d->badge(1)->opacity(), 0);
}

TEST(DressUp, NextFromTheStartLeadsToTheArmband) {
    Bride g;
    g.open11();
    // Next answers a tenth of a second after opening, long before the category buttons are up.
    g.seconds(0.1);
    g.clearEvents();
    g.tapNode(g.find("UI_NextLevel.png"));
    auto scenes = g.events("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].str("scene"), "BajuBand");
    // The scene event comes with the tap, but the new scene's name is checked only after the
    // change has had time to finish.
    g.seconds(1);
    EXPECT_EQ(g.sceneName(), "BajuBand");
}

TEST(DressUp, ACategoryChangeHoldsTheLevelForASecond) {
    Bride g;
    g.open11();
    EXPECT_FALSE(g.d->activityLocked());
    g.seconds(1.6);
    g.tapNode(g.d->categoryButton(2));
    // The lock starts with the tap itself, so the three taps below, on a category, an arrow and an
    // item, are all dropped. An accepted tap on item 1 would have set MASKARANO to 1.
    EXPECT_TRUE(g.d->activityLocked());
    g.tapNode(g.d->categoryButton(3));
    g.tapNode(g.d->downArrow());
    g.tapNode(g.item(2, 1));
    EXPECT_EQ(g.d->currentCategory(), 2);
    EXPECT_EQ(g.d->page(), 0);
    EXPECT_EQ(MASKARANO, 0);
    // Just past the second of the hold; the same button that was ignored above then works.
    g.seconds(1.05);
    EXPECT_FALSE(g.d->activityLocked());
    g.tapNode(g.d->categoryButton(3));
    EXPECT_EQ(g.d->currentCategory(), 3);
}

}  // namespace
