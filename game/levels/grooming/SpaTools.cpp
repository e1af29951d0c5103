// The spa's single-step tools: nose strip, steamer, pimple remover, plucker, the lemon with its
// shower, the two sprays and the groom's trimmer.

#include "engine/actions.h"
#include "frame/FrameConstants.h"
#include "frame/SpriteHelper.h"
#include "levels/grooming/SpaLevel.h"

using namespace engine;

// The strip follows the finger until its box meets the nose dirt's, then the rest runs by itself.
// The opacity test admits only dirt still at kIdle, so dirt already fading is left alone.
void SpaLevel::noseStripMove(Vec2 p) {
    Sprite* strip = inHand(SpaTool::NoseStrip);
    strip->setPosition(p);
    if (!strip->boundingBox().intersects(noseDirt_->boundingBox()) ||
        noseDirt_->opacity() != opacity::kIdle)
        return;
    // Only held_ is cleared. heldBox_ keeps its value, which heldBoxSprite() and heldIcon() below
    // need to find the strip's own box and icon.
    held_ = SpaTool::None;
    // Pressed on, pulled off: the dirt lifts above the cover and fades, and the second redraw,
    // with the dirt gone, takes it out of the cover too.
    strip->runAction(
        act::sequence({act::moveTo(0.5, v_.noseStripTo), act::call([this] {
                           noseDirt_->setLocalZOrder(4);
                           Clear_Texture();
                           noseDirt_->runAction(act::fadeOut(1));
                       }),
                       act::delay(1), act::call([this] {
                           Clear_Texture();
                           ParticlePlay(masks_[0]->position());
                       }),
                       act::moveTo(0.5, heldBoxSprite()->position()), act::place(kParked)}));
    // Fetched now and captured, so the delayed change stays with this icon whatever heldBox_ holds
    // by then. The 2 seconds match the strip's sequence, 0.5 + 1 + 0.5, and the lock below.
    Sprite* ic = heldIcon();
    ic->runAction(
        act::sequence({act::delay(2), act::call([ic] { ic->setPicture("SNoseCF.png"); })}));
    lockActivity(2.0f);
}

// Progress is the number of moves, wherever the steamer is. Moves 1 to 99 return early; the 100th
// hides the emitter, zeroes the count and ends the tool.
void SpaLevel::steamerMove(Vec2 p) {
    inHand(SpaTool::Steamer)->setPosition(p);
    ++steamCount_;
    loop_.start("DRWSteam.mp3");
    if (steamCount_ < kSteamMoves) return;
    blinkAgain();
    emitter(SpaTool::Steamer)->setVisible(false);
    steamCount_ = 0;
    commonEnd();
}

void SpaLevel::pimpleRemoverMove(Vec2 p) {
    inHand(SpaTool::PimpleRemover)->setPosition(p + Vec2{-75, 70});
    // The probe decides what is hit, and it lies at twice the picture's offset: a finger at (400,
    // 500) puts the picture at (325, 570) and the probe at (250, 640).
    cover_.probe()->setPosition(p + Vec2{-150, 140});
    for (int i = 0; i < kPimples; ++i) {
        if (popped_[static_cast<std::size_t>(i)] || !cover_.probeOver(pimpleBoxes_[i])) continue;
        // Marked before the effects start, so later moves over the same box pass it by. The loop
        // then goes on, and one move can burst two pimples if the probe is over both boxes.
        popped_[static_cast<std::size_t>(i)] = true;
        sfx("DRWPimple Burst.mp3");
        pimples_[i]->setLocalZOrder(5);
        Clear_Texture();  // the cover without it, while it bursts above
        pimples_[i]->runAction(
            act::sequence({act::animate({"SPimple1.png", "SPimple2.png", "SPimple3.png"}, 0.1),
                           act::fadeOut(0.5)}));
        if (std::all_of(popped_.begin(), popped_.end(), [](bool b) { return b; })) {
            commonEnd(false);
            return;
        }
    }
}

// Works as pimpleRemoverMove does, with plucked_ for popped_ and its own offsets, but without
// redrawing the cover. A plucked hair keeps its x and drops to y = -20.
void SpaLevel::pluckerMove(Vec2 p) {
    Sprite* plucker = inHand(SpaTool::Plucker);
    plucker->setPosition(p + Vec2{-85, 0});
    cover_.probe()->setPosition(p + Vec2{-170, -10});
    for (int i = 0; i < kHairs; ++i) {
        if (plucked_[static_cast<std::size_t>(i)] || !cover_.probeOver(hairBoxes_[i])) continue;
        plucked_[static_cast<std::size_t>(i)] = true;
        plucker->runAction(act::animate({"SPluckerU2.png", "SPluckerU1.png"}, 0.1));
        sfx("DRWTwizzer.mp3");
        hairs_[i]->runAction(act::moveTo(0.8, {hairs_[i]->position().x, -20}));
        if (std::all_of(plucked_.begin(), plucked_.end(), [](bool b) { return b; })) {
            commonEnd(false);
            return;
        }
    }
}

// ---- the lemon page ----

void SpaLevel::lemonMove(Vec2 p) {
    Sprite* lemon = inHand(SpaTool::Lemon);
    lemon->setPosition(p);
    // The left slice first: a lemon over both places only the left one.
    for (Sprite* slice : slices_)
        if (lemon->boundingBox().intersects(slice->boundingBox()) &&
            slice->opacity() == opacity::kIdle) {
            placeSlice(slice);
            return;
        }
}

// Expects an idle slice. The kOpen opacity takes it out of lemonMove's test at once, while the
// slice itself is shown after 0.5 seconds, when the lemon's flight to it ends.
void SpaLevel::placeSlice(Sprite* slice) {
    held_ = SpaTool::None;
    ++lemonCount_;
    slice->setOpacity(opacity::kOpen);
    inHand(SpaTool::Lemon)
        ->runAction(act::sequence({act::moveTo(0.5, slice->position()), act::place(kParked)}));
    slice->runAction(act::sequence({act::scaleTo(0, 1.0f), act::delay(0.5), act::show()}));
    lockActivity(0.5f);
    if (lemonCount_ != 2) return;
    ParticlePlay(masks_[0]->position());
    // The lemon page's shower counts its moves in this same variable, so it must start from 0:
    // left at 2, the shower would end after 98 moves instead of 100.
    lemonCount_ = 0;
    // Taken now and captured by value, because heldPage() follows heldBox_, which may change
    // before the half second is over.
    const int pg = heldPage();
    after(0.5f, [this, pg] {
        icon(pg, SpaTool::Shower)->setOpacity(kReady);
        icon(pg, SpaTool::Lemon)->setOpacity(kWaiting);
        lemonHalf_->setOpacity(kWaiting);
    });
}

// The lemon page's shower counts moves, wherever it is, and leaves drops where it passes.
void SpaLevel::lemonShowerMove(Vec2 p) {
    const Vec2 at = p + Vec2{-20, 120};
    inHand(SpaTool::Shower)->setPosition(at);
    cover_.probe()->setPosition(at);
    for (Sprite* drop : drops_)
        if (!drop->isVisible() && cover_.probeOver(drop)) drop->setVisible(true);
    loop_.start("DRWShower.mp3");
    if (++lemonCount_ == kLemonShowerMoves) endLemonShower();
}

void SpaLevel::endLemonShower() {
    // Moves end the shower, not coverage, so the drops the probe never passed are shown here to
    // complete the set.
    for (Sprite* drop : drops_) drop->setVisible(true);
    blinkAgain();
    emitter(SpaTool::Shower)->setVisible(false);
    ParticlePlay(masks_[0]->position());
    // Hidden, small and idle again: lemonMove accepts only idle slices, and placeSlice brings them
    // back to full size and shows them.
    for (Sprite* slice : slices_) {
        slice->setVisible(false);
        slice->setScale(0.3f);
        slice->setOpacity(opacity::kIdle);
    }
    lemonHalf_->setVisible(true);
    lemonHalf_->setPicture("SLemonP1.png");
    loop_.stop();
    // Copied because held_ is cleared before the tool is sent back. heldIcon() and heldPage()
    // below go by heldBox_, so they still find the shower's icon and page.
    const SpaTool t = held_;
    held_ = SpaTool::None;
    lemonCount_ = 0;
    returnTool(t);
    // The 0.7 seconds are returnTool's default time, so the shower's icon turns to waiting and the
    // towel's to ready as the lock ends.
    heldIcon()->runAction(act::sequence({act::delay(0.7), act::show(), act::fadeTo(0, kWaiting)}));
    icon(heldPage(), SpaTool::Towel)
        ->runAction(act::sequence({act::delay(0.7), act::show(), act::fadeTo(0, kReady)}));
    lockActivity(0.7f);
}

// ---- sprays ----

void SpaLevel::sprayMove(Vec2 p, int k) {
    const SpaTool t = k == 1 ? SpaTool::Spray1 : SpaTool::Spray2;
    inHand(t)->setPosition(p + Vec2{0, 30});
    // Each spray has its own count, so moves made with one do not advance the other. k must be 1
    // or 2, as k - 1 is the index.
    int& count = sprayCount_[static_cast<std::size_t>(k - 1)];
    ++count;
    loop_.start("DRWspray.mp3");
    if (count != kSprayMoves) return;
    emitter(t)->setVisible(false);
    count = 0;
    commonEnd();
}

// ---- the groom's trimmer ----

void SpaLevel::trimmerMove(Vec2 p) {
    Sprite* trimmer = inHand(SpaTool::Trimmer);
    trimmer->setPosition(p);
    if (!trimmer->boundingBox().intersects(beard_->boundingBox())) {
        loop_.stop();
        return;
    }
    loop_.start("TrimmerSnd.mp3");
    // The beard's opacity is itself the progress: each move with the boxes overlapping takes 1
    // off, and below 10 the beard is removed outright. From 100, 91 moves bring it to 9 and the
    // next one ends the trimming.
    if (beard_->opacity() < 10 && beard_->isVisible()) {
        beard_->setOpacity(0);
        beard_->setVisible(false);
        ParticlePlay(beard_->position());
        loop_.stop();
        held_ = SpaTool::None;
        returnTool(SpaTool::Trimmer);
        heldIcon()->runAction(act::sequence({act::delay(0.7), act::show()}));
        lockActivity(0.7f);
    } else if (beard_->opacity() >= 10) {
        beard_->setOpacity(static_cast<std::uint8_t>(beard_->opacity() - 1));
    }
}
