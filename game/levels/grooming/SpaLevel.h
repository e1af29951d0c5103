#pragma once
// The spa levels: the bride's (7) and the groom's (8). The face lies under a cover picture of
// its untreated look, and a panel offers the spa tools a page at a time, each dragged from its
// box over the face: three cleansing pages of scrub, shower and towel; nose strip and steamer;
// pimple remover and plucker; lemon, shower and towel; two sprays. The groom has a beard
// trimmer more, on a page of its own and waiting behind a rewarded video. Next comes in when
// the last page is reached. One shape, two tables of values.

#include <array>
#include <span>
#include <vector>

#include "ads/RewardedUnlock.h"
#include "engine/particles.h"
#include "frame/CoverTarget.h"
#include "frame/FrameConstants.h"
#include "frame/LevelScene.h"
#include "frame/LoopSound.h"
#include "frame/ToolPanel.h"

enum class SpaTool {
    None,
    Scrub1,
    Scrub2,
    Scrub3,
    Shower,
    Towel,
    NoseStrip,
    Steamer,
    PimpleRemover,
    Plucker,
    Lemon,
    Spray1,
    Spray2,
    Trimmer,
};
inline constexpr int kSpaToolKinds = static_cast<int>(SpaTool::Trimmer) + 1;

struct SpaBox {
    SpaTool tool;
    float x;  // times sx
};
struct SpaPage {
    std::vector<SpaBox> boxes;  // left to right
};

// What a turn of the panel puts back.
enum SpaReset : unsigned {
    kNoReset = 0,
    kCleanseLeft = 1,  // the page left: scrub ready, shower and towel waiting
    kCheckPoints = 2,  // every check point back, no drops, a fresh cover
    kEyesCheck = 4,    // the eyes blink again if the lemon had closed them
    kLemonReset = 8,   // the lemon page back at its start
};
struct SpaTurn {
    int from, to;
    unsigned resets;
};

struct SpaHair {
    const char* picture;
    engine::Vec2 at;
    engine::Vec2 boxAt;
};

struct SpaValues {
    std::string_view sceneClass;
    const char* background;
    const char* character;
    engine::Vec2 characterAt;
    const char* closedEyes;
    engine::Vec2 closedEyesAt;
    const char* towel;
    engine::Vec2 towelAt;
    const char* noseDirt;
    engine::Vec2 noseDirtAt;
    std::array<engine::Vec2, 6> pimples;
    std::array<const char*, 2> dirt;
    engine::Vec2 dirtAt;
    const char* beard;  // null: no beard, and no trimmer
    engine::Vec2 beardAt;
    std::array<const char*, 3> masks;
    std::array<engine::Vec2, 3> maskAt;
    std::array<SpaHair, 6> hairs;
    std::array<engine::Vec2, 2> lemonSlices;  // left, right
    engine::Vec2 noseStripTo;                 // unscaled
    std::span<const SpaPage> pages;
    std::span<const SpaTurn> turns;  // a turn not listed resets nothing
};

class SpaLevel : public LevelScene {
  public:
    static constexpr int kCheckPoints = 50;
    static constexpr int kDrops = 6;
    static constexpr int kPimples = 6;
    static constexpr int kHairs = 6;
    static constexpr int kSteamMoves = 100;
    static constexpr int kSprayMoves = 100;
    static constexpr int kLemonShowerMoves = 100;
    // An icon's opacity is its state.
    static constexpr int kReady = opacity::kIdle;
    static constexpr int kStarted = opacity::kStep;      // a scrub begun and not finished
    static constexpr int kWaiting = opacity::kDisabled;  // not yet, or done

    explicit SpaLevel(const SpaValues& v);
    bool init() override;
    void update(float dt) override;
    void onExit() override;

    void nptouchenable(float);
    void Clear_Texture();
    void Draw_Texture();
    void ParticlePlay(engine::Vec2 at);

    // ---- what the player sees, for the tests and the drivers ----
    const SpaValues& values() const { return v_; }
    int page() const { return panel_.page(); }
    int pageCount() const { return static_cast<int>(v_.pages.size()); }
    bool pageLocked() const { return pageLock_; }
    const ToolPanel& panel() const { return panel_; }
    const CoverTarget& cover() const { return cover_; }
    const LoopSound& loopSound() const { return loop_; }
    const RewardedUnlock& reward() const { return reward_; }
    SpaTool held() const { return held_; }
    // The box and icon of a tool on a page, null when the page has none.
    engine::Sprite* box(int page, SpaTool t) const;
    engine::Sprite* icon(int page, SpaTool t) const;
    engine::Sprite* inHand(SpaTool t) const { return inHand_[idx(t)]; }
    engine::Sprite* lemonHalf() const { return lemonHalf_; }
    engine::Sprite* closedEyes() const { return eyes_; }
    engine::Sprite* noseDirt() const { return noseDirt_; }
    engine::Sprite* mask(int k) const { return masks_[static_cast<std::size_t>(k - 1)]; }
    engine::Sprite* dirt(int k) const { return dirt_[static_cast<std::size_t>(k - 1)]; }
    engine::Sprite* drop(int k) const { return drops_[static_cast<std::size_t>(k - 1)]; }
    engine::Sprite* pimple(int k) const { return pimples_[static_cast<std::size_t>(k - 1)]; }
    engine::Sprite* pimpleBox(int k) const { return pimpleBoxes_[static_cast<std::size_t>(k - 1)]; }
    engine::Sprite* hair(int k) const { return hairs_[static_cast<std::size_t>(k - 1)]; }
    engine::Sprite* hairBox(int k) const { return hairBoxes_[static_cast<std::size_t>(k - 1)]; }
    engine::Sprite* lemonSlice(int k) const { return slices_[static_cast<std::size_t>(k)]; }
    engine::Sprite* beard() const { return beard_; }
    engine::Sprite* lockButton() const { return lockButton_; }
    engine::ParticleSystem* emitter(SpaTool t) const { return emitters_[idx(t)]; }
    int dropCount() const { return dropCount_; }
    int lemonCount() const { return lemonCount_; }
    bool trimStarted() const { return trimStarted_; }

  protected:
    bool chainExtension(engine::Vec2 p) override;
    void levelHints(engine::HintList& out) override;
    void touchDown(engine::Vec2 p) override;
    void touchMove(engine::Vec2 p) override;
    void touchUp(engine::Vec2 p) override;

  private:
    struct Box {
        SpaTool tool;
        int page;
        engine::Sprite* box;
        engine::Sprite* icon;
    };
    static std::size_t idx(SpaTool t) { return static_cast<std::size_t>(t); }
    static int scrubNumber(SpaTool t);  // 1..3, 0 for any other tool
    // Its icon says it can be taken up (boxHit's test, without the place).
    static bool boxReady(const Box& b);
    // Where the tool does its work: what its move handler tests it against.
    std::vector<engine::Sprite*> workPlaces(SpaTool t) const;

    // ---- set-up ----
    void buildFace();
    void buildPanel();
    void buildTools();
    void buildTrimmerLock();

    // ---- panel ----
    void turnPage(int step);
    void resetAfterTurn(int from, int to);
    void cleansingReset(int page);
    void checkPointReset();
    void lemonReset();
    void eyesCheck();
    const Box* boxOf(int page, SpaTool t) const;
    const Box* boxHit(engine::Vec2 p) const;

    // ---- carrying a tool ----
    void pickUp(const Box& b, engine::Vec2 p);
    void putBack();
    void returnTool(SpaTool t, float seconds = 0.7f);
    void commonEnd(bool loopOff = true);
    void blinkAgain();
    void closeEyes();
    void after(float seconds, std::function<void()> fn);
    bool probeOnFace() const;
    void loopWhileOnFace(const char* file);

    // ---- the tools at work (SpaCleansing.cpp, SpaTools.cpp) ----
    void scrubMove(engine::Vec2 p, engine::Vec2 prev);
    void endScrub();
    void showerMove(engine::Vec2 p);
    void endShower();
    void towelMove(engine::Vec2 p);
    void endTowel();
    void noseStripMove(engine::Vec2 p);
    void steamerMove(engine::Vec2 p);
    void pimpleRemoverMove(engine::Vec2 p);
    void pluckerMove(engine::Vec2 p);
    void lemonMove(engine::Vec2 p);
    void placeSlice(engine::Sprite* slice);
    void lemonShowerMove(engine::Vec2 p);
    void endLemonShower();
    void sprayMove(engine::Vec2 p, int k);
    void trimmerMove(engine::Vec2 p);

    // The page the tool in hand came from, and its cleansing step (0..2, -1 for the lemon page).
    int heldPage() const { return boxes_[static_cast<std::size_t>(heldBox_)].page; }
    int cleansingOf(int page) const;
    int lemonPage() const;
    engine::Sprite* heldIcon() const { return boxes_[static_cast<std::size_t>(heldBox_)].icon; }
    engine::Sprite* heldBoxSprite() const { return boxes_[static_cast<std::size_t>(heldBox_)].box; }

    const SpaValues& v_;
    ToolPanel panel_;
    CoverTarget cover_;
    LoopSound loop_;
    RewardedUnlock reward_;
    bool pageLock_ = false;
    SpaTool held_ = SpaTool::None;
    int heldBox_ = -1;
    engine::Vec2 lastTouch_;

    int dropCount_ = 0;
    int steamCount_ = 0;
    int lemonCount_ = 0;
    std::array<int, 2> sprayCount_{};
    std::array<bool, kPimples> popped_{};
    std::array<bool, kHairs> plucked_{};
    bool trimStarted_ = false;

    engine::Sprite* bg_ = nullptr;
    engine::Sprite* character_ = nullptr;
    engine::Sprite* eyes_ = nullptr;
    engine::Sprite* noseDirt_ = nullptr;
    engine::Sprite* beard_ = nullptr;
    engine::Sprite* lockButton_ = nullptr;
    engine::Sprite* lemonHalf_ = nullptr;
    std::array<engine::Sprite*, kPimples> pimples_{};
    std::array<engine::Sprite*, kPimples> pimpleBoxes_{};
    std::array<engine::Sprite*, 2> dirt_{};
    std::array<engine::Sprite*, 3> masks_{};
    std::array<engine::Sprite*, kHairs> hairs_{};
    std::array<engine::Sprite*, kHairs> hairBoxes_{};
    std::array<engine::Sprite*, kDrops> drops_{};
    std::array<engine::Sprite*, 2> slices_{};
    std::array<engine::Sprite*, kSpaToolKinds> inHand_{};
    std::array<engine::ParticleSystem*, kSpaToolKinds> emitters_{};
    std::vector<Box> boxes_;      // panel order
    std::vector<int> testOrder_;  // the order touches try the boxes in
};

class SpaView : public SpaLevel {
  public:
    SpaView();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<SpaView>(); }
};

class SpaViewBoy : public SpaLevel {
  public:
    SpaViewBoy();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<SpaViewBoy>(); }
};
