// Font faces through fontconfig and FreeType, realised at device sizes.
#pragma once

#include "platform/gdi/marker_face.h"
#include "platform/gdi/text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

typedef struct FT_FaceRec_* FT_Face;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace vesk::gdi::detail {

// The family to ask fontconfig for: Windows face names map to Liberation.
std::string FamilyFor(std::u16string_view faceName);

struct Face {
    FT_Face ft = nullptr; // null for the drawn marker face
    bool drawn = false;   // the marker face: glyph i + 1 is the table's character i
    std::string family;
    int unitsPerEm = 2048;
    int ascent = 0;  // Windows ascent, font units
    int descent = 0; // Windows descent, font units
    int avgWidth = 0;
    int maxAdvance = 0;
    // Glyph index and advance in font units, per code point, as looked up.
    mutable std::unordered_map<char32_t, std::pair<std::uint32_t, int>> glyphs;

    const std::pair<std::uint32_t, int>& Lookup(char32_t ch) const;
};

// A font at one device size and angle.
struct RealFont {
    const Face* face = nullptr;
    double em = 0;     // pixels
    double xScale = 1; // horizontal stretch from LogFont::width
    double angle = 0;  // radians, counter-clockwise on screen
    TextMetric metrics;
    cairo_scaled_font_t* scaled = nullptr;

    // Advance of one code point in pixels, unrounded.
    double Advance(char32_t ch) const;
    std::uint32_t Glyph(char32_t ch) const;
};

// `font` in device units. Null when no face can be loaded.
const RealFont* Realize(const LogFont& font, bool antialias);

} // namespace vesk::gdi::detail
