// Text output and measurement.
#include "platform/gdi/text.h"
#include "dc.h"
#include "fonts.h"
#include "platform/text/utf.h"

#include <cairo.h>
#include <cmath>
#include <fontconfig/fontconfig.h>

namespace vesk::gdi {

using namespace detail;

namespace {

// Joins surrogate pairs: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate
// without its partner becomes U+FFFD, so it still counts as one character.
std::u32string CodePoints(std::u16string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] < 0xE000) {
            out.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                          (s[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(c >= 0xD800 && c < 0xE000 ? U'\uFFFD' : c);
        }
    }
    return out;
}

// The selected font with its sizes in device units.
LogFont DeviceFont(const Dc& dc) {
    LogFont f;
    if (auto* lf = Find<LogFont>(dc.state.font)) f = *lf;
    // Absolute scales keep a mirrored mapping from flipping the sign of the height, which carries
    // meaning in GDI: -12 at scale -1.5 becomes -18, not 18.
    const double sy = std::fabs(ScaleY(dc)), sx = std::fabs(ScaleX(dc));
    f.height = static_cast<int>(std::lround(f.height * sy));
    f.width = static_cast<int>(std::lround(f.width * sx));
    if (f.faceName.size() > 31) f.faceName.resize(31);
    return f;
}

// Smoothing is chosen by the same test as run.antialias in TextOut; keep the two in step. Callers
// must check for null.
const RealFont* SelectedFont(const Dc& dc) {
    return Realize(DeviceFont(dc), dc.target->Antialias() || dc.state.smooth);
}

// Turns a device length into logical units: 30 at scale 2 gives 15. A zero scale counts as 1 to
// avoid dividing by zero.
int ToLogical(const Dc& dc, double v, bool vertical) {
    const double s = std::fabs(vertical ? ScaleY(dc) : ScaleX(dc));
    return static_cast<int>(std::lround(v / (s > 0 ? s : 1)));
}

// Integer advances, the character extra added after each character.
std::vector<int> Advances(const RealFont& font, const std::u32string& cps, int extra) {
    std::vector<int> dx;
    dx.reserve(cps.size());
    for (char32_t c : cps)
        dx.push_back(static_cast<int>(std::lround(font.Advance(c))) + extra);
    return dx;
}

} // namespace

HFONT CreateFontIndirect(const LogFont& font) {
    LogFont f = font;
    if (f.faceName.size() > 31) f.faceName.resize(31);
    return AddObject(f);
}

bool GetLogFont(HFONT font, LogFont* out) {
    auto* f = Find<LogFont>(font);
    if (!f || !out) return false;
    *out = *f;
    return true;
}

// Works out the baseline origin, glyph positions and cell box in device units, then hands them to
// the target in one TextRun. Returns false before drawing when the DC or its font cannot be had.
bool TextOut(HDC id, int x, int y, std::u16string_view text) {
    Dc* dc = FindDc(id);
    if (!dc) return false;
    const RealFont* font = SelectedFont(*dc);
    if (!font) return false;
    const unsigned align = dc->state.textAlign;
    const bool updateCp = (align & TA_UPDATECP) != 0;
    // With TA_UPDATECP the current position replaces x and y, which are then ignored.
    const Point logical = updateCp ? dc->state.position : Point{x, y};
    const int extra = static_cast<int>(std::lround(dc->state.charExtra * std::fabs(ScaleX(*dc))));

    TextRun run;
    run.text = std::u16string(text);
    run.reference = ToDevice(*dc, logical);
    run.align = align;
    run.font = DeviceFont(*dc);
    const std::u32string cps = CodePoints(text);
    run.dx = Advances(*font, cps, extra);
    const PaletteObject& pal = PaletteOf(*dc);
    run.textColor = ResolveColorRef(dc->state.textColor, pal);
    run.textRgb = ResolveColor(dc->state.textColor, pal);
    run.opaque = dc->state.bkMode == OPAQUE;
    run.scaledFont = font->scaled;
    run.antialias = dc->target->Antialias() || dc->state.smooth;

    long long width = 0;
    for (int d : run.dx)
        width += d;
    // Device y grows downwards, hence the minus sign. At a quarter turn the baseline direction is
    // (0,-1), straight up, and the way down the cell is (1,0), to the right.
    const double ux = std::cos(font->angle), uy = -std::sin(font->angle); // along the baseline
    const double nx = std::sin(font->angle), ny = std::cos(font->angle);  // down the cell
    double along = 0, down = 0;
    // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the full masks
    // must be tested first. For a width of 100, centring shifts by -50 and right alignment by
    // -100.
    if ((align & TA_CENTER) == TA_CENTER)
        along = -width / 2.0;
    else if (align & TA_RIGHT)
        along = -static_cast<double>(width);
    if ((align & TA_BASELINE) == TA_BASELINE)
        down = 0;
    else if (align & TA_BOTTOM)
        down = -font->metrics.descent;
    else
        down = font->metrics.ascent;
    const double ox = run.reference.x + ux * along + nx * down;
    const double oy = run.reference.y + uy * along + ny * down;
    double pen = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        run.glyphs.push_back(font->Glyph(cps[i]));
        run.glyphX.push_back(ox + ux * pen);
        run.glyphY.push_back(oy + uy * pen);
        pen += run.dx[i];
    }
    // Steps back from the baseline to the top of the cell. The corners then run top left, top
    // right, bottom right, bottom left, as seen along the text.
    const double tx = ox - nx * font->metrics.ascent, ty = oy - ny * font->metrics.ascent;
    const double w = static_cast<double>(width), h = font->metrics.height;
    const double corners[8] = {tx,
                               ty,
                               tx + ux * w,
                               ty + uy * w,
                               tx + ux * w + nx * h,
                               ty + uy * w + ny * h,
                               tx + nx * h,
                               ty + ny * h};
    std::copy(std::begin(corners), std::end(corners), run.box);
    dc->target->Text(MakeAttrs(*dc), run);
    if (updateCp) {
        // The width is in device units and the position in logical ones, so it is converted back
        // first.
        dc->state.position.x += ToLogical(*dc, static_cast<double>(width), false);
    }
    return true;
}

bool GetTextMetrics(HDC id, TextMetric* metrics) {
    Dc* dc = FindDc(id);
    if (!dc || !metrics) return false;
    const RealFont* font = SelectedFont(*dc);
    if (!font) return false;
    TextMetric m = font->metrics;
    m.height = ToLogical(*dc, m.height, true);
    m.ascent = ToLogical(*dc, m.ascent, true);
    // Derived from the rounded values so that ascent and descent add up to the height. At scale 2,
    // height 16 and ascent 13 become 8 and 7, leaving 1, where rounding a descent of 3 would give
    // 2.
    m.descent = m.height - m.ascent;
    m.internalLeading = ToLogical(*dc, m.internalLeading, true);
    m.aveCharWidth = ToLogical(*dc, m.aveCharWidth, false);
    m.maxCharWidth = ToLogical(*dc, m.maxCharWidth, false);
    *metrics = m;
    return true;
}

bool GetTextExtentPoint32(HDC id, std::u16string_view text, Size* size) {
    Dc* dc = FindDc(id);
    if (!dc || !size) return false;
    const RealFont* font = SelectedFont(*dc);
    if (!font) return false;
    // Extra and advances are rounded as in TextOut, so the extent matches what is drawn. Empty
    // text has zero width but the full height.
    const int extra = static_cast<int>(std::lround(dc->state.charExtra * std::fabs(ScaleX(*dc))));
    long long width = 0;
    for (int d : Advances(*font, CodePoints(text), extra))
        width += d;
    size->cx = ToLogical(*dc, static_cast<double>(width), false);
    size->cy = ToLogical(*dc, font->metrics.height, true);
    return true;
}

bool GetGlyphMetrics(HDC id, char16_t ch, GlyphMetrics* metrics) {
    Dc* dc = FindDc(id);
    if (!dc || !metrics) return false;
    const RealFont* font = SelectedFont(*dc);
    if (!font) return false;
    cairo_glyph_t glyph{font->Glyph(ch), 0, 0};
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(font->scaled, &glyph, 1, &e);
    // The extents call returns nothing, so a failure shows only in the font's status.
    if (cairo_scaled_font_status(font->scaled) != CAIRO_STATUS_SUCCESS) return false;
    // A blank glyph such as a space still reports a box of 1 by 1.
    metrics->blackBoxX = std::max(1, static_cast<int>(std::ceil(e.width)));
    metrics->blackBoxY = std::max(1, static_cast<int>(std::ceil(e.height)));
    // Cairo's bearing is negative above the baseline, so -9.3 becomes an origin 10 above it.
    metrics->glyphOrigin = {static_cast<int>(std::floor(e.x_bearing)),
                            static_cast<int>(std::ceil(-e.y_bearing))};
    metrics->cellIncX = static_cast<int>(std::lround(e.x_advance));
    metrics->cellIncY = static_cast<int>(std::lround(-e.y_advance));
    return true;
}

// Calls `proc` for each style until it returns 0, and returns its last result, or 1 if it was
// never called.
int EnumFontFamilies(HDC id, std::u16string_view faceName, const FontEnumProc& proc) {
    Dc* dc = FindDc(id);
    if (!dc || !proc) return 0;
    const std::string family = FamilyFor(faceName);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    int last = 1;
    if (!set) return last;
    // One call per distinct style, in a stable order.
    std::vector<std::pair<int, bool>> styles;
    for (int i = 0; i < set->nfont; ++i) {
        // These values stand when the pattern lacks the property.
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
        const std::pair<int, bool> style{static_cast<int>(FcWeightToOpenType(weight)),
                                         slant != FC_SLANT_ROMAN};
        if (std::find(styles.begin(), styles.end(), style) == styles.end()) styles.push_back(style);
    }
    FcFontSetDestroy(set);
    // Lighter weights come first and upright before italic: 400, 400 italic, 700.
    std::sort(styles.begin(), styles.end());
    for (const auto& [weight, italic] : styles) {
        LogFont lf;
        lf.height = 1000;
        lf.weight = weight;
        lf.italic = italic;
        lf.faceName = faceName.empty() ? text::FromUtf8(family) : std::u16string(faceName);
        const RealFont* font = Realize(lf, false);
        // A style that cannot be realised is passed over without ending the enumeration.
        if (!font) continue;
        last = proc(lf, font->metrics);
        if (last == 0) break;
    }
    return last;
}

} // namespace vesk::gdi
