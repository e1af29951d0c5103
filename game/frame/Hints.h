#pragma once
// Marks the nodes a scene's touch tests hit, so that the hints overlay can outline them: the
// same sprites the scene tests, marked where it builds them.

#include <initializer_list>

#include "engine/node.h"

inline void markHint(engine::Hint kind, std::initializer_list<engine::Node*> nodes) {
    for (engine::Node* n : nodes)
        if (n) n->setHint(kind);
}

template <class Range>
void markHints(engine::Hint kind, const Range& nodes) {
    for (engine::Node* n : nodes)
        if (n) n->setHint(kind);
}
