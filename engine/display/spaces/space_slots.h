// The transformation table: one slot per space (1 to 99) holding the part of the world shown,
// where it is placed in its window's projection box and the background colour.
#pragma once

#include <array>

#include "display/devices/transform_slots.h"
#include "store/record.h"

namespace vesk {

inline constexpr int kSpaceSlotCount = 100;
inline constexpr int kDefaultBackgroundColor = 7;

// Rectangles are kept as xmin, xmax, ymin, ymax.
using SpaceRect = std::array<double, 4>;

struct SpaceSlot {
    SpaceRect window{};   // the world window shown
    SpaceRect viewport{}; // the space projection; all 0 when not given
    int background = kDefaultBackgroundColor;
    bool inUse = false;
};

// The first free slot from 1, marked used and cleared; 0 when all 99 are taken.
int TakeSpaceSlot();
void FreeSpaceSlot(int slot);
// Every slot free again (engine open and close).
void ResetSpaceSlots();

// The slot, or null outside 1..99.
SpaceSlot* GetSpaceSlot(int slot);
// The slot of a space (its NUMTRANS), or null when it holds none.
SpaceSlot* SlotOfSpace(const Record* space);

} // namespace vesk
