#include "frame/ThumbStrip.h"

#include "engine/actions.h"

using namespace engine;

void ThumbStrip::build(Node* parent, Vec2 at, const std::vector<std::string>& pictures,
                       const Button::Handler& handler) {
    RefPtr<ScrollView> view = ScrollView::create();
    view->setDirection(ScrollView::Direction::Horizontal);
    view->setContentSize({kWidth, kCell});
    view->setInnerContainerSize({kCell * static_cast<float>(pictures.size()), kCell});
    view->setBounceEnabled(true);
    view->setScrollBarEnabled(false);
    view->setPosition(at);
    parent->addChild(view);
    view_ = view.get();

    for (std::size_t i = 0; i < pictures.size(); ++i) {
        RefPtr<Button> b = Button::create(pictures[i]);
        b->setPosition(kCell / 2 + kCell * static_cast<float>(i), kCell / 2);
        b->setTouchHandler(handler);
        view_->innerContainer()->addChild(b);
        thumbs_.push_back(b.get());
    }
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
