// Start-up, the level frame, the ad facades and the sprite helper, seen from the player's side.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/LevelTable.h"
#include "engine/jni.h"
#include "engine/particles.h"
#include "frame/LevelScene.h"
#include "frame/SpriteHelper.h"
#include "game_harness.h"
#include "levels/jewellery/JewelleryLevel.h"

using namespace engine;
using game_test::Game;

namespace {

// Returns a path and creates no file. The process number keeps test runs at the same time apart,
// and removing what an earlier process left there makes the first Game on this path a true first
// launch.
std::string tempStore(const char* name) {
    auto p = std::filesystem::temp_directory_path() /
             (std::string("velorine-") + name + "-" + std::to_string(::getpid()) + ".store");
    std::filesystem::remove(p);
    return p.string();
}

// Counts the writes alone; other store operations are passed over.
int storeSets(const Game& g) {
    int n = 0;
    for (auto& e : g.events("store"))
        if (e.str("op") == "set") ++n;
    return n;
}

TEST(StartUp, FirstLaunchWritesTheTwoKeysAndASecondOneWritesNone) {
    const std::string path = tempStore("first");
    {
        // The block ends the first Game before the second opens the same path, so the second run
        // sees just what the first one left on disk.
        Game g(path);
        EXPECT_EQ(storeSets(g), 2);
        EXPECT_EQ(MULTILANGNO, 6);
        EXPECT_TRUE(IPhone5);
        EXPECT_EQ(g.sceneName(), "HelloWorld");
        // The hook's one log line, the music at 0.2.
        EXPECT_EQ(g.count("log", "tag", "main"), 1);
        auto music = g.events("music");
        // Stops here if the volume event is missing, because the checks below index the first two
        // events.
        ASSERT_GE(music.size(), 2u);
        EXPECT_EQ(music[0].str("file"), "BGMUSIC.mp3");
        EXPECT_FLOAT_EQ(float(*music[1].num("value")), 0.2f);
    }
    {
        Game g(path);
        EXPECT_EQ(storeSets(g), 0);
        EXPECT_EQ(MULTILANGNO, 6);
    }
    std::filesystem::remove(path);
}

TEST(StartUp, StoredFirstTimeWithoutLanguageGivesZeroAndACorruptStoreIsAFirstRun) {
    const std::string path = tempStore("partial");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the Game below reads it. It marks the first launch as done but names no language.
    std::ofstream(path) << "velorine-store 1\nb FIRSTTIME 1\n";
    {
        Game g(path);
        // The 6 is written on a first run only; with FIRSTTIME stored, a missing language reads as
        // 0 and nothing is written.
        EXPECT_EQ(MULTILANGNO, 0);
        EXPECT_EQ(storeSets(g), 0);
    }
    // Replaces the whole file, header line included. A store that cannot be read counts as empty,
    // hence the two writes and the 6 below.
    std::ofstream(path, std::ios::trunc) << "\x01garbage";
    {
        Game g(path);
        EXPECT_EQ(storeSets(g), 2);
        EXPECT_EQ(MULTILANGNO, 6);
    }
    std::filesystem::remove(path);
}

struct InLevel : Game {
    // Level 12 is the armband level, whose scene is called BajuBand. It serves as the usual stage
    // for checks of the frame.
    explicit InLevel(int level = 12) { open(buildLevelScene(level)); }
    LevelScene* scene() { return layer<LevelScene>(); }
    Sprite* button(const char* picture) { return find(picture); }
};

TEST(Frame, SettingsPanelOpensClosesAndRefusesASecondTapWithinHalfASecond) {
    InLevel g;
    Sprite* settings = g.button("UI_Setting.png");
    // The point is kept because the settings button stays where it is while the others move, so
    // all three taps go to the same place.
    const Vec2 at = Game::centre(settings);
    g.tap(at);
    EXPECT_EQ(settings->opacity(), 254);
    g.seconds(0.2);
    g.tap(at);  // refused: the panel is still moving
    EXPECT_EQ(settings->opacity(), 254);
    // With the 0.2 s before it this makes 0.7 s since the first tap, past the half-second lock and
    // the slide. The three buttons then stand 100 apart.
    g.seconds(0.5);
    EXPECT_EQ(g.button("UI_Level.png")->position(), Vec2(165, 880));
    EXPECT_EQ(g.button("UI_Replay.png")->position(), Vec2(265, 880));
    EXPECT_EQ(g.button("UI_Sound.png")->position(), Vec2(365, 880));
    g.tap(at);
    EXPECT_EQ(settings->opacity(), 255);
    g.seconds(0.6);
    EXPECT_EQ(g.button("UI_Level.png")->position(), Vec2(65, 880));
    EXPECT_EQ(g.button("UI_Level.png")->opacity(), 254);  // folded away for good
    // Two of the three taps were accepted, and the refused one made no sound.
    EXPECT_EQ(g.sfxPlays("ButtonTapSFX.mp3"), 2);
}

TEST(Frame, SoundToggleSetsBothVolumesAndRestoresTheMusicAtPointTwo) {
    InLevel g;
    g.tapNode(g.button("UI_Setting.png"));
    g.seconds(0.6);
    // Collects the volumes set on one channel, in the order they were set, so the mute and the
    // restore can be compared as a pair.
    auto volumes = [&](const char* ev) {
        std::vector<float> v;
        for (auto& e : g.events(ev))
            if (e.str("op") == "volume") v.push_back(float(*e.num("value")));
        return v;
    };
    // Drops the volume events from start-up, which would otherwise stand at the head of both
    // lists.
    g.clearEvents();
    g.tapNode(g.button("UI_Sound.png"));
    EXPECT_EQ(MUSIC, 0);
    // The button changes its picture with the sound, so the second tap has to look it up under its
    // new name.
    ASSERT_NE(g.find("UI_Mute.png"), nullptr);
    g.seconds(0.3);
    g.tapNode(g.button("UI_Mute.png"));
    EXPECT_EQ(MUSIC, 1);
    EXPECT_EQ(volumes("music"), (std::vector<float>{0.0f, 0.2f}));
    EXPECT_EQ(volumes("sfx"), (std::vector<float>{0.0f, 1.0f}));
}

// Which interstitial each way out shows: Java first, then AdMob's, else none; Replay never.
TEST(Frame, InterstitialStepBeforeLevelMapNextAndBackButNeverBeforeReplay) {
    enum Way { Map, Next, Back, Replay };
    struct Case {
        Way way;
        bool java, admob;
        int javaShows, admobShows;
    };
    // Each row gives the way out, whether Java and AdMob have an ad, and the shows expected from
    // each. {Next, true, true, 1, 0} says that Java wins when both have one.
    const Case cases[] = {
        {Next, true, true, 1, 0}, {Next, false, true, 0, 1},  {Next, false, false, 0, 0},
        {Map, true, false, 1, 0}, {Map, false, true, 0, 1},   {Back, false, true, 0, 1},
        {Back, true, true, 1, 0}, {Replay, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        InLevel g;
        g.java.interstitial = c.java;
        if (c.admob) g.admobLoaded("FullAd");
        // These two buttons sit in the settings panel, which must be out before they can be
        // tapped. Next and Back need no such step.
        if (c.way == Map || c.way == Replay) {
            g.tapNode(g.button("UI_Setting.png"));
            g.seconds(0.6);
        }
        // From here on just the way out itself is counted, not the opening of the level or of the
        // panel.
        g.clearEvents();
        switch (c.way) {
            case Map:
                g.tapNode(g.button("UI_Level.png"));
                break;
            case Next:
                g.tapNode(g.button("UI_NextLevel.png"));
                break;
            case Back:
                g.back();
                break;
            case Replay:
                g.tapNode(g.button("UI_Replay.png"));
                break;
        }
        EXPECT_EQ(g.count("jni", "method", "ShowInterstitialAd"), c.javaShows) << c.way;
        // Showing is one of several possible ad operations, so both the operation and the
        // placement are matched.
        int admob = 0;
        for (auto& e : g.events("ad"))
            if (e.str("op") == "show" && e.str("placement") == "FullAd") ++admob;
        EXPECT_EQ(admob, c.admobShows) << c.way;
        auto scenes = g.events("scene");
        ASSERT_EQ(scenes.size(), 1u) << c.way;
        // Replay opens level 12 again, Next goes on to level 13, and the two remaining ways both
        // end on the map.
        EXPECT_EQ(scenes[0].str("scene"), c.way == Replay ? "BajuBand"
                                          : c.way == Next ? "HandOrna"
                                                          : "LevelScreen");
        EXPECT_DOUBLE_EQ(*scenes[0].num("fade"), c.way == Replay ? 1.0 : 0.5);
    }
}

TEST(Frame, NextOfTheBannerColumnShowsJavaFirstAndTheLastLevelReturnsToTheMapAtLevelOne) {
    {
        InLevel g(5);  // the henna level's Next shows the banner again
        g.java.banner = true;
        g.tapNode(g.button("UI_NextLevel.png"));
        EXPECT_EQ(g.count("jni", "method", "ShowBanner"), 1);
        EXPECT_TRUE(ISBANNERVISIBLE);
    }
    {
        // Level 14 is the last one, so Next has nowhere further to go: it sets LEVEL back to 1 and
        // opens the map.
        InLevel g(14);
        g.tapNode(g.button("UI_NextLevel.png"));
        EXPECT_EQ(LEVEL, 1);
        EXPECT_EQ(g.events("scene").back().str("scene"), "LevelScreen");
    }
}

// The game's own Next, level after level, lands where the level table says, with LEVEL and
// the banner as its row gives them.
TEST(LevelTable, NextWalksFromTheChatToTheMandapAndBackToTheMapAsTheTableSays) {
    Game g;
    g.java.banner = true;
    g.open(buildLevelScene(1));
    for (int level = 1; level <= kLevelCount; ++level) {
        const LevelEntry& entry = *levelEntry(level);
        ASSERT_EQ(g.sceneName(), entry.sceneClass) << level;
        EXPECT_EQ(LEVEL, level);
        g.clearEvents();
        // The chat's Next passes sixteen messages before it leaves; elsewhere the level is
        // taken as done and its Next is brought in.
        for (int tries = 0; tries < 40 && g.sceneName() == entry.sceneClass; ++tries) {
            Sprite* next = g.find("UI_NextLevel.png");
            ASSERT_NE(next, nullptr) << level;
            if (level != 1) next->setPosition({700, 880});
            g.seconds(2.0);
            if (next->position() == Vec2(700, 880)) g.tapNode(next);
            g.seconds(1.0);
        }
        const LevelEntry* landing = levelEntry(entry.next);
        EXPECT_EQ(g.sceneName(), landing ? landing->sceneClass : "LevelScreen") << level;
        EXPECT_EQ(LEVEL, landing ? entry.next : 1) << level;
        const BannerOnNext banner = bannerOnNext(entry);
        EXPECT_EQ(g.count("jni", "method", "HideBanner"), banner == BannerOnNext::Hide) << level;
        // The level map puts the banner up of its own accord.
        EXPECT_EQ(g.count("jni", "method", "ShowBanner"),
                  (banner == BannerOnNext::Show) + (landing ? 0 : 1))
            << level;
    }
    // The two levels played without a banner: entered with it down, left with it up.
    EXPECT_EQ(bannerOnNext(*levelEntry(1)), BannerOnNext::Hide);
    EXPECT_EQ(bannerOnNext(*levelEntry(2)), BannerOnNext::Show);
    EXPECT_EQ(bannerOnNext(*levelEntry(4)), BannerOnNext::Hide);
    EXPECT_EQ(bannerOnNext(*levelEntry(5)), BannerOnNext::Show);
}

TEST(Ads, ListenerSlotsChangeOnlyTheirFlagsAndTheBannerKeeperCallsNothingWhenVisible) {
    Game g;
    // The slot is called exactly "BannerAd". A longer name and a shorter one are both tried, so a
    // match on the beginning alone would be noticed.
    g.admobLoaded("BannerAdX");
    g.admobLoaded("Banner");
    EXPECT_FALSE(ISBANNERLOADED);
    g.admobLoaded("RewardedAd");
    EXPECT_TRUE(ISREWARDLOADED);
    // A failure that arrives after a load leaves the flag as it was; it does not take back the
    // loaded ad.
    static_cast<ScriptedAds&>(g.engine().ads()).deliverFailure("RewardedAd");
    EXPECT_TRUE(ISREWARDLOADED);
    g.admobReward();
    EXPECT_TRUE(ISREWARDCOMP);

    // The flags are globals, so the test sets this one by hand. While it is true the keeper
    // returns without asking Java or AdMob.
    ISBANNERVISIBLE = true;
    g.clearEvents();
    GameApp::SetSceneScaleOnaAd(nullptr);
    EXPECT_TRUE(g.events("jni").empty());
    EXPECT_TRUE(g.events("ad").empty());
    // With the flag down and a banner loaded, the same call shows it once and raises the flag
    // again. It also has to cope with having no scene to scale.
    ISBANNERVISIBLE = false;
    g.admobLoaded("BannerAd");
    GameApp::SetSceneScaleOnaAd(nullptr);
    EXPECT_EQ(g.count("ad", "op", "show"), 1);
    EXPECT_TRUE(ISBANNERVISIBLE);
}

TEST(Ads, AJavaSideWithoutAnyMethodLeavesTheGameOnAdmobAlone) {
    // The false holds back the launch, so that the Java methods are already missing when start-up
    // runs two lines below.
    Game g("", false);
    static_cast<JniStandIn&>(g.engine().jni()).setMissing("*");
    velorine::nativeInit().applicationDidFinishLaunching();
    g.admobLoaded("FullAd");
    g.open(buildLevelScene(12));
    g.tapNode(g.find("UI_NextLevel.png"));
    int admob = 0;
    for (auto& e : g.events("ad"))
        if (e.str("op") == "show" && e.str("placement") == "FullAd") ++admob;
    EXPECT_EQ(admob, 1);
    // Calls to Java may still be tried, but each one recorded must report that its method was not
    // found.
    for (auto& e : g.events("jni")) EXPECT_FALSE(*e.flag("found"));
    g.seconds(1);
    EXPECT_EQ(g.sceneName(), "HandOrna");
}

TEST(Jewellery, ArmbandPagesWithTheArrowStatesAndLocks) {
    InLevel g;
    auto* baju = g.layer<JewelleryLevel>();
    auto arrows = g.findAll("PanNext.png");
    ASSERT_EQ(arrows.size(), 2u);
    // Both arrows use the same picture and the order in which they are found is not relied on, so
    // the turn of 90 degrees tells which one points down.
    Sprite* down = arrows[0]->rotation() == 90 ? arrows[0] : arrows[1];
    Sprite* up = down == arrows[0] ? arrows[1] : arrows[0];
    g.tapNode(down);  // still spinning in: empty box
    EXPECT_EQ(baju->page(), 0);
    // The items need about a second and a half to spin in, and the arrows do not answer before
    // that.
    g.seconds(1.6);
    g.tapNode(up);  // faded on page 0
    EXPECT_EQ(baju->page(), 0);
    // Pages run from 0 to 4, so four taps lead from the first to the last.
    for (int page = 1; page <= 4; ++page) {
        g.tapNode(down);
        EXPECT_EQ(baju->page(), page);
        EXPECT_EQ(up->opacity(), 255);
        // At 0.9 s the lock of one second still refuses the tap. The 0.2 s after it pass the end,
        // so the next round starts unlocked.
        g.seconds(0.9);
        g.tapNode(down);  // locked for 1.0 s
        EXPECT_EQ(baju->page(), page);
        g.seconds(0.2);
    }
    // On the last page the down arrow fades to 150 and ignores taps, just as the up arrow does on
    // page 0.
    EXPECT_EQ(down->opacity(), 150);
    g.tapNode(down);
    EXPECT_EQ(baju->page(), 4);
    g.seconds(1.0);
    Sprite* nine = g.find("Baju_Pan9.png");
    // Items of the open page stand at full scale and those of other pages are shrunk to 0, which
    // hides them without removing them.
    EXPECT_FLOAT_EQ(nine->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(g.find("Baju_Pan1.png")->scaleX(), 0.0f);
}

TEST(Jewellery, TappedItemIsWornWithASparkleAndTheSecondTapWaitsHalfASecond) {
    InLevel g;
    g.seconds(1.6);
    g.tapNode(g.find("Baju_Pan2.png"));
    // Found by its picture, so it must be looked up after the tap. The pointer stays good below
    // because the same sprite takes the next picture.
    Sprite* worn = g.find("Baju_Use2.png");
    ASSERT_NE(worn, nullptr);
    EXPECT_TRUE(worn->isVisible());
    auto sparks = g.events("particle");
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0].str("file"), "DRWCompPar.plist");
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 1);
    // The second tap comes at 0.3 s and is refused; after another 0.3 s the same tap is accepted.
    g.seconds(0.3);
    g.tapNode(g.find("Baju_Pan1.png"));
    EXPECT_EQ(worn->picture(), "Baju_Use2.png");
    g.seconds(0.3);
    g.tapNode(g.find("Baju_Pan1.png"));
    EXPECT_EQ(worn->picture(), "Baju_Use1.png");
}

TEST(Jewellery, OrnamentSparklesOnTheOrnamentAndNextLeadsTwelveToThirteenToFourteen) {
    InLevel g(13);
    g.seconds(1.6);
    g.tapNode(g.find("HandOrnaP1.png"));
    auto sparks = g.events("particle");
    ASSERT_EQ(sparks.size(), 1u);
    // Where the player sees it: the scene layer is squeezed to 0.8 towards y = 512.
    EXPECT_NEAR(*sparks[0].num("x"), 556, 0.01);
    // The ornament's 304 is below the centre line, so the squeeze lifts it: 512 - 208 * 0.8 =
    // 345.6.
    EXPECT_NEAR(*sparks[0].num("y"), 512 + (304 - 512) * 0.8, 0.01);
    EXPECT_EQ(LEVEL, 13);

    InLevel g12(12);
    g12.tapNode(g12.find("UI_NextLevel.png"));
    // The fade takes half a second. After it the name UI_NextLevel.png finds the button of the new
    // scene and not the one just tapped.
    g12.seconds(0.6);
    EXPECT_EQ(g12.sceneName(), "HandOrna");
    EXPECT_EQ(LEVEL, 13);
    g12.tapNode(g12.find("UI_NextLevel.png"));
    g12.seconds(0.6);
    EXPECT_EQ(g12.sceneName(), "Mandap");
    EXPECT_EQ(LEVEL, 14);
}

TEST(SpriteHelper, HintOfAGoneSceneIsNeverTouched) {
    InLevel g;
    // The hand starts at the first point and is due to travel to the second. SH is shared by all
    // scenes, so it can outlive the level that owns the hand.
    Sprite* hint = SH.setMoveIndication(g.scene(), {100, 100}, {300, 300}, 0);
    EXPECT_EQ(SH.currentHint(), hint);
    EXPECT_EQ(hint->position(), Vec2(100, 100));
    g.seconds(1.0);
    EXPECT_FALSE(hint->isVisible());
    g.back();
    g.seconds(1.0);  // the level is released with its hand
    EXPECT_EQ(SH.currentHint(), nullptr);
    // With no hand left, both calls have to do nothing. Nothing is asserted after them: the test
    // passes if they return without touching the released sprite.
    SH.HideIndication();
    SH.ShowIndication();
}

TEST(SpriteHelper, MidTimedBurstAndCompletionBursts) {
    InLevel g;
    Sprite* s = SH.GetSprite(g.scene(), 3, "Baju_Use1.png", {10, 10});
    // Half of the picture's own size, 200 / 2 and 120 / 2, not its position in the scene.
    EXPECT_EQ(SpriteHelper::GetMid(s), Vec2(100, 60));  // 200 x 120, whatever the scale
    ParticleSystem* p = SH.PlayParticle(g.scene(), "DRWCompPar.plist", {50, 50}, 1.4f, 0, 3);
    // The burst lives for the 1.4 s given above: it is still there at 1.35 s and gone at 1.45 s.
    // Only a weak pointer can be asked about it after that.
    WeakPtr<ParticleSystem> pw(p);
    g.seconds(1.35);
    EXPECT_TRUE(pw);
    g.seconds(0.1);
    EXPECT_FALSE(pw);
    // Two bursts at the same point in the same frame are not merged, and each plays its own chime.
    SH.PlayParticleComp(g.scene(), {1, 1});
    SH.PlayParticleComp(g.scene(), {1, 1});
    EXPECT_EQ(g.sfxPlays("PSnd1.mp3"), 2);
}

}  // namespace
