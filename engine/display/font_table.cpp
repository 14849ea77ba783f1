/*
 * Keeps the font slots and PostScript names in one static table, built on first use and reached
 * through Tables(). Defining a slot runs SetFontEntry, which withdraws the old name from the name
 * index, builds the size map and asks the system for a face; the enumeration callback hands that
 * face back through SetFontFace. Callers count indexes from 1 while the arrays count from 0. Code
 * that renames a slot must keep the name index in step, and code that writes a table must set the
 * changed flag, or the next reset would leave the old contents.
 */
#include "display/font_table.h"

#include "files/text/text_file.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/text.h"
#include "store/error_files.h"
#include "vesk/vesk.h"

#include <bit>
#include <cstdint>
#include <unordered_map>

namespace vesk {
namespace {

struct FontTables {
    std::array<FontEntry, kFontCount> fonts;
    // Name -> the indexes holding it (bit i - 1 for index i), so that a lookup
    // by name finds the first of them at once.
    std::unordered_map<std::u16string, std::uint64_t> byName;
    std::array<std::u16string, kFontCount> postscript;
    // Set by every write since the last reset: a reset of unchanged tables (every open) then
    // costs nothing.
    bool changed = true;

    // Does a real reset because changed starts out true; this is how the PostScript names get
    // their default.
    FontTables() { Reset(); }
    void Reset() {
        if (!changed) return;
        fonts.fill(FontEntry{});
        byName.clear();
        postscript.fill(std::u16string(kDefaultPostscriptFont));
        changed = false;
    }
};

FontTables& Tables() {
    static FontTables tables;
    return tables;
}

bool InTable(int index) {
    return index >= 1 && index <= kFontCount;
}

// Needs an index in 1..64: index 1 gives bit 0 and index 64 gives bit 63, the full width of the
// mask.
std::uint64_t Bit(int index) {
    return std::uint64_t{1} << (index - 1);
}

// Must run while the entry still holds its old name, which is the key searched for. With one name
// on indexes 3 and 7 the mask is 68; removing 3 leaves 64, and removing 7 as well erases the key,
// so no mask of 0 stays in the map.
void Unname(FontTables& t, int index) {
    FontEntry& entry = t.fonts[index - 1];
    if (entry.name.empty()) return;
    const auto it = t.byName.find(entry.name);
    if (it != t.byName.end() && (it->second &= ~Bit(index)) == 0) t.byName.erase(it);
}

// Every size without its own entry takes the nearest listed size of 1..48,
// the smaller one on a tie.
void FillSizeMap(FontEntry& entry) {
    entry.sizeMap.fill(0);
    std::array<bool, kFontSizeCount> listed{};
    bool any = false;
    for (int size : entry.listedSizes) {
        listed[size] = true;
        entry.sizeMap[size] = size;
        any = any || size >= 1;
    }
    // Size 0 does not count as a source, so a list holding only 0 leaves the map all 0.
    if (!any) return;
    // With 10 and 14 listed, 12 finds both at distance 2 and takes 10 because the lower side is
    // tested first; 13 takes 14, and 0 takes 10.
    for (int size = 0; size < kFontSizeCount; ++size) {
        if (listed[size]) continue;
        for (int d = 1; d < kFontSizeCount; ++d) {
            const int below = size - d, above = size + d;
            if (below >= 1 && listed[below]) {
                entry.sizeMap[size] = below;
                break;
            }
            if (above < kFontSizeCount && listed[above]) {
                entry.sizeMap[size] = above;
                break;
            }
        }
    }
}

} // namespace

void ResetFontTable() {
    Tables().Reset();
}

void SetFontEntry(int index, std::u16string_view name, std::span<const int> sizes) {
    if (!InTable(index)) {
        if (TextFile* errors = ErrorStream()) {
            WriteFormatted(*errors, u"Parameter File : FFont %d \t", index);
            WriteText(*errors, u"invalid font index \n\n");
        }
        return;
    }
    FontTables& t = Tables();
    t.changed = true;
    Unname(t, index);
    FontEntry& entry = t.fonts[index - 1];
    entry.listedSizes.clear();
    for (int size : sizes)
        if (size >= 0 && size < kFontSizeCount) entry.listedSizes.push_back(size);
    FillSizeMap(entry);
    // The first plain face of the name on the system; none found leaves the face data.
    constexpr std::uint32_t kTrueTypeFont = 4;
    gdi::EnumFontFamilies(gdi::GetScreenDC(), name,
                          [index](const gdi::LogFont& font, const gdi::TextMetric& metrics) {
                              return VeskEnumFontFamilyProcedure(&font, &metrics, kTrueTypeFont,
                                                                 index);
                          });
    // An empty name leaves the entry free and out of the name index.
    entry.name.assign(name.substr(0, kMaxFontNameLength));
    if (!entry.name.empty()) t.byName[entry.name] |= Bit(index);
}

void SetFontFace(int index, std::u16string_view face, int style, int weight, double widthRatio) {
    if (!InTable(index)) return;
    Tables().changed = true;
    FontEntry& entry = Tables().fonts[index - 1];
    entry.faceName.assign(face.substr(0, kMaxFaceNameLength));
    entry.style = style;
    entry.weight = weight;
    entry.widthRatio = widthRatio;
}

const char16_t* GetFontName(int index) {
    if (!InTable(index)) return nullptr;
    const FontEntry& entry = Tables().fonts[index - 1];
    // The pointer leads into the entry's own string, so redefining the entry or resetting the
    // table can invalidate it.
    return entry.name.empty() ? nullptr : entry.name.c_str();
}

const FontEntry* GetFontEntry(int index) {
    return InTable(index) ? &Tables().fonts[index - 1] : nullptr;
}

int FindFontIndex(std::u16string_view name) {
    const FontTables& t = Tables();
    // Entries hold names cut to their length, so a longer name finds its cut form.
    const auto it = t.byName.find(std::u16string(name.substr(0, kMaxFontNameLength)));
    // The lowest set bit is the smallest index: mask 68 has bits 2 and 6, so the answer is 2 + 1 =
    // 3.
    return it == t.byName.end() ? 0 : std::countr_zero(it->second) + 1;
}

int AddFont(std::u16string_view name) {
    if (name.empty()) return 0;
    if (const int index = FindFontIndex(name)) return index;
    const FontTables& t = Tables();
    for (int index = 1; index <= kFontCount; ++index) {
        if (t.fonts[index - 1].name.empty()) {
            SetFontEntry(index, name, {});
            return index;
        }
    }
    return 0;
}

bool SetPostscriptFontName(int index, std::u16string_view name) {
    if (!InTable(index)) {
        if (TextFile* errors = ErrorStream()) {
            WriteFormatted(*errors, u"Parameter File : PSPOLICE %d \t", index);
            WriteText(*errors, u"invalid postscript font index \n\n");
        }
        return false;
    }
    Tables().changed = true;
    Tables().postscript[index - 1].assign(name);
    return true;
}

const char16_t* GetPostscriptFontName(int index) {
    return InTable(index) ? Tables().postscript[index - 1].c_str() : nullptr;
}

} // namespace vesk
