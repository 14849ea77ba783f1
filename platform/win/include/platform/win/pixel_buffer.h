// Large pixel arrays (window framebuffers, bitmaps) on huge pages: the first touch of a buffer
// of a few megabytes then takes a fault per 2 MiB instead of one per 4 KiB page, which on a
// virtual machine is most of the cost of a window's first picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk::win {

// Makes room for n pixels in an empty vector, asking for huge pages where the room is large
// enough to hold one. Only advice: where the kernel has none, the pixels are ordinary memory.
void ReservePixels(std::vector<std::uint32_t>& pixels, std::size_t n);

} // namespace vesk::win
