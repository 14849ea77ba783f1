/*
 * Writes one symbol item as its clear-text CGM element. WriteCgmItem looks the item code up in a
 * table of attribute elements, which need only a keyword and one value, and sends the other codes
 * through a switch to the code for shapes, texts, subsymbols and ports. Positions get the
 * picture's offset through WritePoint, while vectors and lengths go straight to the text
 * unshifted. Colours are written through the file indexes of the picture, so its colour table has
 * to be built first; ItemColorIndex serves that step from the same attribute table.
 */
#include "files/symbols/cgm_writer_items.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "files/symbols/cgm_keywords.h"
#include "graph/drawings/symbol_items.h"
#include "graph/open/symbols_default.h"
#include "store/store.h"

namespace vesk {
namespace {

// An enumerated value outside its list is written as the list's first word, so that every file
// written can be read again.
std::string_view Word(std::span<const std::string_view> words, int value) {
    // The sign is tested before the cast, since a negative value would become a huge index. The
    // list must hold at least one word, because words[0] is the fallback.
    return value >= 0 && static_cast<std::size_t>(value) < words.size()
               ? words[static_cast<std::size_t>(value)]
               : words[0];
}

// The first word of each alignment list is followed by two blanks, the others by one.
void WriteAlignmentWord(CgmText& out, std::span<const std::string_view> words, int value) {
    const std::string_view word = Word(words, value);
    // The comparison is on the word itself, so a value outside the list, written as the first
    // word, gets the two blanks as well.
    out << word << (word == words[0] ? "  " : " ");
}

// The attribute items written as a keyword and their one value.
enum class ElementValue { Int, Real, Color, Word };
// One row describes a whole element: the item code that selects it, the keyword with its trailing
// blank, the record attribute to read and how to print it. The words are read only for
// ElementValue::Word, so the other kinds leave them empty.
struct AttributeElement {
    int code;
    std::string_view keyword;
    int attr;
    ElementValue kind;
    std::span<const std::string_view> words; // for ElementValue::Word
};
// A new single-value attribute needs just a row here, as long as its code lies between
// kFirstAttributeCode and kLastAttributeCode; otherwise those bounds must move too.
constexpr AttributeElement kAttributeElements[] = {
    {kItemLineType, "LINETYPE ", A_PLTYPE_N, ElementValue::Int, {}},
    {kItemLineWidth, "LINEWIDTH ", A_PLWIDTH_R, ElementValue::Real, {}},
    {kItemLineColor, "LINECOLR ", A_PLCOLOR_N, ElementValue::Color, {}},
    {kItemMarkerType, "MARKERTYPE ", A_PMTYPE_N, ElementValue::Int, {}},
    {kItemMarkerSize, "MARKERSIZE ", A_PMSIZE_R, ElementValue::Real, {}},
    {kItemMarkerColor, "MARKERCOLR ", A_PMCOLOR_N, ElementValue::Color, {}},
    {kItemTextFont, "TEXTFONTINDEX ", A_TEXTEFONT_N, ElementValue::Int, {}},
    {kItemTextPrecision, "TEXTPREC ", A_TEXTEPREC_N, ElementValue::Word, kCgmTextPrecisions},
    {kItemTextExpansion, "CHAREXPAN ", A_TEXTEEXPAN_R, ElementValue::Real, {}},
    {kItemTextSpacing, "CHARSPACE ", A_TEXTEESPAC_R, ElementValue::Real, {}},
    {kItemTextColor, "TEXTCOLR ", A_TEXTECOLOR_N, ElementValue::Color, {}},
    {kItemTextHeight, "CHARHEIGHT ", A_TEXTEHEIGHT_R, ElementValue::Real, {}},
    {kItemTextPath, "TEXTPATH ", A_TEXTEPATH_N, ElementValue::Word, kCgmTextPaths},
    {kItemFillStyle, "INTSTYLE ", A_PGINTSTYLE_N, ElementValue::Word, kCgmInteriorStyles},
    {kItemFillColor, "FILLCOLR ", A_PGFILLCOLOR_N, ElementValue::Color, {}},
    {kItemHatchIndex, "HATCHINDEX ", A_PGHATCHIND_N, ElementValue::Int, {}},
};

// The table by item code, from the first attribute code on; null where a code has no entry.
constexpr int kFirstAttributeCode = kItemLineType;
constexpr int kLastAttributeCode = kItemHatchIndex;
// Built at compile time, so a row whose code falls outside the bounds stops the build instead of
// writing past the array. Of two rows with the same code the later one wins.
constexpr auto kAttributeElementByCode = [] {
    std::array<const AttributeElement*, kLastAttributeCode - kFirstAttributeCode + 1> byCode{};
    for (const AttributeElement& e : kAttributeElements)
        byCode[static_cast<std::size_t>(e.code - kFirstAttributeCode)] = &e;
    return byCode;
}();

// Null means the item is no attribute element, either because its code is out of range or because
// it hits a gap in the table; WriteCgmItem then goes on to its switch.
const AttributeElement* FindAttributeElement(int code) {
    if (code < kFirstAttributeCode || code > kLastAttributeCode) return nullptr;
    return kAttributeElementByCode[static_cast<std::size_t>(code - kFirstAttributeCode)];
}

// Conversion of subsymbol angles to degrees; files already written rely on this factor.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Turns a null string into an empty view, so callers can search and compare without a test. The
// view copies nothing and is good only while the string in the record stays as it is.
std::u16string_view StringOf(const Record* r, int attr) {
    const char16_t* s = RecGetString(r, attr);
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

// True when the shape holds more than `atLeast` points.
bool HasMorePoints(int rel, const Record* shape, int atLeast) {
    // Counting stops at the first point beyond the limit, so a long polyline tested with 1 costs
    // two steps. The walk ends at null or on coming back to the shape itself.
    int n = 0;
    for (Record* p = RecFirstMember(rel, shape); p != nullptr && p != shape;
         p = RecNextMember(rel, p))
        if (++n > atLeast) return true;
    return false;
}

// The one place in these helpers where the picture's offset is added; a value that must not move
// with the drawing goes to pic.out.Pair or Real instead.
void WritePoint(CgmPicture& pic, std::string_view open, double x, double y,
                std::string_view close) {
    pic.out << open;
    pic.out.Pair(x + pic.dx, y + pic.dy) << close;
}

// Colours go out as file indexes; one outside the palette as it is. An enumerated value outside
// its list goes out as the list's first word.
void WriteAttributeElement(CgmPicture& pic, const AttributeElement& e, const Record* r) {
    pic.out << e.keyword;
    switch (e.kind) {
    case ElementValue::Int:
        pic.out.Int(RecGetInt(r, e.attr)) << " ;\n";
        return;
    case ElementValue::Real:
        pic.out.Real(RecGetDouble(r, e.attr)) << " ;\n";
        return;
    case ElementValue::Color: {
        const int palette = RecGetInt(r, e.attr);
        // A palette colour 12 that came first in the colour table is written as 0. The range test
        // has to precede the lookup, because the palette value is used as an index.
        const bool mapped = palette >= 0 && palette < kColorCount && pic.fileIndex[palette] >= 0;
        pic.out.Int(mapped ? pic.fileIndex[palette] : palette) << " ;\n";
        return;
    }
    case ElementValue::Word:
        pic.out << Word(e.words, RecGetInt(r, e.attr)) << ";\n";
        return;
    }
}

// A text holding both quote kinds goes out in parts, each quoted whole.
void WriteText(CgmPicture& pic, const Record* t) {
    pic.out << "TEXT";
    WritePoint(pic, "  ", RecGetDouble(t, A_TEXTE_X), RecGetDouble(t, A_TEXTE_Y), "   ");
    std::u16string_view text = StringOf(t, A_TEXTE_MEMO);
    // The text a'b"c'd goes out as a'b, then "c, then 'd, the last one as FINAL. Each part holds
    // at least one unit, since two different quotes are needed to end it, so the loop always
    // advances. An empty text skips the loop and is written as an empty FINAL string.
    for (std::size_t end = QuotedPartEnd(text); end < text.size(); end = QuotedPartEnd(text)) {
        pic.out << "NOTFINAL ";
        pic.out.Quoted(text.substr(0, end)) << " ;\nAPNDTEXT ";
        text.remove_prefix(end);
    }
    pic.out << "FINAL ";
    pic.out.Quoted(text) << " ;\n";
}

// Both arc records keep XC, YC, X1, Y1, X2, Y2 and R in a row.
static_assert(A_ARCCERCLE_R == A_ARCCERCLE_XC + 6 && A_ARCCERCLEFERME_R == A_ARCCERCLEFERME_XC + 6);
// Takes the attribute number of XC and reads the other six values by their distance from it, which
// lets both arc records share the code. Only the centre is shifted; the start and end pairs are
// vectors from it. The terminator is left to the caller, because a closed arc still adds its
// closure word.
void WriteArc(CgmPicture& pic, std::string_view keyword, const Record* a, int xc) {
    pic.out << keyword;
    WritePoint(pic, "", RecGetDouble(a, xc), RecGetDouble(a, xc + 1), " ");
    pic.out.Pair(RecGetDouble(a, xc + 2), RecGetDouble(a, xc + 3)) << " ";
    pic.out.Pair(RecGetDouble(a, xc + 4), RecGetDouble(a, xc + 5)) << " ";
    pic.out << " ";
    pic.out.Real(RecGetDouble(a, xc + 6));
}

void WriteSubsymbol(CgmPicture& pic, const Record* sub) {
    const Record* symbol = RecGetOwner(R_FIGURINE_SOUSFIG, sub);
    if (symbol == nullptr || symbol == GetEngineDefaultSymbol()) return;
    const double ro = RecGetDouble(sub, A_SOUSFIG_RO);
    const double teta = RecGetDouble(sub, A_SOUSFIG_TETA);
    // The reader splits at the first colon and has no escape for quotes. An instance name that
    // cannot go before the colon is dropped; a symbol name that cannot be quoted is not written.
    const std::u16string_view own = StringOf(sub, A_SOUSFIG_NOM);
    const std::u16string_view name = StringOf(symbol, A_FIGURINE_NOM);
    // Without this test Quoted would cut the name, and the file would refer to another symbol.
    if (QuotedPartEnd(name) < name.size()) return;
    std::u16string both(own);
    both += u':';
    both += name;
    const bool colon = name.find(u':') != std::u16string_view::npos;
    // Both names may be quotable alone and still not together: a' and b" joined hold both quote
    // kinds. So the test is made on the joined text.
    const bool joinable =
        own.find(u':') == std::u16string_view::npos && QuotedPartEnd(both) == both.size();
    // A symbol name containing a colon keeps an empty instance part: A:B becomes :A:B, which
    // splits at the first colon into nothing and A:B. Without a colon the name stands alone.
    if (!joinable) both.assign(colon ? u":" : u"").append(name);
    // Instance and symbol both named VALVE are written once as VALVE; instance P1 of VALVE gives
    // P1:VALVE.
    const bool plain = own == name && !colon;
    pic.out << "GDP -10 ";
    WritePoint(pic, " ", RecGetDouble(sub, A_SOUSFIG_XACCRO), RecGetDouble(sub, A_SOUSFIG_YACCRO),
               " ");
    pic.out << " ";
    // The pair (ro, teta) is written in polar form, as a length and an angle in degrees: (0, 2)
    // becomes (2.00000,90.00000). It is a scale and a rotation, so no offset is added.
    pic.out.Pair(std::hypot(ro, teta), std::atan2(teta, ro) * kDegreesPerRadian) << "  ";
    pic.out.Quoted(plain ? name : std::u16string_view(both)) << " ;\n";
}

// WritePort reads y as the attribute after x, so the build stops if one of these pairs is ever
// separated.
static_assert(A_PTATT_Y == A_PTATT_X + 1 && A_PTCONN_Y == A_PTCONN_X + 1 &&
              A_PTHAMPE_Y == A_PTHAMPE_X + 1);
// The label brings the closing text and the terminator with it, so nothing may be written after it
// for the same element.
void WritePort(CgmPicture& pic, std::string_view gdp, const Record* p, int x,
               std::string_view label) {
    pic.out << gdp;
    WritePoint(pic, " ", RecGetDouble(p, x), RecGetDouble(p, x + 1), " ");
    pic.out << label;
}

} // namespace

// Writes the points from the last member to the first, each between open and close, but neither
// keyword nor terminator. The break follows every fifth point: 12 points break after 5 and 10, and
// 10 points also end with a break before the caller's terminator.
void WriteCgmPoints(CgmPicture& pic, int rel, int xAttr, int yAttr, const Record* shape,
                    std::string_view open, std::string_view close, std::string_view lineBreak) {
    int n = 0;
    for (Record* p = RecLastMember(rel, shape); p != nullptr && p != shape;
         p = RecPrevMember(rel, p)) {
        WritePoint(pic, open, RecGetDouble(p, xAttr), RecGetDouble(p, yAttr), close);
        if (++n % 5 == 0) pic.out << lineBreak;
    }
}

// Returns -1 for an item that sets no colour or has no record, which WriteColorTable skips. It
// reads the same table row as WriteAttributeElement, so the colours collected are the ones later
// written.
int ItemColorIndex(const Record* item) {
    const AttributeElement* e = FindAttributeElement(RecGetInt(item, A_ITEM_CODE));
    const Record* r = GetItemRecord(item);
    return e != nullptr && e->kind == ElementValue::Color && r != nullptr ? RecGetInt(r, e->attr)
                                                                          : -1;
}

void WriteCgmItem(CgmPicture& pic, Record* item) {
    const Record* r = GetItemRecord(item);
    if (r == nullptr) return;
    const int code = RecGetInt(item, A_ITEM_CODE);
    if (const AttributeElement* e = FindAttributeElement(code))
        return WriteAttributeElement(pic, *e, r);
    CgmText& out = pic.out;
    switch (code) {
    case kItemPolyline:
        // The limit is one below the points needed: 1 asks for two points here, and 2 asks for
        // three in a polygon. A shape with fewer is left out whole, before its keyword is written.
        if (!HasMorePoints(R_POLYLINE_PTPL, r, 1)) return;
        out << "LINE";
        WriteCgmPoints(pic, R_POLYLINE_PTPL, A_PTPL_X, A_PTPL_Y, r, " ", " ", "\n ");
        out << ";\n";
        return;
    case kItemPolymarker:
        // A marker element needs a point.
        if (!HasMorePoints(R_POLYMARKER_PTPM, r, 0)) return;
        out << "MARKER";
        WriteCgmPoints(pic, R_POLYMARKER_PTPM, A_PTPM_X, A_PTPM_Y, r, "  ", " ", "\n    ");
        out << ";\n";
        return;
    case kItemPolygon:
        if (!HasMorePoints(R_POLYGONE_PTPG, r, 2)) return;
        out << "POLYGON";
        WriteCgmPoints(pic, R_POLYGONE_PTPG, A_PTPG_X, A_PTPG_Y, r, "  ", " ", "\n    ");
        out << ";\n";
        return;
    case kItemText:
        return WriteText(pic, r);
    case kItemRectangle:
        out << "RECT";
        WritePoint(pic, " ", RecGetDouble(r, A_RECTANGLE_X1), RecGetDouble(r, A_RECTANGLE_Y1), " ");
        WritePoint(pic, " ", RecGetDouble(r, A_RECTANGLE_X2), RecGetDouble(r, A_RECTANGLE_Y2),
                   " ;\n");
        return;
    case kItemCircle: {
        const double x1 = RecGetDouble(r, A_CERCLE_X1);
        const double y1 = RecGetDouble(r, A_CERCLE_Y1);
        out << "CIRCLE";
        WritePoint(pic, " ", x1, y1, " ");
        out << " ";
        // The radius is the distance between the two stored points: (10, 10) and (13, 14) give 5.
        // It comes from a difference, so the offset has no part in it.
        out.Real(std::hypot(RecGetDouble(r, A_CERCLE_X2) - x1, RecGetDouble(r, A_CERCLE_Y2) - y1))
            << " ;\n";
        return;
    }
    case kItemArc:
        WriteArc(pic, "ARCCTR ", r, A_ARCCERCLE_XC);
        out << " ;\n";
        return;
    case kItemClosedArc:
        WriteArc(pic, "ARCCTRCLOSE ", r, A_ARCCERCLEFERME_XC);
        // The pie value takes the first closure word and any other value the second, so the index
        // stays within the two.
        out << "  " << kCgmClosures[RecGetInt(r, A_ARCCERCLEFERME_SPEC) == kClosedArcPie ? 0 : 1]
            << " ;\n";
        return;
    case kItemTextOrientation: {
        const double x2 = RecGetDouble(r, A_TEXTEORIENT_X2);
        const double y2 = RecGetDouble(r, A_TEXTEORIENT_Y2);
        out << "CHARORI  ";
        out.Real(x2) << "  ";
        out.Real(y2) << "  ";
        out.Real(-y2) << "  ";
        out.Real(x2) << ";\n";
        return;
    }
    case kItemTextAlignment:
        out << "TEXTALIGN ";
        WriteAlignmentWord(out, kCgmHorizontalAlignments, RecGetInt(r, A_TEXTEALIGN_H));
        WriteAlignmentWord(out, kCgmVerticalAlignments, RecGetInt(r, A_TEXTEALIGN_V));
        out.Real(RecGetDouble(r, A_TEXTEALIGN_X)) << "  ";
        out.Real(RecGetDouble(r, A_TEXTEALIGN_Y)) << " ;\n";
        return;
    case kItemParagraph: {
        const int separator = RecGetInt(r, A_PARAGRAPH_SEP);
        // The separator must be a single nonzero UTF-16 unit; for other values no element is
        // written, as the cast below would change them.
        if (separator <= 0 || separator > 0xFFFF) return;
        const char16_t unit = static_cast<char16_t>(separator);
        out << "GDP -11 ";
        out.Real(RecGetDouble(r, A_PARAGRAPH_SPACE)) << " ";
        // The view points at the local unit, which is enough because Quoted copies it into the
        // buffer at once.
        out.Quoted(std::u16string_view(&unit, 1)) << " ;\n";
        return;
    }
    case kItemSubsymbol:
        return WriteSubsymbol(pic, r);
    case kItemLabelPort:
        return WritePort(pic, "GDP -1 ", r, A_PTATT_X, " 'Label Port' ;\n");
    case kItemLinkPort:
        return WritePort(pic, "GDP -2 ", r, A_PTCONN_X, " 'Link Port' ;\n");
    case kItemPolePort:
        return WritePort(pic, "GDP -6 ", r, A_PTHAMPE_X, " 'Pole Port' ;\n");
    default:
        return;
    }
}

} // namespace vesk
