// The groom's dress-up: four category buttons, each with its column of items, and a tap on an
// item dressing the groom at once.

#include <gtest/gtest.h>

#include <string>

#include "app/LevelTable.h"
#include "game_harness.h"
#include "levels/styling/DressUpBoy.h"

using namespace engine;
using game_test::Game;

namespace {

// Fills a pattern that takes exactly two ints: "DUB_Use%d_%d.png" with 1 and 2 gives
// "DUB_Use1_2.png". The buffer holds 63 characters and the terminator, and snprintf cuts a longer
// name short.
std::string named(const char* fmt, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

// Opens level 9 and keeps its layer in d. The pointer is borrowed from the scene, so use it only
// while that layer is still alive. Categories k and items n both count from 1, as the picture
// names do.
struct Groom : Game {
    Groom() {
        open(buildLevelScene(9));
        d = layer<DressUpBoy>();
    }
    DressUpBoy* d = nullptr;
    ScrollView* view(int k) { return d->panel(k).view(); }
    // Items count from 1 and thumbs() from 0, hence n - 1. There is no range check, and an n of 0
    // would wrap round to a huge index.
    Button* item(int k, int n) { return d->panel(k).thumbs()[static_cast<std::size_t>(n - 1)]; }
    // An item counts as in view once its centre is inside the view, even if its edges are still
    // cut off.
    bool inView(int k, int n) { return view(k)->viewRect().contains(centre(item(k, n))); }
    // Lists the visible columns in rising order, so comparing the result with {k} proves both that
    // column k is open and that the others are hidden.
    std::vector<int> shownPanels() {
        std::vector<int> out;
        for (int k = 1; k <= DressUpBoy::kCategories; ++k)
            if (view(k)->isVisible()) out.push_back(k);
        return out;
    }
    // Slow drags up the column, so it barely glides, until item n is in sight.
    void scrollUntilSeen(int k, int n) {
        // Gives up quietly after ten drags, so the caller has to assert inView itself before it
        // taps the item.
        for (int i = 0; i < 10 && !inView(k, n); ++i) {
            const Rect r = view(k)->viewRect();
            drag({r.midX(), r.midY() - 200}, {r.midX(), r.midY() + 200}, 30, 3.0);
            seconds(1.5);
        }
    }
};

// Where the player sees a point of the scene: the layer is squeezed to 0.8 towards y = 512.
float screenY(float sceneY) {
    // Height 570 is seen at 512 + 58 * 0.8 = 558.4, and 512 stays where it is.
    return 512 + (sceneY - 512) * 0.8f;
}

TEST(DressUpBoy, StartsInTheFirstOutfitWithItsColumnRunningUpToTheTop) {
    Groom g;
    EXPECT_EQ(LEVEL, 9);
    EXPECT_EQ(g.find("UI_NextLevel.png")->position(), Vec2(700, 880));
    EXPECT_EQ(g.d->worn(1)->picture(), "DUB_Use1_0.png");
    for (int k = 2; k <= 4; ++k) {
        EXPECT_EQ(g.d->worn(k)->picture(), "") << k;
        EXPECT_EQ(g.d->worn(k)->contentSize(), (Size{0, 0})) << k;
    }
    EXPECT_EQ(g.shownPanels(), std::vector<int>{1});
    EXPECT_GT(g.view(1)->innerContainer()->position().y, -1400 + 100);  // still near the bottom
    g.seconds(1.1);
    EXPECT_FLOAT_EQ(g.view(1)->innerContainer()->position().y, -1400);
    EXPECT_TRUE(g.inView(1, 1));

    // Three columns of ten, the last of five and half as tall.
    for (int k = 1; k <= 4; ++k) {
        const float items = k == 4 ? 5 : 10;
        EXPECT_EQ(g.d->panel(k).thumbs().size(), static_cast<std::size_t>(items)) << k;
        EXPECT_EQ(g.view(k)->innerContainerSize(), (Size{190, 200 * items})) << k;
        EXPECT_EQ(g.view(k)->position(), Vec2(582, 100)) << k;
        EXPECT_EQ(g.item(k, 1)->picture(), named("DUB_Side%d_%d.png", k, 1)) << k;
    }
}

TEST(DressUpBoy, EachCategoryButtonOpensItsOwnColumnAndClosesTheOthers) {
    Groom g;
    int taps = 0;
    // Column 1 is open at the start and its button would do nothing, so it comes last. In this
    // order each tap opens a column that is closed.
    for (int k : {3, 2, 4, 1}) {
        g.tapNode(g.d->categoryButton(k));
        EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), ++taps) << k;
        EXPECT_EQ(g.d->currentPanel(), k);
        EXPECT_EQ(g.shownPanels(), std::vector<int>{k});
        g.frames(5);
        EXPECT_LT(g.d->categoryButton(k)->scaleX(), 1.0f) << "pressed";
        // From the bottom of its list up to the top in a second.
        const float top = 600 - g.view(k)->innerContainerSize().height;
        // The top is at -1400 for the columns of ten and at 600 - 1000 = -400 for column 4. Five
        // frames after the tap the list must still be more than 100 away from it.
        EXPECT_GT(g.view(k)->innerContainer()->position().y, top + 100) << k;
        g.seconds(1.0);
        EXPECT_FLOAT_EQ(g.view(k)->innerContainer()->position().y, top) << k;
        EXPECT_FLOAT_EQ(g.d->categoryButton(k)->scaleX(), 1.0f);
        EXPECT_FALSE(g.d->activityLocked());
        for (int other = 1; other <= 4; ++other) {
            if (other == k) continue;
            // A closed column is back at 0, its bottom, which is where the slide begins when it is
            // opened again.
            EXPECT_FLOAT_EQ(g.view(other)->innerContainer()->position().y, 0) << other;
        }
    }

    // The button of the column already open does nothing.
    g.tapNode(g.d->categoryButton(1));
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), taps);
    EXPECT_FALSE(g.d->activityLocked());
    EXPECT_FLOAT_EQ(g.view(1)->innerContainer()->position().y, -1400);
}

TEST(DressUpBoy, AnItemGoesOnTheGroomAtOnceWithTheSparkleAndTheChime) {
    struct Case {
        int category, item;
        Vec2 sparkle;  // in the scene
    };
    // The sparkle's place follows the category and not the item, so both cases of category 1
    // expect the same point. The last case returns to category 1 to show that a new item replaces
    // the one worn.
    const Case cases[] = {{1, 2, {385, 570}},
                          {2, 3, {390, 680}},
                          {3, 1, {400, 830}},
                          {4, 2, {400, 830}},
                          {1, 3, {385, 570}}};
    Groom g;
    g.seconds(1.1);
    for (const Case& c : cases) {
        if (c.category != g.d->currentPanel()) {
            g.tapNode(g.d->categoryButton(c.category));
            g.seconds(1.1);
        }
        // Clearing after the category change leaves just this tap's burst and chime to be counted
        // below.
        g.clearEvents();
        g.tapNode(g.item(c.category, c.item));
        const std::string wanted = named("DUB_Use%d_%d.png", c.category, c.item);
        EXPECT_EQ(g.d->worn(c.category)->picture(), wanted);
        EXPECT_NE(g.find(wanted), nullptr) << wanted;
        auto sparks = g.events("particle");
        ASSERT_EQ(sparks.size(), 1u) << wanted;
        EXPECT_EQ(sparks[0].str("file"), "DRWCompPar.plist");
        // The squeeze works on the height alone, so x is compared as it stands and y goes through
        // screenY.
        EXPECT_NEAR(*sparks[0].num("x"), c.sparkle.x, 0.01);
        EXPECT_NEAR(*sparks[0].num("y"), screenY(c.sparkle.y), 0.01);
        EXPECT_EQ(*sparks[0].num("z"), 100);
        EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1) << wanted;
        // Outlasts the half-second wait after a choice, which would otherwise swallow the next
        // tap.
        g.seconds(0.6);
    }
    // The last choice of each category stays on.
    EXPECT_EQ(g.d->worn(1)->picture(), "DUB_Use1_3.png");
    EXPECT_EQ(g.d->worn(2)->picture(), "DUB_Use2_3.png");
    EXPECT_EQ(g.d->worn(3)->picture(), "DUB_Use3_1.png");
    EXPECT_EQ(g.d->worn(4)->picture(), "DUB_Use4_2.png");
}

TEST(DressUpBoy, AScrollOfAColumnChoosesNothingAndTheFifthItemEndsTheLastColumn) {
    Groom g;
    g.seconds(1.1);
    g.scrollUntilSeen(1, 9);
    ASSERT_TRUE(g.inView(1, 9));
    EXPECT_EQ(g.d->worn(1)->picture(), "DUB_Use1_0.png");  // the drags chose nothing
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 0);
    g.tapNode(g.item(1, 9));
    EXPECT_EQ(g.d->worn(1)->picture(), "DUB_Use1_9.png");

    g.seconds(0.6);
    g.tapNode(g.d->categoryButton(4));
    g.seconds(1.1);
    // Each drag covers nearly the whole view, and column 4 has only 1000 - 600 = 400 to travel.
    // Three of them would carry the list past its end if nothing held it there.
    for (int i = 0; i < 3; ++i) {
        const Rect r = g.view(4)->viewRect();
        g.drag({r.midX(), r.minY() + 30}, {r.midX(), r.maxY() - 30});
    }
    g.seconds(3);
    EXPECT_NEAR(g.view(4)->innerContainer()->position().y, 0, 0.5);  // no farther than item 5
    EXPECT_TRUE(g.inView(4, 5));
    g.tapNode(g.item(4, 5));
    EXPECT_EQ(g.d->worn(4)->picture(), "DUB_Use4_5.png");
}

TEST(DressUpBoy, ItemsWaitHalfASecondAfterAChoiceAndASecondAfterACategoryChange) {
    Groom g;
    g.seconds(1.1);
    g.tapNode(g.item(1, 1));
    // At 0.4 s the wait is still on, and it must refuse both another item and another category.
    g.seconds(0.4);
    g.tapNode(g.item(1, 2));
    EXPECT_EQ(g.d->worn(1)->picture(), "DUB_Use1_1.png");
    g.tapNode(g.d->categoryButton(2));
    EXPECT_EQ(g.d->currentPanel(), 1);
    // The frame's buttons do not wait for the groom.
    g.tapNode(g.find("UI_Setting.png"));
    EXPECT_EQ(g.find("UI_Setting.png")->opacity(), 254);
    // Completes the half second, after which the same tap on item 2 is accepted.
    g.seconds(0.1);
    g.tapNode(g.item(1, 2));
    EXPECT_EQ(g.d->worn(1)->picture(), "DUB_Use1_2.png");
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 2);

    g.seconds(0.6);
    g.tapNode(g.d->categoryButton(2));
    g.seconds(0.9);  // the column has nearly arrived
    // Item 2 is already within reach here, so the refusal below comes from the wait and not from a
    // tap that missed.
    ASSERT_TRUE(g.inView(2, 2));
    g.tapNode(g.item(2, 2));
    g.tapNode(g.d->categoryButton(3));
    EXPECT_EQ(g.d->worn(2)->picture(), "");
    EXPECT_EQ(g.d->currentPanel(), 2);
    // The one sound belongs to the accepted tap on button 2; the refused tap on button 3 is
    // silent.
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 1);
    g.seconds(0.15);
    g.tapNode(g.item(2, 2));
    EXPECT_EQ(g.d->worn(2)->picture(), "DUB_Use2_2.png");
}

TEST(DressUpBoy, NextIsThereFromTheStartAndLeadsToTheBridesMakeUp) {
    Groom g;
    g.clearEvents();
    // Nothing has been chosen yet, so the button cannot depend on the groom being dressed.
    g.tapNode(g.find("UI_NextLevel.png"));
    auto scenes = g.events("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].str("scene"), "MakeUp");
    EXPECT_DOUBLE_EQ(*scenes[0].num("fade"), 0.5);
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 1);
    g.seconds(0.6);
    EXPECT_EQ(g.sceneName(), "MakeUp");
}

}  // namespace
