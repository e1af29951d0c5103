/*
 * Lays out the panel, its arrows, close button and tools, and turns taps into page turns and strip
 * openings by running actions on the sprites. page_ says which page is up and stays the same while
 * a strip is open, so closing the strip brings that page back; opened_ says which strip to send
 * away. build comes first, then buildStrips if tools open strips, because the tap methods call the
 * lock and index the strips stored there.
 */
#include "frame/ToolPanel.h"

#include <algorithm>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "frame/SpriteHelper.h"

using namespace engine;

void ToolPanel::build(Node* scene, const ToolPanelLayout& layout, float sx, float sy, int offset) {
    sx_ = sx;
    sy_ = sy;
    offset_ = static_cast<float>(offset);
    const float off = offset_;
    // Scales first and then subtracts the offset unscaled: a y of 100 with sy 1.2 and offset 20
    // stays at 100.
    auto at = [&](Vec2 p) { return Vec2{p.x * sx, p.y * sy - off}; };

    panel_ = SH.GetSprite(scene, 1, layout.panelPicture, at(layout.panelAt), layout.panelZ);
    panel_->setScale(sx, sy);
    next_ = SH.GetSprite(scene, 0, "PanNext.png", at(layout.nextArrowAt), layout.z);
    prev_ = SH.GetSprite(scene, 0, "PanNext.png", at(layout.prevArrowAt), layout.z);
    prev_->setFlippedX(true);
    prev_->setOpacity(kFaded);
    // Without a close button close_ stays null; usable() and hints() test for that.
    if (layout.closeButton)
        close_ = SH.GetSprite(scene, 0, "M_ClosePan.png", at(layout.closeAt), layout.z);

    for (const PanelTool& t : layout.tools) {
        Sprite* s = SH.GetSprite(scene, 1, t.picture, {t.at.x * sx, t.at.y * sy - kRise - off},
                                 layout.toolZ);
        s->setScale(sx, sy);
        tools_.push_back(s);
        pageOf_.push_back(t.page);
        // Highest page plus one, so tools on pages 0, 0 and 1 give 2. It starts at 1, which keeps
        // the upper bound in turn() from falling below 0.
        pages_ = std::max(pages_, t.page + 1);
    }
}

void ToolPanel::arrive() {
    spinIn(next_, 0.7, 0.8);
    spinIn(prev_, 0.7, 0.8);
    rise(0, 0.7, 0.8);
}

void ToolPanel::spinIn(Sprite* s, double delay, double seconds) {
    spin(s, delay, seconds, sx_, sy_);
}

// Only scale and rotation change here; visibility and opacity stay as they were.
void ToolPanel::spinOut(Sprite* s, double seconds) {
    spin(s, 0, seconds, 0, 0);
}

// Turns add up, so two turns always end upright, even across a spin cut short. Scales do not:
// an arrow sent away while it is still spinning in must stay away, or it would come back over
// the close button, so the new scale replaces the old one.
void ToolPanel::spin(Sprite* s, double delay, double seconds, float toX, float toY) {
    s->runAction(act::sequence({act::delay(delay), act::rotateBy(seconds, 720)}));
    // One slot per sprite, so stopping one scale leaves the others running. The slot's reference
    // also keeps a finished action alive, so stopAction never gets a dangling pointer.
    RefPtr<Action>& last = s == next_ ? scales_[0] : s == prev_ ? scales_[1] : scales_[2];
    if (last) s->stopAction(last.get());
    last = act::sequence({act::delay(delay), act::scaleTo(seconds, toX, toY)});
    s->runAction(last);
}

// Moves add up too, so a page sent down while it is still coming up ends where it belongs.
void ToolPanel::rise(int page, double delay, double seconds) {
    for (std::size_t i = 0; i < tools_.size(); ++i)
        if (pageOf_[i] == page)
            tools_[i]->runAction(act::sequence(
                {act::delay(delay), act::easeBackOut(act::moveBy(seconds, {0, kRise * sy_}))}));
}

// Takes away exactly what rise() adds, so the two must alternate for a page; a second rise in a
// row would leave it too high.
void ToolPanel::sink(int page, double seconds) {
    for (std::size_t i = 0; i < tools_.size(); ++i)
        if (pageOf_[i] == page) tools_[i]->runAction(act::moveBy(seconds, {0, -kRise * sy_}));
}

void ToolPanel::turn(int step) {
    Sprite* pressed = step > 0 ? next_ : prev_;
    pressed->runAction(
        act::sequence({act::scaleTo(0.1, 0.9f * sx_, 0.9f * sy_), act::scaleTo(0.1, sx_, sy_)}));
    const int old = page_;
    page_ = std::clamp(page_ + step, 0, pages_ - 1);
    (step > 0 ? prev_ : next_)->setOpacity(kEnabled);
    // At either end the clamp leaves the page as it was; going on would make the same page rise
    // and sink at once.
    if (page_ == old) return;
    rise(page_, 0.3, 0.7);
    sink(old, 0.7);
    // With two pages, a step on from page 0 fades the next arrow and leaves the previous one live;
    // a middle page of three has both live.
    if (page_ == pages_ - 1) next_->setOpacity(kFaded);
    if (page_ == 0) prev_->setOpacity(kFaded);
}

void ToolPanel::openStrip() {
    sink(page_, 0.5);
    spinOut(next_, 0.5);
    spinOut(prev_, 0.5);
    // Starts 0.2 s after the arrows are gone, since by default the close button stands where the
    // next arrow was.
    spinIn(close_, 0.7, 0.8);
}

void ToolPanel::closeStrip() {
    close_->runAction(act::sequence({act::scaleTo(0.1, 0.9f), act::scaleTo(0.1, 1.0f)}));
    spinOut(close_, 0.5);
    spinIn(next_, 0.5, 0.7);
    spinIn(prev_, 0.5, 0.7);
    rise(page_, 0.5, 0.7);
}

void ToolPanel::pressTool(int n) const {
    tool(n)->runAction(
        act::sequence({act::scaleTo(0.1, 0.9f * sx_, 0.9f * sy_), act::scaleTo(0.1, sx_, sy_)}));
}

// ---- tools that open item strips ----

namespace {
void tapSound(const std::string& file) {
    Engine::current().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
}  // namespace

void ToolPanel::buildStrips(Node* scene, std::span<ThumbStrip> strips, std::span<const int> counts,
                            const std::function<std::string(int, int)>& picture,
                            const Button::Handler& handler, Lock lock) {
    // Only a view of the scene's strips is kept, so they must outlive their use here. `counts` is
    // read just in this call and needs an entry for every strip.
    strips_ = strips;
    lock_ = std::move(lock);
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        std::vector<std::string> thumbs;
        for (int j = 1; j <= counts[i]; ++j) thumbs.push_back(picture(n, j));
        // With offset 0 the 250-tall strip reaches from -275 to -25, just off the bottom edge;
        // slideIn's lift of 300 puts its lower edge at 25.
        strips[i].build(scene, {0, -275 - offset_}, thumbs, handler);
    }
}

void ToolPanel::hints(HintList& out, bool free) const {
    for (Sprite* s : {next_, prev_, close_})
        if (s) out.tap(s, free && s->opacity() == kEnabled);
}

bool ToolPanel::tapArrowsOrClose(Vec2 p) {
    if (nextHit(p)) {
        tapTurn(+1);
    } else if (prevHit(p)) {
        tapTurn(-1);
    } else if (closeHit(p)) {
        tapClose();
    } else {
        return false;
    }
    return true;
}

void ToolPanel::tapTurn(int step) {
    tapSound("ButtonTapSFX.mp3");
    lock_(1.0f);
    turn(step);
}

void ToolPanel::tapClose() {
    tapSound("ButtonTapSFX.mp3");
    lock_(1.0f);
    closeStrip();
    strips_[static_cast<std::size_t>(opened_ - 1)].slideOut(sy_);
}

void ToolPanel::openStripOf(int n) {
    pressTool(n);
    tapSound("ToolTapSFX.mp3");
    // The 1.5 s cover the close button's 0.7 s wait and 0.8 s spin, and the strip's rise and
    // scroll.
    lock_(1.5f);
    opened_ = n;
    openStrip();
    strips_[static_cast<std::size_t>(n - 1)].slideIn();
}

std::pair<int, int> ToolPanel::thumbOf(const Button* b) const {
    // indexOf gives 0 for a button of another strip, which reads as false and moves the search on.
    // The second thumbnail of strip 3 gives {3, 2}.
    for (std::size_t i = 0; i < strips_.size(); ++i)
        if (const int j = strips_[i].indexOf(b)) return {static_cast<int>(i) + 1, j};
    return {0, 0};
}
