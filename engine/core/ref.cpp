/*
 * Weak holders share one slot, made on first request and nulled on destruction.
 */
#include "engine/ref.h"

namespace engine {

Ref::~Ref() {
    if (weak_) *weak_ = nullptr;
}

std::shared_ptr<Ref*> Ref::weakSlot() {
    if (!weak_) weak_ = std::make_shared<Ref*>(this);
    return weak_;
}

}  // namespace engine
