// The font table (indexes 1 to 64) that text attributes name fonts by, with
// the size map of each font, and the PostScript font names of the same
// indexes.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

inline constexpr int kFontCount = 64;
inline constexpr std::size_t kMaxFontNameLength = 63;
inline constexpr std::size_t kMaxFaceNameLength = 31;
// Requested sizes 0 to 48 have an entry in the size map.
inline constexpr int kFontSizeCount = 49;
inline constexpr std::u16string_view kDefaultPostscriptFont = u"Times-Roman";

struct FontEntry {
    std::u16string name; // empty: the entry is free
    // The face found on the system for the name, filled by the display
    // device's font enumeration; empty until then.
    std::u16string faceName;
    int style = 0;
    int weight = 0;
    double widthRatio = 0;
    // The listed sizes as given (those within 0..48), in order: what the
    // parameter file writes back.
    std::vector<int> listedSizes;
    // For each requested size, the listed size to use; all 0 without sizes.
    std::array<int, kFontSizeCount> sizeMap{};
};

// Every entry free; the PostScript names back to "Times-Roman".
void ResetFontTable();

// Defines font `index` from a name (cut to 63 units) and listed sizes; sizes
// outside 0..48 are ignored. An index outside 1..64 is written to the error
// file and nothing changes.
void SetFontEntry(int index, std::u16string_view name, std::span<const int> sizes);

// Records the face found on the system for entry `index` (the name cut to 31 units); an index
// outside 1..64 is ignored.
void SetFontFace(int index, std::u16string_view face, int style, int weight, double widthRatio);

// The name in the entry, or null for an index outside 1..64 or a free entry.
const char16_t* GetFontName(int index);

// The entry, or null for an index outside 1..64.
const FontEntry* GetFontEntry(int index);

// The first index holding exactly that name (cut to 63 units), 0 when none.
int FindFontIndex(std::u16string_view name);

// The index of the name, which takes the first free entry when absent; 0 for
// an empty name or a full table.
int AddFont(std::u16string_view name);

// PostScript font names, indexes 1 to 64; other indexes are refused (false,
// null), and setting one says so in the error file.
bool SetPostscriptFontName(int index, std::u16string_view name);
const char16_t* GetPostscriptFontName(int index);

} // namespace vesk
