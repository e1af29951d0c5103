// The serving half of the coffee date: every drag, its drop on the table, the machine or a
// mouth, and the way back when it is let go too early. Each step hands the next one its
// opacity, so the steps can only be done in their order.

#include "levels/courtship/Datting.h"

#include <functional>
#include <vector>

#include "app/globals.h"
#include "engine/actions.h"
#include "frame/FrameConstants.h"
#include "frame/SpriteHelper.h"

using namespace engine;

namespace {

// Serving states kept in opacities.
constexpr int kCoffeeOpen = 253;  // coffee tool: the machine is up
// Differs from kCoffeeOpen so that the cup cannot be taken a second time; returnShort() sets
// kCoffeeOpen again when the cup is let go early.
constexpr int kCupInHand = 251;   // coffee tool: the cup is being carried
// The same number as kCoffeeOpen, without a clash: that one is tested on the coffee tool, this one
// on the table items.
constexpr int kForBride = 253;    // table fries and tissue
constexpr int kForGroom = 252;
// Matches none of the tests in serveTouchDown(), so the item stays on the table but can no longer
// be picked up.
constexpr int kUsedUp = 250;

// Where mouth_ is put for the cup, the bride and the groom. The cup's image then flies on to
// kUnderSpout.
constexpr Vec2 kAtMachine{385, 530};
constexpr Vec2 kAtBride{215, 675};
constexpr Vec2 kAtGroom{575, 700};
constexpr Vec2 kUnderSpout{425, 460};

}  // namespace

// The first match wins, and each branch wants both a hit and the right opacity. All of them need
// the activity lock to be off except the cup's, which needs it on, because openCoffee() holds it
// while the machine is up. Returns whether the touch started something.
bool Datting::serveTouchDown(Vec2 p) {
    auto in = [p](const Node* n) { return n->boundingBox().contains(p); };
    Sprite* fries = panel_.tool(4);
    Sprite* tissue = panel_.tool(5);
    Sprite* coffee = panel_.tool(6);
    if (in(fries) && fries->opacity() == opacity::kIdle && !activityLock_) {
        startDrag(Drag::PanelFries, "DtUseFries.png", p);
    } else if (in(tissue) && tissue->opacity() == opacity::kIdle && !activityLock_) {
        startDrag(Drag::PanelTissue, "DtUseTissue.png", p);
    } else if (in(coffee) && coffee->opacity() == opacity::kIdle && !activityLock_) {
        // The badge is at idle opacity until the reward has been earned, so this tap leads to the
        // popup first.
        if (badge_->opacity() == opacity::kIdle)
            reward_.open();
        else
            openCoffee();
    } else if (in(emptyCup_) && activityLock_ && coffee->opacity() == kCoffeeOpen) {
        // Lifted quietly out of the open machine, whose lock already holds.
        drag_ = Drag::Cup;
        // The image is taken directly and not through startDrag(), which would also play the tap
        // sound.
        dragImage_.take("MkCoffCupU.png", p);
        coffee->setOpacity(kCupInHand);
        emptyCup_->setVisible(false);
    } else if (in(tableFries_) && tableFries_->opacity() == kForBride && !activityLock_) {
        // Takes away the pointer that showHint() drew. The bride's and the groom's branches do the
        // same work; feed() and wipe() read the turn from the opacity later.
        SH.ClearIndication(this);
        startDrag(Drag::TableFries, "DtUseFriesU.png", p);
    } else if (in(tableTissue_) && tableTissue_->opacity() == kForBride && !activityLock_) {
        SH.ClearIndication(this);
        startDrag(Drag::TableTissue, "DtUseTissueU.png", p);
    } else if (in(tableFries_) && tableFries_->opacity() == kForGroom && !activityLock_) {
        SH.ClearIndication(this);
        startDrag(Drag::TableFries, "DtUseFriesU.png", p);
    } else if (in(tableTissue_) && tableTissue_->opacity() == kForGroom && !activityLock_) {
        SH.ClearIndication(this);
        startDrag(Drag::TableTissue, "DtUseTissueU.png", p);
    } else {
        return false;
    }
    return true;
}

// The same tests as serveTouchDown's; the fries and the tissue land on the table first, and
// are taken from there to a mouth after.
void Datting::serveHints(HintList& out) const {
    // Has to change along with serveTouchDown() and dropTarget(), or the hints would point at
    // things that do not respond. A drop with a third argument is offered before its item is
    // lifted, one without while the item is in hand.
    const Sprite* coffee = panel_.tool(6);
    const bool fries = panel_.tool(4)->opacity() == opacity::kIdle && !activityLock_;
    const bool tissue = panel_.tool(5)->opacity() == opacity::kIdle && !activityLock_;
    const bool cup = activityLock_ && coffee->opacity() == kCoffeeOpen;
    auto onTable = [this](const Sprite* item) {
        return (item->opacity() == kForBride || item->opacity() == kForGroom) && !activityLock_;
    };
    out.tap(panel_.tool(4), fries);
    out.tap(panel_.tool(5), tissue);
    out.tap(panel_.tool(6), coffee->opacity() == opacity::kIdle && !activityLock_);
    out.tap(emptyCup_, cup);
    out.tap(tableFries_, onTable(tableFries_));
    out.tap(tableTissue_, onTable(tableTissue_));
    out.drop(tableFries_, drag_ == Drag::PanelFries);
    out.drop(tableFries_, fries, panel_.tool(4));
    out.drop(tableTissue_, drag_ == Drag::PanelTissue);
    out.drop(tableTissue_, tissue, panel_.tool(5));
    out.drop(mouth_, drag_ == Drag::Cup || drag_ == Drag::TableFries || drag_ == Drag::TableTissue);
    out.drop(mouth_, cup, emptyCup_);
    out.drop(mouth_, onTable(tableFries_), tableFries_);
    out.drop(mouth_, onTable(tableTissue_), tableTissue_);
}

// Callers have already checked that the lock is off. The tool or table item keeps its opacity
// during the drag, so a drag that fails needs no state put back.
void Datting::startDrag(Drag kind, const char* pictureName, Vec2 p) {
    sfx("ToolTapSFX.mp3");
    drag_ = kind;
    activityLock_ = true;  // held until the drop or the way back says otherwise
    dragImage_.take(pictureName, p);
}

Sprite* Datting::dropTarget() const {
    switch (drag_) {
        case Drag::PanelFries:
            return tableFries_;
        case Drag::PanelTissue:
            return tableTissue_;
        case Drag::None:
            return nullptr;
        // The cup and both table items share mouth_, so moveMouth() must have placed it before one
        // of them is lifted.
        default:
            return mouth_;
    }
}

void Datting::touchMove(Vec2 p) {
    if (drag_ == Drag::None) return;
    dragImage_.follow(p);
    // The drop happens as soon as the image is over its target, with the finger still down. drop()
    // clears drag_, so later moves and the final touchUp() of the same gesture do nothing.
    if (dragImage_.over(dropTarget())) drop();
}

// Reached with a drag only when the target was missed. The kind is saved first because
// returnShort() needs it after drag_ is cleared.
void Datting::touchUp(Vec2) {
    if (drag_ == Drag::None) return;
    const Drag kind = drag_;
    drag_ = Drag::None;
    returnShort(kind);
}

void Datting::drop() {
    // drag_ is cleared before the step runs, so the step starts once for each drag.
    const Drag kind = drag_;
    drag_ = Drag::None;
    switch (kind) {
        case Drag::PanelFries:
            putOnTable(tableFries_, panel_.tool(4), panel_.tool(5));
            break;
        case Drag::PanelTissue:
            putOnTable(tableTissue_, panel_.tool(5), panel_.tool(6));
            break;
        case Drag::Cup:
            brewCoffee();
            break;
        case Drag::TableFries:
            feed();
            break;
        case Drag::TableTissue:
            wipe();
            break;
        case Drag::None:
            break;
    }
}

// Passes the turn along the panel: the fries disable tool 4 and wake tool 5, the tissue disables
// tool 5 and wakes tool 6. This happens as the image lands after 0.5 s, when the real item takes
// its place.
void Datting::putOnTable(Sprite* item, Sprite* usedTool, Sprite* nextTool) {
    dragImage_.sprite()->runAction(
        act::sequence({act::moveTo(0.5, item->position()), DragImage::parkStep()}));
    // The pointers are captured by copy because the parameters are gone by the time this runs.
    item->runAction(act::sequence({act::delay(0.5), act::show(), act::call([=, this] {
                                       SH.PlayParticleComp(this, item->position());
                                       usedTool->setOpacity(opacity::kDisabled);
                                       nextTool->setOpacity(opacity::kIdle);
                                   })}));
    lockActivity(0.5f);
}

void Datting::openCoffee() {
    sfx("ToolTapSFX.mp3");
    // This opacity lets the cup be lifted and stops the tool itself from opening the machine
    // twice.
    panel_.tool(6)->setOpacity(kCoffeeOpen);
    moveMouth(kAtMachine);
    activityLock_ = true;  // for as long as the machine is up
    coffeePop_->runAction(act::easeBackOut(act::scaleTo(0.5, 1.0f)));
    coffeeBg_->runAction(act::fadeIn(0.5));
    // brewCoffee() moves both back by the same distance, so the two have to be changed together.
    for (Sprite* s : {emptyCup_, coffeePanel_})
        s->runAction(act::sequence(
            {act::delay(0), act::easeBackOut(act::moveBy(0.5, {0, ToolPanel::kRise * sy}))}));
}

// One timeline from the drop: at 0.5 s the filled cup replaces the dragged one, from 3 s to 3.5 s
// the machine goes away, and at 3.5 s the two cups appear on the table. The last cup's sequence
// then turns mouth_ to the bride and points from the fries to her.
void Datting::brewCoffee() {
    dragImage_.sprite()->runAction(
        act::sequence({act::moveTo(0.5, kUnderSpout), DragImage::parkStep()}));
    filledCup_->runAction(act::sequence(
        {act::delay(0.5), act::show(), act::call([this] {
             SH.PlayParticleComp(this, coffeePop_->position());
             panel_.tool(6)->setOpacity(opacity::kDisabled);
             tableFries_->setOpacity(kForBride);
             // Ten rounds of 0.2 s take 2 s, so the pulse ends at 2.5 s, before the machine starts
             // to shrink.
             filledCup_->runAction(act::repeat(
                 act::sequence({act::scaleTo(0.1, 0.9f), act::scaleTo(0.1, 1.0f)}), 10));
         })}));
    coffeePop_->runAction(act::sequence({act::delay(3), act::easeBackIn(act::scaleTo(0.5, 0.0f))}));
    coffeeBg_->runAction(act::sequence({act::delay(3), act::fadeOut(0.5)}));
    for (Sprite* s : {emptyCup_, coffeePanel_})
        s->runAction(act::sequence(
            {act::delay(3), act::easeBackIn(act::moveBy(0.5, {0, -ToolPanel::kRise * sy}))}));
    cupL_->runAction(act::sequence({act::delay(3.5), act::show(), act::call([this] {
                                        SH.PlayParticleComp(this, {390, 500});
                                    })}));
    cupR_->runAction(act::sequence({act::delay(3.5), act::show(), act::delay(1), act::call([this] {
                                        moveMouth(kAtBride);
                                        showHint(tableFries_);
                                    })}));
    // Takes over from the open-ended lock set in openCoffee().
    lockActivity(4.0f);
}

// Called twice, with the fries' opacity telling whose turn it is: at 253 the bride eats and it
// drops to 252, at 252 the groom eats and it drops to 250. The turn is read before it is changed,
// and the captured value decides what is set up next.
void Datting::feed() {
    const bool groom = tableFries_->opacity() == kForGroom;
    tableFries_->setOpacity(groom ? kUsedUp : kForGroom);
    atMouth({act::scaleTo(0.8, 0.0f)}, [this, groom] {
        if (!groom) {
            // The mouth has to move before showHint(), which reads its position for the end of the
            // pointer.
            moveMouth(kAtGroom);
            showHint(tableFries_);
        } else {
            moveMouth(kAtBride);
            showHint(tableTissue_);
            // Until this point the tissue lies on the table without an opacity that lets it be
            // lifted; now wiping can begin.
            tableTissue_->setOpacity(kForBride);
        }
    });
}

// Counts turns as feed() does, the bride first and then the groom. The four moves of 10 cancel
// out, so the tissue ends where it started.
void Datting::wipe() {
    const bool groom = tableTissue_->opacity() == kForGroom;
    tableTissue_->setOpacity(groom ? kUsedUp : kForGroom);
    atMouth({act::moveBy(0.2, {10, 0}), act::moveBy(0.2, {-10, 0}), act::moveBy(0.2, {10, 0}),
             act::moveBy(0.2, {-10, 0})},
            [this, groom] {
                if (!groom) {
                    moveMouth(kAtGroom);
                    showHint(tableTissue_);
                } else {
                    nextArrival(0.5f);  // both mouths are clean: the date is over
                }
            });
}

// The dragged fries or tissue go to the mouth and do their part there; then the image is put
// away, the mouth sparkles, and 0.7 s later the next step is set up.
void Datting::atMouth(std::vector<act::ActionPtr> there, std::function<void()> then) {
    std::vector<act::ActionPtr> steps{act::moveTo(0.5, mouth_->position())};
    steps.insert(steps.end(), there.begin(), there.end());
    // feed() shrinks the shared image to nothing, so its size is restored for the next drag, and
    // only after parking, so that it does not pop up again at the mouth.
    steps.insert(steps.end(), {DragImage::parkStep(), act::scaleTo(0, 1.0f),
                               act::call([this] { SH.PlayParticleComp(this, mouth_->position()); }),
                               act::delay(0.7), act::call(std::move(then))});
    dragImage_.sprite()->runAction(act::sequence(std::move(steps)));
    // Matches both uses: 0.5 s of flight, 0.8 s of eating or wiping (4 moves of 0.2 s) and a 0.7 s
    // pause make 2 s. A longer action needs a longer lock.
    lockActivity(2.0f);
}

void Datting::returnShort(Drag kind) {
    Sprite* image = dragImage_.sprite();
    switch (kind) {
        case Drag::PanelFries:
        case Drag::PanelTissue: {
            Sprite* tool = panel_.tool(kind == Drag::PanelFries ? 4 : 5);
            image->runAction(
                act::sequence({act::moveTo(0.7, tool->position()), DragImage::parkStep()}));
            lockActivity(0.7f);
            break;
        }
        // No timed lock here, unlike the other cases: the lock belongs to the open machine and has
        // to outlast the return. The coffee's opacity and the cup on the panel come back together
        // after 0.7 s.
        case Drag::Cup:
            // The machine stays up and the cup can be taken again.
            image->runAction(
                act::sequence({act::moveTo(0.7, emptyCup_->position()), DragImage::parkStep(),
                               act::call([this] { panel_.tool(6)->setOpacity(kCoffeeOpen); })}));
            emptyCup_->runAction(act::sequence({act::delay(0.7), act::show()}));
            break;
        case Drag::TableFries:
        case Drag::TableTissue: {
            Sprite* item = kind == Drag::TableFries ? tableFries_ : tableTissue_;
            // The pointer was cleared when the item was lifted, so it is drawn again once the
            // image is back.
            image->runAction(
                act::sequence({act::moveTo(0.7, item->position()), DragImage::parkStep(),
                               act::call([this, item] { showHint(item); })}));
            lockActivity(0.7f);
            break;
        }
        case Drag::None:
            break;
    }
}

// Points at wherever mouth_ stands now, so moveMouth() has to come first when the turn changes.
void Datting::showHint(Sprite* from) {
    SH.setMoveIndication(this, from->position(), mouth_->position(), 0);
}
