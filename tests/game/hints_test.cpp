// The hints overlay: on each screen it outlines what a tap, a drop or a rub would act on now,
// shows how much of the step is left, and on GL its outlines land on those boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/LevelTable.h"
#include "engine/hints.h"
#include "engine/layer.h"
#include "game_harness.h"
#include "gl_game.h"
#include "levels/ceremony/HandMehndi.h"
#include "levels/ceremony/Mandap.h"
#include "levels/courtship/ChatView.h"
#include "menus/HelloWorld.h"
#include "menus/LevelScreen.h"

using namespace engine;
using game_test::Game;
using game_test::onScreen;
using game_test::pixelAt;

namespace {

std::vector<HintShape> shapes(Game& g) {
    return hintShapes(*g.director().runningScene(), g.director().designSize());
}

int count(const std::vector<HintShape>& all, Hint kind) {
    return static_cast<int>(std::count_if(all.begin(), all.end(),
                                          [kind](const HintShape& s) { return s.kind == kind; }));
}

// The node is outlined as that kind, on its world box.
bool outlines(const std::vector<HintShape>& all, const Node* n, Hint kind) {
    const Rect box = n->worldBoundingBox();
    return std::any_of(all.begin(), all.end(), [&](const HintShape& s) {
        return s.node == n && s.kind == kind && s.box == box;
    });
}

TEST(Hints, TheTitleOutlinesItsFiveTapTargetsOnly) {
    Game g;
    g.seconds(2);
    const std::vector<HintShape> all = shapes(g);
    for (const char* picture :
         {"MSPlay.png", "MSRate.png", "MSMore.png", "MSSound.png", "MSTitle.png"}) {
        ASSERT_NE(g.find(picture), nullptr) << picture;
        EXPECT_TRUE(outlines(all, g.find(picture), Hint::Tap)) << picture;
    }
    EXPECT_EQ(all.size(), 5u);
}

TEST(Hints, TheMandapOutlinesTheToolWhoseTurnItIsAndWhereItGoes) {
    Game g;
    g.open(buildLevelScene(14));
    auto* m = g.layer<Mandap>();
    g.seconds(1.6);
    std::vector<HintShape> all = shapes(g);
    EXPECT_TRUE(outlines(all, g.find("UI_Setting.png"), Hint::Tap));
    EXPECT_TRUE(outlines(all, m->panel().nextArrow(), Hint::Tap));
    EXPECT_TRUE(outlines(all, m->panel().tool(1), Hint::Tap));
    // Tool 2 waits for tool 1's decoration; the folded frame buttons sit under Settings.
    EXPECT_FALSE(outlines(all, m->panel().tool(2), Hint::Tap));
    EXPECT_FALSE(outlines(all, g.find("UI_Level.png"), Hint::Tap));
    // Only the first tool's place on the altar, hidden until placed.
    EXPECT_TRUE(outlines(all, m->decoration(1), Hint::Drop));
    EXPECT_EQ(count(all, Hint::Drop), 1);

    // Carried, the tool is no longer a tap target, and its place stays outlined; the rest of
    // the panel waits for the drop.
    g.down(Game::centre(m->panel().tool(1)));
    g.frames(1);
    all = shapes(g);
    EXPECT_FALSE(outlines(all, m->panel().tool(1), Hint::Tap));
    EXPECT_FALSE(outlines(all, m->panel().nextArrow(), Hint::Tap));
    EXPECT_TRUE(outlines(all, m->decoration(1), Hint::Drop));
    g.move(Game::centre(m->decoration(1)));
    g.up(Game::centre(m->decoration(1)));
    g.seconds(1);
    all = shapes(g);
    EXPECT_FALSE(outlines(all, m->decoration(1), Hint::Drop));
    EXPECT_TRUE(outlines(all, m->panel().tool(2), Hint::Tap));
    EXPECT_TRUE(outlines(all, m->decoration(2), Hint::Drop));
}

TEST(Hints, UnderTheVideoPopUpOnlyItsOwnButtonsAreOutlined) {
    Game g;
    g.open(buildLevelMap());
    auto* map = g.layer<LevelScreen>();
    g.seconds(2);
    g.tapNode(map->rightArrow());  // level 2 waits for a video
    g.seconds(1.5);
    ASSERT_TRUE(map->lockIcon(2)->isVisible());
    g.tapNode(map->tapArea(2));
    g.frames(1);
    EXPECT_TRUE(shapes(g).empty()) << "nothing takes a tap while the pop-up comes in";
    g.seconds(1);
    const std::vector<HintShape> all = shapes(g);
    const RewardedUnlock& popup = map->unlockPopup();
    EXPECT_TRUE(outlines(all, popup.watchButton(), Hint::Tap));
    EXPECT_TRUE(outlines(all, popup.cancelButton(), Hint::Tap));
    EXPECT_EQ(all.size(), 2u);
}

// The henna: no rub spot before a design is picked or while the cone is not in hand; in hand,
// those still to clear; the bar says how much of the cone's work is left.
TEST(Hints, RubSpotsShowOnlyWithTheConeInHandAndOnlyThoseLeft) {
    Game g;
    g.open(HandMehndi::createScene());
    auto* h = g.layer<HandMehndi>();
    g.seconds(1.6);
    EXPECT_EQ(count(shapes(g), Hint::Rub), 0);
    EXPECT_FALSE(askHints(*g.director().runningScene()).progress());
    g.tapNode(h->designButton(9));
    g.seconds(1.4);
    const std::vector<Sprite*>& checks = h->cover().checkPoints();
    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(count(shapes(g), Hint::Rub), 0);
    EXPECT_TRUE(outlines(shapes(g), h->toolBox(1), Hint::Tap));
    EXPECT_FALSE(outlines(shapes(g), h->toolBox(2), Hint::Tap));

    g.down(Game::centre(h->toolBox(1)));
    g.frames(1);
    EXPECT_EQ(count(shapes(g), Hint::Rub), static_cast<int>(checks.size()));
    for (int i = 0; i < 3; ++i) {
        const Vec2 at = onScreen(checks[static_cast<std::size_t>(i)]->position());
        g.move(at - Vec2{1.5f, 0});
        g.move(at);
        g.frames(1);
    }
    const int cleared = static_cast<int>(
        std::count_if(checks.begin(), checks.end(), [](Sprite* c) { return c->opacity() == 0; }));
    ASSERT_GT(cleared, 0);
    const std::vector<HintShape> all = shapes(g);
    EXPECT_EQ(count(all, Hint::Rub), static_cast<int>(checks.size()) - cleared);
    for (Sprite* c : checks) EXPECT_EQ(outlines(all, c, Hint::Rub), c->opacity() != 0);
    const auto progress = askHints(*g.director().runningScene()).progress();
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->left, HandMehndi::kConeNeeded - h->cover().cleared());
    EXPECT_EQ(progress->total, HandMehndi::kConeNeeded);

    g.up({384, 600});  // the cone goes home with its sound
    g.seconds(0.8);
    EXPECT_EQ(count(shapes(g), Hint::Rub), 0);
}

TEST(Hints, TheChatCountsTheMessagesLeft) {
    Game g;
    g.open(buildLevelScene(1));
    g.seconds(2);
    auto left = [&] { return askHints(*g.director().runningScene()).progress(); };
    ASSERT_TRUE(left());
    EXPECT_EQ(left()->left, ChatView::kSteps - 1);
    EXPECT_TRUE(left()->pips);
    g.tapNode(g.find("UI_NextLevel.png"));
    g.seconds(0.2);
    EXPECT_EQ(left()->left, ChatView::kSteps - 2);
}

TEST(HintsOnGl, TheOutlinesAreDrawnOnTheTargetsBoxesInTheirKindsColours) {
    game_test::GlGame g;
    if (!g.open()) GTEST_SKIP() << "no headless GL context";
    Director& d = g.director();
    d.runWithScene(buildLevelScene(14));
    g.frames(100);
    auto* m = dynamic_cast<Mandap*>(d.runningScene()->children()[0].get());
    ASSERT_TRUE(m);
    // Just inside the left edge of each box, half way up.
    const auto edge = [](const Node* n) {
        const Rect b = n->worldBoundingBox();
        return Vec2{b.minX() + kHintLine / 2, b.midY()};
    };
    const Vec2 tool = edge(m->panel().tool(1));
    const Vec2 drop = edge(m->decoration(1));

    const Image plain = g.screen();
    EXPECT_NE(pixelAt(plain, tool), hintColour(Hint::Tap));
    EXPECT_NE(pixelAt(plain, drop), hintColour(Hint::Drop));

    const Image hinted = g.screen(true);
    EXPECT_EQ(pixelAt(hinted, tool), hintColour(Hint::Tap));
    EXPECT_EQ(pixelAt(hinted, drop), hintColour(Hint::Drop));
    // Inside the outline the picture shows as before.
    const Vec2 middle = Game::centre(m->panel().tool(1));
    EXPECT_EQ(pixelAt(hinted, middle), pixelAt(plain, middle));
}

}  // namespace

TEST(HintsOnGl, TheChatsMessagesLeftShowAsPipsAlongTheTop) {
    game_test::GlGame g;
    if (!g.open()) GTEST_SKIP() << "no headless GL context";
    Director& d = g.director();
    d.runWithScene(buildLevelScene(1));
    g.frames(100);
    // In the first pip, and past the last of the fifteen left (of sixteen).
    const float y = d.designSize().height - kHintProgressFromTop;
    const float left = d.designSize().width / 2 - kHintProgressWidth / 2;
    const Vec2 first{left + 6, y};
    const Vec2 spent{left + kHintProgressWidth - 6, y};
    EXPECT_NE(pixelAt(g.screen(), first), kHintProgressColour);
    const Image hinted = g.screen(true);
    EXPECT_EQ(pixelAt(hinted, first), kHintProgressColour);
    EXPECT_EQ(pixelAt(hinted, spent), kHintEdgeColour);
}
