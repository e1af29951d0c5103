#include "levels/ceremony/Mandap.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/actions.h"
#include "frame/FrameConstants.h"
#include "frame/Pictures.h"
#include "frame/SpriteHelper.h"

using namespace engine;

namespace {

// A picture's opacity: open (or opening) until its arrow is tapped, idle again once it closes.
constexpr int kPictureOpen = 253;
constexpr int kPictureIdle = opacity::kIdle;

// Where each tool's decoration goes up on the altar; 3 and 7 are the full-screen pictures.
constexpr Vec2 kPlaces[Mandap::kTools + 1] = {{},         {201, 523}, {565, 538}, {384, 512},
                                              {397, 486}, {548, 839}, {547, 632}, {384, 512}};
constexpr float kToolX[Mandap::kTools + 1] = {0, 210, 560, 210, 560, 210, 560, 385};

bool isPicture(int n) {
    return n == 3 || n == 7;
}

}  // namespace

Mandap::Mandap() : LevelScene("Mandap") {}

bool Mandap::init() {
    if (!frameSetUp()) return false;
    probe_ = SH.GetSprite(this, 0.5f, "CloseNormal.png", {384, 512}, 500);
    probe_->setVisible(false);
    probe_->setOpacity(0);
    Sprite* bg = SH.GetSprite(this, 1, "MndpBG.png", {384, 512});
    tallScreen({bg});
    buildAltar();

    ToolPanelLayout layout;
    layout.allAt(6);  // over the fire pit and the props, whose art reaches into the panel
    for (int n = 1; n <= kTools; ++n)
        layout.tools.push_back({pictureName("MndpBTool%d.png", n), {kToolX[n], 150}, (n - 1) / 2});
    panel_.build(this, layout, sx, sy, offset);
    for (int n = 2; n <= kTools; ++n) panel_.tool(n)->setOpacity(opacity::kDisabled);

    buildDecorations();
    hand_.build(this);
    // Tool 5 waits behind a rewarded video until one has been watched in this run.
    Sprite* box5 = panel_.tool(5);
    badge_ = SH.GetSprite(box5, 1, "UI_VidBtn.png", SpriteHelper::GetMid(box5));
    if (vidAdBtn(LEVEL, 1, 1)) badge_->setOpacity(0);

    panel_.arrive();
    reward_.build(this, "RVA_Pop_TextI.png");
    popupFirst(reward_);
    setsetting();
    scheduleUpdate();
    return true;
}

void Mandap::buildAltar() {
    SH.GetSprite(this, 1, "MndpCarp.png", {384, 313});
    Sprite* couple = SH.GetSprite(this, 1, "MndpChar1.png", {384, 595});
    couple->runAction(act::repeatForever(act::sequence(
        {act::delay(2.5), act::call([couple] { couple->setPicture("MndpChar2.png"); }),
         act::delay(0.25), act::call([couple] { couple->setPicture("MndpChar1.png"); })})));
    SH.GetSprite(this, 1, "MndpObj1.png", {60, 185});
    SH.GetSprite(this, 1, "MndpObj2.png", {730, 240});

    Sprite* pit = SH.GetSprite(this, 1, "MndpKundB.png", {390, 295}, 1);
    const Vec2 mid = SpriteHelper::GetMid(pit);
    Sprite* fire = SH.GetSprite(pit, 1, "MndpFireAnim1.png", {mid.x, mid.y + 50});
    std::vector<std::string> flames;
    for (int n = 25; n >= 1; --n) flames.push_back(pictureName("MndpFireAnim%d.png", n));
    fire->runAction(act::repeatForever(act::animate(std::move(flames), 0.1)));
    SH.GetSprite(pit, 1, "MndpKundF.png", mid);
}

void Mandap::buildDecorations() {
    for (int n = 1; n <= kTools; ++n) {
        const std::string picture = pictureName("MndpUTool%d.png", n);
        if (!isPicture(n)) {
            decorations_[static_cast<std::size_t>(n)] = SH.GetSprite(this, 1, picture, kPlaces[n]);
            decoration(n)->setVisible(false);
            continue;
        }
        Sprite* shown = SH.GetSprite(this, 0, picture, kPlaces[n], 7);
        decorations_[static_cast<std::size_t>(n)] = shown;
        Sprite* arrow =
            SH.GetSprite(shown, 1, "PanNext.png", {700, 880 + static_cast<float>(offset)});
        (n == 3 ? close3_ : close7_) = arrow;
    }
}

void Mandap::update(float) {
    reward_.poll(this, "You Have Unlocked New Item!", [this] {
        badge_->setOpacity(0);
        vidAdBtn(LEVEL, 1, 1) = 1;
    });
}

// ---- touch ----

bool Mandap::toolLive(int n) const {
    return panel_.tool(n)->opacity() == opacity::kIdle && !activityLock_;
}

bool Mandap::toolReady(int n, Vec2 p) const {
    return panel_.tool(n)->boundingBox().contains(p) && toolLive(n);
}

// The arrow lives in the picture, so the touch is taken into the picture's own space.
bool Mandap::closeHit(int n, Vec2 p) const {
    const Sprite* picture = decoration(n);
    return picture->opacity() == kPictureOpen &&
           closeArrow(n)->boundingBox().contains(
               picture->convertToNodeSpace(convertToWorldSpace(p)));
}

bool Mandap::chainExtension(Vec2 p) {
    if (panel_.nextHit(p) && !activityLock_) {
        turnPage(+1);
        return true;
    }
    if (panel_.prevHit(p) && !activityLock_) {
        turnPage(-1);
        return true;
    }
    // Each picture's arrow is tested after the tools of its page and those before it.
    for (int n = 1; n <= kTools; ++n) {
        if (toolReady(n, p)) {
            if (isPicture(n))
                openPicture(n);
            else if (n == 5 && badge_->opacity() == opacity::kIdle)
                reward_.open();
            else
                takeTool(n, p);
            return true;
        }
        if (isPicture(n) && closeHit(n, p)) {
            closePicture(n);
            return true;
        }
    }
    return false;
}

void Mandap::levelHints(HintList& out) {
    panel_.hints(out, !activityLock_);
    for (int n = 1; n <= kTools; ++n) {
        out.tap(panel_.tool(n), toolLive(n));
        const bool locked = n == 5 && badge_->opacity() == opacity::kIdle;
        if (isPicture(n))
            out.tap(closeArrow(n), decoration(n)->opacity() == kPictureOpen);
        else
            out.drop(decoration(n), dragging_ == n || (toolLive(n) && !locked));
    }
}

void Mandap::touchMove(Vec2 p) {
    if (dragging_ == 0) return;
    hand_.follow(p);
    probe_->setPosition(p);
    if (probe_->boundingBox().intersects(decoration(dragging_)->boundingBox())) place(dragging_);
}

void Mandap::touchUp(Vec2) {
    if (dragging_ == 0) return;
    const Sprite* box = panel_.tool(dragging_);
    dragging_ = 0;
    hand_.sprite()->runAction(
        act::sequence({act::moveTo(0.7, box->position()), DragImage::parkStep()}));
    lockActivity(0.7f);
}

void Mandap::turnPage(int step) {
    sfx("ButtonTapSFX.mp3");
    lockActivity(1.0f);
    panel_.turn(step);
}

void Mandap::takeTool(int n, Vec2 p) {
    sfx("ToolTapSFX.mp3");
    dragging_ = n;
    activityLock_ = true;  // held until the drop or the way back says otherwise
    hand_.sprite()->stopAllActions();
    hand_.take(pictureName("MndpUTool%d.png", n), p);
}

void Mandap::place(int n) {
    dragging_ = 0;
    Sprite* deco = decoration(n);
    hand_.sprite()->runAction(
        act::sequence({act::moveTo(0.5, deco->position()), DragImage::parkStep()}));
    // Tool 3 and tool 7 open pictures, so after 2 and 6 their boxes come alive.
    deco->runAction(act::sequence({act::delay(0.5), act::show(), act::call([this, n, deco] {
                                       SH.PlayParticleComp(this, deco->position());
                                       panel_.tool(n)->setOpacity(opacity::kDisabled);
                                       panel_.tool(n + 1)->setOpacity(opacity::kIdle);
                                   })}));
    lockActivity(0.5f);
}

void Mandap::openPicture(int n) {
    sfx("ToolTapSFX.mp3");
    activityLock_ = true;  // for as long as the picture is up
    panel_.tool(n)->setOpacity(opacity::kDisabled);
    Sprite* picture = decoration(n);
    picture->setOpacity(kPictureOpen);
    picture->runAction(act::easeBackOut(act::scaleTo(0.5, 1.0f)));
}

void Mandap::closePicture(int n) {
    sfx("ToolTapSFX.mp3");
    Sprite* picture = decoration(n);
    // Closed at once, so a second tap while it shrinks cannot close it again.
    picture->setOpacity(kPictureIdle);
    picture->stopAllActions();  // an opening cut short must not bring it back up
    picture->runAction(act::easeBackIn(act::scaleTo(0.5, 0.0f)));
    lockActivity(0.5f);
    if (n == 3)
        panel_.tool(4)->setOpacity(opacity::kIdle);
    else
        nextArrival(0.5f);
}
