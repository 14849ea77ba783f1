// Stand-in for the spaces' transformation table until the spaces bring their own: the slots
// as plain storage, so that the window device can read a space's world window and colour.
#include <array>

#include "display/devices/transform_slots.h"

namespace vesk {
namespace {

struct Slot {
    double window[4] = {};
    double viewport[4] = {};
    int background = 7;
};

std::array<Slot, 100> g_slots{};

Slot* Find(int slot) {
    return slot >= 1 && slot < 100 ? &g_slots[static_cast<std::size_t>(slot)] : nullptr;
}

} // namespace

void SetTransformWindow(int slot, double x1, double x2, double y1, double y2) {
    if (Slot* s = Find(slot)) {
        s->window[0] = x1, s->window[1] = x2, s->window[2] = y1, s->window[3] = y2;
    }
}

bool GetTransformWindow(int slot, double out[4]) {
    const Slot* s = Find(slot);
    if (s == nullptr) return false;
    for (int i = 0; i < 4; ++i)
        out[i] = s->window[i];
    return true;
}

void SetTransformViewport(int slot, double x1, double x2, double y1, double y2) {
    if (Slot* s = Find(slot)) {
        s->viewport[0] = x1, s->viewport[1] = x2, s->viewport[2] = y1, s->viewport[3] = y2;
    }
}

void SetTransformBackground(int slot, int color) {
    if (Slot* s = Find(slot)) s->background = color;
}

int GetTransformBackground(int slot) {
    const Slot* s = Find(slot);
    return s != nullptr ? s->background : 7;
}

} // namespace vesk
