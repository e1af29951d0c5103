/*
 * Wipes an off-screen picture along the finger's path and counts how far the rub has come. build
 * comes first, since the other methods work on the nodes it makes; fill then paints the cover. On
 * a move, brushTo places brush and probe together, stamp cuts the alpha there, and clearUnderProbe
 * adds the points it meets to the count that done() compares with the needed number.
 */
#include "frame/CoverTarget.h"

#include <cmath>

#include "engine/engine.h"
#include "frame/FrameConstants.h"

using namespace engine;

void CoverTarget::build(Node* parent, Vec2 at, const CoverSettings& settings) {
    RefPtr<RenderTarget> target = RenderTarget::create(kWidth, kHeight);
    target->setPosition(at);
    parent->addChild(target, kZ);
    target_ = target.get();

    RefPtr<Sprite> brush = Sprite::create(settings.brushPicture);
    brush->setScale(settings.brushScale);
    // The brush adds nothing of its own and scales what is there by one minus its alpha: under a
    // brush alpha of 0.25 the cover keeps 0.75 of its alpha.
    brush->setBlendFunc({blend::kZero, blend::kOneMinusSrcAlpha});
    parent->addChild(brush, kHidden);
    brush_ = brush.get();

    RefPtr<Sprite> probe = Sprite::create(settings.probePicture);
    probe->setScale(settings.probeScale);
    parent->addChild(probe, kHidden);
    probe_ = probe.get();

    for (Vec2 p : settings.checkPoints) {
        RefPtr<Sprite> c = Sprite::create(settings.checkPicture);
        c->setScale(settings.checkScale);
        c->setPosition(p);
        parent->addChild(c, kHidden);
        checks_.push_back(c.get());
    }
    needed_ = settings.needed;
}

void CoverTarget::fill(std::initializer_list<Node*> nodes) {
    fill(std::span<Node* const>(nodes.begin(), nodes.size()));
}

void CoverTarget::fill(std::span<Node* const> nodes) {
    Engine::current().director().purgeCachedData();
    target_->clear({0, 0, 0, 255});
    target_->begin();
    for (Node* n : nodes) target_->draw(*n);
    target_->end();
    RenderTarget::flush();
}

void CoverTarget::stamp() {
    Engine::current().director().purgeCachedData();
    RenderTarget::flush();
    target_->begin();
    target_->setColorMask({false, false, false, true});
    target_->draw(*brush_);
    target_->setColorMask({});
    target_->end();
}

bool CoverTarget::brushTo(Vec2 prev, Vec2 cur) {
    const Vec2 back = prev - cur;
    const float d = std::sqrt(back.x * back.x + back.y * back.y);
    // The negated test turns away a NaN distance as well, and keeps zero out of the division
    // below.
    if (!(d > 1)) return false;
    const float n = std::floor(d);
    // From (0, 0) to (10.5, 0), d is 10.5 and n is 10, so the brush lands 9 units short of the
    // finger, at x = 1.5.
    const Vec2 at = cur + back * ((n - 1) / d);
    brush_->setPosition(at);
    probe_->setPosition(at);
    return true;
}

int CoverTarget::clearUnderProbe() {
    const Rect probe = probe_->boundingBox();
    int now = 0;
    for (Sprite* c : checks_) {
        // Opacity is also the counted mark: a point set to 0 is skipped on later passes until
        // resetCheckPoints.
        if (c->opacity() != opacity::kIdle || !probe.intersects(c->boundingBox())) continue;
        c->setOpacity(0);
        ++now;
    }
    cleared_ += now;
    return now;
}

int CoverTarget::underProbe() const {
    const Rect probe = probe_->boundingBox();
    int n = 0;
    for (const Sprite* c : checks_)
        if (probe.intersects(c->boundingBox())) ++n;
    return n;
}

bool CoverTarget::probeOver(const Node* n) const {
    return probe_->boundingBox().intersects(n->boundingBox());
}

void CoverTarget::resetCheckPoints() {
    for (Sprite* c : checks_) c->setOpacity(opacity::kIdle);
    cleared_ = 0;
}
