// The bride's make-up: eleven categories on a four-page panel, each a strip of ten items that go
// on her face at once and are remembered for the dress-up level.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/LevelTable.h"
#include "frame/Pictures.h"
#include "game_harness.h"
#include "levels/styling/MakeUp.h"

using namespace engine;
using game_test::Game;
using game_test::onScreen;

namespace {

struct Bride : Game {
    Bride() {
        open(buildLevelScene(10));
        m = layer<MakeUp>();
    }
    MakeUp* m = nullptr;
    const ToolPanel& panel() { return m->panel(); }
    Sprite* back(int c) { return panel().tool(c); }
    Button* item(int c, int n) { return m->strip(c).thumbs()[static_cast<std::size_t>(n - 1)]; }
    bool inView(int c, int n) {
        return m->strip(c).view()->viewRect().contains(centre(item(c, n)));
    }
    std::vector<int> categoriesUp() {
        std::vector<int> up;
        for (int c = 1; c <= MakeUp::kCategories; ++c)
            if (back(c)->position().y > 0) up.push_back(c);
        return up;
    }
    // Pages on or back, each turn let finish, until the page is up.
    void pageTo(int page) {
        for (int turns = 0; turns < 6 && panel().page() != page; ++turns) {
            tapNode(panel().page() < page ? panel().nextArrow() : panel().prevArrow());
            seconds(1.1);
        }
    }
    void openCategory(int c) {
        pageTo((c - 1) / 3);
        tapNode(back(c));
        seconds(1.6);
    }
    void closeStrip() {
        tapNode(panel().closeButton());
        seconds(1.1);
    }
    // Slow drags across the strip, so it barely glides, until item n is in sight.
    void scrollUntilSeen(int c, int n) {
        for (int i = 0; i < 10 && !inView(c, n); ++i) {
            const Rect r = m->strip(c).view()->viewRect();
            drag({r.midX() + 250, r.midY()}, {r.midX() - 250, r.midY()}, 30, 3.0);
            seconds(1.5);
        }
    }
};

TEST(MakeUp, StartsWithAPlainFaceWhileTheFirstPageComesUp) {
    Bride g;
    EXPECT_EQ(LEVEL, 10);
    EXPECT_EQ(g.find("UI_NextLevel.png")->position(), Vec2(900, 880));
    EXPECT_EQ(g.find("MU_BG.png")->scaleY(), 1.3f);
    ASSERT_NE(g.find("M_WhiteEye.png"), nullptr);
    EXPECT_EQ(g.find("M_WhiteEye.png")->parent(), g.m->bride());
    EXPECT_EQ(g.m->feature(4)->picture(), "M_EyeBall.png");
    EXPECT_EQ(g.m->feature(8)->picture(), "M_UseObj8_0.png");
    EXPECT_EQ(g.m->feature(7)->picture(), "M_UseObj7_0.png");
    for (int c : {1, 2, 3, 5, 6, 9, 10, 11}) {
        EXPECT_EQ(g.m->feature(c)->picture(), "") << c;
        EXPECT_EQ(g.m->feature(c)->contentSize(), (Size{0, 0})) << c;
    }
    for (int c = 1; c <= MakeUp::kCategories; ++c) {
        EXPECT_EQ(g.m->icon(c)->parent(), g.back(c)) << c;
        EXPECT_EQ(g.m->icon(c)->picture(), pictureName("M_BPanObj_%d.png", c)) << c;
        EXPECT_EQ(g.m->strip(c).thumbs().size(), 10u) << c;
        EXPECT_EQ(g.m->strip(c).view()->position(), Vec2(0, -395)) << c;
    }

    // Nothing of the panel answers while it comes in; the settings button does.
    g.seconds(1.2);
    g.tapNode(g.back(1));
    g.tapNode(g.panel().nextArrow());
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 0);
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 0);
    EXPECT_EQ(g.panel().page(), 0);
    g.tapNode(g.find("UI_Setting.png"));
    EXPECT_EQ(g.find("UI_Setting.png")->opacity(), 254);

    g.seconds(0.4);
    EXPECT_EQ(g.categoriesUp(), (std::vector<int>{1, 2, 3}));
    for (int c = 1; c <= 3; ++c) EXPECT_NEAR(g.back(c)->position().y, 30, 0.01) << c;
    EXPECT_FLOAT_EQ(g.panel().nextArrow()->scaleX(), 1.0f);
    EXPECT_EQ(g.panel().nextArrow()->opacity(), 255);
    EXPECT_EQ(g.panel().prevArrow()->opacity(), 150);
    // The faded arrow does nothing.
    g.tapNode(g.panel().prevArrow());
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 1);  // the settings button's
    EXPECT_EQ(g.panel().page(), 0);
}

// Three categories a page and two on the last; reaching it brings Next in for good.
TEST(MakeUp, PagesThroughTheCategoriesAndNextComesInOnTheLastPage) {
    struct Page {
        std::vector<int> up;
        std::vector<float> x;
        int prev, next;
    };
    const Page pages[] = {
        {{1, 2, 3}, {120, 385, 650}, 150, 255},
        {{4, 5, 6}, {120, 385, 650}, 255, 255},
        {{7, 8, 9}, {120, 385, 650}, 255, 255},
        {{10, 11}, {210, 560}, 255, 150},
    };
    Bride g;
    g.seconds(1.6);
    Sprite* next = g.find("UI_NextLevel.png");
    for (int p = 0; p < 4; ++p) {
        if (p > 0) {
            EXPECT_EQ(next->position(), Vec2(900, 880)) << p;
            g.tapNode(g.panel().nextArrow());
            g.seconds(1.1);
        }
        const Page& want = pages[p];
        EXPECT_EQ(g.panel().page(), p);
        EXPECT_EQ(g.categoriesUp(), want.up) << p;
        for (std::size_t i = 0; i < want.up.size(); ++i)
            EXPECT_FLOAT_EQ(g.back(want.up[i])->position().x, want.x[i]) << p;
        EXPECT_EQ(g.panel().prevArrow()->opacity(), want.prev) << p;
        EXPECT_EQ(g.panel().nextArrow()->opacity(), want.next) << p;
    }
    EXPECT_EQ(next->position(), Vec2(700, 880));
    float smallest = 1;
    for (int i = 0; i < 12; ++i) {
        g.frames(1);
        smallest = std::min(smallest, next->scaleX());
    }
    EXPECT_LT(smallest, 0.95f);  // it pulses

    const int taps = g.sfxPlays("ButtonTapSFX.mp3");
    g.tapNode(g.panel().nextArrow());  // faded on the last page
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), taps);
    EXPECT_EQ(g.panel().page(), 3);

    // Going back and coming again leaves Next where it is.
    g.pageTo(0);
    EXPECT_EQ(next->position(), Vec2(700, 880));
    g.pageTo(3);
    g.seconds(1);
    EXPECT_EQ(next->position(), Vec2(700, 880));

    g.clearEvents();
    g.tapNode(next);
    auto scenes = g.events("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].str("scene"), "DressUp");
    EXPECT_DOUBLE_EQ(*scenes[0].num("fade"), 0.5);
    g.seconds(1);
    EXPECT_EQ(g.sceneName(), "DressUp");
}

TEST(MakeUp, ACategorySlidesUpItsTenItemsWhichAnswerOnlyOnceUp) {
    Bride g;
    g.seconds(1.6);
    g.pageTo(1);
    g.tapNode(g.back(5));
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 1);
    EXPECT_EQ(g.m->currentCategory(), 5);
    g.seconds(0.8);  // on its way up
    ASSERT_GT(g.m->strip(5).view()->position().y, -395);
    ASSERT_FALSE(g.item(5, 2)->isTouchEnabled());
    g.tapNode(g.item(5, 2));
    EXPECT_EQ(MASKARANO, 0);
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 0);

    g.seconds(0.8);
    EXPECT_EQ(g.m->strip(5).view()->position(), Vec2(0, -95));
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(g.item(5, n)->picture(), pictureName("M_PanObj%d_%d.png", 5, n)) << n;
    EXPECT_TRUE(g.inView(5, 1));
    EXPECT_EQ(g.categoriesUp(), std::vector<int>{});
    EXPECT_FLOAT_EQ(g.panel().nextArrow()->scaleX(), 0.0f);
    EXPECT_FLOAT_EQ(g.panel().prevArrow()->scaleX(), 0.0f);
    EXPECT_FLOAT_EQ(g.panel().closeButton()->scaleX(), 1.0f);
    for (int c = 1; c <= MakeUp::kCategories; ++c)
        if (c != 5) {
            EXPECT_EQ(g.m->strip(c).view()->position(), Vec2(0, -395)) << c;
        }

    // Closing takes the strip down and brings the page and the arrows back.
    const int taps = g.sfxPlays("ButtonTapSFX.mp3");
    g.closeStrip();
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), taps + 1);
    EXPECT_EQ(g.m->strip(5).view()->position(), Vec2(0, -395));
    g.seconds(0.2);
    EXPECT_EQ(g.categoriesUp(), (std::vector<int>{4, 5, 6}));
    EXPECT_FLOAT_EQ(g.panel().nextArrow()->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(g.panel().closeButton()->scaleX(), 0.0f);
}

// Each category dresses its own part of the face, in the layer it was made in, and remembers
// the choice in its global.
TEST(MakeUp, AnItemGoesOnTheBrideAtOnceAndIsRemembered) {
    struct Case {
        int category;
        std::int32_t* global;
        Vec2 at;    // in the bride
        int layer;  // among her parts, bottom first
    };
    const Case cases[] = {
        {1, &BINDINO, {373, 605}, 5},    {2, &BLUSHNO, {379, 472}, 4},
        {3, &EARRINGNO, {374, 381}, 9},  {4, &EYEBALLNO, {372, 566}, 1},
        {5, &MASKARANO, {372, 571}, 3},  {6, &EYESHADENO, {372, 571}, 2},
        {7, &HAIRNO, {345, 435}, 8},     {8, &LIPNO, {372, 426}, 6},
        {9, &NECKLESSNO, {376, 222}, 7}, {10, &NOSERINGNO, {450, 496}, 10},
        {11, &TIKANO, {377, 742}, 11},
    };
    Bride g;
    g.seconds(1.6);
    const auto parts = g.m->bride()->sortedChildren();
    ASSERT_EQ(parts.size(), 12u);
    for (const Case& k : cases) {
        const int n = k.category % 3 + 1;  // one of the three in sight
        g.openCategory(k.category);
        EXPECT_EQ(*k.global, 0) << k.category;
        g.clearEvents();
        g.tapNode(g.item(k.category, n));

        EXPECT_EQ(*k.global, n) << k.category;
        Sprite* worn = g.find(pictureName("M_UseObj%d_%d.png", k.category, n));
        ASSERT_NE(worn, nullptr) << k.category;
        EXPECT_EQ(worn, parts[static_cast<std::size_t>(k.layer)].get()) << k.category;
        EXPECT_EQ(worn->position(), k.at) << k.category;
        auto sparks = g.events("particle");
        ASSERT_EQ(sparks.size(), 1u) << k.category;
        EXPECT_EQ(sparks[0].str("file"), "DRWCompPar.plist");
        EXPECT_NEAR(*sparks[0].num("x"), 375, 0.01);
        EXPECT_NEAR(*sparks[0].num("y"), onScreen({375, 450}).y, 0.01);
        EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1) << k.category;

        g.seconds(0.6);
        g.closeStrip();
    }
}

TEST(MakeUp, AScrollChoosesNothingAndALaterChoiceReplacesTheFirst) {
    Bride g;
    g.seconds(1.6);
    g.openCategory(8);
    g.scrollUntilSeen(8, 7);
    ASSERT_TRUE(g.inView(8, 7));
    EXPECT_EQ(LIPNO, 0);  // every drag ended on an item
    EXPECT_EQ(g.m->feature(8)->picture(), "M_UseObj8_0.png");
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 0);

    g.tapNode(g.item(8, 7));
    g.tapNode(g.item(8, 6));  // within the first one's half second
    EXPECT_EQ(LIPNO, 7);
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    g.seconds(0.6);
    g.tapNode(g.item(8, 6));
    EXPECT_EQ(LIPNO, 6);
    EXPECT_EQ(g.m->feature(8)->picture(), "M_UseObj8_6.png");

    // A replay starts the face afresh but keeps the choice for the dress-up level.
    g.tapNode(g.find("UI_Setting.png"));
    g.seconds(0.6);
    g.tapNode(g.find("UI_Replay.png"));
    g.seconds(1.5);
    ASSERT_EQ(g.sceneName(), "MakeUp");
    EXPECT_EQ(LIPNO, 6);
}

}  // namespace
