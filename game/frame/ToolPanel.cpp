#include "frame/ToolPanel.h"

#include <algorithm>
#include <cmath>

#include "app/globals.h"
#include "engine/actions.h"
#include "frame/SpriteHelper.h"

using namespace engine;

void ToolPanel::build(Node* scene, const ToolPanelLayout& layout, float sx, float sy, int offset) {
    sx_ = sx;
    sy_ = sy;
    const float off = static_cast<float>(offset);
    auto at = [&](Vec2 p) { return Vec2{p.x * sx, p.y * sy - off}; };

    panel_ = SH.GetSprite(scene, 1, layout.panelPicture, at(layout.panelAt));
    panel_->setScale(sx, sy);
    next_ = SH.GetSprite(scene, 0, "PanNext.png", at(layout.nextArrowAt), layout.z);
    prev_ = SH.GetSprite(scene, 0, "PanNext.png", at(layout.prevArrowAt), layout.z);
    prev_->setFlippedX(true);
    prev_->setOpacity(kFaded);
    close_ = SH.GetSprite(scene, 0, "M_ClosePan.png", at(layout.closeAt), layout.z);

    for (const PanelTool& t : layout.tools) {
        Sprite* s = SH.GetSprite(scene, 1, t.picture, {t.at.x * sx, t.at.y * sy - kRise - off});
        s->setScale(sx, sy);
        tools_.push_back(s);
        upY_.push_back(t.at.y * sy - off);
        moves_.emplace_back();
        pageOf_.push_back(t.page);
        pages_ = std::max(pages_, t.page + 1);
    }
}

void ToolPanel::arrive() {
    spinIn(next_, 0.7, 0.8);
    spinIn(prev_, 0.7, 0.8);
    rise(0, 0.7, 0.8);
}

// Two turns, plus what a cut-short spin left of its last one, so the sprite ends upright.
float ToolPanel::turns(const Sprite* s) {
    return 720 + std::fmod(360 - std::fmod(s->rotation(), 360.0f), 360.0f);
}

void ToolPanel::spinIn(Sprite* s, double delay, double seconds) {
    spin(s, act::sequence({act::delay(delay), act::spawn({act::rotateBy(seconds, turns(s)),
                                                          act::scaleTo(seconds, sx_, sy_)})}));
}

void ToolPanel::spinOut(Sprite* s, double seconds) {
    spin(s, act::spawn({act::rotateBy(seconds, turns(s)), act::scaleTo(seconds, 0.0f)}));
}

// An arrow sent away while it is still spinning in must stay away, or it would come back over
// the close button: the new spin replaces the old one.
void ToolPanel::spin(Sprite* s, const act::ActionPtr& a) {
    RefPtr<Action>& last = s == next_ ? spins_[0] : s == prev_ ? spins_[1] : spins_[2];
    if (last) s->stopAction(last.get());
    last = a;
    s->runAction(a);
}

void ToolPanel::rise(int page, double delay, double seconds) {
    for (std::size_t i = 0; i < tools_.size(); ++i)
        if (pageOf_[i] == page) moveTool(i, delay, seconds, upY_[i], true);
}

void ToolPanel::sink(int page, double seconds) {
    for (std::size_t i = 0; i < tools_.size(); ++i)
        if (pageOf_[i] == page) moveTool(i, 0, seconds, upY_[i] - kRise * sy_, false);
}

// A tool that is sent down while it is still coming up (or the other way round) goes from
// where it is to where it belongs: the new move replaces the old one instead of fighting it.
void ToolPanel::moveTool(std::size_t i, double delay, double seconds, float y, bool bounce) {
    Sprite* t = tools_[i];
    if (moves_[i]) t->stopAction(moves_[i].get());
    act::ActionPtr move = act::moveTo(seconds, {t->position().x, y});
    moves_[i] = act::sequence({act::delay(delay), bounce ? act::easeBackOut(move) : move});
    t->runAction(moves_[i]);
}

void ToolPanel::turn(int step) {
    Sprite* pressed = step > 0 ? next_ : prev_;
    pressed->runAction(
        act::sequence({act::scaleTo(0.1, 0.9f * sx_, 0.9f * sy_), act::scaleTo(0.1, sx_, sy_)}));
    const int old = page_;
    page_ = std::clamp(page_ + step, 0, pages_ - 1);
    (step > 0 ? prev_ : next_)->setOpacity(kEnabled);
    if (page_ == old) return;
    rise(page_, 0.3, 0.7);
    sink(old, 0.7);
    if (page_ == pages_ - 1) next_->setOpacity(kFaded);
    if (page_ == 0) prev_->setOpacity(kFaded);
}

void ToolPanel::openStrip() {
    sink(page_, 0.5);
    spinOut(next_, 0.5);
    spinOut(prev_, 0.5);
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
