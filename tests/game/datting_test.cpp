// The coffee date: decorating the café, and serving the couple in the one order the level allows.

#include <gtest/gtest.h>

#include <cmath>

#include "app/LevelTable.h"
#include "frame/DragImage.h"
#include "frame/SpriteHelper.h"
#include "game_harness.h"
#include "levels/courtship/Datting.h"

using namespace engine;
using game_test::Game;
using game_test::onScreen;

namespace {

struct Date : Game {
    explicit Date(bool coffeeUnlocked = false) {
        // Set before open(), so that the level is built with the coffee already unlocked.
        if (coffeeUnlocked) vidAdBtn(2, 1, 1) = 1;
        open(buildLevelScene(2));
        d = layer<Datting>();
    }
    Datting* d = nullptr;
    // Tool 1 opens a decoration strip; on the second page 4 is the fries, 5 the tissue and 6 the
    // coffee.
    Sprite* tool(int n) { return d->panel().tool(n); }
    Sprite* tableFries() { return find("DtUseFries.png"); }
    Sprite* tableTissue() { return find("DtUseTissue.png"); }
    Sprite* cup() { return find("MkCoffCupP.png"); }
    Sprite* mouth() { return d->mouthTarget(); }
    Sprite* next() { return find("UI_NextLevel.png"); }
    void dragTo(const Node* from, const Node* to) { drag(centre(from), centre(to)); }
    // The finger goes down on `from` and lands on `to` in one move: the drop's moment is now.
    void dropOn(const Node* from, const Node* to) {
        // One frame runs with the finger on `from`; the move and the lift follow without a frame
        // between them, so seconds counted after this call start at the drop.
        down(centre(from));
        frames(1);
        move(centre(to));
        up(centre(to));
    }

    // To be called first on a fresh level: 1.6 s lets the tools and arrows come in, and 1.1 s lets
    // the page turn finish.
    void toPageTwo() {
        seconds(1.6);
        tapNode(d->panel().nextArrow());
        seconds(1.1);
    }
    // Needs the second page. The fries have to go first, because the tissue does not answer until
    // they are on the table; each 0.6 s outlasts the half second an item takes to appear.
    // Afterwards the coffee tool is live.
    void setTheTable() {
        dragTo(tool(4), tableFries());
        seconds(0.6);
        dragTo(tool(5), tableTissue());
        seconds(0.6);
    }
    // Needs the table set and the coffee unlocked; otherwise the tap on tool 6 opens the reward
    // pop-up or does nothing. The 4.6 s run past the moment, about 4.5 s after the drop, when the
    // hand appears and the level is unlocked for feeding.
    void makeCoffee() {
        tapNode(tool(6));
        seconds(0.6);
        dropOn(cup(), mouth());
        seconds(4.6);
    }
};

TEST(Datting, ToolsWaitForTheirTurnAndFriesDroppedShortFlyBackToTheirTool) {
    Date g;
    g.toPageTwo();
    ASSERT_EQ(g.d->panel().page(), 1);
    EXPECT_EQ(g.tool(5)->opacity(), 150);
    EXPECT_EQ(g.tool(6)->opacity(), 150);
    g.dragTo(g.tool(5), g.tableTissue());
    g.tapNode(g.tool(6));
    EXPECT_FALSE(g.tableTissue()->isVisible());
    EXPECT_EQ(g.d->reward().state(), 255);
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 0);

    g.drag(Game::centre(g.tool(4)), {650, 300});
    EXPECT_EQ(g.d->dragging(), Datting::Drag::None);
    g.seconds(0.65);
    Sprite* image = g.d->dragImage();
    EXPECT_NE(image->position(), kParked);
    EXPECT_NEAR(image->position().x, g.tool(4)->position().x, 60);
    g.seconds(0.1);
    EXPECT_EQ(image->position(), kParked);
    EXPECT_FALSE(g.tableFries()->isVisible());
    EXPECT_EQ(g.tool(4)->opacity(), 255);

    // On the table spot: the fries appear after 0.5 s with a burst, and the tissue comes alive.
    g.clearEvents();
    g.dragTo(g.tool(4), g.tableFries());
    EXPECT_FALSE(g.tableFries()->isVisible());
    g.seconds(0.55);
    EXPECT_TRUE(g.tableFries()->isVisible());
    EXPECT_EQ(g.tool(4)->opacity(), 150);
    EXPECT_EQ(g.tool(5)->opacity(), 255);
    EXPECT_EQ(g.tool(6)->opacity(), 150);
    EXPECT_EQ(g.events("particle").size(), 1u);
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    g.dragTo(g.tool(4), g.tableFries());  // used up
    EXPECT_EQ(g.d->dragging(), Datting::Drag::None);

    g.dragTo(g.tool(5), g.tableTissue());
    g.seconds(0.55);
    EXPECT_TRUE(g.tableTissue()->isVisible());
    EXPECT_EQ(g.tool(5)->opacity(), 150);
    EXPECT_EQ(g.tool(6)->opacity(), 255);
}

TEST(Datting, LockedCoffeeOpensTheRewardPopUpAndAWatchedVideoUnlocksIt) {
    Date g;
    g.toPageTwo();
    // Without the table set, tool 6 would ignore the tap and the pop-up would never be asked for.
    g.setTheTable();
    Sprite* badge = g.find("UI_VidBtn.png");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->opacity(), 255);

    g.tapNode(g.tool(6));
    EXPECT_EQ(g.d->reward().state(), 253);
    EXPECT_EQ(g.tool(6)->opacity(), 255);  // the machine stays away
    g.seconds(0.6);
    EXPECT_EQ(g.d->reward().state(), 254);
    // Nothing else answers while it is up.
    g.tapNode(g.find("UI_Setting.png"));
    g.tapNode(g.d->panel().prevArrow());
    EXPECT_EQ(g.find("UI_Setting.png")->opacity(), 255);
    EXPECT_EQ(g.d->panel().page(), 1);

    // Watching alone unlocks nothing; the flag stays 0 until the reward arrives.
    g.watchVideo(g.d->reward());
    EXPECT_EQ(vidAdBtn(2, 1, 1), 0);

    // Badge and flag change as the reward arrives, while the message comes later. The returned
    // value is handed on so the message can be checked against it.
    const double rewarded = g.rewardArrives();
    EXPECT_EQ(badge->opacity(), 0);
    EXPECT_EQ(vidAdBtn(2, 1, 1), 1);
    EXPECT_TRUE(g.events("message").empty());
    g.expectUnlockedMessage(rewarded);

    // Unlocked, the coffee tool opens the machine.
    g.tapNode(g.tool(6));
    // The coffee tool's opacity doubles as its state: 253 while the machine is open, 251 while the
    // cup is away from it, 150 once the coffee is made.
    EXPECT_EQ(g.tool(6)->opacity(), 253);
    // While the machine is up, the mouth target serves as the place where the cup has to be
    // dropped.
    EXPECT_EQ(g.mouth()->position(), Vec2(385, 530));
    g.seconds(0.6);
    EXPECT_FLOAT_EQ(g.find("MkCoffPop.png")->scaleX(), 1.0f);
    EXPECT_EQ(g.d->reward().state(), 255);

    // It stays unlocked for the rest of the run.
    g.open(buildLevelScene(2));
    EXPECT_EQ(g.find("UI_VidBtn.png")->opacity(), 0);
}

TEST(Datting, TheCupComesBackWhileTheMachineStaysUpThenTheCoffeeIsServedOnTime) {
    Date g(true);
    g.toPageTwo();
    g.setTheTable();
    g.tapNode(g.tool(6));
    g.seconds(0.6);
    Sprite* cup = g.cup();
    Sprite* machine = g.find("MkCoffPop.png");

    const int taps = g.sfxPlays("ToolTapSFX.mp3");
    g.drag(Game::centre(cup), {100, 200});
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), taps);  // the cup is lifted without a tap
    EXPECT_FALSE(cup->isVisible());
    EXPECT_EQ(g.tool(6)->opacity(), 251);
    g.seconds(0.75);
    EXPECT_TRUE(cup->isVisible());
    EXPECT_EQ(g.tool(6)->opacity(), 253);
    EXPECT_EQ(g.d->dragImage()->position(), kParked);
    EXPECT_FLOAT_EQ(machine->scaleX(), 1.0f);
    EXPECT_TRUE(g.d->activityLocked());
    g.tapNode(g.d->panel().prevArrow());
    EXPECT_EQ(g.d->panel().page(), 1);

    g.clearEvents();
    g.dropOn(cup, g.mouth());
    Sprite* filled = g.find("MkCoffCupU.png");  // the one in the machine, drawn first
    g.seconds(0.55);
    EXPECT_TRUE(filled->isVisible());
    EXPECT_EQ(g.tool(6)->opacity(), 150);
    EXPECT_EQ(g.tableFries()->opacity(), 253);
    EXPECT_EQ(g.events("particle").size(), 1u);
    g.seconds(2.4);  // 2.95 s
    EXPECT_FLOAT_EQ(machine->scaleX(), 1.0f);
    g.seconds(0.15);
    EXPECT_NE(machine->scaleX(), 1.0f);  // backing up before it shrinks
    g.seconds(0.3);                      // 3.4 s
    EXPECT_FALSE(g.find("DtUseCupL.png")->isVisible());
    g.seconds(0.15);
    EXPECT_TRUE(g.find("DtUseCupL.png")->isVisible());
    EXPECT_TRUE(g.find("DtUseCupR.png")->isVisible());
    EXPECT_FLOAT_EQ(machine->scaleX(), 0.0f);
    EXPECT_EQ(g.events("particle").size(), 2u);
    g.seconds(0.85);  // 4.4 s
    EXPECT_EQ(g.find("handPointer.png"), nullptr);
    EXPECT_EQ(g.mouth()->position(), Vec2(385, 530));
    g.seconds(0.15);
    Sprite* hand = g.find("handPointer.png");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(g.mouth()->position(), Vec2(215, 675));
    EXPECT_NEAR(hand->position().x, g.tableFries()->position().x, 30);
    EXPECT_FALSE(g.d->activityLocked());
}

TEST(Datting, FriesFeedBrideThenGroomAndOnlyTheGroomsWipeBringsNext) {
    Date g(true);
    g.toPageTwo();
    g.setTheTable();
    g.makeCoffee();
    Sprite* fries = g.tableFries();
    Sprite* tissue = g.tableTissue();

    // Let go short, the fries return to the table and the hint comes back.
    g.drag(Game::centre(fries), {700, 250});
    EXPECT_EQ(g.find("handPointer.png"), nullptr);
    g.seconds(0.75);
    EXPECT_NE(g.find("handPointer.png"), nullptr);
    EXPECT_EQ(fries->opacity(), 253);

    // itemAfter is the item's opacity right after the drop, and mouthAfter is where the target
    // stands once the bite or wipe has played out. An item goes to 252 after the bride and to 250
    // after the groom.
    struct Step {
        Sprite* item;
        int itemAfter;
        Vec2 mouthAfter;
    };
    const Step steps[] = {
        {fries, 252, {575, 700}},   // the bride is fed
        {fries, 250, {215, 675}},   // the groom is fed; the tissue's turn
        {tissue, 252, {575, 700}},  // the bride's mouth is wiped
    };
    for (const Step& s : steps) {
        g.dragTo(s.item, g.mouth());
        EXPECT_EQ(s.item->opacity(), s.itemAfter);
        g.seconds(2.1);
        EXPECT_EQ(g.mouth()->position(), s.mouthAfter);
        // At x 900 Next is still off the 768 wide screen, and it has to stay there through these
        // three steps.
        EXPECT_EQ(g.next()->position(), Vec2(900, 880));
    }
    EXPECT_EQ(tissue->opacity(), 252);
    const int taps = g.sfxPlays("ToolTapSFX.mp3");
    g.dragTo(fries, g.mouth());  // a third helping: nothing
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), taps);

    // dropOn() is needed here because Next is timed from the drop: not yet there at 2.4 s, in
    // place at 2.6 s.
    g.dropOn(tissue, g.mouth());
    EXPECT_EQ(tissue->opacity(), 250);
    g.seconds(2.4);
    EXPECT_EQ(g.next()->position(), Vec2(900, 880));
    g.seconds(0.2);
    EXPECT_EQ(g.next()->position(), Vec2(700, 880));

    // The harness's Java side has to have its banner before the tap, which then asks for it once
    // and sets the flag.
    g.java.banner = true;
    g.clearEvents();
    g.tapNode(g.next());
    EXPECT_EQ(g.count("jni", "method", "ShowBanner"), 1);
    EXPECT_TRUE(ISBANNERVISIBLE);
    g.seconds(0.6);
    EXPECT_EQ(g.sceneName(), "Engagement");
}

TEST(Datting, DecorationStripChoosesOnATapButNotOnAScrollOrBeforeItHasArrived) {
    Date g;
    g.seconds(0.9);
    const ToolPanel& panel = g.d->panel();
    EXPECT_EQ(panel.prevArrow()->opacity(), 150);
    g.tapNode(panel.prevArrow());
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 0);

    Sprite* slot = g.find("DtUseObj10.png");
    const ThumbStrip& strip = g.d->strip(1);
    // Unlike the card level, this one takes a tool tap before the first second and a half is over.
    g.tapNode(g.tool(1));  // the tools and arrows are still coming in
    EXPECT_EQ(g.d->selectedSet(), 1);
    // The thumbnails stay disabled until the strip has arrived, so the tap below must choose
    // nothing. Another 0.8 s brings the strip to rest.
    g.seconds(0.9);  // still sliding in
    EXPECT_FALSE(strip.thumbs()[0]->isTouchEnabled());
    g.tapNode(strip.thumbs()[0]);
    g.seconds(0.8);
    EXPECT_EQ(strip.view()->position(), Vec2(0, -95));
    EXPECT_EQ(strip.view()->innerContainer()->position().x, 0);
    // An open strip swaps the buttons: close grows to 1 while the arrow shrinks to 0, and closing
    // it reverses both.
    EXPECT_FLOAT_EQ(panel.closeButton()->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(panel.nextArrow()->scaleX(), 0.0f);

    // A drag that scrolls the strip and ends on a thumbnail.
    const Vec2 from = Game::centre(strip.thumbs()[2]);
    g.drag(from, {from.x - 400, from.y});
    g.seconds(2);
    EXPECT_EQ(slot->picture(), "DtUseObj10.png");
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 0);

    // Which thumbnails are in sight depends on how far the strip glided, so the first visible one
    // is looked up. indexOf() counts from 1, which leaves 0 for none found; the assert keeps item
    // - 1 from wrapping.
    int item = 0;
    for (Button* b : strip.thumbs())
        if (!item && strip.view()->viewRect().contains(Game::centre(b))) item = strip.indexOf(b);
    ASSERT_GT(item, 0);
    g.clearEvents();
    g.tapNode(strip.thumbs()[static_cast<std::size_t>(item - 1)]);
    // The item number ends the name, so item 3 puts DtUseObj13.png in the slot.
    EXPECT_EQ(slot->picture(), "DtUseObj1" + std::to_string(item) + ".png");
    auto sparks = g.events("particle");
    ASSERT_EQ(sparks.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // One choice sets off two bursts, the left one at x 65 first and then the right one at
        // 690; the loop relies on that order.
        const Vec2 want = onScreen({i == 0 ? 65.0f : 690.0f, 1000});
        EXPECT_NEAR(*sparks[i].num("x"), want.x, 0.01);
        EXPECT_NEAR(*sparks[i].num("y"), want.y, 0.01);
    }
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);

    g.seconds(0.6);
    g.tapNode(panel.closeButton());
    g.seconds(1.3);
    EXPECT_EQ(strip.view()->position(), Vec2(0, -395));
    EXPECT_NEAR(g.tool(1)->position().y, 30, 0.01);
    EXPECT_FLOAT_EQ(panel.nextArrow()->scaleX(), 1.0f);
    // Whole turns count as upright: a rotation of 720 leaves 0.
    EXPECT_NEAR(std::fmod(panel.nextArrow()->rotation(), 360.0f), 0, 0.01);  // upright
    EXPECT_FLOAT_EQ(panel.closeButton()->scaleX(), 0.0f);
}

}  // namespace
