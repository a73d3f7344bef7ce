#pragma once
// Category bits of the fixtures of a level. The map layer gives every actor its category and mask from the
// prefix of its body identifier; the world bounds keep the default filter, the debris floor and the moving
// blocks' track bodies set theirs when they are made.
#include <cstdint>

struct CollisionCategory {
    static constexpr int32_t World = 1;
    static constexpr int32_t Blood = 2;
    static constexpr int32_t Larva = 4;
    static constexpr int32_t Block = 8;
    static constexpr int32_t MoveSensor = 16;
    static constexpr int32_t DebrisFloor = 32;
    static constexpr int32_t BlockTrack = 64;
};
