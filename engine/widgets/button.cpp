#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

namespace engine {

RefPtr<Button> Button::create() {
    return make<Button>();
}

RefPtr<Button> Button::create(const std::string& normalPicture) {
    RefPtr<Button> b = make<Button>();
    b->setNormalPicture(normalPicture);
    return b;
}

Button::Button() {
    RefPtr<TouchListener> l = TouchListener::create();
    l->swallow = true;
    // The listener belongs to this node and is only called while the node is alive.
    l->onBegan = [this](const Touch& t) {
        if (!touchEnabled_ || !hitTest(t.location)) return false;
        if (touchId_ < 0) began(t);
        return true;  // a second finger on a pressed button is taken and ignored
    };
    l->onMoved = [this](const Touch& t) { moved(t); };
    l->onEnded = [this](const Touch& t) { ended(t, false); };
    l->onCancelled = [this](const Touch& t) { ended(t, true); };
    addTouchListener(l);
}

void Button::setNormalPicture(const std::string& picture) {
    picture_ = picture;
    RefPtr<Texture> t = Engine::exists() ? Engine::current().textures().get(picture) : nullptr;
    if (t != texture_) damage();
    texture_ = std::move(t);
    setContentSize(texture_ ? Size{float(texture_->width()), float(texture_->height())} : Size{});
}

void Button::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (!on && pressing_) {
        RefPtr<Button> hold(this);
        cancelPress();
    }
}

bool Button::hitTest(Vec2 world) const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    // A button scaled to nothing has an empty box, which contains no point.
    if (!worldBoundingBox().contains(world)) return false;
    for (const Node* n = parent(); n; n = n->parent())
        if (auto* view = dynamic_cast<const ScrollView*>(n))
            if (!view->viewRect().contains(world)) return false;
    return true;
}

void Button::fire(TouchEventType type) {
    if (!handler_) return;
    Handler h = handler_;  // the handler may replace itself
    h(this, type);
}

void Button::began(const Touch& t) {
    RefPtr<Button> hold(this);
    touchId_ = t.id;
    pressing_ = true;
    highlighted_ = true;
    scroll_.reset();
    for (Node* n = parent(); n; n = n->parent())
        if (auto* view = dynamic_cast<ScrollView*>(n)) {
            scroll_ = WeakPtr<ScrollView>(view);
            break;
        }
    if (ScrollView* view = scroll_.get()) view->childTouchBegan(t);
    fire(TouchEventType::Began);
}

void Button::moved(const Touch& t) {
    if (t.id != touchId_) return;
    RefPtr<Button> hold(this);
    ScrollView* view = scroll_.get();
    if (view && view->childTouchMoved(t) && pressing_) {
        cancelPress();  // the drag scrolls the view now
        return;
    }
    if (!pressing_) return;
    highlighted_ = hitTest(t.location);
    fire(TouchEventType::Moved);
}

void Button::ended(const Touch& t, bool cancelled) {
    if (t.id != touchId_) return;
    RefPtr<Button> hold(this);
    touchId_ = -1;
    bool scrolled = false;
    if (RefPtr<ScrollView> view{scroll_.get()}) scrolled = view->childTouchEnded(t);
    scroll_.reset();
    if (!pressing_) return;
    pressing_ = false;
    highlighted_ = false;
    const bool tap = !cancelled && !scrolled && hitTest(t.location);
    fire(tap ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Button::cancelPress() {
    pressing_ = false;
    highlighted_ = false;
    fire(TouchEventType::Canceled);
}

void Button::onExit() {
    // The director forgets a scene's touches when it leaves; so do we.
    touchId_ = -1;
    pressing_ = false;
    highlighted_ = false;
    scroll_.reset();
    Node::onExit();
}

void Button::cleanup() {
    handler_ = nullptr;  // it may hold the scene that holds this button
    Node::cleanup();
}

void Button::draw(Renderer& r, const Affine& world, float opacity) {
    if (!texture_ || opacity <= 0) return;
    const Quad q =
        pictureQuad(*texture_, world, contentSize(), isFlippedX(), isFlippedY(), Color{}, opacity);
    r.drawQuad(texture_.get(), q, BlendFunc{}, ColorMask{});
}

}  // namespace engine
