#pragma once
// The parts of the bride's face, shared by the make-up level that chooses them and the dress-up
// level that shows them again: where each sits on the face, its picture before any choice, and
// the make-up category that changes it.

#include "engine/geometry.h"

struct FacePart {
    int category;         // 0: the white of the eyes, which nothing changes
    const char* picture;  // before any choice; empty draws nothing
    engine::Vec2 at;
};

// In the make-up level's order, bottom to top.
inline constexpr FacePart kFaceParts[] = {
    {0, "M_WhiteEye.png", {372, 563}},
    {4, "M_EyeBall.png", {372, 566}},
    {6, "", {372, 571}},
    {5, "", {372, 571}},
    {2, "", {379, 472}},
    {1, "", {373, 605}},
    {8, "M_UseObj8_0.png", {372, 426}},
    {9, "", {376, 222}},
    {7, "M_UseObj7_0.png", {345, 435}},
    {3, "", {374, 381}},
    {10, "", {450, 496}},
    {11, "", {377, 742}},
};
