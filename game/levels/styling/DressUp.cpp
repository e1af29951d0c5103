/*
 * Lets the player dress the bride from columns of thumbnails, one column per category, with the
 * category buttons spread over three pages. Arrows go through chainExtension() to turn(), category
 * buttons through afterChain() to changeCategory(), and thumbnails arrive in event(), which
 * changes the dress or one part of the face. Face choices are read from and written to
 * MakeUp::choice(), so the face opens with the make-up already chosen. A locked thumbnail opens
 * the reward popup instead, and update() polls it and lifts the lock.
 */
#include "levels/styling/DressUp.h"

#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/particles.h"
#include "frame/FrameConstants.h"
#include "frame/Pictures.h"
#include "frame/SpriteHelper.h"
#include "levels/styling/FaceParts.h"
#include "levels/styling/MakeUp.h"

using namespace engine;

namespace {

// Heights of the three button places on a page, before sy. Category 4 gives (4 - 1) % 3 = 0, so it
// takes 610, the same place as categories 1 and 7.
constexpr float kButtonY[3] = {610, 410, 210};
constexpr Vec2 kPanelAt{582, 50};
// The face is built in its own order, bottom to top, by make-up category.
constexpr int kFaceOrder[] = {0, 4, 8, 6, 5, 1, 2, 10, 9, 7, 11, 3};
// The make-up category each dress-up category changes; the dress (1) is not one.
constexpr int kMakeUpOf[DressUp::kCategories] = {0, 5, 3, 7, 11, 9, 10};
constexpr Vec2 kDressSparkle{430, 535};
constexpr Vec2 kFaceSparkle{415, 785};

// Three categories to a page, counted from 0: 1 to 3 give 0, 4 to 6 give 1, and 7 gives 2.
int pageOf(int k) {
    return (k - 1) / 3;
}

}  // namespace

DressUp::DressUp() : LevelScene("DressUp") {}

bool DressUp::init() {
    if (!frameSetUp()) return false;
    // 0 is no category, so every button answers at first, even the one whose column is already on
    // show.
    current_ = 0;
    page_ = 0;

    Sprite* bg = SH.GetSprite(this, 1, "DUBG.png", {384 * sx, 512 * sy});
    bg->setScale(sx, sy);
    tallScreen({bg});
    SH.GetSprite(this, 1, "DU_Carp.png", {415 * sx, 50 * sy})->setScale(sx, sy);
    dress_ = SH.GetSprite(this, s, "DU_Use1_1.png", {394 * sx, 416 * sy});
    // Must exist before buildFace(), which makes every face part a child of this sprite.
    face_ = SH.GetSprite(this, 0.3f, "DUFace.png", {415 * sx, 803 * sy});
    buildFace();

    down_ = SH.GetSprite(this, 0, "PanNext.png", {95 * sx, 60 * sy}, 6);
    down_->setRotation(90);
    up_ = SH.GetSprite(this, 0, "PanNext.png", {95 * sx, 755 * sy}, 6);
    up_->setRotation(-90);
    up_->setOpacity(opacity::kDisabled);
    for (int k = 1; k <= kCategories; ++k)
        buttons_[index(k)] = SH.GetSprite(this, 0, pictureName("DU_MBtn%d.png", k),
                                          {100 * sx, kButtonY[(k - 1) % 3] * sy}, 5);

    // All the columns are built at the same place and hidden, so no more than one may be shown at
    // a time; showOnlyColumn() does the switching later.
    for (int k = 1; k <= kCategories; ++k) {
        std::vector<std::string> items;
        for (int n = 1; n <= kItems; ++n) items.push_back(pictureName("DU_Side%d_%d.png", k, n));
        ThumbStrip& panel = panels_[index(k)];
        panel.buildColumn(this, kPanelAt, items,
                          [this](Button* b, TouchEventType t) { event(b, t); });
        for (Button* b : panel.thumbs()) b->setScale(0.9f);
        panel.view()->setVisible(false);
        // kLockedItem counts from 1, the thumbs from 0. The badge is a child of the thumbnail, and
        // each category gets one, though only the dress's is lit below.
        Button* locked = panel.thumbs()[kLockedItem - 1];
        Sprite* badge = SH.GetSprite(locked, 1, "UI_VidBtn.png", SpriteHelper::GetMid(locked));
        badge->setVisible(false);
        badge->setOpacity(0);
        badges_[index(k)] = badge;
    }
    // The fourth dress waits for a watched video, once a run.
    if (vidAdBtn(LEVEL, 1, 1) == 0) {
        badges_[0]->setVisible(true);
        // This opacity is the lock itself: event() compares it with kIdle and does not look at
        // visibility.
        badges_[0]->setOpacity(opacity::kIdle);
    }

    showPage(0, true, 0.7);
    ScrollView* first = panels_[0].view();
    down_->runAction(
        act::sequence({act::delay(0.7), act::call([first] {
                           first->jumpToBottom();
                           first->setVisible(true);
                           first->scrollToTop(0.7f);
                       }),
                       act::spawn({act::rotateBy(0.8, 720), act::scaleTo(0.8, sx, sy)})}));
    up_->runAction(act::sequence(
        {act::delay(0.7), act::spawn({act::rotateBy(0.8, 720), act::scaleTo(0.8, sx, sy)})}));
    // The first column shows at once; it only runs up from its end when the arrows come.
    first->setVisible(true);

    setsetting();
    reward_.build(this, "RVA_Pop_TextI.png");
    popupFirst(reward_);
    scheduleUpdate();
    return true;
}

// Each category in kFaceOrder must have an entry in kFaceParts, since part is used without a null
// test. A choice above 0 replaces the default picture: category 5 with choice 3 gives
// M_UseObj5_3.png. Category 0 has no choice and keeps its default.
void DressUp::buildFace() {
    for (int c : kFaceOrder) {
        const FacePart* part = nullptr;
        for (const FacePart& f : kFaceParts)
            if (f.category == c) part = &f;
        const int chosen = c == 0 ? 0 : MakeUp::choice(c);
        const std::string picture =
            chosen > 0 ? pictureName("M_UseObj%d_%d.png", c, chosen) : std::string(part->picture);
        // A part with no picture still gets a sprite, so event() has something to set a picture on
        // later. That form takes no place, hence the setPosition() below.
        Sprite* sprite =
            picture.empty() ? SH.GetSprite(face_) : SH.GetSprite(face_, 1, picture, part->at);
        sprite->setPosition(part->at);
        parts_[static_cast<std::size_t>(c)] = sprite;
    }
}

// pending_ was set by event() before it opened the popup. Zero opacity unlocks the thumbnail in
// this scene, and the stored 1 keeps init() from lighting the dress's badge again.
void DressUp::update(float) {
    reward_.poll(this, "You Have Unlocked New Item!", [this] {
        badges_[index(pending_)]->setOpacity(0);
        vidAdBtn(LEVEL, pending_, 1) = 1;
    });
}

// A page's buttons grow in after the delay, or shrink away.
void DressUp::showPage(int page, bool show, double delay) {
    for (int k = 1; k <= kCategories; ++k) {
        if (pageOf(k) != page) continue;
        Sprite* b = buttons_[index(k)];
        // Stops a grow or shrink still under way, which would otherwise work against the new
        // scaling of the same button.
        b->stopAllActions();
        if (show)
            b->runAction(
                act::sequence({act::delay(delay), act::easeBackOut(act::scaleTo(0.8, 1.0f))}));
        else
            b->runAction(act::scaleTo(0.7, 0.0f));
    }
}

void DressUp::levelHints(HintList& out) {
    // Repeats the conditions of chainExtension(), and the loop below those of afterChain(), so a
    // hint is offered only where a tap would act.
    for (Sprite* a : {down_, up_})
        out.tap(a, !activityLock_ && a->opacity() == opacity::kIdle && a->scaleX() > 0);
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* b = buttons_[index(k)];
        out.tap(b, !activityLock_ && k != current_ && b->scaleX() > 0);
    }
    for (const ThumbStrip& panel : panels_) panel.hints(out, !activityLock_ && reward_.idle());
}

bool DressUp::chainExtension(Vec2 p) {
    if (activityLock_) return false;
    auto usable = [p](const Sprite* a) {
        // The arrows start at scale 0, and the last test keeps them out of use until they begin to
        // grow in.
        return a->boundingBox().contains(p) && a->opacity() == opacity::kIdle && a->scaleX() > 0;
    };
    if (usable(down_)) {
        turn(+1);
        return true;
    }
    if (usable(up_)) {
        turn(-1);
        return true;
    }
    return false;
}

// The caller must have checked the arrow: nothing here keeps page_ within 0 to 2 except the
// disabled opacity set at the ends. Only the buttons change; the column on show and current_ stay
// as they are.
void DressUp::turn(int step) {
    Sprite* pressed = step > 0 ? down_ : up_;
    sfx("ButtonTapSFX.mp3");
    lockActivity(1.0f);
    press(pressed, sx, sy, 0.9f);
    (step > 0 ? up_ : down_)->setOpacity(opacity::kIdle);
    const int old = page_;
    page_ += step;
    showPage(page_, true);
    showPage(old, false);
    if (page_ == 2) down_->setOpacity(opacity::kDisabled);
    if (page_ == 0) up_->setOpacity(opacity::kDisabled);
}

void DressUp::afterChain(Vec2 p) {
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* b = buttons_[index(k)];
        // Buttons of different pages share places, so scale picks the right one: on page 1 a tap
        // at the top place finds 1, 4 and 7 there, and only 4 is larger than nothing.
        if (activityLock_ || k == current_ || b->scaleX() <= 0 || !b->boundingBox().contains(p))
            continue;
        changeCategory(k);
        return;
    }
}

void DressUp::changeCategory(int k) {
    press(buttons_[index(k)]);
    sfx("ToolTapSFX.mp3");
    current_ = k;
    lockActivity(1.0f);
    showOnlyColumn(panels_, index(k));
}

// Acts when the touch ends, and not while the level is locked or the reward popup is busy. The
// button does not carry its category, so each column is asked in turn; indexOf() gives the item
// from 1, or 0 if the button is not in that column.
void DressUp::event(Button* sender, TouchEventType type) {
    if (type != TouchEventType::Ended || activityLock_ || !reward_.idle()) return;
    for (int c = 1; c <= kCategories; ++c) {
        const int n = panels_[index(c)].indexOf(sender);
        if (n == 0) continue;
        if (n == kLockedItem && badges_[index(c)]->opacity() == opacity::kIdle) {
            // Remembered for update(), which learns only that the reward came, not for which
            // category. Nothing is put on here; the player taps the item again once it is
            // unlocked.
            pending_ = c;
            reward_.open();
            return;
        }
        lockActivity(0.5f);
        RefPtr<ParticleSystem> sparkle = ParticleSystem::create("DRWCompPar.plist");
        sparkle->setPosition(c == 1 ? kDressSparkle : kFaceSparkle);
        addChild(sparkle, 100);
        sfx("PSnd1.mp3");
        if (c == 1) {
            dress_->setPicture(pictureName("DU_Use%d_%d.png", 1, n));
            DRESSNO = n;
        } else {
            // Translates to the make-up numbering: item 2 of category 4 becomes make-up category 7
            // and picture M_UseObj7_2.png. Storing n as the choice lets buildFace() show it again
            // next time.
            const int m = kMakeUpOf[index(c)];
            parts_[static_cast<std::size_t>(m)]->setPicture(pictureName("M_UseObj%d_%d.png", m, n));
            MakeUp::choice(m) = n;
        }
        return;
    }
}
