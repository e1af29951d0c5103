// The wedding card: five categories on a two-page panel, each a strip of pictures for one layer
// of the card.

#include <gtest/gtest.h>

#include "app/LevelTable.h"
#include "game_harness.h"
#include "levels/courtship/CardView.h"

using namespace engine;
using game_test::Game;

namespace {

// The layer pointer can only be taken once open() has built level 4, so the order in the
// constructor matters.
struct Card : Game {
    Card() {
        open(buildLevelScene(4));
        c = layer<CardView>();
    }
    CardView* c = nullptr;
    Sprite* back(int k) { return c->panel().tool(k); }
    // j counts from 1, as in the picture names, while thumbs() counts from 0: thumb(2, 7) is
    // thumbs()[6]. Never pass 0, which would wrap to a huge index.
    Button* thumb(int k, int j) { return c->strip(k).thumbs()[static_cast<std::size_t>(j - 1)]; }
    // Only the centre has to lie inside the strip's view, so a thumbnail cut off at the edge still
    // counts.
    bool inView(int k, int j) {
        return c->strip(k).view()->viewRect().contains(centre(thumb(k, j)));
    }
    // Slow drags across the strip, so it barely glides, until thumbnail j is in sight.
    void scrollUntilSeen(int k, int j) {
        // Each pass drags 500 to the left and lets the strip settle. After ten passes it gives up
        // silently, so a caller has to check inView() itself.
        for (int i = 0; i < 10 && !inView(k, j); ++i) {
            const Rect r = c->strip(k).view()->viewRect();
            drag({r.midX() + 250, r.midY()}, {r.midX() - 250, r.midY()}, 30, 3.0);
            seconds(1.5);
        }
    }
};

TEST(CardView, TheFirstSecondAndAHalfBelongsToTheFrameButtons) {
    Card g;
    EXPECT_EQ(g.find("UI_NextLevel.png")->position(), Vec2(700, 880));
    EXPECT_EQ(g.c->cardLayer(1)->picture(), "CV_Use1_0.png");
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(g.c->cardLayer(k)->picture(), "") << k;

    // With the 0.35 s further down this makes 1.55 s, so the two rounds of taps fall on either
    // side of the second and a half.
    g.seconds(1.2);  // panel nearly up
    g.tapNode(g.back(1));
    g.tapNode(g.c->panel().nextArrow());
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 0);
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 0);
    EXPECT_EQ(g.c->panel().page(), 0);
    // Settings does answer this early; the accepted tap shows as an opacity of 254 instead of 255.
    g.tapNode(g.find("UI_Setting.png"));
    EXPECT_EQ(g.find("UI_Setting.png")->opacity(), 254);

    g.seconds(0.35);
    g.tapNode(g.back(1));
    // Exactly one sound also shows that the earlier tap was dropped and not kept for later.
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 1);
    EXPECT_EQ(g.c->selectedCategory(), 1);
}

TEST(CardView, ItemSevenOfCategoryTwoGoesOnLayerTwoAndAScrollChoosesNothing) {
    Card g;
    g.seconds(1.6);
    g.tapNode(g.back(2));
    g.seconds(1.6);
    EXPECT_EQ(g.c->strip(2).thumbs().size(), 10u);
    EXPECT_EQ(g.c->strip(2).view()->position(), Vec2(0, -95));

    g.scrollUntilSeen(2, 7);
    ASSERT_TRUE(g.inView(2, 7));
    EXPECT_EQ(g.c->cardLayer(2)->picture(), "");  // every drag ended on a thumbnail
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 0);

    // Clearing here leaves the particle list with nothing but the burst of the tap below.
    g.clearEvents();
    g.tapNode(g.thumb(2, 7));
    EXPECT_EQ(g.c->cardLayer(2)->picture(), "CV_Use2_7.png");
    auto sparks = g.events("particle");
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0].str("file"), "DRWCompPar.plist");
    EXPECT_NEAR(*sparks[0].num("x"), 385, 0.01);
    // The event's y is scaled by 0.8 about 512: 585 is 73 above it, which becomes 58.4, giving
    // 570.4. The x of 385 is not scaled.
    EXPECT_NEAR(*sparks[0].num("y"), 512 + (585 - 512) * 0.8, 0.01);
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    EXPECT_EQ(g.c->cardLayer(1)->picture(), "CV_Use1_0.png");
}

TEST(CardView, SecondPageOpensStripFiveWithFiveThumbnailsThatStopAtTheFifth) {
    Card g;
    g.seconds(1.6);
    const ToolPanel& panel = g.c->panel();
    g.tapNode(panel.nextArrow());
    g.seconds(1.1);
    EXPECT_EQ(panel.nextArrow()->opacity(), 150);
    EXPECT_EQ(panel.prevArrow()->opacity(), 255);
    // A category on the current page rests at y 30; one on the other page waits 500 lower, at
    // -470.
    EXPECT_NEAR(g.back(5)->position().y, 30, 0.01);
    EXPECT_NEAR(g.back(1)->position().y, -470, 0.01);

    g.tapNode(g.back(5));
    g.seconds(1.6);
    ScrollView* view = g.c->strip(5).view();
    EXPECT_EQ(g.c->strip(5).thumbs().size(), 5u);
    // Three long, fast drags ask for more than the strip can scroll, so where it stops is its own
    // limit.
    for (int i = 0; i < 3; ++i) {
        const Rect r = view->viewRect();
        g.drag({r.maxX() - 50, r.midY()}, {r.minX() + 50, r.midY()});
    }
    g.seconds(3);
    // The limit is reached when the right edge of the 1250 wide content meets the right edge of
    // the 768 wide view, at x = -482.
    EXPECT_NEAR(view->innerContainer()->position().x, 768 - 1250, 0.5);
    g.tapNode(g.thumb(5, 5));
    EXPECT_EQ(g.c->cardLayer(5)->picture(), "CV_Use5_5.png");

    // Closing brings the arrows and the second page's categories back.
    g.seconds(0.6);
    g.tapNode(panel.closeButton());
    g.seconds(1.3);
    // A closed strip rests 300 below its open place, at -395 instead of -95.
    EXPECT_EQ(view->position(), Vec2(0, -395));
    EXPECT_NEAR(g.back(5)->position().y, 30, 0.01);
    EXPECT_FLOAT_EQ(panel.prevArrow()->scaleX(), 1.0f);
    g.tapNode(panel.prevArrow());
    EXPECT_EQ(panel.page(), 0);
}

// Next is there at once and hides the banner; the level map fades for a whole second.
TEST(CardView, WaysOutLeaveWithTheDefaultCard) {
    struct Case {
        const char* button;
        const char* scene;
        double fade;
    };
    for (const Case& w :
         {Case{"UI_NextLevel.png", "HandMehndi", 0.5}, Case{"UI_Level.png", "LevelScreen", 1.0}}) {
        Card g;
        // Set anew in each round, because the Next round leaves it false and the map round must
        // show that it stays true.
        ISBANNERVISIBLE = true;
        // For the level map button, Settings is tapped first and given 0.6 s before the button
        // itself is tapped.
        if (std::string(w.button) == "UI_Level.png") {
            g.tapNode(g.find("UI_Setting.png"));
            g.seconds(0.6);
        }
        g.clearEvents();
        g.tapNode(g.find(w.button));
        auto scenes = g.events("scene");
        // Stops here if there is no event, since the lines below read scenes[0].
        ASSERT_EQ(scenes.size(), 1u) << w.button;
        EXPECT_EQ(scenes[0].str("scene"), w.scene);
        EXPECT_DOUBLE_EQ(*scenes[0].num("fade"), w.fade);
        const bool next = std::string(w.button) == "UI_NextLevel.png";
        EXPECT_EQ(g.count("jni", "method", "HideBanner"), next ? 1 : 0) << w.button;
        EXPECT_EQ(ISBANNERVISIBLE, !next) << w.button;
    }
}

}  // namespace
