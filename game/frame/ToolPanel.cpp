#include "frame/ToolPanel.h"

#include <algorithm>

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
        pageOf_.push_back(t.page);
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

void ToolPanel::spinOut(Sprite* s, double seconds) {
    spin(s, 0, seconds, 0, 0);
}

// Turns add up, so two turns always end upright, even across a spin cut short. Scales do not:
// an arrow sent away while it is still spinning in must stay away, or it would come back over
// the close button, so the new scale replaces the old one.
void ToolPanel::spin(Sprite* s, double delay, double seconds, float toX, float toY) {
    s->runAction(act::sequence({act::delay(delay), act::rotateBy(seconds, 720)}));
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
