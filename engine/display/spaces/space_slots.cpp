/*
 * Hands out numbered slots from a fixed table that holds the world window, viewport and background
 * of each space. A bit mask beside the table finds the first free number; taking and freeing a
 * slot change the mask and the entry together, and must stay paired. A space reaches its slot
 * through its NUMTRANS, while the setters take a bare number and ignore one outside 1 to 99.
 */
#include "display/spaces/space_slots.h"

#include <bit>
#include <cstdint>

#include "store/store.h"

namespace vesk {
namespace {

std::array<SpaceSlot, kSpaceSlotCount> g_slots;
// One bit per slot in use, so that the first free one is found without a walk.
std::array<std::uint64_t, 2> g_used{1, 0}; // slot 0 is never given out

bool InTable(int slot) {
    return slot >= 1 && slot < kSpaceSlotCount;
}

void MarkUsed(int slot, bool used) {
    const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    if (used)
        g_used[static_cast<std::size_t>(slot / 64)] |= bit;
    else
        g_used[static_cast<std::size_t>(slot / 64)] &= ~bit;
}

} // namespace

int TakeSpaceSlot() {
    for (std::size_t word = 0; word < g_used.size(); ++word) {
        // Counting the low one bits gives the first free bit. With slots 1 to 63 taken, word 0
        // gives 64 and is passed over, and word 1 gives 0, so slot 64 is handed out. With all 99
        // taken, word 1 gives 36, and slot 100 fails the range test.
        const int free = std::countr_one(g_used[word]);
        const int slot = static_cast<int>(word) * 64 + free;
        if (free < 64 && InTable(slot)) {
            MarkUsed(slot, true);
            g_slots[static_cast<std::size_t>(slot)] = SpaceSlot{};
            g_slots[static_cast<std::size_t>(slot)].inUse = true;
            return slot;
        }
    }
    return 0;
}

void FreeSpaceSlot(int slot) {
    if (!InTable(slot)) return;
    MarkUsed(slot, false);
    g_slots[static_cast<std::size_t>(slot)] = SpaceSlot{};
}

void ResetSpaceSlots() {
    g_slots.fill(SpaceSlot{});
    g_used = {1, 0};
}

SpaceSlot* GetSpaceSlot(int slot) {
    return InTable(slot) ? &g_slots[static_cast<std::size_t>(slot)] : nullptr;
}

SpaceSlot* SlotOfSpace(const Record* space) {
    if (space == nullptr) return nullptr;
    SpaceSlot* slot = GetSpaceSlot(RecGetInt(space, A_ESPACE_NUMTRANS));
    // A slot that has been freed counts as none, even if the space still carries its number.
    return slot != nullptr && slot->inUse ? slot : nullptr;
}

void SetTransformWindow(int slot, double x1, double x2, double y1, double y2) {
    if (SpaceSlot* s = GetSpaceSlot(slot)) s->window = {x1, x2, y1, y2};
}

bool GetTransformWindow(int slot, double out[4]) {
    const SpaceSlot* s = GetSpaceSlot(slot);
    if (s == nullptr) return false;
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = s->window[i];
    return true;
}

void SetTransformViewport(int slot, double x1, double x2, double y1, double y2) {
    if (SpaceSlot* s = GetSpaceSlot(slot)) s->viewport = {x1, x2, y1, y2};
}

void SetTransformBackground(int slot, int color) {
    if (SpaceSlot* s = GetSpaceSlot(slot)) s->background = color;
}

int GetTransformBackground(int slot) {
    const SpaceSlot* s = GetSpaceSlot(slot);
    return s != nullptr ? s->background : kDefaultBackgroundColor;
}

} // namespace vesk
