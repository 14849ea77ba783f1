// The band masks of the vector image being drawn.
#include "display/render/renderer.h"

namespace vesk {
namespace {
std::int32_t g_bandX = 0, g_bandY = 0;
} // namespace

void SetItemBandMasks(std::int32_t x, std::int32_t y) {
    g_bandX = x, g_bandY = y;
}
std::int32_t ItemBandMaskX() {
    return g_bandX;
}
std::int32_t ItemBandMaskY() {
    return g_bandY;
}

} // namespace vesk
