/*
 * The playing flag guards both calls, so id_ is never overwritten while its loop is still on.
 */
#include "frame/LoopSound.h"

#include "engine/engine.h"

void LoopSound::start(const std::string& file) {
    if (playing_) return;
    id_ = engine::Engine::current().audio().playEffect(file, true, 1.0f, 0.0f, 1.0f);
    playing_ = true;
}

void LoopSound::stop() {
    if (!playing_) return;
    playing_ = false;
    engine::Engine::current().audio().stopEffect(id_);
}
