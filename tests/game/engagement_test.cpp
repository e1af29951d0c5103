// The engagement level and the ring memory game it opens over itself.

#include <gtest/gtest.h>

#include <set>

#include "engine/particles.h"
#include "frame/LevelScene.h"
#include "game_harness.h"
#include "levels/courtship/Engagement.h"
#include "levels/courtship/MiniGame.h"

using namespace engine;
using game_test::Game;

namespace {

// The length of one frame at 60 a second. The tests use it to stop just short of a deadline and
// then step over it.
constexpr double kFrame = 1 / 60.0;

// Looks at direct children only and keeps their order, so a later burst is found after the earlier
// ones. The pointers are borrowed and last no longer than the emitters.
std::vector<ParticleSystem*> emitters(Node* n) {
    std::vector<ParticleSystem*> out;
    for (auto& c : n->children())
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) out.push_back(p);
    return out;
}

// ---- the ring memory game ----

TEST(MiniGame, EveryDealPutsEachRingOnTwoCardsAndOneCardOnEachCell) {
    Game g;
    auto deal = [&](std::uint32_t seed) {
        // Seeding right before the layer is created makes the deal depend on the seed alone,
        // whatever was drawn earlier.
        g.engine().random().seed(seed);
        return LevelScene::createLayer<MiniGame>();
    };
    std::set<std::vector<int>> distinct;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        RefPtr<MiniGame> m = deal(seed);
        std::map<int, int> onRing;
        std::set<std::pair<float, float>> places;
        std::vector<int> tags;
        for (int k = 1; k <= MiniGame::kCards; ++k) {
            Sprite* c = m->card(k);
            ++onRing[c->tag()];
            tags.push_back(c->tag());
            places.insert({c->position().x, c->position().y});
            EXPECT_EQ(c->picture(), "MGRing0.png");
        }
        // A ring that was not dealt is added here with a count of 0 and fails the check. The size
        // check after the loop catches the opposite case, a tag outside 1 to 8.
        for (int r = 1; r <= MiniGame::kRings; ++r) EXPECT_EQ(onRing[r], 2) << seed;
        EXPECT_EQ(onRing.size(), 8u) << seed;
        std::set<std::pair<float, float>> cells;
        for (int c = 1; c <= MiniGame::kCards; ++c)
            cells.insert({m->cellPosition(c).x, m->cellPosition(c).y});
        // Sets drop repeats, so two cards lying on one cell would leave places smaller than cells
        // and the comparison would fail.
        EXPECT_EQ(places, cells) << seed;
        distinct.insert(tags);
        // Dealing seed 7 a second time must put card 3 on the same cell, which shows that a deal
        // can be repeated.
        if (seed == 7) {
            EXPECT_EQ(deal(7)->card(3)->position(), m->card(3)->position());
        }
    }
    EXPECT_GT(distinct.size(), 290u);  // the deal follows the seed
}

// The mini-game pushed over an engagement, as tool 4 does.
struct Board : Game {
    // The engagement stays on the stack beneath the board, so a win has a scene to pop back to.
    Board() {
        open(Engagement::createScene());
        director().pushScene(MiniGame::createScene(), 0);
        frames(1);
    }
    MiniGame* game() { return layer<MiniGame>(); }
    Sprite* card(int k) { return game()->card(k); }
    void tapCard(int k) { tapNode(card(k)); }
    // Card k's partner.
    static int pair(int k) { return k > MiniGame::kRings ? k - MiniGame::kRings : k + 8; }
};

TEST(MiniGame, APairVanishesAtOneAndAHalfSecondsAndTheSameCardCannotBeTakenTwice) {
    Board g;
    g.tapCard(1);
    // Opacity doubles as the card's state: 255 for one that can be taken, 254 for one that is
    // turned up, 250 for one of a found pair.
    EXPECT_EQ(g.card(1)->opacity(), 254);
    g.seconds(1.0);
    // The tag is the ring's number and picks the face: tag 3 shows MGRing3.png.
    EXPECT_EQ(g.card(1)->picture(), "MGRing" + std::to_string(g.card(1)->tag()) + ".png");
    g.tapCard(1);  // face up already: not a second card
    EXPECT_EQ(g.game()->picks(), 1);
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 1);

    g.tapCard(9);
    EXPECT_EQ(g.game()->pairsFound(), 1);
    EXPECT_EQ(g.card(1)->opacity(), 250);
    // Stops at about 1.467 s, so the touch on card 2 falls just inside the lock and the single
    // frame after it brings the end.
    g.seconds(1.5 - 2 * kFrame);
    g.down(Game::centre(g.card(2)));  // the last frame of the 1.5 s lock
    g.up(Game::centre(g.card(2)));
    EXPECT_EQ(g.card(2)->opacity(), 255);
    EXPECT_TRUE(g.card(9)->isVisible());
    g.frames(1);
    EXPECT_FALSE(g.card(1)->isVisible());
    EXPECT_FALSE(g.card(9)->isVisible());
    g.tapCard(2);
    EXPECT_EQ(g.card(2)->opacity(), 254);
    g.seconds(1.0);
    g.tapCard(9);  // gone: ignored
    // The one pick is card 2, still waiting for its partner. A tap on the place of the vanished
    // card 9 must not complete a pair.
    EXPECT_EQ(g.game()->picks(), 1);
}

TEST(MiniGame, AMismatchTurnsBackByTwoAndAHalfSecondsAndTheNextCardTurnsThen) {
    Board g;
    g.tapCard(1);
    g.seconds(1.0);
    g.tapCard(2);  // ring order is a permutation: cards 1 and 2 never match
    g.seconds(2.5 - 2 * kFrame);
    g.down(Game::centre(g.card(3)));  // the last frame of the 2.5 s lock
    g.up(Game::centre(g.card(3)));
    EXPECT_EQ(g.card(3)->opacity(), 255);
    EXPECT_EQ(g.game()->picks(), 2);
    g.frames(1);
    // A card that turns back must be complete again: back picture, full opacity, full width and
    // visible. If one of these were left over, the card would look or act as if it were still
    // taken.
    for (int k : {1, 2}) {
        EXPECT_EQ(g.card(k)->picture(), "MGRing0.png");
        EXPECT_EQ(g.card(k)->opacity(), 255);
        EXPECT_FLOAT_EQ(g.card(k)->scaleX(), 1.0f);
        EXPECT_TRUE(g.card(k)->isVisible());
    }
    // The count has to return to 0, or card 3 would be taken as a third pick and not as the first
    // of a new pair.
    EXPECT_EQ(g.game()->picks(), 0);
    g.tapCard(3);
    EXPECT_EQ(g.card(3)->opacity(), 254);
    EXPECT_EQ(g.game()->picks(), 1);
    EXPECT_EQ(g.game()->pairsFound(), 0);
}

// The last card decides the sparkle; the engagement is back 2.3 s after the last tap.
TEST(MiniGame, TheEighthPairSparklesAtTheBoardAndPopsBackToTheEngagement) {
    struct Case {
        bool secondHalfLast;
        const char* particles;
    };
    for (const Case c : {Case{true, "DRWCompPar.plist"}, Case{false, "ToolFin_5.plist"}}) {
        Board g;
        for (int k = 1; k <= MiniGame::kRings; ++k) {
            // Partners lie eight apart, card 3 with card 11. The first case taps k and then k + 8,
            // so it ends on card 16; the second taps k + 8 first and ends on card 8.
            g.tapCard(c.secondHalfLast ? k : Board::pair(k));
            g.seconds(1.0);
            g.tapCard(c.secondHalfLast ? Board::pair(k) : k);
            // No wait follows the eighth pair, because the checks after the loop measure their
            // time from its last tap.
            if (k < MiniGame::kRings) g.seconds(1.5);
        }
        MiniGame* m = g.game();
        EXPECT_EQ(m->pairsFound(), 8);
        g.seconds(1.5 - 2 * kFrame);
        EXPECT_TRUE(emitters(m).empty());
        g.frames(1);
        auto bursts = emitters(m);
        // An assertion that stops the test, since the lines below index the first burst.
        ASSERT_EQ(bursts.size(), 1u) << c.particles;
        EXPECT_EQ(bursts[0]->file(), c.particles);
        EXPECT_EQ(bursts[0]->position(), Vec2(385, 425));
        EXPECT_EQ(bursts[0]->localZOrder(), 100);
        EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
        // The burst came 1.5 s after the last tap and the scene changes 0.8 s later, which gives
        // the 2.3 s. One frame earlier the board must still be on top.
        g.seconds(0.8 - kFrame);
        EXPECT_EQ(g.sceneName(), "MiniGame");
        g.frames(1);
        EXPECT_EQ(g.sceneName(), "Engagement");
        // A depth of 1 shows that the board was popped and that no second engagement was stacked
        // over the first.
        EXPECT_EQ(g.director().stackDepth(), 1u);
    }
}

// ---- the engagement ----

struct Dressing : Game {
    Dressing() { open(Engagement::createScene()); }
    Engagement* level() { return layer<Engagement>(); }
    Sprite* tool(int i) { return level()->tool(i); }
    // Takes tool i and moves it straight onto its place: the drop comes with that one move.
    void dropOn(int i) {
        down(centre(tool(i)));
        move(centre(level()->item(i)));
        up(centre(level()->item(i)));
    }
    // The same, then waits for the item to show.
    void place(int i) {
        dropOn(i);
        seconds(0.6);
    }
    // The panel swap is over about 1.6 s after item 2 is dropped. place(2) has already waited 0.6
    // s of that, so one second more is enough.
    void waitForToolsThreeAndFour() { seconds(1.0); }
};

TEST(Engagement, ToolsWaitOutTheEntryLockAndAShortDropReturnsToTheTool) {
    Dressing g;
    Engagement* e = g.level();
    EXPECT_EQ(e->dragImage()->position(), Vec2(1000000, 85 - 120));  // off-screen until a drag
    // The entry lock lasts 1.5 s: the tap at 1.4 s is refused without a drag or a sound, and the
    // wait of 0.2 s further down passes the end.
    g.seconds(1.4);
    g.tapNode(g.tool(1));
    EXPECT_FALSE(e->dragging(1));
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 0);
    g.seconds(0.2);

    const Vec2 from = Game::centre(g.tool(1));
    g.down(from);
    EXPECT_TRUE(e->dragging(1));
    EXPECT_EQ(e->dragImage()->picture(), "ENUTool1.png");
    // The marker hides while a tool is being dragged and is shown again once the tool has
    // returned.
    EXPECT_FALSE(e->marker(0)->isVisible());
    g.move({from.x + 40, from.y + 60});
    EXPECT_EQ(Game::centre(e->dragImage()), Vec2(from.x + 40, from.y + 60));
    g.up({from.x + 40, from.y + 60});
    EXPECT_FALSE(e->dragging(1));
    // The way back takes 0.7 s. One frame before its end a tap is still refused, so the sound
    // count stays at the 1 of the first grab.
    g.seconds(0.7 - kFrame);
    g.tapNode(g.tool(1));  // still returning
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 1);
    g.frames(1);
    EXPECT_EQ(e->dragImage()->position(), Vec2(1000000, 1000000));
    EXPECT_TRUE(e->marker(0)->isVisible());
    EXPECT_FALSE(e->item(1)->isVisible());

    // Usable again; dragged along the way a finger goes, it drops on its place.
    g.drag(Game::centre(g.tool(1)), Game::centre(e->item(1)), 20, 1.0);
    EXPECT_FALSE(e->dragging(1));
    g.seconds(0.6);
    EXPECT_TRUE(e->item(1)->isVisible());
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    // A tool that has done its work fades to 150, while the next one keeps its full 255.
    EXPECT_EQ(g.tool(1)->opacity(), 150);
    EXPECT_EQ(g.tool(2)->opacity(), 255);
}

TEST(Engagement, ItemTwoSwapsThePanelAndToolFourWaitsForItemThree) {
    Dressing g;
    Engagement* e = g.level();
    g.seconds(1.5);
    g.place(1);
    // Both heights are read before the swap, since afterwards the two pairs of tools have changed
    // places.
    const float upY = g.tool(1)->position().y;
    const float downY = g.tool(3)->position().y;
    // dropOn is used and not place, because the times below count from the drop itself.
    g.dropOn(2);
    EXPECT_FALSE(e->dragging(2));
    g.seconds(0.7 - kFrame);
    EXPECT_EQ(g.tool(1)->position().y, upY);
    // By now the first pair is sinking while the second has not moved: the pairs go one after the
    // other, not together.
    g.seconds(0.1);
    EXPECT_LT(g.tool(1)->position().y, upY);
    EXPECT_EQ(g.tool(3)->position().y, downY);
    g.seconds(0.8);
    EXPECT_TRUE(e->item(2)->isVisible());
    for (int i : {1, 2}) EXPECT_FLOAT_EQ(g.tool(i)->position().y, downY) << i;
    for (int i : {3, 4}) EXPECT_FLOAT_EQ(g.tool(i)->position().y, upY) << i;
    EXPECT_EQ(g.tool(4)->opacity(), 150);
    g.tapNode(g.tool(4));  // faded: nothing
    // Opening the level may have left a scene event of its own, so the last one is checked for not
    // being a push. Testing for empty first keeps back() from being called on an empty list.
    EXPECT_TRUE(g.events("scene").empty() || g.events("scene").back().str("op") != "push");
    EXPECT_EQ(g.sceneName(), "Engagement");

    g.place(3);
    EXPECT_TRUE(e->item(3)->isVisible());
    EXPECT_EQ(g.tool(3)->opacity(), 150);
    // Placing item 3 is what wakes tool 4, from 150 to 255.
    EXPECT_EQ(g.tool(4)->opacity(), 255);
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 3);
}

TEST(Engagement, AWonMiniGameBringsTheFinaleAndNext) {
    Dressing g;
    g.seconds(1.5);
    g.place(1);
    g.place(2);
    g.waitForToolsThreeAndFour();
    g.place(3);
    Engagement* e = g.level();
    g.clearEvents();
    g.tapNode(g.tool(4));
    ASSERT_EQ(g.events("scene").size(), 1u);
    EXPECT_EQ(g.events("scene")[0].str("op"), "push");
    EXPECT_DOUBLE_EQ(*g.events("scene")[0].num("fade"), 0.5);
    g.seconds(0.6);
    ASSERT_EQ(g.sceneName(), "MiniGame");

    // Time under the mini-game does not count towards the finale.
    g.seconds(3);
    // Three seconds is well past the one second the finale needs, so it would show here if the
    // engagement's time ran on under the board.
    EXPECT_FALSE(e->finaleItem(0)->isVisible());
    MiniGame* m = g.layer<MiniGame>();
    for (int k = 1; k <= MiniGame::kRings; ++k) {
        Sprite* a = m->card(k);
        Sprite* b = nullptr;  // its partner, read off the tags
        for (int j = 1; j <= MiniGame::kCards; ++j)
            if (j != k && m->card(j)->tag() == a->tag()) b = m->card(j);
        ASSERT_NE(b, nullptr);
        // A partner that is no longer at 255 has been taken already, and tapping that pair again
        // would achieve nothing.
        if (b->opacity() != 255) continue;
        g.tapNode(a);
        g.seconds(1.0);
        g.tapNode(b);
        g.seconds(1.5);
    }
    // With the 1.5 s at the end of the loop this makes the 2.3 s from the last tap to the return.
    g.seconds(0.8);
    ASSERT_EQ(g.sceneName(), "Engagement");
    g.clearEvents();
    // New emitters come after the old ones in the list, so the count taken now is the index of the
    // finale's first sparkle.
    const std::size_t bursts = emitters(e).size();  // the three items' bursts
    // The finale comes one second after the return. The check two frames before it and the one a
    // frame later pin that moment down.
    g.seconds(1.0 - 2 * kFrame);
    EXPECT_FALSE(e->finaleItem(0)->isVisible());
    g.frames(1);
    for (int i : {0, 1}) EXPECT_TRUE(e->finaleItem(i)->isVisible()) << i;
    auto sparkles = emitters(e);
    ASSERT_EQ(sparkles.size(), bursts + 2);
    // The sparkles are expected in the order of the finale's items, each at the position of its
    // own item.
    for (int i : {0, 1}) {
        ParticleSystem* p = sparkles[bursts + static_cast<std::size_t>(i)];
        EXPECT_EQ(p->file(), "DRWCompPar.plist");
        EXPECT_EQ(p->position(), e->finaleItem(i)->position());
        EXPECT_EQ(p->localZOrder(), 100);
    }
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    EXPECT_EQ(g.tool(4)->opacity(), 150);
    Sprite* next = g.find("UI_NextLevel.png");
    g.seconds(0.5);
    EXPECT_EQ(next->position(), Vec2(700, 880));
    g.seconds(0.05);
    EXPECT_LT(next->scaleX(), 1.0f);  // pulsing
    g.tapNode(next);
    EXPECT_EQ(g.events("scene").back().str("scene"), "CardView");
}

// Every way out of the mini-game other than winning lets the engagement beneath it go.
TEST(Engagement, LeavingTheMiniGameReleasesTheEngagementBeneathIt) {
    enum Way { Map, Replay, Back };
    for (Way way : {Map, Replay, Back}) {
        Dressing g;
        // A weak pointer turns empty once the last owner lets go, so it can tell that the level
        // was released. The plain pointer from level() would just dangle.
        WeakPtr<Engagement> beneath(g.level());
        // Pushed directly, which saves dressing all three items just to reach tool 4.
        g.director().pushScene(MiniGame::createScene(), 0.5f);
        g.seconds(0.6);
        ASSERT_EQ(g.sceneName(), "MiniGame");
        if (way == Back) {
            g.back();
        } else {
            // The map and replay buttons are folded away under the settings button, so the panel
            // has to be opened and given time to slide out.
            g.tapNode(g.find("UI_Setting.png"));
            g.seconds(0.6);
            g.tapNode(g.find(way == Map ? "UI_Level.png" : "UI_Replay.png"));
        }
        // Long enough for the slowest way out, a replay with its fade of a full second.
        g.seconds(1.1);
        EXPECT_FALSE(beneath) << way;
        EXPECT_EQ(g.director().stackDepth(), 1u) << way;
        // A replay from the board starts the whole engagement again and not just the cards. It is
        // a new one, since the old one has been released by then.
        EXPECT_EQ(g.sceneName(), way == Replay ? "Engagement" : "LevelScreen") << way;
    }
}

}  // namespace
