// Qt keys as the window layer's virtual-key codes.
#pragma once

#include <cstdint>

namespace vesk::win::qt {

// 0 for a key the window layer has no code for.
std::uint32_t VirtualKeyOf(int qtKey);

} // namespace vesk::win::qt
