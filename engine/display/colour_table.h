// The colour table: 256 indexed colours with optional names, shared by the
// window palette and the PostScript device.
#pragma once

#include <cstdint>
#include <string_view>

namespace vesk {

inline constexpr int kColorCount = 256;
// A colour name keeps at most this many units.
inline constexpr std::size_t kMaxColorNameLength = 19;

struct ColorEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool defined = false;
    char16_t name[kMaxColorNameLength + 1] = {};
};

// Back to the colours of a fresh engine: the default colours defined with
// empty names, every other entry free; the PostScript colours alike.
void ResetColorTable();

// Defines an entry on the window palette (the integer parts of the components,
// held to 0..255) and in the PostScript table (the components as given). The
// name is cut to kMaxColorNameLength units. An index outside 0..255 is ignored.
void SetDeviceColor(int index, std::u16string_view name, double red, double green, double blue);

// The entry's name when it is defined, else null; the components are given in
// both cases (0 for an index outside the table).
const char16_t* GetColorComponents(int index, double* red, double* green, double* blue);

// The entry, or null for an index outside 0..255.
const ColorEntry* GetColorEntry(int index);

// The index of a colour named so (a non-empty name) or of exactly these
// components (an empty name); else the highest free entry, which takes the
// colour, else the nearest defined one; -1 when none is near.
int FindColorIndex(std::u16string_view name, double red, double green, double blue);

// The PostScript device's own copy of a colour, as fractions: a component
// above 1 and below 256 is read as 0..255, others are kept. Indexes outside
// 0..255 are ignored, and read as false.
void SetPostscriptColor(int index, double red, double green, double blue);
bool GetPostscriptColor(int index, double* red, double* green, double* blue);

} // namespace vesk
