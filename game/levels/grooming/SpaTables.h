#pragma once
// The spa levels' tables: the two faces with their panels, and what both share.

#include <array>

#include "levels/grooming/SpaLevel.h"

// Where the scrub must pass, over the whole face.
extern const std::array<engine::Vec2, SpaLevel::kCheckPoints> kSpaCheckPoints;

// The drops the shower leaves on the face, each trickling down on its own beat.
struct SpaDrop {
    engine::Vec2 at;
    float delay;
};
extern const std::array<SpaDrop, SpaLevel::kDrops> kSpaDrops;

// A scrub's page: where the scrub sits on the finger, where its brush lands, the face pack it
// uncovers and the dirt the shower then washes away (-1: none).
struct SpaCleansing {
    engine::Vec2 scrubOffset;
    engine::Vec2 brushOffset;
    int mask;  // 1..3
    int dirt;  // 1, 2 or -1
};
extern const std::array<SpaCleansing, 3> kSpaCleansing;

extern const SpaValues kBrideSpa;
extern const SpaValues kGroomSpa;
