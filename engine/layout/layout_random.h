// The layouts' own pseudo-random numbers: the classic C-runtime sequence, restarted at state 1
// whenever the engine opens, so that a program's runs give the same layouts.
#pragma once

#include <cstdint>

namespace vesk::layout {

// The next number, 0 to 32767.
int LayoutRand();
std::uint32_t GetLayoutRandomState();
void SetLayoutRandomState(std::uint32_t state);

} // namespace vesk::layout
