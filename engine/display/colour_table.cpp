/*
 * Keeps two parallel tables of 256 colours, one of byte components with names for the window
 * palette and one of doubles for PostScript output, in a single object filled with the defaults on
 * first use. SetDeviceColor writes both tables, SetPostscriptColor only the second, and
 * FindColorIndex may define a window entry while it looks one up. Each of these writes raises the
 * shared changed flag, which decides whether ResetColorTable has work to do, and a window write is
 * also passed on through SyncWindowPalette.
 */
#include "display/colour_table.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "display/devices/window/window_device.h"

namespace vesk {
namespace {

struct PostscriptColor {
    double red = 0;
    double green = 0;
    double blue = 0;
};

struct ColorTables {
    std::array<ColorEntry, kColorCount> window;
    std::array<PostscriptColor, kColorCount> postscript;
    // Set by every write since the defaults were filled in: a reset of unchanged tables (every
    // open) then costs nothing.
    bool changed = false;
};

struct DefaultColor {
    int index;
    std::uint8_t red, green, blue;
};

// Indexes 11 to 253 are left free, so the first colour FindColorIndex has to add lands at 253, the
// next at 252, and so on downwards.
constexpr DefaultColor kDefaultColors[] = {
    {0, 0, 0, 0},        {1, 255, 0, 0},     {2, 0, 255, 0},     {3, 0, 0, 255},
    {4, 255, 255, 0},    {5, 0, 255, 255},   {6, 255, 0, 255},   {7, 255, 165, 0},
    {8, 165, 42, 42},    {9, 255, 255, 255}, {10, 255, 127, 80}, {254, 192, 192, 192},
    {255, 255, 255, 255}};

ColorTables& Tables();

bool InTable(int index) {
    return index >= 0 && index < kColorCount;
}

// The palette takes the integer part; a component beyond 0..255 (or not a
// number) is held to the range rather than wrapped.
std::uint8_t PaletteComponent(double value) {
    // Written as a negated test because every comparison with NaN is false, which sends NaN to 0
    // here instead of into the cast below.
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    return static_cast<std::uint8_t>(value);
}

void SetWindowColor(int index, std::u16string_view name, double red, double green, double blue) {
    Tables().changed = true;
    ColorEntry& entry = Tables().window[index];
    entry.red = PaletteComponent(red);
    entry.green = PaletteComponent(green);
    entry.blue = PaletteComponent(blue);
    const std::size_t n = std::min(name.size(), kMaxColorNameLength);
    // Blanking the whole array removes the tail of a longer earlier name and leaves a terminator,
    // as at most 19 of the 20 units are then copied.
    std::fill(std::begin(entry.name), std::end(entry.name), u'\0');
    std::copy_n(name.data(), n, entry.name);
    entry.defined = true;
    SyncWindowPalette(index);
}

void FillDefaults(ColorTables& tables) {
    // Both tables are emptied first, so colours and names defined since the last fill do not
    // survive beside the defaults.
    tables.window.fill(ColorEntry{});
    tables.postscript.fill(PostscriptColor{});
    for (const DefaultColor& c : kDefaultColors) {
        ColorEntry& e = tables.window[c.index];
        e.red = c.red;
        e.green = c.green;
        e.blue = c.blue;
        e.defined = true;
        tables.postscript[c.index] = {c.red / 255.0, c.green / 255.0, c.blue / 255.0};
    }
}

// The default colours are there before the first open too.
ColorTables& Tables() {
    // The initialiser fills a local object, because calling Tables() from inside its own static
    // initialisation would be undefined behaviour.
    static ColorTables tables = [] {
        ColorTables t;
        FillDefaults(t);
        return t;
    }();
    return tables;
}

} // namespace

void ResetColorTable() {
    ColorTables& tables = Tables();
    if (!tables.changed) return;
    FillDefaults(tables);
    tables.changed = false;
    SyncWindowPalette(-1);
}

void SetDeviceColor(int index, std::u16string_view name, double red, double green, double blue) {
    if (!InTable(index)) return;
    SetWindowColor(index, name, red, green, blue);
    SetPostscriptColor(index, red, green, blue);
}

const char16_t* GetColorComponents(int index, double* red, double* green, double* blue) {
    const ColorEntry* entry = GetColorEntry(index);
    const ColorEntry none{};
    const ColorEntry& e = entry != nullptr ? *entry : none;
    if (red != nullptr) *red = e.red;
    if (green != nullptr) *green = e.green;
    if (blue != nullptr) *blue = e.blue;
    // The pointer leads into the table itself, so a later redefinition of the entry or a reset
    // changes the text behind it.
    return entry != nullptr && entry->defined ? entry->name : nullptr;
}

const ColorEntry* GetColorEntry(int index) {
    return InTable(index) ? &Tables().window[index] : nullptr;
}

int FindColorIndex(std::u16string_view name, double red, double green, double blue) {
    // Components are compared as the palette holds them.
    const int r = PaletteComponent(red);
    const int g = PaletteComponent(green);
    const int b = PaletteComponent(blue);
    // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so the first defined
    // entry always replaces the starting value.
    constexpr long kFarthest = 200000;
    long nearestDistance = kFarthest;
    int nearest = -1;
    int lastFree = -1;
    const auto& window = Tables().window;
    for (int i = 0; i < kColorCount; ++i) {
        const ColorEntry& e = window[i];
        if (!e.defined) {
            lastFree = i;
            continue;
        }
        const long dr = e.red - r, dg = e.green - g, db = e.blue - b;
        if (!name.empty()) {
            if (name == std::u16string_view(e.name)) return i;
        } else if (dr == 0 && dg == 0 && db == 0) {
            return i;
        }
        const long distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index among equally near entries.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    // Reached only after the full scan, so a match at a higher index wins over a free entry at a
    // lower one.
    if (lastFree >= 0) {
        SetWindowColor(lastFree, name, red, green, blue);
        return lastFree;
    }
    return nearest;
}

void SetPostscriptColor(int index, double red, double green, double blue) {
    if (!InTable(index)) return;
    // Above 1 and below 256 is a 0..255 value; 1 itself is full intensity.
    const auto fraction = [](double v) { return v > 1 && v < 256 ? v / 255 : v; };
    Tables().changed = true;
    // Each component is converted alone: 127.5 becomes 0.5, while 0.5 and 300 stay as they are.
    Tables().postscript[index] = {fraction(red), fraction(green), fraction(blue)};
}

bool GetPostscriptColor(int index, double* red, double* green, double* blue) {
    if (!InTable(index)) return false;
    const PostscriptColor& c = Tables().postscript[index];
    if (red != nullptr) *red = c.red;
    if (green != nullptr) *green = c.green;
    if (blue != nullptr) *blue = c.blue;
    return true;
}

} // namespace vesk
