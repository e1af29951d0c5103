/*
 * Builds a scrolling view with one button per picture and slides it in and out of sight. Both
 * builders size the inner container from the number of pictures, make the view, then add the
 * buttons in the order that indexOf later numbers them by. A builder must run before any slide,
 * since view_ starts null. The slides are relative moves, so they count from wherever the strip
 * stands.
 */
#include "frame/ThumbStrip.h"

#include "engine/actions.h"

using namespace engine;

void ThumbStrip::makeView(Node* parent, Vec2 at, ScrollView::Direction direction, Size view,
                          Size inner) {
    RefPtr<ScrollView> v = ScrollView::create();
    v->setDirection(direction);
    v->setContentSize(view);
    v->setInnerContainerSize(inner);
    v->setBounceEnabled(true);
    v->setScrollBarEnabled(false);
    v->setPosition(at);
    parent->addChild(v);
    view_ = v.get();
}

void ThumbStrip::addThumb(const std::string& picture, Vec2 at, const Button::Handler& handler) {
    RefPtr<Button> b = Button::create(picture);
    b->setPosition(at);
    b->setTouchHandler(handler);
    view_->innerContainer()->addChild(b);
    thumbs_.push_back(b.get());
}

void ThumbStrip::build(Node* parent, Vec2 at, const std::vector<std::string>& pictures,
                       const Button::Handler& handler) {
    makeView(parent, at, ScrollView::Direction::Horizontal, {kWidth, kCell},
             {kCell * static_cast<float>(pictures.size()), kCell});
    // The first button is centred at x 125, the second at 375. Three pictures make the inner
    // container 750 wide, a little less than the 768 view.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        addThumb(pictures[i], {kCell / 2 + kCell * static_cast<float>(i), kCell / 2}, handler);
}

void ThumbStrip::buildColumn(Node* parent, Vec2 at, const std::vector<std::string>& pictures,
                             const Button::Handler& handler) {
    const float height = kRow * static_cast<float>(pictures.size());
    makeView(parent, at, ScrollView::Direction::Vertical, {kColumnWidth, kColumnHeight},
             {kColumnWidth, height});
    // y grows upward, so rows are counted down from the top: three pictures give height 600 and
    // centres at 500, 300 and 100.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        addThumb(pictures[i], {kColumnWidth / 2, height - kRow / 2 - kRow * static_cast<float>(i)},
                 handler);
}

int ThumbStrip::indexOf(const Button* b) const {
    for (std::size_t i = 0; i < thumbs_.size(); ++i)
        if (thumbs_[i] == b) return static_cast<int>(i) + 1;
    return 0;
}

void ThumbStrip::setThumbsEnabled(bool on) {
    for (Button* b : thumbs_) b->setTouchEnabled(on);
}

void ThumbStrip::slideIn() {
    // The call-backs hold the nodes, not the strip, so a strip may be copied or moved freely.
    auto enable = [thumbs = thumbs_](bool on) {
        for (Button* b : thumbs) b->setTouchEnabled(on);
    };
    // The buttons go dead when the 0.5 s delay ends and come alive at 1.2 s, after the rise; the
    // scroll runs on until 1.5 s.
    view_->runAction(act::sequence({act::delay(0.5), act::call([view = view_, enable] {
                                        view->jumpToRight();
                                        view->scrollToLeft(1.0f);
                                        enable(false);
                                    }),
                                    act::easeBackOut(act::moveBy(0.7, {0, kLift})),
                                    act::call([enable] { enable(true); })}));
}

void ThumbStrip::slideOut(float sy) {
    view_->runAction(act::moveBy(0.5, {0, -kLift * sy}));
}

// While slideIn has the buttons switched off they are hinted as dead, whatever `acts` says.
void ThumbStrip::hints(engine::HintList& out, bool acts) const {
    for (engine::Button* b : thumbs_) out.tap(b, acts && b->isTouchEnabled());
}
