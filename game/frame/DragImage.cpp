/*
 * One sprite, owned by the parent once build has added it, is reused for each drag; build must run
 * before take or over.
 */
#include "frame/DragImage.h"

using namespace engine;

void DragImage::build(Node* parent, Vec2 at) {
    RefPtr<Sprite> s = Sprite::create();
    s->setPosition(at);
    parent->addChild(s, kZ);
    sprite_ = s.get();
}

void DragImage::take(const std::string& picture, Vec2 at) {
    sprite_->setPicture(picture);
    sprite_->setPosition(at);
}

bool DragImage::over(const Node* target) const {
    return sprite_->boundingBox().intersects(target->boundingBox());
}
