// The title screen and the level map, played through the headless game.

#include <gtest/gtest.h>

#include "app/LevelTable.h"
#include "app/StoreLinks.h"
#include "game_harness.h"
#include "menus/HelloWorld.h"
#include "menus/LevelScreen.h"

using namespace engine;
using game_test::Game;
using game_test::onScreen;

namespace {

// Counts only scene events that replace the running scene with the named one. Tests expect exactly
// 1, which catches both a tap that opened nothing and a second tap that opened the scene again.
int scenesOpened(const Game& g, const std::string& scene) {
    int n = 0;
    for (auto& e : g.events("scene"))
        if (e.str("op") == "replace" && e.str("scene") == scene) ++n;
    return n;
}

// Op and placement must both match, so a hide is not mistaken for a show and other placements do
// not count.
int adCalls(const Game& g, const std::string& op, const std::string& placement) {
    int n = 0;
    for (auto& e : g.events("ad"))
        if (e.str("op") == op && e.str("placement") == placement) ++n;
    return n;
}

// Title and text are compared exactly, so another message box, or a change to the wording, does
// not count as an unlock.
int unlockMessages(const Game& g) {
    int n = 0;
    for (auto& e : g.events("message"))
        if (e.str("title") == "Congratulations" && e.str("text") == "You Have Unlocked New Level!")
            ++n;
    return n;
}

// ---- title ----

TEST(Title, PlayWaitsForItsSpinAndOpensTheLevelMapOnce) {
    Game g;
    ASSERT_EQ(g.sceneName(), "HelloWorld");
    const Vec2 play = onScreen({145, 525});
    g.seconds(0.3);
    g.tap(play);  // still at scale 0: nothing to hit
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 0);
    g.seconds(1.0);
    g.tap(play);
    // The button's opacity doubles as its state: this value marks it as taken, which is what the
    // next tap has to run into.
    EXPECT_EQ(g.find("MSPlay.png")->opacity(), HelloWorld::kPlayPressed);
    g.seconds(0.2);
    g.tap(play);  // during the 0.5 s before the map
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 1);
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    auto sparks = g.events("particle");
    // ASSERT rather than EXPECT, because the lines below index the first event and must not run on
    // an empty list.
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0].str("file"), "DRWCompPar.plist");
    EXPECT_EQ(*sparks[0].num("z"), 100);
    EXPECT_EQ(g.sceneName(), "HelloWorld");
    g.seconds(2.0);
    EXPECT_EQ(g.sceneName(), "LevelScreen");
    // A tap accepted during the wait would show up here as a second replace.
    EXPECT_EQ(scenesOpened(g, "LevelScreen"), 1);
    EXPECT_DOUBLE_EQ(*g.events("scene").back().num("fade"), 1.0);
}

TEST(Title, TallLayoutAndTheCoupleBlinks) {
    Game g;
    HelloWorld* title = g.layer<HelloWorld>();
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->scaleY(), 0.8f);
    EXPECT_FLOAT_EQ(g.find("MSBG.png")->scaleY(), 1.3f);
    EXPECT_EQ(title->offset(), 130);
    Sprite* couple = g.find("MSChar1.png");
    EXPECT_EQ(couple->position(), Vec2(384, 255));
    // The samples fall at 2.55, 2.70 and 5.20 s. The first two show one blink closing and opening
    // again, the third that it repeats.
    g.seconds(2.55);
    EXPECT_EQ(couple->picture(), "MSChar2.png");
    g.seconds(0.15);
    EXPECT_EQ(couple->picture(), "MSChar1.png");
    g.seconds(2.5);
    EXPECT_EQ(couple->picture(), "MSChar2.png");
}

TEST(Title, TitleJumpsOnceWithItsVocalAndTakesTapsAgainWhenLanded) {
    Game g;
    Sprite* text = g.find("MSTitleT.png");
    const Vec2 title = Game::centre(g.find("MSTitle.png"));
    g.tap(title);
    EXPECT_EQ(text->opacity(), HelloWorld::kTitleJumping);
    // This tap falls in the squash and the one a second later, at about 1.5 s, in the jump.
    // Neither may start the vocal again.
    g.seconds(0.5);
    g.tap(title);
    g.seconds(1.0);
    g.tap(title);
    EXPECT_EQ(g.sfxPlays("TitleVocal.mp3"), 1);
    g.seconds(0.6);  // squash 1.0 s, jump 1.0 s, then back to 255
    EXPECT_EQ(text->opacity(), HelloWorld::kReady);
    g.tap(title);
    EXPECT_EQ(g.sfxPlays("TitleVocal.mp3"), 2);
}

TEST(Title, SoundButtonShowsTheSwitchOnEntryAndTogglesBothVolumes) {
    struct Case {
        int musicBefore;
        const char* entryPicture;
        const char* afterTap;
        float volume, effects;
    };
    // The two volumes move together but not to the same level: switching on gives music 0.2 and
    // effects 1.0, switching off gives 0 for both.
    const Case cases[] = {{1, "MSSound.png", "MSMute.png", 0.0f, 0.0f},
                          {0, "MSMute.png", "MSSound.png", 0.2f, 1.0f}};
    for (const Case& c : cases) {
        Game g;
        MUSIC = c.musicBefore;  // as a level's sound button leaves it
        // The title that Game starts with was built before MUSIC changed, so a second one is
        // opened to read the switch on entry.
        g.open(buildTitle());
        ASSERT_NE(g.find(c.entryPicture), nullptr) << c.musicBefore;
        // Drops the events of building the two titles, so the counts below belong to the tap
        // alone.
        g.clearEvents();
        g.tapNode(g.find(c.entryPicture));
        EXPECT_EQ(MUSIC, 1 - c.musicBefore);
        EXPECT_NE(g.find(c.afterTap), nullptr) << c.musicBefore;
        auto music = g.events("music");
        ASSERT_EQ(music.size(), 1u);
        EXPECT_FLOAT_EQ(float(*music[0].num("value")), c.volume);
        // The tap's own sound is an sfx event too, so the volume events are picked out before
        // counting.
        std::vector<game_test::Event> volumes;
        for (auto& e : g.events("sfx"))
            if (e.str("op") == "volume") volumes.push_back(e);
        ASSERT_EQ(volumes.size(), 1u);
        EXPECT_FLOAT_EQ(float(*volumes[0].num("value")), c.effects);
        EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 1);
    }
}

TEST(Title, StoreButtonsOpenTheirPages) {
    struct Case {
        const char* button;
        std::string_view url;
    };
    for (const Case& c :
         {Case{"MSRate.png", store_links::kAppPage}, Case{"MSMore.png", store_links::kMakerPage}}) {
        // Each button gets a new game, so exactly one url event can be expected for it.
        Game g;
        g.tapNode(g.find(c.button));
        auto urls = g.events("url");
        ASSERT_EQ(urls.size(), 1u) << c.button;
        EXPECT_EQ(urls[0].str("url"), c.url);
        EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 1);
        EXPECT_EQ(g.sceneName(), "HelloWorld");
    }
}

TEST(Title, BannerIsKeptOnScreenAndTheBackKeyEndsTheApp) {
    Game g;
    g.seconds(0.5);
    // With no banner loaded yet the keeper has nothing to show, however many times it has looked.
    EXPECT_EQ(adCalls(g, "show", "BannerAd"), 0);
    g.admobLoaded("BannerAd");
    g.frames(7);  // the keeper looks every 0.1 s
    EXPECT_EQ(adCalls(g, "show", "BannerAd"), 1);
    EXPECT_TRUE(ISBANNERVISIBLE);
    g.seconds(1);
    EXPECT_EQ(adCalls(g, "show", "BannerAd"), 1);  // already up: left alone
    g.back();
    EXPECT_TRUE(g.director().hasEnded());
}

// ---- level map ----

struct OnMap : Game {
    // LEVEL is set before the map is built because the map opens on that level. The Game base has
    // already started by then, so its start-up cannot overwrite the choice.
    explicit OnMap(int level = 1) {
        LEVEL = level;
        open(buildLevelMap());
    }
    LevelScreen* map() { return layer<LevelScreen>(); }
    // Past the first 1.7 s, when the map starts answering.
    void ready() { seconds(1.8); }
    // The shown level's button rests here, so a tap at this point means a tap on whichever level
    // is in front.
    Vec2 middle() { return onScreen({384, 350}); }
};

TEST(LevelMap, ArrowsTurnTheRingBothWaysAndRestForASecond) {
    struct Case {
        int from;
        bool right;
        int to;
    };
    // The first two cases cross the ends of the ring, 14 to 1 and 1 to 14; the third is a plain
    // step.
    for (const Case& c : {Case{14, true, 1}, Case{1, false, 14}, Case{7, true, 8}}) {
        OnMap g(c.from);
        LevelScreen* m = g.map();
        g.ready();
        EXPECT_EQ(m->levelButton(c.from)->position(), Vec2(384, 350));
        Sprite* arrow = c.right ? m->rightArrow() : m->leftArrow();
        const Vec2 at = Game::centre(arrow);
        g.tap(at);
        // The shown level changes with the tap itself, before the buttons have finished sliding.
        EXPECT_EQ(m->shownLevel(), c.to);
        EXPECT_FALSE(arrow->isVisible());
        g.seconds(0.8);
        g.tap(at);  // still resting
        EXPECT_EQ(m->shownLevel(), c.to);
        // 0.8 + 0.3 s passes the one-second rest, so both arrows are back and the buttons have
        // arrived.
        g.seconds(0.3);
        EXPECT_TRUE(m->rightArrow()->isVisible());
        EXPECT_TRUE(m->leftArrow()->isVisible());
        EXPECT_EQ(m->levelButton(c.to)->position(), Vec2(384, 350));
        // The old button leaves on the side away from the arrow: to x = -500 after a right turn,
        // to x = 1425 after a left one.
        EXPECT_EQ(m->levelButton(c.from)->position(), c.right ? Vec2(-500, 350) : Vec2(1425, 350));
        EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 1);
        g.tap(at);
        // The next step in the ring of 14. Right from 8 gives 8 % 14 + 1 = 9; left from 14 gives
        // (14 + 12) % 14 + 1 = 13. Adding 12 rather than subtracting 2 keeps the left operand of %
        // from going negative.
        EXPECT_EQ(m->shownLevel(), c.right ? c.to % 14 + 1 : (c.to + 12) % 14 + 1);
    }
}

TEST(LevelMap, TapsInTheFirstSecondsDoNothing) {
    OnMap g(3);
    LevelScreen* m = g.map();
    EXPECT_EQ(HLDSCENENO, 1);
    g.seconds(1.6);  // arrows and button are in, but the map is still locked
    EXPECT_GT(m->rightArrow()->scaleX(), 0.9f);
    g.tap(Game::centre(m->rightArrow()));
    g.tap(g.middle());
    EXPECT_EQ(m->shownLevel(), 3);
    // A refused tap leaves no trace at all: no sound, no particles and the same level in front.
    EXPECT_TRUE(g.events("sfx").empty());
    EXPECT_TRUE(g.events("particle").empty());
    // 1.6 + 0.2 s is past the 1.7 s lock, so the same tap on the same spot now launches level 3.
    g.seconds(0.2);
    g.tap(g.middle());
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    g.seconds(2);
    EXPECT_EQ(g.sceneName(), "Engagement");
}

TEST(LevelMap, LockedLevelOpensThePopUpSilentlyAndNothingElseAnswersWhileItIsUp) {
    OnMap g(2);
    LevelScreen* m = g.map();
    // Even levels start locked and odd ones open, which is why the tests use 2 and 4 for locked
    // levels and 3 for one that launches.
    for (int L = 1; L <= 14; ++L) EXPECT_EQ(m->lockIcon(L)->isVisible(), L % 2 == 0) << L;
    g.ready();
    g.clearEvents();
    g.tap(g.middle());
    EXPECT_EQ(m->unlockPopup().state(), RewardedUnlock::kMoving);
    // The map remembers which level the pop-up was opened for; a reward that arrives later unlocks
    // that one.
    EXPECT_EQ(m->pendingLevel(), 2);
    EXPECT_TRUE(g.events("sfx").empty());
    g.seconds(0.6);
    EXPECT_EQ(m->unlockPopup().state(), RewardedUnlock::kOpen);
    // Each control that works on the open map is tried in turn. Silence, the same level and an
    // untouched home button show that none of them took the tap.
    g.tap(Game::centre(m->homeButton()));
    g.tap(Game::centre(m->rightArrow()));
    g.tap(Game::centre(m->leftArrow()));
    g.tap(g.middle());
    EXPECT_TRUE(g.events("sfx").empty());
    EXPECT_EQ(m->shownLevel(), 2);
    EXPECT_EQ(m->homeButton()->opacity(), 255);
    // Leaves time for a scene change, in case one of those taps had started it after a delay.
    g.seconds(1.5);
    EXPECT_EQ(g.sceneName(), "LevelScreen");
    EXPECT_EQ(m->unlockPopup().state(), RewardedUnlock::kOpen);

    g.tapNode(m->unlockPopup().cancelButton());
    EXPECT_EQ(g.sfxPlays("ToolTapSFX.mp3"), 1);
    g.tap(g.middle());  // closing: still taken by the pop-up
    g.seconds(0.6);
    EXPECT_EQ(m->unlockPopup().state(), RewardedUnlock::kIdle);
    // Cancelling leaves the unlock flag at 0, so the level still has to be earned.
    EXPECT_EQ(LVLVIDCHK[2], 0);
    g.tap(g.middle());  // locked still: the pop-up again
    EXPECT_EQ(m->unlockPopup().state(), RewardedUnlock::kMoving);
    // This is the sound of a launch, so a count of 0 over the whole test means the locked level
    // was never started.
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 0);
}

// Opens level 4's pop-up and watches the video from whichever source has one.
void watchForLevelFour(OnMap& g) {
    g.ready();
    g.tap(g.middle());
    g.seconds(0.6);
    // Gives the Java side a video to offer, so the watch button ends in the JNI call checked
    // below.
    g.java.rewarded = true;
    g.tapNode(g.map()->unlockPopup().watchButton());
    // A failed ASSERT returns from this helper only, not from the test that called it; gtest also
    // requires such a function to return void.
    ASSERT_EQ(g.count("jni", "method", "ShowRewardedVideoAd"), 1);
    g.seconds(0.6);
}

TEST(LevelMap, EitherRewardUnlocksThePendingLevelInOneFrameAndCongratulatesOnce) {
    enum Source { Admob, Java };
    // The reward can come from either ad source, and both have to lead to the same unlock, so the
    // whole sequence runs once for each.
    for (Source source : {Admob, Java}) {
        OnMap g(4);
        LevelScreen* m = g.map();
        watchForLevelFour(g);
        if (source == Admob)
            g.admobReward();
        else
            g.java.rewardsPending = 1;
        // The lock and its flag change within this one frame, while the message is still to come;
        // it follows within the next half second.
        g.frames(1);
        EXPECT_FALSE(m->lockIcon(4)->isVisible()) << source;
        EXPECT_EQ(LVLVIDCHK[4], 1);
        // Level 6 is locked as well but was not the pending one, so it has to stay locked.
        EXPECT_TRUE(m->lockIcon(6)->isVisible());
        EXPECT_EQ(unlockMessages(g), 0);
        g.seconds(0.5);
        EXPECT_EQ(unlockMessages(g), 1) << source;
        g.seconds(2);
        EXPECT_EQ(unlockMessages(g), 1) << source;  // the answer is spent
        EXPECT_FALSE(ISREWARDCOMP);

        g.tap(g.middle());  // unlocked: it launches
        EXPECT_EQ(LEVEL, 4);
        g.seconds(2);
        EXPECT_EQ(g.sceneName(), "CardView");
    }
}

TEST(LevelMap, RewardsInTwoFramesRunCongratulateTwice) {
    OnMap g(4);
    watchForLevelFour(g);
    // Two rewards wait at once but are taken in separate frames, and each one brings its own
    // message. The flag is set to 1 again rather than counted up to 2.
    g.java.rewardsPending = 2;
    g.seconds(1);
    EXPECT_EQ(unlockMessages(g), 2);
    EXPECT_EQ(LVLVIDCHK[4], 1);
    EXPECT_EQ(g.java.rewardsPending, 0);
}

TEST(LevelMap, RewardWithNoLevelPendingUnlocksNothing) {
    OnMap g(4);
    // Level 4 is in front and locked, but its pop-up was never opened, so no level is pending when
    // the reward arrives.
    g.ready();
    g.admobReward();
    g.frames(1);
    EXPECT_EQ(LVLVIDCHK[4], 0);
    EXPECT_TRUE(g.map()->lockIcon(4)->isVisible());
}

TEST(LevelMap, UnlockLastsThroughTheTitleAndAReLaunchLocksEverythingAgain) {
    {
        // The inner scope ends the first game before the second is built, as leaving the app and
        // starting it again would.
        OnMap g(4);
        watchForLevelFour(g);
        g.admobReward();
        g.seconds(1);
        g.tapNode(g.map()->homeButton());
        EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 1);
        g.seconds(1.5);
        ASSERT_EQ(g.sceneName(), "HelloWorld");
        g.tap(onScreen({145, 525}));
        g.seconds(2);
        ASSERT_EQ(g.sceneName(), "LevelScreen");
        LevelScreen* m = g.layer<LevelScreen>();
        // LEVEL outlives the map, so coming back through the title shows level 4 again rather than
        // level 1.
        EXPECT_EQ(m->shownLevel(), 4);
        EXPECT_FALSE(m->lockIcon(4)->isVisible());
        EXPECT_TRUE(m->lockIcon(2)->isVisible());
    }
    // A new Game stands for a new launch: the unlock flags start from 0, so what was earned in the
    // first game is gone.
    OnMap g(4);
    EXPECT_EQ(LVLVIDCHK[4], 0);
    EXPECT_TRUE(g.map()->lockIcon(4)->isVisible());
    g.ready();
    g.tap(g.middle());
    EXPECT_EQ(g.map()->pendingLevel(), 4);
    EXPECT_EQ(g.map()->unlockPopup().state(), RewardedUnlock::kMoving);
}

TEST(LevelMap, LaunchingTwoOrFiveHidesTheBannerUntilTheKeeperShowsItAgain) {
    struct Case {
        int level;
        const char* scene;
        bool hides;
    };
    for (const Case& c :
         {Case{2, "Datting", true}, Case{5, "HandMehndi", true}, Case{3, "Engagement", false}}) {
        // A plain Game is used instead of OnMap because the banner has to be loaded and visible
        // before the map opens.
        Game g;
        g.admobLoaded("BannerAd");
        g.frames(7);
        ASSERT_TRUE(ISBANNERVISIBLE);
        // Level 2 starts locked and would open its pop-up instead of launching; levels 5 and 3 are
        // open already.
        LVLVIDCHK[2] = 1;
        LEVEL = c.level;
        g.open(buildLevelMap());
        g.seconds(1.8);
        // Forgets the show that brought the banner up at the start, so the count of shows below is
        // the keeper's second one.
        g.clearEvents();
        g.tap(onScreen({384, 350}));
        EXPECT_EQ(LEVEL, c.level);
        // Hiding goes to both banner sources, the Java one and the AdMob one, and clears the flag
        // the keeper goes by.
        EXPECT_EQ(g.count("jni", "method", "HideBanner"), c.hides ? 1 : 0) << c.level;
        EXPECT_EQ(adCalls(g, "hide", "BannerAd"), c.hides ? 1 : 0) << c.level;
        EXPECT_EQ(ISBANNERVISIBLE, !c.hides) << c.level;
        // The cleared flag makes the keeper show the banner again, and it does so before the new
        // level's scene has been confirmed.
        g.frames(7);
        EXPECT_TRUE(ISBANNERVISIBLE) << c.level;
        EXPECT_EQ(adCalls(g, "show", "BannerAd"), c.hides ? 1 : 0) << c.level;
        g.seconds(0.5);
        EXPECT_EQ(scenesOpened(g, c.scene), 1) << c.level;
        EXPECT_DOUBLE_EQ(*g.events("scene").back().num("fade"), 1.0);
    }
}

TEST(LevelMap, HomeAndBackKeyReturnToTheTitle) {
    {
        OnMap g;
        g.seconds(0.3);  // home answers before the map does
        g.tapNode(g.map()->homeButton());
        EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 1);
        EXPECT_EQ(scenesOpened(g, "HelloWorld"), 1);
        // The two ways back differ: the home button fades over 1.0 s, while the back key stops all
        // sounds and fades over 0.5 s.
        EXPECT_DOUBLE_EQ(*g.events("scene").back().num("fade"), 1.0);
    }
    {
        OnMap g;
        g.back();
        EXPECT_EQ(g.count("sfx", "op", "stopall"), 1);
        EXPECT_EQ(scenesOpened(g, "HelloWorld"), 1);
        EXPECT_DOUBLE_EQ(*g.events("scene").back().num("fade"), 0.5);
    }
}

TEST(LevelMap, SetUpShowsTheJavaBannerEvenWhenOneIsThoughtVisible) {
    Game g;
    // With the flag already true the keeper would leave the banner alone, so the single ShowBanner
    // call has to come from the map's own set-up.
    g.java.banner = true;
    ISBANNERVISIBLE = true;
    g.clearEvents();
    g.open(buildLevelMap());
    EXPECT_EQ(g.count("jni", "method", "ShowBanner"), 1);
}

}  // namespace
