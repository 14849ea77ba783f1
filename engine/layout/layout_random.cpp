/*
 * Draws advance one shared 32-bit linear congruential state, wrapping modulo 2^32, and return its
 * bits 16 to 30.
 */
#include "layout/layout_random.h"

namespace vesk::layout {

namespace {
std::uint32_t g_state = 1;
} // namespace

int LayoutRand() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

std::uint32_t GetLayoutRandomState() {
    return g_state;
}

void SetLayoutRandomState(std::uint32_t state) {
    g_state = state;
}

} // namespace vesk::layout
