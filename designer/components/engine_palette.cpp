/*
 * Turns colour numbers into RGB values and back over 256 entries. Both directions go through one
 * lookup, which asks the engine while it is open and otherwise reads a table built at compile
 * time. Nothing the engine answers is kept, so a changed palette shows at the next call.
 */
#include "designer/components/engine_palette.h"

#include <array>

#include "vesk/vesk.h"

namespace vesk::designer {
namespace {

constexpr int kEntries = 256;

struct Entry {
    forms::Rgb rgb;
    // Tells a free entry from one that is really black, so that the search by colour can skip it.
    bool defined = false;
};

using Palette = std::array<Entry, kEntries>;

// The colours an engine defines as it opens; the engine only tells them while open.
constexpr Palette OpeningPalette() {
    struct Default {
        int index, red, green, blue;
    };
    constexpr Default defaults[] = {{0, 0, 0, 0},        {1, 255, 0, 0},     {2, 0, 255, 0},
                                    {3, 0, 0, 255},      {4, 255, 255, 0},   {5, 0, 255, 255},
                                    {6, 255, 0, 255},    {7, 255, 165, 0},   {8, 165, 42, 42},
                                    {9, 255, 255, 255},  {10, 255, 127, 80}, {254, 192, 192, 192},
                                    {255, 255, 255, 255}};
    Palette palette{};
    for (const Default& d : defaults)
        palette[static_cast<std::size_t>(d.index)] = {{d.red, d.green, d.blue}, true};
    return palette;
}

constexpr Palette kOpening = OpeningPalette();

// The engine holds its default groups exactly while it is open; asking it for a colour while
// closed would be reported as an error.
bool EngineOpen() {
    return FDefaultNodeGroup != nullptr;
}

// The index must already lie in 0..255: the closed-engine path uses it on the array unchecked.
Entry EntryOf(int index) {
    if (!EngineOpen()) return kOpening[static_cast<std::size_t>(index)];
    double red = 0, green = 0, blue = 0;
    const bool defined = FGetColorValue(index, &red, &green, &blue) != nullptr;
    return {{static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue)}, defined};
}

} // namespace

forms::Rgb EngineColourRgb(std::int32_t number) {
    if (number < 0 || number >= kEntries) return {};
    return EntryOf(number).rgb;
}

std::int32_t EngineColourIndex(forms::Rgb rgb) {
    std::int32_t nearest = 0;
    long nearestDistance = -1;
    for (int i = 0; i < kEntries; ++i) {
        const Entry e = EntryOf(i);
        if (!e.defined) continue;
        // Squared distance, enough for ranking. In the opening palette (250, 160, 5) lies 25 + 25
        // + 25 = 75 from entry 7, which wins.
        const long dr = e.rgb.red - rgb.red, dg = e.rgb.green - rgb.green,
                   db = e.rgb.blue - rgb.blue;
        const long distance = dr * dr + dg * dg + db * db;
        // The lowest exact match wins: opening white stands at 9 and 255, and gives 9.
        if (distance == 0) return i;
        if (nearestDistance < 0 || distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    return nearest;
}

} // namespace vesk::designer
