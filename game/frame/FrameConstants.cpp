/*
 * Gives tap feedback as two-step scale actions that run on after the call returns, and plays
 * one-shot effects.
 */
#include "frame/FrameConstants.h"

#include "engine/actions.h"
#include "engine/engine.h"

using namespace engine;

void press(Node* n, float end, float down) {
    n->runAction(act::sequence({act::scaleTo(0.1, down), act::scaleTo(0.1, end)}));
}

void press(Node* n, float endX, float endY, float downFactor) {
    // With endX 2 and downFactor 0.9, x dips to 1.8 and returns to 2.
    n->runAction(act::sequence(
        {act::scaleTo(0.1, endX * downFactor, endY * downFactor), act::scaleTo(0.1, endX, endY)}));
}

unsigned sfx(const std::string& file) {
    return Engine::current().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
