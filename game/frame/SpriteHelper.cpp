/*
 * Builds sprites, hint hands and particle bursts and hands them to a parent node, which keeps them
 * alive; callers get plain pointers that are good only while the node lives. The hint methods
 * share one weak reference to the newest hand, so hiding, showing and clearing need no pointer
 * from the caller. Making a new hint does not remove the previous hand, so ClearIndication belongs
 * between two hints.
 */
#include "frame/SpriteHelper.h"

#include "engine/actions.h"
#include "engine/engine.h"
#include "frame/FrameConstants.h"

using namespace engine;

Sprite* SpriteHelper::GetSprite(Node* parent) {
    RefPtr<Sprite> s = Sprite::create();
    parent->addChild(s, 0);
    return s.get();
}

Sprite* SpriteHelper::GetSprite(Node* parent, float scale, const std::string& picture,
                                Vec2 position) {
    return GetSprite(parent, scale, picture, position, 0);
}

Sprite* SpriteHelper::GetSprite(Node* parent, float scale, const std::string& picture,
                                Vec2 position, int z) {
    RefPtr<Sprite> s = Sprite::create(picture);
    s->setScale(scale);
    s->setPosition(position);
    parent->addChild(s, z);
    return s.get();
}

// Half the content size, in the node's own space: 200 by 100 gives (100, 50).
Vec2 SpriteHelper::GetMid(const Node* node) {
    const Size s = node->contentSize();
    return {s.width / 2, s.height / 2};
}

Sprite* SpriteHelper::makeHint(Node* parent, Vec2 at) {
    Sprite* hand = GetSprite(parent, 1, "handPointer.png", at, 100);
    // ClearIndication finds the hand by this tag, so other children of the parent must not use it.
    hand->setTag(kHintTag);
    hand->setAnchorPoint({0.1f, 0.9f});
    hint_ = WeakPtr<Sprite>(hand);
    return hand;
}

Sprite* SpriteHelper::SetScaleIndication(Node* parent, Vec2 position, float delay) {
    Sprite* hand = makeHint(parent, position);
    // A pulse lasts 0.6 s, so 10000 of them run for 6000 s, or 100 minutes.
    hand->runAction(act::sequence(
        {act::delay(delay),
         act::repeat(act::sequence({act::scaleTo(0.3, 0.8f), act::scaleTo(0.3, 1.0f)}), 10000)}));
    return hand;
}

Sprite* SpriteHelper::setMoveIndication(Node* parent, Vec2 from, Vec2 to, float delay) {
    // Parked at first so that the hand stays out of sight during the delay; each round then places
    // it at the start itself.
    Sprite* hand = makeHint(parent, kParked);
    hand->runAction(act::sequence(
        {act::delay(delay),
         act::repeat(act::sequence({act::place(from), act::show(), act::moveTo(1.0, to),
                                    act::hide(), act::delay(0.2)}),
                     10000)}));
    return hand;
}

Sprite* SpriteHelper::setMoveIndication(Node* parent, Vec2 from, Vec2 via, Vec2 to, float delay) {
    Sprite* hand = makeHint(parent, kParked);
    // A round takes 1 + 1 + 0.2 = 2.2 s, as each leg has its own second whatever its length.
    hand->runAction(act::sequence(
        {act::delay(delay),
         act::repeat(act::sequence({act::place(from), act::show(), act::moveTo(1.0, via),
                                    act::moveTo(1.0, to), act::hide(), act::delay(0.2)}),
                     10000)}));
    return hand;
}

void SpriteHelper::HideIndication() {
    // The weak reference gives null once the hand has gone with its scene, and the call then does
    // nothing.
    if (Sprite* h = hint_.get()) h->setVisible(false);
}

void SpriteHelper::ShowIndication() {
    if (Sprite* h = hint_.get()) h->setVisible(true);
}

void SpriteHelper::ClearIndication(Node* parent) {
    if (parent) {
        if (Node* hand = parent->getChildByTag(kHintTag)) hand->removeFromParent(true);
    }
    // Forgotten even when the parent held no hand; a hand under another parent stays there.
    hint_.reset();
}

ParticleSystem* SpriteHelper::PlayParticle(Node* parent, const std::string& file, Vec2 position,
                                           float duration, int rotation, int z) {
    RefPtr<ParticleSystem> p = ParticleSystem::create(file);
    p->setPosition(position);
    p->setDuration(duration);
    p->setRotation(static_cast<float>(rotation));
    parent->addChild(p, z);
    // The node removes itself after the same time it emits for, so the returned pointer must not
    // be kept beyond `duration`.
    p->runAction(act::sequence({act::delay(duration), act::removeSelf()}));
    return p.get();
}

// Unlike PlayParticle, this sets no duration and queues no removal; how long it emits is left to
// the particle file.
ParticleSystem* SpriteHelper::PlayParticleComp(Node* parent, Vec2 position) {
    RefPtr<ParticleSystem> p = ParticleSystem::create("DRWCompPar.plist");
    p->setPosition(position);
    parent->addChild(p, 100);
    Engine::current().audio().playEffect("PSnd1.mp3", false, 1.0f, 0.0f, 1.0f);
    return p.get();
}
