// The face cover and the cleansing cycle of a page: the scrub uncovers the face pack, the
// shower washes it and the dirt away and leaves drops, the towel wipes the drops off.

#include <vector>

#include "app/globals.h"
#include "engine/actions.h"
#include "frame/FrameConstants.h"
#include "frame/Pictures.h"
#include "levels/grooming/SpaLevel.h"
#include "levels/grooming/SpaTables.h"

using namespace engine;

// ---- the cover ----

void SpaLevel::Clear_Texture() {
    if (IPhone5) setScaleY(1.0f);
    for (Sprite* m : masks_) {
        m->setLocalZOrder(2);
        m->setOpacity(opacity::kIdle);
        m->setVisible(false);
    }
    // The face as it is now, untreated parts only: popped pimples and a beard being trimmed
    // have been lifted above the cover.
    std::vector<Node*> look{bg_, character_};
    for (int i = 0; i < kPimples; ++i)
        if (!popped_[static_cast<std::size_t>(i)]) look.push_back(pimples_[i]);
    look.insert(look.end(), {noseDirt_, dirt_[0], dirt_[1]});
    if (beard_ && !trimStarted_) look.push_back(beard_);
    cover_.fill(look);
    if (IPhone5) setScaleY(0.8f);
}

void SpaLevel::Draw_Texture() {
    for (Sprite* m : masks_) m->setLocalZOrder(2);
    cover_.stamp();
}

// ---- scrub ----

void SpaLevel::scrubMove(Vec2 p, Vec2 prev) {
    const SpaCleansing& c = kSpaCleansing[static_cast<std::size_t>(scrubNumber(held_) - 1)];
    inHand(held_)->setPosition(p + c.scrubOffset);
    mask(c.mask)->setVisible(true);
    // The probe still stands where the last move left it.
    loopWhileOnFace("DRWScrub.mp3");
    // In the scene's own space, not the screen's: on the squeezed tall screen the screen's
    // points would scrub the cover up to 100 units below the finger.
    if (cover_.brushTo(prev, p)) {
        cover_.brush()->setPosition(cover_.brush()->position() + c.brushOffset);
        cover_.probe()->setPosition(cover_.probe()->position() + c.brushOffset);
        Draw_Texture();
    }
    cover_.clearUnderProbe();
    if (cover_.done()) endScrub();
}

void SpaLevel::endScrub() {
    const int k = scrubNumber(held_);
    const SpaCleansing& c = kSpaCleansing[static_cast<std::size_t>(k - 1)];
    Sprite* scrubIcon = heldIcon();
    Sprite* showerIcon = icon(heldPage(), SpaTool::Shower);
    blinkAgain();
    commonEnd();
    after(0.7f, [scrubIcon, k] { scrubIcon->setPicture(pictureName("SBtmTool_%d.png", k)); });
    mask(c.mask)->setLocalZOrder(5);  // above the cover: the whole pack shows
    cover_.resetCheckPoints();
    after(0.7f, [scrubIcon, showerIcon] {
        scrubIcon->setOpacity(kWaiting);
        showerIcon->setOpacity(kReady);
    });
}

// ---- shower ----

void SpaLevel::showerMove(Vec2 p) {
    const SpaCleansing& c = kSpaCleansing[static_cast<std::size_t>(cleansingOf(heldPage()))];
    const Vec2 at = p + Vec2{-20, 120};
    inHand(SpaTool::Shower)->setPosition(at);
    cover_.probe()->setPosition(at);
    loop_.start("DRWShower.mp3");
    if (c.dirt > 0) {
        Sprite* d = dirt(c.dirt);
        if (d->opacity() < 10) {
            d->setOpacity(0);
            d->setVisible(false);
        } else {
            d->setOpacity(static_cast<std::uint8_t>(d->opacity() - 2));
        }
    }
    Sprite* m = mask(c.mask);
    if (m->opacity() < 10) {
        endShower();
        return;
    }
    m->setOpacity(static_cast<std::uint8_t>(m->opacity() - 1));
    for (Sprite* drop : drops_)
        if (!drop->isVisible() && cover_.probeOver(drop)) drop->setVisible(true);
}

void SpaLevel::endShower() {
    const SpaCleansing& c = kSpaCleansing[static_cast<std::size_t>(cleansingOf(heldPage()))];
    Sprite* showerIcon = heldIcon();
    Sprite* towelIcon = icon(heldPage(), SpaTool::Towel);
    emitter(SpaTool::Shower)->setVisible(false);
    commonEnd();
    mask(c.mask)->setOpacity(0);
    if (c.dirt > 0) {
        dirt(c.dirt)->setOpacity(0);
        dirt(c.dirt)->setVisible(false);
        Clear_Texture();  // the cover without that dirt
    }
    after(0.7f, [showerIcon, towelIcon] {
        showerIcon->setOpacity(kWaiting);
        towelIcon->setOpacity(kReady);
    });
    for (Sprite* drop : drops_) drop->setVisible(true);
}

// ---- towel ----

void SpaLevel::towelMove(Vec2 p) {
    inHand(SpaTool::Towel)->setPosition(p);
    cover_.probe()->setPosition(p);
    loopWhileOnFace("DRWtowel_rub.mp3");
    for (Sprite* drop : drops_)
        if (drop->isVisible() && cover_.probeOver(drop)) {
            drop->setVisible(false);
            ++dropCount_;
        }
    if (dropCount_ == kDrops) endTowel();
}

void SpaLevel::endTowel() {
    const int pg = heldPage();
    Sprite* towelIcon = heldIcon();
    const bool lemon = pg == lemonPage();
    // The page starts over: its first tool is ready again.
    Sprite* first =
        lemon ? icon(pg, SpaTool::Lemon)
              : icon(pg, static_cast<SpaTool>(static_cast<int>(SpaTool::Scrub1) + cleansingOf(pg)));
    Sprite* half = lemon ? lemonHalf_ : nullptr;
    dropCount_ = 0;
    commonEnd();
    after(0.7f, [first, half, towelIcon] {
        first->setOpacity(kReady);
        if (half) half->setOpacity(kReady);
        towelIcon->setOpacity(kWaiting);
    });
}
