/*
 * Runs a pair-matching card game as one scene. init() draws two random orders, one of rings and
 * one of cells, and places the cards from them, each with its ring number as its tag. A tap goes
 * through chainExtension() to turn(), which compares the tags of two picks and starts the timed
 * actions for the outcome. activityLock_ holds back taps while those actions play, so lock times
 * and action lengths must be changed together.
 */
#include "levels/courtship/MiniGame.h"

#include <algorithm>
#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "frame/FrameConstants.h"
#include "frame/SpriteHelper.h"

using namespace engine;

namespace {

constexpr Vec2 kBoard{385, 425};
constexpr float kColumnX[4] = {145, 305, 465, 625};
constexpr float kRowY[4] = {182, 343, 505, 666};
const std::string kFaceDown = "MGRing0.png";

std::string ringPicture(int ring) {
    return "MGRing" + std::to_string(ring) + ".png";
}

// Draws until the number is not in the array yet, then stores it at fill. Slot 0 is unused, and
// zeros mark slots still undrawn. With every number taken the loop would never end, so getRand()
// and getRandPos() check the fill index first.
template <std::size_t N>
void drawNew(std::array<int, N>& order, int& fill) {
    const int hi = static_cast<int>(N) - 1;
    int v;
    do {
        v = Engine::current().random().uniformInt(1, hi);
    } while (std::find(order.begin() + 1, order.end(), v) != order.end());
    order[static_cast<std::size_t>(fill++)] = v;
}

}  // namespace

MiniGame::MiniGame() : LevelScene("MiniGame") {}

void MiniGame::getRand() {
    if (ringFill_ <= kRings) drawNew(ringOrder_, ringFill_);
}

void MiniGame::getRandPos() {
    if (cellFill_ <= kCards) drawNew(cellOrder_, cellFill_);
}

Vec2 MiniGame::cellPosition(int c) const {
    // Cell 6 gives i = 5, so column 1 and row 1: {305, 343} before scaling.
    const int i = c - 1;
    return {kColumnX[i % 4] * sx, kRowY[i / 4] * sy};
}

bool MiniGame::init() {
    if (!frameSetUp()) return false;
    for (int i = 0; i < kRings; ++i) getRand();
    for (int i = 0; i < kCards; ++i) getRandPos();

    Sprite* bg = SH.GetSprite(this, 1, "MGBG.png", {384 * sx, 512 * sy});
    bg->setScale(sx, sy);
    setsetting();
    tallScreen({bg});

    for (const char* picture : {"MGFrame.png", "MGBG1.png"})
        SH.GetSprite(this, 1, picture, {kBoard.x * sx, kBoard.y * sy})->setScale(sx, sy);
    // The markers only hold the cells' places, under the background.
    for (int c = 1; c <= kCards; ++c)
        SH.GetSprite(this, 1, kFaceDown, cellPosition(c), -50)->setScale(sx, sy);
    for (int k = 1; k <= kCards; ++k) {
        Sprite* card = SH.GetSprite(this, 1, kFaceDown, cellPosition(cellOrder(k)));
        card->setScale(sx, sy);
        // Cards 9 to 16 repeat the rings of cards 1 to 8: card 11 gets the ring of card 3, which
        // makes the pair.
        card->setTag(ringOrder(k > kRings ? k - kRings : k));
        cards_[static_cast<std::size_t>(k)] = card;
    }
    return true;
}

// The picture changes at half a second, when the card has no width, and the whole turn takes one
// second.
void MiniGame::flip(Sprite* c, const std::string& picture) {
    c->runAction(act::sequence({act::scaleTo(0.5, 0.0f, 1.0f),
                                act::call([c, picture] { c->setPicture(picture); }),
                                act::scaleTo(0.5, 1.0f, 1.0f)}));
}

bool MiniGame::cardLive(int b) const {
    // Opacity is the card's state: turn() takes it off kIdle, and the fadeIn that ends turnBack
    // makes the card tappable again.
    return !activityLock_ && card(b)->opacity() == opacity::kIdle;
}

void MiniGame::levelHints(HintList& out) {
    for (int b = 1; b <= kCards; ++b) out.tap(card(b), cardLive(b));
}

bool MiniGame::chainExtension(Vec2 p) {
    for (int b = 1; b <= kCards; ++b) {
        if (card(b)->boundingBox().contains(p) && cardLive(b)) {
            turn(b);
            return true;
        }
    }
    return false;
}

void MiniGame::turn(int b) {
    sfx("ToolTapSFX.mp3");
    lastCard_ = b;
    activityLock_ = true;
    Sprite* c = card(b);
    c->setOpacity(opacity::kOpen);
    flip(c, ringPicture(c->tag()));

    if (picks_ == 0) {
        picks_ = 1;
        firstCard_ = b;
        firstRing_ = c->tag();
        lockActivity(1.0f);
        return;
    }

    picks_ = 2;
    secondCard_ = b;
    Sprite* first = card(firstCard_);
    if (c->tag() == firstRing_) {
        for (Sprite* s : {first, c}) {
            s->runAction(act::sequence({act::delay(1.5), act::hide()}));
            s->setOpacity(250);  // gone for good
        }
        picks_ = 0;
        ++pairs_;
        if (pairs_ == kRings) {
            // The lock stays set: the board is done.
            runAction(
                act::sequence({act::delay(1.5), act::call([this] { finale(); }), act::delay(0.8),
                               act::call([] { Engine::current().director().popScene(); })}));
        } else {
            lockActivity(1.5f);
            firstCard_ = secondCard_ = 0;
        }
        return;
    }

    // The wait of 1.5 s leaves the second card open for half a second after its flip. With the
    // turn back this adds up to 2.5 s, the time of the lock below.
    auto turnBack = [](Sprite* s) {
        return act::sequence({act::delay(1.5), act::scaleTo(0.5, 0.0f, 1.0f),
                              act::call([s] { s->setPicture(kFaceDown); }),
                              act::scaleTo(0.5, 1.0f, 1.0f), act::fadeIn(0)});
    };
    first->runAction(turnBack(first));
    c->runAction(act::sequence({turnBack(c), act::call([this] {
                                    picks_ = 0;
                                    firstCard_ = secondCard_ = 0;
                                })}));
    lockActivity(2.5f);
}

void MiniGame::finale() {
    // The sparkle follows the half of the deal the last card came from.
    RefPtr<ParticleSystem> burst =
        ParticleSystem::create(lastCard_ <= kRings ? "ToolFin_5.plist" : "DRWCompPar.plist");
    burst->setPosition(kBoard.x * sx, kBoard.y * sy);
    addChild(burst, 100);
    sfx("PSnd1.mp3");
}
