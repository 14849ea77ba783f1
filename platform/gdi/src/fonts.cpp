/*
 * Turns a font request into a scaled cairo font with pixel metrics, glyph numbers and advances.
 * Realize asks FindFace for a face, which is either the built-in marker face drawn by code or a
 * font file chosen by fontconfig, and then derives sizes from the face's font units. One static
 * FontSystem caches faces, their cairo counterparts and realised fonts; the latter two depend on
 * the faces and are therefore released first. Lookup remembers glyphs and advances in font units,
 * which Advance scales to pixels. ReleaseFontResources empties everything, so pointers handed out
 * earlier end there.
 */
#include "fonts.h"

#include "platform/text/utf.h"

#include <algorithm>
#include <cairo-ft.h>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <map>
#include <memory>
#include <numbers>
#include <tuple>

namespace vesk::gdi::detail {

namespace {

struct FontSystem {
    FT_Library library = nullptr;
    // Keyed by file path and index within the file, so different names that resolve to the same
    // file share one face.
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;
    // The key holds name, weight, italic, height, width, escapement and antialiasing, in the order
    // Realize builds it.
    std::map<std::tuple<std::u16string, int, bool, int, int, int, bool>, std::unique_ptr<RealFont>>
        real;
    // Holds one cairo reference per face, given back in Clear.
    std::map<const Face*, cairo_font_face_t*> cairoFaces;

    ~FontSystem() { Clear(); }
    // Realised fonts go first because they point to faces and use the cairo faces. The maps end up
    // empty, so the destructor can run this again after ReleaseFontResources without freeing
    // anything twice.
    void Clear() {
        for (auto& [key, f] : real)
            cairo_scaled_font_destroy(f->scaled);
        real.clear();
        for (auto& [face, cf] : cairoFaces)
            cairo_font_face_destroy(cf);
        cairoFaces.clear();
        // cairo may still cache its face; its user-data callback frees
        // cairo's FreeType face when cairo lets go.
        for (auto& [key, f] : faces)
            if (f->ft) FT_Done_Face(f->ft);
        faces.clear();
    }
};

FontSystem& System() {
    static FontSystem system;
    return system;
}

// cairo recognises user data by the address of the key; its content is not used.
const cairo_user_data_key_t kFaceKey{};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can have in UTF-8
               // text, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The average width as the older font tables define it: lowercase letters
// and space weighted by their frequency in text. The Liberation faces give
// the same value as the faces they stand in for this way, while their own
// average field counts every glyph and comes out a quarter wider.
int WeightedAverageWidth(FT_Face ft) {
    // Weights for a to z and then the space. They add up to 1000, which is why the sum is divided
    // by 1000: a face whose advances are all 600 gives 600.
    static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                         56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    long sum = 0;
    for (int k = 0; k < 27; ++k) {
        const FT_ULong c = k < 26 ? static_cast<FT_ULong>('a' + k) : ' ';
        const FT_UInt glyph = FT_Get_Char_Index(ft, c);
        // One missing glyph makes the average meaningless, so 0 tells LoadFace to keep the value
        // it has. Loading without scaling gives advances in font units.
        if (glyph == 0 || FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE) != 0) return 0;
        sum += ft->glyph->advance.x * kWeights[k];
    }
    return static_cast<int>(sum / 1000);
}

// Lets fontconfig choose the closest installed font and returns its face from the cache or newly
// opened. The result may belong to another family than the one asked for; null means that no file
// was found or it could not be opened.
Face* LoadFace(const std::string& family, int weight, bool italic) {
    FontSystem& sys = System();
    // Created on first use, and again after ReleaseFontResources has reset it.
    if (!sys.library && FT_Init_FreeType(&sys.library) != 0) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight <= 0 ? FW_NORMAL : weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to precede the match: they add the configured aliases and fill in
    // what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    FcChar8* matched = nullptr;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetString(match, FC_FAMILY, 0, &matched);
    // The strings belong to the match pattern, so they are copied before it is destroyed.
    const std::string path = file ? reinterpret_cast<const char*>(file) : "";
    const std::string matchedFamily = matched ? reinterpret_cast<const char*>(matched) : family;
    FcPatternDestroy(match);
    if (path.empty()) return nullptr;

    auto key = std::make_pair(path, index);
    auto it = sys.faces.find(key);
    if (it != sys.faces.end()) return it->second.get();
    FT_Face ft = nullptr;
    if (FT_New_Face(sys.library, path.c_str(), index, &ft) != 0) return nullptr;
    auto face = std::make_unique<Face>();
    face->ft = ft;
    face->family = matchedFamily;
    // Later code divides by this value, so a face that reports none gets 2048.
    face->unitsPerEm = ft->units_per_EM > 0 ? ft->units_per_EM : 2048;
    face->maxAdvance = ft->max_advance_width;
    // The Windows ascent and descent describe the text cell that Realize works with. They are used
    // only if their sum is above zero, because Realize divides by it.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        face->ascent = os2->usWinAscent;
        face->descent = os2->usWinDescent;
        face->avgWidth = os2->xAvgCharWidth;
    } else {
        face->ascent = ft->ascender;
        // FreeType counts the descender as negative below the baseline; descent is kept positive
        // here.
        face->descent = -ft->descender;
        face->avgWidth = face->maxAdvance / 2;
    }
    // Replaces either average above when the face has all 27 glyphs.
    if (const int weighted = WeightedAverageWidth(ft); weighted > 0) face->avgWidth = weighted;
    // cairo gets a face of its own: it sets sizes and transforms on it,
    // which would disturb the metrics read from ours.
    FT_Face forCairo = nullptr;
    if (FT_New_Face(sys.library, path.c_str(), index, &forCairo) != 0) {
        // Clear closes only faces that are in the map, and this one is not stored yet.
        FT_Done_Face(ft);
        return nullptr;
    }
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(forCairo, 0);
    // Ties the second FreeType face to the cairo face, which may outlive our reference to it while
    // cairo caches it.
    cairo_font_face_set_user_data(cf, &kFaceKey, forCairo,
                                  [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
    // The pointer serves as key and stays valid, because moving the unique_ptr into the map does
    // not move the face.
    sys.cairoFaces.emplace(face.get(), cf);
    Face* raw = face.get();
    sys.faces.emplace(key, std::move(face));
    return raw;
}

// The marker face's glyph of a character: its place in the table plus one, 0 for none.
std::uint32_t MarkerGlyph(char32_t ch) {
    for (std::size_t i = 0; i < kStyleMarkerCharacters.size(); ++i)
        if (static_cast<unsigned char>(kStyleMarkerCharacters[i].code) == ch)
            return static_cast<std::uint32_t>(i + 1);
    return 0;
}

// Draws a glyph of the marker face in font space (one em, y down, the baseline at 0) for cairo
// to fill: the shape fills the em, centred between the descent and the ascent.
cairo_status_t RenderMarkerGlyph(cairo_scaled_font_t*, unsigned long index, cairo_t* cr,
                                 cairo_text_extents_t* extents) {
    // Set before the index check, so an unknown character still takes up one em, as Lookup
    // reports.
    extents->x_advance = 1;
    if (index == 0 || index > kStyleMarkerCharacters.size()) return CAIRO_STATUS_SUCCESS;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (const MarkerPolygon& polygon : MarkerOutline(kStyleMarkerCharacters[index - 1].shape)) {
        // Shifts the outline to the middle of the em and flips it to y down. The em reaches from
        // 0.8 above the baseline to 0.2 below, so its middle is 0.3 above: outline point (0, 0)
        // lands at (0.5, -0.3).
        for (std::size_t i = 0; i < polygon.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, 0.5 + polygon[i].first,
                                                     -(0.3 + polygon[i].second));
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    return CAIRO_STATUS_SUCCESS;
}

// The marker face as the metrics see it: a square em with the usual share above the baseline.
Face* LoadMarkerFace() {
    FontSystem& sys = System();
    // Only a key in the map shared with font files; it is never opened.
    const auto key = std::make_pair(std::string("built-in marker face"), 0);
    if (auto it = sys.faces.find(key); it != sys.faces.end()) return it->second.get();
    auto face = std::make_unique<Face>();
    // Makes Lookup use the marker table instead of FreeType.
    face->drawn = true;
    face->family = text::ToUtf8(kMarkerFaceName);
    face->unitsPerEm = 1000;
    // Ascent and descent add up to the em, so cell height and em height are the same for this
    // face.
    face->ascent = 800;
    face->descent = 200;
    face->avgWidth = face->maxAdvance = 1000;
    cairo_font_face_t* cf = cairo_user_font_face_create();
    cairo_user_font_face_set_render_glyph_func(cf, RenderMarkerGlyph);
    sys.cairoFaces.emplace(face.get(), cf);
    Face* raw = face.get();
    sys.faces.emplace(key, std::move(face));
    return raw;
}

// The face of a name: the marker face is drawn, every other one is what fontconfig finds.
Face* FindFace(std::u16string_view faceName, int weight, bool italic) {
    const std::u16string_view name = faceName.substr(0, 31);
    if (EqualsIgnoreCase(text::ToUtf8(name), text::ToUtf8(kMarkerFaceName)))
        return LoadMarkerFace();
    return LoadFace(FamilyFor(faceName), weight, italic);
}

} // namespace

// Replaces common Windows font names, in any letter case, by Liberation families; "ARIAL" gives
// "Liberation Sans". A name that is not listed is returned as it is, for fontconfig to match.
std::string FamilyFor(std::u16string_view faceName) {
    static const std::pair<const char*, const char*> kMap[] = {
        {"", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Microsoft Sans Serif", "Liberation Sans"},
        {"MS Shell Dlg", "Liberation Sans"},
        {"MS Shell Dlg 2", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},
        {"Verdana", "Liberation Sans"},
        {"Segoe UI", "Liberation Sans"},
        {"System", "Liberation Sans"},
        {"Small Fonts", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"MS Serif", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"Lucida Console", "Liberation Mono"},
        {"Consolas", "Liberation Mono"},
        {"Fixedsys", "Liberation Mono"},
    };
    const std::string name = text::ToUtf8(faceName.substr(0, 31));
    for (const auto& [windows, family] : kMap) {
        if (EqualsIgnoreCase(name, windows)) return family;
    }
    return name;
}

// Works out a character once per face and remembers it. Values are in unscaled font units, so one
// entry serves all sizes. A glyph that cannot be loaded gets an advance of 0.
const std::pair<std::uint32_t, int>& Face::Lookup(char32_t ch) const {
    auto it = glyphs.find(ch);
    if (it != glyphs.end()) return it->second;
    if (drawn) return glyphs.emplace(ch, std::make_pair(MarkerGlyph(ch), unitsPerEm)).first->second;
    const std::uint32_t glyph = FT_Get_Char_Index(ft, ch);
    const int advance = FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE) == 0
                            ? static_cast<int>(ft->glyph->advance.x)
                            : 0;
    return glyphs.emplace(ch, std::make_pair(glyph, advance)).first->second;
}

// From font units to pixels: 1024 units in an em of 2048 at 16 pixels give 8, and 12 with a
// stretch of 1.5.
double RealFont::Advance(char32_t ch) const {
    return face->Lookup(ch).second * em / face->unitsPerEm * xScale;
}

std::uint32_t RealFont::Glyph(char32_t ch) const {
    return face->Lookup(ch).first;
}

// Returns the cached font for these properties or builds it, and null if no face is found. The
// cache owns the result and may be emptied by a later call that adds a font, so callers must not
// keep the pointer.
const RealFont* Realize(const LogFont& font, bool antialias) {
    const int weight = font.weight <= 0 ? FW_NORMAL : std::min(font.weight, 1000);
    auto key = std::make_tuple(font.faceName, weight, font.italic, font.height, font.width,
                               font.escapement, antialias);
    FontSystem& sys = System();
    if (auto it = sys.real.find(key); it != sys.real.end()) return it->second.get();
    // Zooming makes endless sizes; a realised font lives only for one call,
    // so the cache can start again when it grows large.
    if (sys.real.size() >= 256) {
        for (auto& [k, f] : sys.real)
            cairo_scaled_font_destroy(f->scaled);
        sys.real.clear();
    }
    const Face* face = FindFace(font.faceName, weight, font.italic);
    if (!face) return nullptr;

    auto real = std::make_unique<RealFont>();
    real->face = face;
    const double cellUnits = face->ascent + face->descent;
    // Height 0 means a cell of 16. For a face with an em of 2000 units and a cell of 2300, height
    // 23 and height -20 both give an em of 20 pixels.
    const int cell = font.height == 0 ? 16 : font.height;
    // A positive height is the cell (ascent + descent), a negative one the em.
    real->em = cell > 0 ? cell * face->unitsPerEm / cellUnits : -static_cast<double>(cell);
    const double toPx = real->em / face->unitsPerEm;
    const double avg = face->avgWidth * toPx;
    // Stretches the face so that its average width matches the request: 12 asked for with an
    // average of 8 gives 1.5. Without a requested width the natural proportions stay.
    real->xScale = font.width > 0 && avg > 0 ? font.width / avg : 1;
    // Escapement is in tenths of a degree, so 900 is a quarter turn.
    real->angle = font.escapement / 10.0 * std::numbers::pi / 180.0;

    TextMetric& m = real->metrics;
    m.ascent = static_cast<int>(std::lround(face->ascent * toPx));
    m.descent = static_cast<int>(std::lround(face->descent * toPx));
    // Added from the rounded parts, so that height equals ascent plus descent exactly.
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - static_cast<int>(std::lround(real->em)));
    m.aveCharWidth = static_cast<int>(std::lround(avg * real->xScale));
    m.maxCharWidth = static_cast<int>(std::lround(face->maxAdvance * toPx * real->xScale));
    m.weight = weight;
    m.italic = font.italic;
    m.charSet = font.charSet;

    cairo_matrix_t scale, rotate, matrix, ctm;
    cairo_matrix_init_scale(&scale, real->em * real->xScale, real->em);
    // Escapement turns counterclockwise, but with y pointing down a positive cairo angle turns
    // clockwise, hence the minus sign.
    cairo_matrix_init_rotate(&rotate, -real->angle);
    // cairo applies the first matrix first: the stretch acts along the text before the rotation,
    // otherwise slanted text would be skewed.
    cairo_matrix_multiply(&matrix, &scale, &rotate);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting would adjust shapes and advances to the pixel grid; without it the drawn text agrees
    // with the unhinted widths from Advance.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options,
                                     antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // The lookup cannot fail, as both loaders register a cairo face before they return a new face.
    real->scaled = cairo_scaled_font_create(sys.cairoFaces.at(face), &matrix, &ctm, options);
    cairo_font_options_destroy(options);
    const RealFont* raw = real.get();
    sys.real.emplace(key, std::move(real));
    return raw;
}

} // namespace vesk::gdi::detail

namespace vesk::gdi {

// The order matters: once our references are gone, resetting cairo drops its cached faces, whose
// callbacks close their FreeType faces, and that has to happen while the library still exists.
void ReleaseFontResources() {
    detail::FontSystem& sys = detail::System();
    sys.Clear();
    cairo_debug_reset_static_data();
    if (sys.library) FT_Done_FreeType(sys.library);
    sys.library = nullptr;
    FcFini();
}

// Gives the family that is really used for a name, at normal weight and upright, or an empty
// string if no face is found. The face is loaded and cached on the way.
std::string ResolvedFamily(std::u16string_view faceName) {
    const detail::Face* face = detail::FindFace(faceName, FW_NORMAL, false);
    return face ? face->family : std::string();
}

} // namespace vesk::gdi
