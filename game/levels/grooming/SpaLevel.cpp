/*
 * Runs a face-treatment scene whose pictures, places and panel pages come from a table of values,
 * so two scene classes share all the code. The set-up fills boxes_, which ties each tool to its
 * page, its box and its icon; the icon's opacity then says whether the tool may be taken. A touch
 * goes from chainExtension() to pickUp(), which records the tool in held_ and heldBox_, and
 * touchMove() hands each drag to that tool's own handler. The drag ends in putBack() on release or
 * in commonEnd() when the step is done; both clear held_ and send the tool home under a short
 * lock. Turning a page applies the resets listed for that pair of pages.
 */
#include "levels/grooming/SpaLevel.h"

#include <algorithm>
#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "frame/FrameConstants.h"
#include "frame/Pictures.h"
#include "frame/SpriteHelper.h"
#include "levels/grooming/SpaTables.h"

using namespace engine;

namespace {

// How each tool looks in its box and in the hand, and how big its contact box is (times s).
struct ToolLook {
    SpaTool tool;
    const char* icon;
    const char* inHand;
    // pickUp() scales the cover's probe by this times s, so the pimple remover at 0.3 must be
    // aimed more closely than the towel at 1.0.
    float probe;
};
// clang-format off
constexpr ToolLook kLooks[] = {
    {SpaTool::Scrub1,        "SBtmTool_1.png", "SUseTool_1.png", 0.7f},
    {SpaTool::Scrub2,        "SBtmTool_2.png", "SUseTool_2.png", 0.7f},
    {SpaTool::Scrub3,        "SBtmTool_3.png", "SUseTool_3.png", 0.7f},
    {SpaTool::Shower,        "SShowerP.png",   "SShowerU.png",   0.5f},
    {SpaTool::Towel,         "STowelP.png",    "STowelU.png",    1.0f},
    {SpaTool::NoseStrip,     "SNoseCF.png",    "SNoseCU.png",    1.0f},
    {SpaTool::Steamer,       "SSteamerP.png",  "SSteamerU.png",  1.0f},
    {SpaTool::PimpleRemover, "SPimpleRP.png",  "SPimpleRU.png",  0.3f},
    {SpaTool::Plucker,       "SPluckerP.png",  "SPluckerU1.png", 0.4f},
    {SpaTool::Lemon,         "SLemonP.png",    "SLemonU.png",    1.0f},
    {SpaTool::Spray1,        "SSprayP1.png",   "SSprayU1.png",   1.0f},
    {SpaTool::Spray2,        "SSprayP2.png",   "SSprayU2.png",   1.0f},
    {SpaTool::Trimmer,       "BSpaTrimP.png",  "BSpaTrimU.png",  1.0f},
};

// The tools whose work shows in a spray or a stream, on the tool in hand.
struct ToolEmitter {
    SpaTool tool;
    const char* file;
    Vec2 at;  // on the tool in hand; the steamer's at its middle
    float rotation;
};
constexpr ToolEmitter kEmitters[] = {
    {SpaTool::Shower,  "DRWShowerPar.plist", {50, 210},  0},
    {SpaTool::Steamer, "DRWSteamPar.plist",  {},         0},
    {SpaTool::Spray1,  "DRWSprayPar.plist",  {25, 145},  0},
    {SpaTool::Spray2,  "DRWSprayPar.plist",  {85, 165},  180},
};
// clang-format on

const ToolLook& lookOf(SpaTool t) {
    for (const ToolLook& l : kLooks)
        if (l.tool == t) return l;
    // A tool without an entry, such as None, gets the first look, so the reference returned is
    // valid for any value.
    return kLooks[0];
}

constexpr int kLemonFirstCut = 7;  // the lemon in hand's tag: taken whole, or already cut
constexpr int kLemonSecondCut = 8;

// The closed-eyes sprite is hidden for 2.5 s and shown for 0.25 s. The loop never ends by itself,
// so closeEyes() has to stop it.
act::ActionPtr blink() {
    return act::repeatForever(
        act::sequence({act::delay(2.5), act::show(), act::delay(0.25), act::hide()}));
}

}  // namespace

SpaView::SpaView() : SpaLevel(kBrideSpa) {}
SpaViewBoy::SpaViewBoy() : SpaLevel(kGroomSpa) {}

SpaLevel::SpaLevel(const SpaValues& v) : LevelScene(v.sceneClass), v_(v) {}

// Gives 1 to 3 for the scrubs and 0 for other tools, so the result also serves as the test for a
// scrub. Tables indexed by scrub use this number minus one.
int SpaLevel::scrubNumber(SpaTool t) {
    switch (t) {
        case SpaTool::Scrub1:
            return 1;
        case SpaTool::Scrub2:
            return 2;
        case SpaTool::Scrub3:
            return 3;
        default:
            return 0;
    }
}

// ---- set-up ----

bool SpaLevel::init() {
    if (!frameSetUp()) return false;
    bg_ = SH.GetSprite(this, 1, v_.background, {384 * sx, 512 * sy});
    bg_->setScale(sx, sy);
    tallScreen({bg_});
    buildFace();
    buildPanel();
    buildTools();

    panel_.arrive();
    eyes_->runAction(blink());
    // chainExtension() refuses the tool boxes while this lock is set, but it tests the page arrows
    // before the lock.
    lockActivity(1.5f);
    setsetting();
    // update() and the locked trimmer use lockButton_, which is built only when the panel has a
    // trimmer box. Values with a beard must therefore list a trimmer on one of their pages.
    if (v_.beard) {
        reward_.build(this, "RVA_Pop_TextI.png");
        popupFirst(reward_);
        scheduleUpdate();
    }
    return true;
}

void SpaLevel::buildFace() {
    // Positions in the values are in design units; sx and sy fit both place and size to the
    // screen. Callers that need another scale set it afterwards.
    auto place = [this](const std::string& picture, Vec2 at, int z) {
        Sprite* sp = SH.GetSprite(this, 1, picture, {at.x * sx, at.y * sy}, z);
        sp->setScale(sx, sy);
        return sp;
    };
    character_ = place(v_.character, v_.characterAt, 0);
    eyes_ = place(v_.closedEyes, v_.closedEyesAt, 4);
    eyes_->setVisible(false);
    place(v_.towel, v_.towelAt, 6);
    noseDirt_ = place(v_.noseDirt, v_.noseDirtAt, 0);
    for (int i = 0; i < kPimples; ++i) {
        pimples_[i] = place("SPimple1.png", v_.pimples[i], 0);
        pimples_[i]->setScale(s);
    }
    // Hidden copies at 0.3 of the size and below the face serve as the pimple remover's targets in
    // workPlaces(), so a hit must be near a pimple's middle.
    for (int i = 0; i < kPimples; ++i) {
        pimpleBoxes_[i] = place("SPimple1.png", v_.pimples[i], -5);
        pimpleBoxes_[i]->setScale(0.3f * s);
        pimpleBoxes_[i]->setVisible(false);
    }
    for (int k = 0; k < 2; ++k) dirt_[k] = place(v_.dirt[k], v_.dirtAt, 0);
    // Without a beard in the values beard_ is not set here, and code shared by both scenes tests
    // it before use.
    if (v_.beard) beard_ = place(v_.beard, v_.beardAt, 0);
    for (int k = 0; k < 3; ++k) {
        masks_[k] = place(v_.masks[k], v_.maskAt[k], 0);
        masks_[k]->setVisible(false);
    }

    CoverSettings cover;
    cover.brushScale = 2 * s;
    cover.probeScale = s;
    cover.checkScale = s;
    // Check points are scaled like the face parts, so they stay on the same spots of the face on
    // each screen.
    for (Vec2 c : kSpaCheckPoints) cover.checkPoints.push_back({c.x * sx, c.y * sy});
    cover.needed = kCheckPoints;
    const Size vis = Engine::current().director().visibleSize();
    cover_.build(this, {vis.width / 2, vis.height / 2}, cover);
    cover_.target()->setScale(sx, sy);

    for (int i = 0; i < kHairs; ++i) hairs_[i] = place(v_.hairs[i].picture, v_.hairs[i].at, 5);
    // Hairs have contact boxes with places of their own, apart from where the hair is drawn. They
    // lie at -5, below the face parts, which start at 0.
    for (int i = 0; i < kHairs; ++i) {
        hairBoxes_[i] = place("CloseNormal.png", v_.hairs[i].boxAt, -5);
        hairBoxes_[i]->setScale(0.4f * sx, 0.4f * sy);
    }
    // Each round moves a drop 25 down and 25 back up, so it doesn't drift. A round lasts the
    // drop's own delay plus 2.4 s. Visibility is left out of the loop because the shower and towel
    // use it to tell which drops are there.
    for (int i = 0; i < kDrops; ++i) {
        Sprite* d = place("Water_drops.png", kSpaDrops[i].at, 5);
        d->setScale(0.7f * sx, 0.8f * sy);
        d->setVisible(false);
        // Trickling from the start, seen or not: a drop the shower reveals is somewhere on
        // its way down.
        d->runAction(act::repeatForever(
            act::sequence({act::delay(kSpaDrops[i].delay),
                           act::spawn({act::fadeIn(0.2), act::moveBy(1.5, {0, -25})}),
                           act::fadeOut(0.2), act::moveBy(0.7, {0, 25})})));
        drops_[i] = d;
    }
}

void SpaLevel::buildPanel() {
    ToolPanelLayout layout;
    layout.allAt(6);
    layout.closeButton = false;
    for (int pg = 0; pg < pageCount(); ++pg)
        for (const SpaBox& b : v_.pages[pg].boxes)
            layout.tools.push_back({"SpaToolBack.png", {b.x, 150}, pg});
    panel_.build(this, layout, sx, sy, offset);

    // The panel numbers its tools from 1 in the order they were listed in the layout. This loop
    // must walk pages and boxes exactly as the one above, or icons would land in the wrong boxes.
    int n = 1;
    for (int pg = 0; pg < pageCount(); ++pg)
        for (const SpaBox& b : v_.pages[pg].boxes) {
            Sprite* box = panel_.tool(n++);
            Sprite* icon = SH.GetSprite(box, 1, lookOf(b.tool).icon, SpriteHelper::GetMid(box), 6);
            // These two follow an earlier step of their page, which makes them ready when it ends.
            if (b.tool == SpaTool::Shower || b.tool == SpaTool::Towel) icon->setOpacity(kWaiting);
            // The half is a child of the lemon's icon but has its own opacity, picture and
            // visibility, so code that resets the lemon must set both sprites.
            if (b.tool == SpaTool::Lemon)
                lemonHalf_ = SH.GetSprite(icon, 1, "SLemonP1.png", SpriteHelper::GetMid(icon));
            boxes_.push_back({b.tool, pg, box, icon});
        }

    // Touches try the boxes in panel order; the trimmer, the last tool to come to the spa,
    // is tried after the steamer.
    int trimmer = -1;
    // With boxes scrub, trimmer, steamer, plucker the order becomes 0, 2, 1, 3: the trimmer's
    // index is held back until the steamer has been added.
    for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
        if (boxes_[static_cast<std::size_t>(i)].tool == SpaTool::Trimmer) {
            trimmer = i;
            continue;
        }
        testOrder_.push_back(i);
        if (boxes_[static_cast<std::size_t>(i)].tool == SpaTool::Steamer && trimmer >= 0)
            testOrder_.push_back(trimmer);
    }
    // Reached when there is no steamer, or when it stands before the trimmer in the panel; the
    // trimmer then goes last.
    if (trimmer >= 0 &&
        std::find(testOrder_.begin(), testOrder_.end(), trimmer) == testOrder_.end())
        testOrder_.push_back(trimmer);
    if (trimmer >= 0) buildTrimmerLock();
}

void SpaLevel::buildTrimmerLock() {
    Sprite* box = nullptr;
    for (const Box& b : boxes_)
        if (b.tool == SpaTool::Trimmer) box = b.box;
    lockButton_ = SH.GetSprite(box, 1.0f, "UI_VidBtn.png", SpriteHelper::GetMid(box));
    lockButton_->setLocalZOrder(50);
    // Opacity 0 both hides the button and marks the trimmer as unlocked, since chainExtension()
    // and levelHints() compare it with kIdle.
    if (vidAdBtn(LEVEL, 1, 1)) lockButton_->setOpacity(0);
}

void SpaLevel::buildTools() {
    for (const ToolLook& l : kLooks) {
        if (l.tool == SpaTool::Trimmer && !v_.beard) continue;
        Sprite* t = SH.GetSprite(this, 1, l.inHand, kParked, 10);
        t->setScale(sx, sy);
        inHand_[idx(l.tool)] = t;
    }
    // The emitters are children of the tools in hand and so move with them. This needs the loop
    // above to have filled inHand_ first.
    for (const ToolEmitter& e : kEmitters) {
        Sprite* tool = inHand_[idx(e.tool)];
        RefPtr<ParticleSystem> p = ParticleSystem::create(e.file);
        p->setPosition(e.tool == SpaTool::Steamer ? SpriteHelper::GetMid(tool) : e.at);
        p->setRotation(e.rotation);
        p->setVisible(false);
        tool->addChild(p);
        // Only a plain pointer is kept, so the emitter lives as long as its parent, the tool
        // sprite, holds it.
        emitters_[idx(e.tool)] = p.get();
    }
    // Scale 0.3, hidden and at idle opacity is the slices' starting state, which lemonReset()
    // restores; change both places together.
    for (int k = 0; k < 2; ++k) {
        const Vec2 at = v_.lemonSlices[static_cast<std::size_t>(k)];
        slices_[k] = SH.GetSprite(this, 0.3f, "SLemonU.png", {at.x * sx, at.y * sy}, 6);
        slices_[k]->setVisible(false);
    }
}

void SpaLevel::onExit() {
    loop_.stop();  // a level left while a tool still hums takes its sound along
    LevelScene::onExit();
}

void SpaLevel::update(float) {
    // On unlocking, the button goes for this visit and the stored flag is set, which
    // buildTrimmerLock() reads when the scene is built again.
    reward_.poll(this, "You Have Unlocked New Item!", [this] {
        lockButton_->setOpacity(0);
        vidAdBtn(LEVEL, 1, 1) = 1;
    });
}

// ---- the panel ----

const SpaLevel::Box* SpaLevel::boxOf(int page, SpaTool t) const {
    // The result points into boxes_ and is null when the page lacks the tool. box() and icon()
    // pass that null on, so callers that use the icon directly must know the page has the tool.
    for (const Box& b : boxes_)
        if (b.page == page && b.tool == t) return &b;
    return nullptr;
}

Sprite* SpaLevel::box(int page, SpaTool t) const {
    const Box* b = boxOf(page, t);
    return b ? b->box : nullptr;
}

Sprite* SpaLevel::icon(int page, SpaTool t) const {
    const Box* b = boxOf(page, t);
    return b ? b->icon : nullptr;
}

// Gives the page's index into the cleansing table: 1 for a page with Scrub2. A page without a
// scrub gives -1, which must not be used as an index.
int SpaLevel::cleansingOf(int page) const {
    for (const Box& b : boxes_)
        if (b.page == page && scrubNumber(b.tool)) return scrubNumber(b.tool) - 1;
    return -1;
}

int SpaLevel::lemonPage() const {
    for (const Box& b : boxes_)
        if (b.tool == SpaTool::Lemon) return b.page;
    return -1;
}

void SpaLevel::nptouchenable(float) {
    pageLock_ = false;
}

bool SpaLevel::chainExtension(Vec2 p) {
    // Paging has its own lock, released one second after a turn, and doesn't depend on
    // activityLock_.
    if (panel_.nextHit(p) && !pageLock_) {
        turnPage(+1);
        return true;
    }
    if (panel_.prevHit(p) && !pageLock_) {
        turnPage(-1);
        return true;
    }
    if (activityLock_) return false;
    const Box* b = boxHit(p);
    if (!b) return false;
    // A locked trimmer opens the reward popup instead of being picked up. The tool is tested first
    // because lockButton_ exists only together with a trimmer box.
    if (b->tool == SpaTool::Trimmer && lockButton_->opacity() == opacity::kIdle) {
        reward_.open();
        return true;
    }
    pickUp(*b, p);
    return true;
}

// The icon's opacity is the tool's state and not just its look, so a box at kWaiting can be
// neither picked up nor hinted.
bool SpaLevel::boxReady(const Box& b) {
    const int o = b.icon->opacity();
    // A scrub begun and put down may be taken up again.
    return o == kReady || (scrubNumber(b.tool) && o == kStarted);
}

const SpaLevel::Box* SpaLevel::boxHit(Vec2 p) const {
    for (int i : testOrder_) {
        const Box& b = boxes_[static_cast<std::size_t>(i)];
        if (b.box->boundingBox().contains(p) && boxReady(b)) return &b;
    }
    return nullptr;
}

// Lists where a tool can still do something: treated pimples, plucked hairs and a removed beard
// drop out. For None the list is empty, so levelHints() can pass held_ without checking it.
std::vector<Sprite*> SpaLevel::workPlaces(SpaTool t) const {
    std::vector<Sprite*> out;
    switch (t) {
        case SpaTool::NoseStrip:
            if (noseDirt_->opacity() == opacity::kIdle) out.push_back(noseDirt_);
            break;
        case SpaTool::PimpleRemover:
            for (int i = 0; i < kPimples; ++i)
                if (!popped_[static_cast<std::size_t>(i)]) out.push_back(pimpleBoxes_[i]);
            break;
        case SpaTool::Plucker:
            for (int i = 0; i < kHairs; ++i)
                if (!plucked_[static_cast<std::size_t>(i)]) out.push_back(hairBoxes_[i]);
            break;
        case SpaTool::Lemon:
            for (Sprite* slice : slices_)
                if (slice->opacity() == opacity::kIdle) out.push_back(slice);
            break;
        case SpaTool::Trimmer:
            if (beard_ && beard_->isVisible()) out.push_back(beard_);
            break;
        case SpaTool::Scrub1:
        case SpaTool::Scrub2:
        case SpaTool::Scrub3:
        case SpaTool::None:
            break;  // scrubs rub the check points away
        default:    // shower, towel, steamer and sprays work over the face
            out.push_back(masks_[0]);
            break;
    }
    return out;
}

void SpaLevel::levelHints(HintList& out) {
    panel_.hints(out, !pageLock_);
    for (const Box& b : boxes_) {
        // While a tool is in hand the activity lock makes every box dead here; the held tool's
        // targets are added after the loop instead.
        const bool live = !activityLock_ && boxReady(b);
        out.tap(b.box, live);
        const bool locked = b.tool == SpaTool::Trimmer && lockButton_->opacity() == opacity::kIdle;
        for (Sprite* place : workPlaces(b.tool)) out.drop(place, live && !locked, b.box);
        if (scrubNumber(b.tool) && (live || held_ == b.tool))
            out.progress(kCheckPoints - cover_.cleared(), kCheckPoints);
    }
    for (Sprite* place : workPlaces(held_)) out.drop(place, true);
    const bool scrubbing = scrubNumber(held_) != 0;
    for (Sprite* c : cover_.checkPoints())
        out.rub(c, scrubbing && c->opacity() != opacity::kCleared);
}

void SpaLevel::turnPage(int step) {
    sfx("ButtonTapSFX.mp3");
    pageLock_ = true;
    scheduleOnce([this](float dt) { nptouchenable(dt); }, 1.0f, "nptouchenable");
    const int from = panel_.page();
    panel_.turn(step);
    const int to = panel_.page();
    // At either end of the panel the page stays the same and nothing is reset. The page lock is
    // already set by then and runs out as usual.
    if (to == from) return;
    resetAfterTurn(from, to);
    // Next comes in once; later visits to the last page leave it pulsing as it is.
    if (to == pageCount() - 1 && btnNext->position() != Vec2{700, 880}) nextArrival(0.5f);
}

void SpaLevel::resetAfterTurn(int from, int to) {
    // The resets are bit flags, so one turn can ask for several. A pair of pages with no row in
    // the table keeps kNoReset.
    unsigned resets = kNoReset;
    for (const SpaTurn& t : v_.turns)
        if (t.from == from && t.to == to) resets = t.resets;
    // Must come before lemonReset(), which clears the lemon count and sets the shower waiting, the
    // two things eyesCheck() reads.
    if (resets & kEyesCheck) eyesCheck();
    if (resets & kLemonReset) lemonReset();
    if (resets & kCleanseLeft) cleansingReset(from);
    if (resets & kCheckPoints) checkPointReset();
}

void SpaLevel::cleansingReset(int page) {
    for (const Box& b : boxes_) {
        if (b.page != page) continue;
        // Every tool on the page that isn't a scrub is set waiting, even one outside the cleansing
        // cycle, so kCleanseLeft suits only pages where that is wanted.
        b.icon->setOpacity(scrubNumber(b.tool) ? kReady : kWaiting);
    }
}

void SpaLevel::checkPointReset() {
    cover_.resetCheckPoints();
    // The count and the drops must be reset together: the towel's step ends when the count equals
    // kDrops, and only visible drops add to it.
    dropCount_ = 0;
    for (Sprite* d : drops_) d->setVisible(false);
    Clear_Texture();
}

void SpaLevel::lemonReset() {
    const int pg = lemonPage();
    icon(pg, SpaTool::Lemon)->setOpacity(kReady);
    lemonHalf_->setOpacity(kReady);
    // The second cut hides the half, so opacity alone would not bring it back.
    lemonHalf_->setVisible(true);
    icon(pg, SpaTool::Shower)->setOpacity(kWaiting);
    icon(pg, SpaTool::Towel)->setOpacity(kWaiting);
    dropCount_ = 0;
    for (Sprite* d : drops_) d->setVisible(false);
    lemonCount_ = 0;
    for (Sprite* slice : slices_) {
        slice->setVisible(false);
        slice->setScale(0.3f);
        slice->setOpacity(opacity::kIdle);
    }
}

// The lemon closed her eyes: leaving its page lets them blink again.
void SpaLevel::eyesCheck() {
    // With a count of 0 and the shower not ready, putBack() has already restarted the blinking,
    // and a second loop would run on top of it.
    if (lemonCount_ != 0 || icon(lemonPage(), SpaTool::Shower)->opacity() == kReady) blinkAgain();
}

// ---- carrying a tool ----

void SpaLevel::blinkAgain() {
    // Expects closeEyes() to have stopped the earlier loop. The new one starts with a 2.5 s wait,
    // so the closed eyes are hidden right away below.
    eyes_->runAction(blink());
    eyes_->setVisible(false);
}

void SpaLevel::closeEyes() {
    // Without this the hide step of a running blink would open the eyes again.
    eyes_->stopAllActions();
    eyes_->setVisible(true);
}

// fn runs after held_ has been cleared and perhaps after another tool was taken, so callers read
// the icons and pages they need into locals beforehand.
void SpaLevel::after(float seconds, std::function<void()> fn) {
    runAction(act::sequence({act::delay(seconds), act::call(std::move(fn))}));
}

void SpaLevel::touchDown(Vec2 p) {
    // Gives the first move of a drag its starting point; otherwise a scrub stroke would begin
    // where the previous drag ended.
    lastTouch_ = p;
    LevelScene::touchDown(p);
}

void SpaLevel::pickUp(const Box& b, Vec2 p) {
    sfx("ToolTapSFX.mp3");
    held_ = b.tool;
    // The index comes from the element's address, so b must be a reference into boxes_ itself and
    // not a copy. The third box gives 2.
    heldBox_ = static_cast<int>(&b - boxes_.data());
    activityLock_ = true;  // until the tool is back in its box
    inHand(b.tool)->setPosition(p);
    cover_.probe()->setScale(lookOf(b.tool).probe * s);

    if (const int k = scrubNumber(b.tool)) {
        // Only a fresh scrub renews the cover. One taken up again is at kStarted and keeps what
        // has been rubbed away so far.
        if (b.icon->opacity() == kReady) {
            Clear_Texture();
            b.icon->setOpacity(kStarted);
        }
        // Scrub 2 shows SBtmTool_21.png while it is out and SBtmTool_2.png once it is back. The
        // icon stays visible, so scrubs skip the hiding below.
        b.icon->setPicture(pictureName("SBtmTool_%d1.png", k));
        closeEyes();
        return;
    }
    switch (b.tool) {
        case SpaTool::Shower:
        case SpaTool::Steamer:
        case SpaTool::Spray1:
        case SpaTool::Spray2:
            emitters_[idx(b.tool)]->setVisible(true);
            b.icon->setVisible(false);
            if (b.tool == SpaTool::Steamer) closeEyes();
            break;
        case SpaTool::Towel:
        case SpaTool::PimpleRemover:
        case SpaTool::Plucker:
            b.icon->setVisible(false);
            break;
        case SpaTool::NoseStrip:
            b.icon->setPicture("SNoseCB.png");
            break;
        case SpaTool::Lemon:
            // The tag notes which cut is in hand, and putBack() uses it to undo the matching
            // change to the half in the box.
            if (lemonCount_ == 0) {
                lemonHalf_->setPicture("SLemonP2.png");
                inHand(b.tool)->setTag(kLemonFirstCut);
            } else {
                lemonHalf_->setVisible(false);
                inHand(b.tool)->setTag(kLemonSecondCut);
            }
            closeEyes();
            break;
        case SpaTool::Trimmer:
            b.icon->setVisible(false);
            // The first trim of a visit lifts the beard off the cover to work on it.
            if (b.box->opacity() == opacity::kIdle) {
                // Leaving kIdle makes later pick-ups skip this block. trimStarted_ must be set
                // before Clear_Texture(), which would otherwise paint the beard into the cover.
                b.box->setOpacity(opacity::kOpen);
                trimStarted_ = true;
                beard_->setLocalZOrder(5);
                Clear_Texture();
            }
            break;
        default:
            break;
    }
}

// heldBox_ must still name this tool's box, though held_ may already be None. After the flight the
// sprite jumps to its parking place.
void SpaLevel::returnTool(SpaTool t, float seconds) {
    inHand(t)->runAction(
        act::sequence({act::moveTo(seconds, heldBoxSprite()->position()), act::place(kParked)}));
}

void SpaLevel::touchUp(Vec2) {
    // When a step ended during the drag, commonEnd() has already cleared held_ and sent the tool
    // home, so lifting the finger does nothing more.
    if (held_ != SpaTool::None) putBack();
}

void SpaLevel::putBack() {
    const SpaTool t = held_;
    Sprite* ic = heldIcon();
    held_ = SpaTool::None;
    returnTool(t);
    // The same 0.7 s delays the icon changes below, so the box looks full again about when tools
    // can be taken again.
    lockActivity(0.7f);
    loop_.stop();
    if (const int k = scrubNumber(t)) {
        blinkAgain();
        after(0.7f, [ic, k] { ic->setPicture(pictureName("SBtmTool_%d.png", k)); });
        return;
    }
    auto showIcon = [ic] { ic->runAction(act::sequence({act::delay(0.7), act::show()})); };
    switch (t) {
        case SpaTool::Steamer:
            blinkAgain();
            [[fallthrough]];
        case SpaTool::Shower:
        case SpaTool::Spray1:
        case SpaTool::Spray2:
            emitters_[idx(t)]->setVisible(false);
            showIcon();
            break;
        case SpaTool::NoseStrip:
            after(0.7f, [ic] { ic->setPicture("SNoseCF.png"); });
            break;
        case SpaTool::Lemon: {
            // Once the count is above 0 the eyes stay shut after the lemon is put down;
            // eyesCheck() reopens them when the page is left.
            if (lemonCount_ == 0) blinkAgain();
            // Read now and not in the delayed call, because the next pickUp() may have changed the
            // tag by then.
            const bool firstCut = inHand(t)->tag() == kLemonFirstCut;
            after(0.7f, [half = lemonHalf_, firstCut] {
                if (firstCut)
                    half->setPicture("SLemonP1.png");
                else
                    half->setVisible(true);
            });
            break;
        }
        default:  // towel, pimple remover, plucker, trimmer
            showIcon();
            break;
    }
}

// The step of the tool in hand is done: a sparkle, and the tool flies home.
void SpaLevel::commonEnd(bool loopOff) {
    ParticlePlay(masks_[0]->position());
    if (loopOff) loop_.stop();
    const SpaTool t = held_;
    // Clearing this first thing makes the rest of the same drag fall into the None case of
    // touchMove(), so the step can't end twice.
    held_ = SpaTool::None;
    returnTool(t);
    // heldIcon() still works here because heldBox_ keeps its value after held_ is cleared. Eyes,
    // emitters and changed icon pictures are left to the caller, as endScrub() and endShower()
    // show.
    heldIcon()->runAction(act::sequence({act::delay(0.7), act::show()}));
    lockActivity(0.7f);
}

void SpaLevel::ParticlePlay(Vec2 at) {
    SH.PlayParticleComp(this, at);
}

bool SpaLevel::probeOnFace() const {
    // The first mask stands for the area of the face, whether it is visible or not.
    return cover_.probeOver(masks_[0]);
}

void SpaLevel::loopWhileOnFace(const char* file) {
    // Tested again on each move, so the sound stops once the probe leaves the face. The answer
    // depends on where the caller last put the probe.
    if (probeOnFace())
        loop_.start(file);
    else
        loop_.stop();
}

void SpaLevel::touchMove(Vec2 p) {
    // Saved before it is overwritten: the scrub brushes the whole stretch from prev to p, so quick
    // drags leave no gaps.
    const Vec2 prev = lastTouch_;
    lastTouch_ = p;
    switch (held_) {
        case SpaTool::Scrub1:
        case SpaTool::Scrub2:
        case SpaTool::Scrub3:
            scrubMove(p, prev);
            break;
        case SpaTool::Shower:
            // The shower on the lemon page has its own handler, because showerMove() finds its
            // mask and dirt through the page's scrub.
            if (heldPage() == lemonPage())
                lemonShowerMove(p);
            else
                showerMove(p);
            break;
        case SpaTool::Towel:
            towelMove(p);
            break;
        case SpaTool::NoseStrip:
            noseStripMove(p);
            break;
        case SpaTool::Steamer:
            steamerMove(p);
            break;
        case SpaTool::PimpleRemover:
            pimpleRemoverMove(p);
            break;
        case SpaTool::Plucker:
            pluckerMove(p);
            break;
        case SpaTool::Lemon:
            lemonMove(p);
            break;
        // Both sprays share one handler and differ only in the number passed.
        case SpaTool::Spray1:
            sprayMove(p, 1);
            break;
        case SpaTool::Spray2:
            sprayMove(p, 2);
            break;
        case SpaTool::Trimmer:
            trimmerMove(p);
            break;
        case SpaTool::None:
            break;
    }
}
