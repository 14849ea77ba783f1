/*
 * Parses the clear-text form of a CGM metafile and turns its pictures into symbol records, or
 * draws them at once in direct mode. ParseCgmFile gathers a file's units into a string, and
 * ParseCgmText hands that to a Reader, a recursive-descent parser whose methods return false on a
 * syntax error. File takes the metafile elements, Picture chooses the symbol, and Body handles one
 * picture element, adding its items through place_. The colour table, edge settings and reference
 * point live in the Reader between elements until Reset clears them, so the order of elements in
 * the text matters.
 */
#include "files/symbols/cgm_reader.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "display/colour_table.h"
#include "display/devices/device_dispatch.h"
#include "display/render/symbol_drawing.h"
#include "files/symbols/cgm_keywords.h"
#include "files/symbols/cgm_scan.h"
#include "files/symbols/cgm_shapes.h"
#include "files/text/text_file.h"
#include "graph/drawings/symbol_bounds.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status_chain.h"
#include "graph/open/symbols_default.h"
#include "platform/text/format.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/error_report.h"
#include "store/record_attribute.h"
#include "store/store.h"

namespace vesk {
namespace {

using Points = std::vector<CgmPoint>;

// What a keyword means to the grammar. Keywords with nothing to store share Ignored, so a method
// that accepts Ignored accepts each of them; a keyword needs a value of its own when it builds or
// sets something.
enum class El {
    BegMf,
    EndMf,
    BegPic,
    BegPicBody,
    EndPic,
    BegMfDefaults,
    EndMfDefaults,
    MfElemList,
    Ignored, // descriptor, control and external elements, and attributes without effect
    VdcExt,
    Line,
    IncrLine,
    DisjtLine,
    IncrDisjtLine,
    Marker,
    IncrMarker,
    Polygon,
    IncrPolygon,
    PolygonSet,
    Text,
    RestrText,
    AppendText,
    CellArray,
    Rect,
    Circle,
    Arc3Pt,
    Arc3PtClose,
    ArcCtr,
    ArcCtrClose,
    Ellipse,
    EllipArc,
    EllipArcClose,
    Gdp,
    ColrTable,
    LineType,
    LineWidth,
    LineColr,
    MarkerType,
    MarkerSize,
    MarkerColr,
    TextFontIndex,
    TextPrec,
    TextColr,
    TextPath,
    TextAlign,
    CharExpan,
    CharSpace,
    CharHeight,
    CharOri,
    IntStyle,
    FillColr,
    HatchIndex,
    EdgeType,
    EdgeWidth,
    EdgeColr,
    EdgeVis,
};

struct ElementWord {
    El element;
    bool blankAfter; // the value must be set off by a blank
};

// Built on the first call; the keys view string literals, which live as long as the program. An
// element without effect must still be listed, because Element refuses an unknown word while a
// listed one can be passed over by Skip.
const std::unordered_map<std::u16string_view, ElementWord>& Elements() {
    static const std::unordered_map<std::u16string_view, ElementWord> table = {
        {u"BEGMF", {El::BegMf, false}},
        {u"ENDMF", {El::EndMf, false}},
        {u"BEGPIC", {El::BegPic, false}},
        {u"BEGPICBODY", {El::BegPicBody, false}},
        {u"ENDPIC", {El::EndPic, false}},
        {u"BEGMFDEFAULTS", {El::BegMfDefaults, false}},
        {u"ENDMFDEFAULTS", {El::EndMfDefaults, false}},
        {u"MFELEMLIST", {El::MfElemList, false}},
        {u"MFVERSION", {El::Ignored, false}},
        {u"MFDESC", {El::Ignored, false}},
        {u"VDCTYPE", {El::Ignored, false}},
        {u"MAXCOLRINDEX", {El::Ignored, false}},
        {u"COLRVALUEEXT", {El::Ignored, false}},
        {u"FONTLIST", {El::Ignored, false}},
        {u"CHARSETLIST", {El::Ignored, false}},
        {u"CHARCODING", {El::Ignored, false}},
        {u"INTEGERPREC", {El::Ignored, false}},
        {u"REALPREC", {El::Ignored, false}},
        {u"INDEXPREC", {El::Ignored, false}},
        {u"COLRPREC", {El::Ignored, false}},
        {u"COLRINDEXPREC", {El::Ignored, false}},
        {u"MESSAGE", {El::Ignored, false}},
        {u"APPLDATA", {El::Ignored, false}},
        {u"ESCAPE", {El::Ignored, false}},
        {u"SCALEMODE", {El::Ignored, false}},
        {u"BACKCOLR", {El::Ignored, false}},
        {u"COLRMODE", {El::Ignored, false}},
        {u"LINEWIDTHMODE", {El::Ignored, false}},
        {u"MARKERSIZEMODE", {El::Ignored, false}},
        {u"EDGEWIDTHMODE", {El::Ignored, false}},
        {u"VDCINTEGERPREC", {El::Ignored, false}},
        {u"VDCREALPREC", {El::Ignored, false}},
        {u"AUXCOLR", {El::Ignored, false}},
        {u"TRANSPARENCY", {El::Ignored, false}},
        {u"CLIPRECT", {El::Ignored, false}},
        {u"CLIP", {El::Ignored, false}},
        {u"PATTABLE", {El::Ignored, false}},
        {u"LINEINDEX", {El::Ignored, false}},
        {u"MARKERINDEX", {El::Ignored, false}},
        {u"TEXTINDEX", {El::Ignored, false}},
        {u"CHARSETINDEX", {El::Ignored, false}},
        {u"ALTCHARSETINDEX", {El::Ignored, false}},
        {u"FILLINDEX", {El::Ignored, false}},
        {u"PATINDEX", {El::Ignored, true}},
        {u"EDGEINDEX", {El::Ignored, false}},
        {u"FILLREFPT", {El::Ignored, false}},
        {u"PATSIZE", {El::Ignored, false}},
        {u"ASF", {El::Ignored, false}},
        {u"VDCEXT", {El::VdcExt, false}},
        {u"LINE", {El::Line, false}},
        {u"INCRLINE", {El::IncrLine, false}},
        {u"DISJTLINE", {El::DisjtLine, false}},
        {u"INCRDISJTLINE", {El::IncrDisjtLine, false}},
        {u"MARKER", {El::Marker, false}},
        {u"INCRMARKER", {El::IncrMarker, false}},
        {u"POLYGON", {El::Polygon, false}},
        {u"INCRPOLYGON", {El::IncrPolygon, false}},
        {u"POLYGONSET", {El::PolygonSet, false}},
        {u"TEXT", {El::Text, false}},
        {u"RESTRTEXT", {El::RestrText, false}},
        {u"APNDTEXT", {El::AppendText, false}},
        {u"CELLARRAY", {El::CellArray, false}},
        {u"RECT", {El::Rect, false}},
        {u"CIRCLE", {El::Circle, false}},
        {u"ARC3PT", {El::Arc3Pt, false}},
        {u"ARC3PTCLOSE", {El::Arc3PtClose, false}},
        {u"ARCCTR", {El::ArcCtr, false}},
        {u"ARCCTRCLOSE", {El::ArcCtrClose, false}},
        {u"ELLIPSE", {El::Ellipse, false}},
        {u"ELLIPARC", {El::EllipArc, false}},
        {u"ELLIPARCCLOSE", {El::EllipArcClose, false}},
        {u"GDP", {El::Gdp, false}},
        {u"COLRTABLE", {El::ColrTable, false}},
        {u"LINETYPE", {El::LineType, true}},
        {u"LINEWIDTH", {El::LineWidth, true}},
        {u"LINECOLR", {El::LineColr, true}},
        {u"MARKERTYPE", {El::MarkerType, true}},
        {u"MARKERSIZE", {El::MarkerSize, true}},
        {u"MARKERCOLR", {El::MarkerColr, true}},
        {u"TEXTFONTINDEX", {El::TextFontIndex, true}},
        {u"TEXTPREC", {El::TextPrec, true}},
        {u"TEXTCOLR", {El::TextColr, true}},
        {u"TEXTPATH", {El::TextPath, false}},
        {u"TEXTALIGN", {El::TextAlign, false}},
        {u"CHAREXPAN", {El::CharExpan, true}},
        {u"CHARSPACE", {El::CharSpace, true}},
        {u"CHARHEIGHT", {El::CharHeight, false}},
        {u"CHARORI", {El::CharOri, false}},
        {u"INTSTYLE", {El::IntStyle, true}},
        {u"FILLCOLR", {El::FillColr, true}},
        {u"HATCHINDEX", {El::HatchIndex, true}},
        {u"EDGETYPE", {El::EdgeType, true}},
        {u"EDGEWIDTH", {El::EdgeWidth, true}},
        {u"EDGECOLR", {El::EdgeColr, true}},
        {u"EDGEVIS", {El::EdgeVis, false}},
    };
    return table;
}

struct Word {
    std::u16string_view word;
    int value;
};

// The value of an enumerated keyword among the words; false when it is none of them.
bool Lookup(std::u16string_view word, std::initializer_list<Word> words, int& value) {
    // On failure value is left as it was, so the -1 that Keyword got from CgmWordIndex stays.
    for (const Word& w : words)
        if (w.word == word) {
            value = w.value;
            return true;
        }
    return false;
}

// Words the reader takes beyond the shared lists. After TEXTPATH, RIGHT is 0 (its own list);
// the other horizontal words keep their values.
constexpr std::initializer_list<Word> kPathAlso = {
    {u"NORMHORIZ", 0}, {u"CTR", 2}, {u"CONTHORIZ", 4}};
// GEOPAT and INTERP carry no stored style: pattern and solid stand in for them.
constexpr std::initializer_list<Word> kInteriorStyleAlso = {{u"GEOPAT", 2}, {u"INTERP", 1}};
// Visible and invisible edges give the same value: PolygonSet asks just whether a point ends its
// outline.
constexpr std::initializer_list<Word> kPolygonFlags = {
    {u"VIS", 0}, {u"INVIS", 0}, {u"CLOSEVIS", 1}, {u"CLOSEINVIS", 1}};

// One Reader parses one text: construct it, then call Run once. A caller that gets false from a
// grammar method returns false too, so building stops at the error. What was built before it
// stays, and read_.symbol may then name a half-filled symbol.
class Reader {
  public:
    // given_ has to take the caller's symbol in the initialiser list, because the body then clears
    // read_.symbol to carry the result. It stays null when the text fails before a picture has
    // begun. The text is copied into s_, so the scan does not depend on the caller's buffer.
    Reader(std::u16string_view text, CgmRead& read)
        : read_(read), given_(read.symbol), direct_(read.direct) {
        s_.text.assign(text);
        read_.symbol = nullptr;
        read_.newSubsymbols.clear();
    }

    // Returns 0 with read_.line at the last line of the text, or 1 with read_.line at the error,
    // after reporting the token found there through SetEngineError.
    int Run() {
        const bool ok = File();
        if (ok) {
            read_.line = CgmLineAt(s_, s_.text.size());
            return 0;
        }
        CgmFail(s_);
        read_.line = CgmLineAt(s_, s_.errorPos);
        const std::u16string token = CgmTokenAt(s_, s_.errorPos);
        SetEngineError(text::Format(u"CGM %s in line %d at identifier '%s'", u"syntax error",
                                    read_.line, token.c_str()),
                       99);
        return 1;
    }

  private:
    // ---- grammar ---------------------------------------------------------------------------

    bool File() {
        CgmSkipBlanks(s_);
        El e{};
        // BEGMF must come first; even an element that could be ignored is an error in its place.
        if (!Element(e) || e != El::BegMf) return CgmFail(s_);
        if (!OptionalString() || !CgmTerminator(s_)) return false;
        Reset();
        // Pictures, defaults blocks and ignored elements may follow in any order until ENDMF. When
        // the caller gave a symbol, several pictures all add to that one; otherwise read_.symbol
        // ends as the symbol of the last picture.
        for (;;) {
            if (!Element(e)) return false;
            switch (e) {
            case El::EndMf:
                if (!OptionalString() || !CgmTerminator(s_)) return false;
                // Text left over after ENDMF fails the read, although the pictures have been built
                // by then.
                return s_.pos == s_.text.size() || CgmFail(s_);
            case El::BegPic:
                if (!Picture()) return false;
                break;
            case El::BegMfDefaults:
                if (!Defaults()) return false;
                break;
            case El::MfElemList:
            case El::Ignored:
                if (!Skip(e)) return false;
                break;
            default:
                return CgmFail(s_);
            }
        }
    }

    // Attribute and control elements of a defaults block set nothing: no symbol holds them.
    bool Defaults() {
        if (!CgmTerminator(s_)) return false;
        // symbol_ is still set after a first picture, so build_ is what keeps a later defaults
        // block from adding items to it. Colour table, edge values and reference point read here
        // do reach the Reader's fields; the Reset at the start of the next picture clears them.
        build_ = false;
        El e{};
        while (Element(e) && e != El::EndMfDefaults)
            if (!Body(e)) return false;
        build_ = true;
        // The loop ends on ENDMFDEFAULTS or on a failed Element, and s_.failed tells the two
        // apart.
        return !s_.failed && CgmTerminator(s_);
    }

    // Reads the name, the elements before BEGPICBODY, and the body up to ENDPIC. Reset runs before
    // the symbol is chosen, so the reference point, palette and edges of an earlier picture do not
    // carry over.
    bool Picture() {
        std::u16string name;
        if (!CgmString(s_, name) || !CgmTerminator(s_)) return false;
        Reset();
        symbol_ = given_ != nullptr ? given_ : CreateNamedSymbol(name);
        read_.symbol = symbol_;
        place_ = {symbol_, nullptr, nullptr};
        El e{};
        for (;;) {
            if (!Element(e)) return false;
            // Ahead of BEGPICBODY just VDCEXT and ignored elements may stand; a drawing or
            // attribute element there is a syntax error.
            if (e == El::BegPicBody) break;
            if (e == El::VdcExt) {
                if (!VdcExtent()) return false;
            } else if (e != El::Ignored || !Skip(e)) {
                return CgmFail(s_);
            }
        }
        if (!CgmTerminator(s_)) return false;
        for (;;) {
            if (!Element(e)) return false;
            if (e == El::EndPic) break;
            if (!Body(e)) return false;
        }
        if (!CgmTerminator(s_)) return false;
        // Bounds are worked out from the items when neither VDCEXT nor GDP -5 has set them. In
        // direct mode Emit has already removed the drawn items, so they could not be measured.
        if (extent_ == 0 && !direct_) ComputeSymbolBounds(nullptr, symbol_);
        return true;
    }

    // The keyword of an element with the blanks after it.
    bool Element(El& e) {
        CgmSkipBlanks(s_);
        const std::u16string word = CgmKeyword(s_);
        const auto it = Elements().find(word);
        // e is set just for a word that was found, so a caller must test the result before it uses
        // e.
        if (word.empty() || it == Elements().end()) return CgmFail(s_);
        e = it->second.element;
        if (it->second.blankAfter) return CgmRequireBlank(s_);
        CgmSkipBlanks(s_);
        return !s_.failed;
    }

    // A missing string is fine and gives true; one that has begun must be complete.
    bool OptionalString() {
        std::u16string ignored;
        return !CgmStartsString(s_) || CgmString(s_, ignored);
    }

    // An element without effect: its numbers, words, strings and separators up to its
    // terminator.
    bool Skip(El e) {
        for (;;) {
            CgmSkipBlanks(s_);
            const char16_t c = CgmPeek(s_);
            // A NUL or a failed scan before the terminator is an error, so an element that is cut
            // off ends the loop.
            if (s_.failed || c == u'\0') return CgmFail(s_);
            if (c == u';' || c == u'/') break;
            std::u16string ignored;
            double number;
            if (CgmStartsString(s_)) {
                if (!CgmString(s_, ignored)) return false;
            } else if (CgmStartsNumber(s_)) {
                if (!CgmNumber(s_, number)) return false;
            } else if (c == u',' || c == u'(' || c == u')') {
                // Commas and parentheses are stepped over one by one and need not pair up, since
                // nothing is made of the values.
                ++s_.pos;
            } else if (CgmKeyword(s_).empty()) {
                return CgmFail(s_);
            }
        }
        if (!CgmTerminator(s_)) return false;
        // The element list may go on as further strings, each ended by its own terminator.
        while (e == El::MfElemList && CgmStartsString(s_)) {
            std::u16string ignored;
            if (!CgmString(s_, ignored) || !CgmTerminator(s_)) return false;
        }
        return true;
    }

    // A separator that must be there. Where one may be missing, the methods call CgmSeparator
    // themselves and go back to a saved position.
    bool Sep() { return CgmSeparator(s_) || CgmFail(s_); }
    bool Int(int& v) { return CgmInteger(s_, v); }
    bool Num(double& v) { return CgmNumber(s_, v); }
    // A word of the shared list, its index the value, or one of the further words.
    bool Keyword(std::span<const std::string_view> words, int& v,
                 std::initializer_list<Word> also = {}) {
        const std::size_t start = s_.pos;
        const std::u16string word = CgmKeyword(s_);
        // The shared list is tried first and the further words after it. For TEXTPATH, RIGHT is 0
        // from the list, and CTR, which the list lacks, is 2 from kPathAlso.
        v = CgmWordIndex(word, words);
        if (v >= 0 || Lookup(word, also, v)) return true;
        // Steps back so that the failure is recorded at the start of the refused word and not
        // behind it.
        s_.pos = start;
        return CgmFail(s_);
    }
    // Turns the list index into a closure constant: PIE, index 0, becomes kClosedArcPie, and
    // CHORD, index 1, the value after it. The word list and the constants must keep the same
    // order.
    bool Closure(int& closure) {
        return Keyword(kCgmClosures, closure) && (closure += kClosedArcPie, true);
    }

    // With an empty shared list CgmWordIndex gives -1 for any word, so just the words passed here
    // count.
    bool Keyword(std::initializer_list<Word> words, int& v) { return Keyword({}, v, words); }

    // Takes "(x sep y)" or a bare "x sep y". An opening parenthesis commits to the first form, so
    // a missing closing one is an error.
    bool Point(CgmPoint& p) {
        if (CgmPeek(s_) != u'(') return Num(p.x) && Sep() && Num(p.y);
        ++s_.pos;
        CgmSkipBlanks(s_);
        if (!Num(p.x) || !Sep() || !Num(p.y)) return false;
        CgmSkipBlanks(s_);
        if (CgmPeek(s_) != u')') return CgmFail(s_);
        ++s_.pos;
        return true;
    }
    bool StartsPoint() { return CgmPeek(s_) == u'(' || CgmStartsNumber(s_); }

    // Points while a separator and another point follow.
    bool MorePoints(Points& points) {
        for (;;) {
            // What follows a separator need not be a point: it may be the string that ends a GDP.
            // The position before the separator is put back, so the caller can read that separator
            // itself.
            const std::size_t start = s_.pos;
            if (!CgmSeparator(s_) || !StartsPoint()) {
                if (s_.failed) return false;
                s_.pos = start;
                return true;
            }
            CgmPoint p{};
            if (!Point(p)) return false;
            points.push_back(p);
        }
    }
    // least is the smallest count the element can use: 1 for markers, 2 for lines, 3 for a
    // polygon. A shorter list is a syntax error even if each point in it is well formed.
    bool PointList(Points& points, std::size_t least) {
        CgmPoint p{};
        if (!Point(p)) return false;
        points.push_back(p);
        if (!MorePoints(points)) return false;
        return points.size() >= least || CgmFail(s_);
    }
    bool Colour(int& c) {
        if (!Int(c)) return false;
        // A number after the separator means the three-part form, which must then be complete.
        // Otherwise the separator belongs to what follows and is given back.
        const std::size_t start = s_.pos;
        int green, blue;
        if (CgmSeparator(s_) && CgmStartsNumber(s_)) return Int(green) && Sep() && Int(blue);
        if (s_.failed) return false;
        s_.pos = start;
        return true;
    }
    bool End() { return CgmTerminator(s_); }

    // ---- state -------------------------------------------------------------------------------

    void Reset() {
        // build_ and symbol_ are not reset here, as Defaults and Picture look after them.
        // firstColour_ may keep an old value, because it has no meaning until colourTable_ is true
        // again.
        refX_ = refY_ = 0;
        extent_ = 0;
        colourTable_ = false;
        palette_.clear();
        edgeVisible_ = false;
        edgeType_ = edgeColour_ = 0;
        edgeWidth_ = 0;
    }

    // Asked after an element has been parsed, so a defaults block is checked for syntax in the
    // same way as a picture body but adds no items.
    bool Building() const { return build_ && symbol_ != nullptr; }

    // Turns a colour index of the file into one of the engine through the last COLRTABLE. With
    // firstColour_ 10 and three entries, 11 gives palette_[1], while 9 and 20 come back unchanged.
    // The difference is taken in 64 bits because two ints far apart would overflow an int.
    int Mapped(int index) const {
        if (!colourTable_) return index;
        const long long k = static_cast<long long>(index) - firstColour_;
        // An index outside the table is used directly.
        return k >= 0 && k < static_cast<long long>(palette_.size())
                   ? palette_[static_cast<std::size_t>(k)]
                   : index;
    }

    // Each point after the first as an offset from the previous one.
    static void Accumulate(Points& points) {
        // Works in place from the front, so the previous point is already absolute when it is
        // added: (10,10), (5,0), (0,5) become (10,10), (15,10), (15,15).
        for (std::size_t i = 1; i < points.size(); ++i) {
            points[i].x += points[i - 1].x;
            points[i].y += points[i - 1].y;
        }
    }

    // ---- items -------------------------------------------------------------------------------

    void Shape(int code, const Points& points) {
        if (!Building()) return;
        // Points are stored relative to the reference point in force now; a later GDP -8 does not
        // move them.
        Record* shape = AddShapeItem(place_, code);
        for (const CgmPoint& p : points)
            AppendShapePoint(shape, p.x - refX_, p.y - refY_);
    }
    // Attributes are items in one sequence with the shapes, so a method that needs one for its own
    // shape adds it ahead of that shape.
    void Attribute(int code, int i, double d) {
        if (Building()) AddItemAttribute(place_, code, i, d);
    }

    // ---- elements ----------------------------------------------------------------------------

    // In direct mode what an element built is drawn and removed at once.
    bool Body(El e) {
        // Cleared so that Emit takes up the items of this element and not those of an earlier one.
        place_.first = nullptr;
        if (!BodyElement(e)) return false;
        if (direct_) Emit();
        return true;
    }

    void Emit() {
        // The items are collected before one is deleted, because the walk needs the link from each
        // item to the next. It ends at null or on reaching the symbol itself.
        std::vector<Record*> items;
        for (Record* i = place_.first; i != nullptr && i != symbol_;
             i = RecPrevMember(R_FIGURINE_ITEM, i))
            items.push_back(i);
        place_.first = nullptr;
        for (Record* item : items) {
            const int code = RecGetInt(item, A_ITEM_CODE);
            // A subsymbol item stays in the symbol: it is neither drawn nor deleted here.
            if (code == kItemSubsymbol) continue;
            DrawSymbolItem(item, read_.transform, read_.overrides);
            RecDeleteRecord(item);
        }
    }

    // Sends the element to the method that parses it up to its terminator and builds its items.
    // What is not named here goes to AttributeElement, which refuses elements that have no place
    // in a body, such as BEGPIC, or an APNDTEXT with no NOTFINAL before it.
    bool BodyElement(El e) {
        switch (e) {
        case El::Ignored:
        case El::MfElemList:
            return Skip(e);
        case El::VdcExt:
            return VdcExtent();
        case El::Line:
        case El::IncrLine:
            return Lines(e == El::IncrLine);
        case El::DisjtLine:
        case El::IncrDisjtLine:
            return DisjointLines(e == El::IncrDisjtLine);
        case El::Marker:
        case El::IncrMarker: {
            Points points;
            if (!PointList(points, 1) || !End()) return false;
            if (e == El::IncrMarker) Accumulate(points);
            Shape(kItemPolymarker, points);
            return true;
        }
        case El::Polygon:
        case El::IncrPolygon:
            return Polygon(e == El::IncrPolygon);
        case El::PolygonSet:
            return PolygonSet();
        case El::Text:
        case El::RestrText:
            return Text(e == El::RestrText);
        case El::CellArray:
            return CellArray();
        case El::Rect: {
            CgmPoint a{}, b{};
            if (!Point(a) || !Sep() || !Point(b) || !End()) return false;
            if (Building())
                AddRectangleItem(place_, a.x - refX_, a.y - refY_, b.x - refX_, b.y - refY_);
            return true;
        }
        case El::Circle: {
            CgmPoint c{};
            double r;
            if (!Point(c) || !Sep() || !Num(r) || !End()) return false;
            if (Building()) AddCircleItem(place_, c.x - refX_, c.y - refY_, r);
            return true;
        }
        case El::Arc3Pt:
        case El::Arc3PtClose:
            return ArcThreePoints(e == El::Arc3PtClose);
        case El::ArcCtr:
        case El::ArcCtrClose:
            return ArcCentre(e == El::ArcCtrClose);
        case El::Ellipse: {
            CgmPoint c{}, d1{}, d2{};
            if (!Point(c) || !Sep() || !Point(d1) || !Sep() || !Point(d2) || !End()) return false;
            // An ellipse gets no item kind of its own: it is stored as a polygon through the
            // points CgmEllipse returns.
            Shape(kItemPolygon, CgmEllipse(c, d1, d2));
            return true;
        }
        case El::EllipArc:
        case El::EllipArcClose:
            return EllipticArc(e == El::EllipArcClose);
        case El::Gdp:
            return Gdp();
        case El::ColrTable:
            return ColourTable();
        default:
            return AttributeElement(e);
        }
    }

    bool VdcExtent() {
        CgmPoint a{}, b{};
        if (!Point(a) || !Sep() || !Point(b) || !End()) return false;
        // The first usable extent wins, and bounds set by GDP -5 are kept too. The test stands
        // after the parsing, so a malformed VDCEXT fails even when its values would not be used.
        if (extent_ != 0 || !Building() || direct_) return true;
        // The middle of the extent becomes the reference point: corners (0,0) and (100,50) give
        // (50,25), with bounds from -50 to 50 and from -25 to 25.
        refX_ = (a.x + b.x) / 2;
        refY_ = (a.y + b.y) / 2;
        if (a.x != b.x && a.y != b.y) {
            SetBounds(a.x - refX_, b.x - refX_, a.y - refY_, b.y - refY_);
            extent_ = 1;
        } else {
            // An extent without width or height sets nothing. extent_ stays 0, so a later VDCEXT
            // can still set the bounds, or Picture has them computed.
            refX_ = refY_ = 0;
        }
        return true;
    }

    void SetBounds(double xmin, double xmax, double ymin, double ymax) {
        RecSetDouble(symbol_, A_FIGURINE_XMIN, xmin);
        RecSetDouble(symbol_, A_FIGURINE_XMAX, xmax);
        RecSetDouble(symbol_, A_FIGURINE_YMIN, ymin);
        RecSetDouble(symbol_, A_FIGURINE_YMAX, ymax);
    }

    bool Lines(bool incremental) {
        Points points;
        if (!PointList(points, 2) || !End()) return false;
        if (incremental) Accumulate(points);
        Shape(kItemPolyline, points);
        return true;
    }

    bool DisjointLines(bool incremental) {
        Points points;
        if (!PointList(points, 2) || !End()) return false;
        // Points are used two by two, so an odd count is an error. Four points give two separate
        // lines; in the incremental form the offsets run on from one pair into the next.
        if (points.size() % 2 != 0) return CgmFail(s_);
        if (incremental) Accumulate(points);
        for (std::size_t i = 0; i < points.size(); i += 2)
            Shape(kItemPolyline, {points[i], points[i + 1]});
        return true;
    }

    bool Polygon(bool incremental) {
        Points points;
        if (!PointList(points, 3) || !End()) return false;
        if (incremental) Accumulate(points);
        // A device gets the edge's attributes before the polygon; the store keeps them after it.
        if (!direct_) Shape(kItemPolygon, points);
        // The edge is drawn as a line of its own, so its settings, held in the Reader until now,
        // go in as line attributes ahead of that line.
        if (edgeVisible_) {
            Attribute(kItemLineType, edgeType_, 0);
            Attribute(kItemLineWidth, 0, edgeWidth_);
            Attribute(kItemLineColor, edgeColour_, 0);
        }
        if (direct_) Shape(kItemPolygon, points);
        if (!edgeVisible_) return true;
        // Repeats the first point to close the edge line: a triangle gives a polyline of four
        // points.
        points.push_back(points.front());
        Shape(kItemPolyline, points);
        return true;
    }

    // Reads pairs of point and flag into one polygon item that may hold several outlines. n counts
    // the points read and not the closing points added, so at least three must stand in the text.
    bool PolygonSet() {
        Points points;
        std::size_t first = 0;
        for (std::size_t n = 0;; ++n) {
            CgmPoint p{};
            int closes = 0;
            if (n > 0) {
                const std::size_t start = s_.pos;
                if (!CgmSeparator(s_) || !StartsPoint()) {
                    if (s_.failed) return false;
                    s_.pos = start;
                    if (n < 3) return CgmFail(s_);
                    break;
                }
            }
            if (!Point(p) || !Sep() || !Keyword(kPolygonFlags, closes)) return false;
            points.push_back(p);
            if (closes) {
                // A closing flag repeats the first point of the current outline and starts the
                // next one behind it. With the third point flagged, points[3] becomes a copy of
                // points[0] and first becomes 4.
                points.push_back(points[first]);
                first = points.size();
            }
        }
        if (!End()) return false;
        Shape(kItemPolygon, points);
        return true;
    }

    // FINAL S, or NOTFINAL S ; with text attribute elements and APNDTEXT, to the last part.
    bool TextParts(std::u16string& text) {
        // Each part is appended to text. An attribute between two parts goes through Body at once,
        // so it comes ahead of the single text item that Text adds after the last part.
        for (;;) {
            const std::u16string word = CgmKeyword(s_);
            std::u16string part;
            if (word != u"FINAL" && word != u"NOTFINAL") return CgmFail(s_);
            if (!Sep() || !CgmString(s_, part)) return false;
            text += part;
            if (word == u"FINAL") return true;
            if (!End()) return false;
            El e{};
            for (;;) {
                if (!Element(e)) return false;
                if (e == El::AppendText) break;
                if (!IsTextAttribute(e) || !Body(e)) return CgmFail(s_);
            }
        }
    }

    // TEXTPATH, TEXTALIGN and CHARORI are not in the list, so one of them between two parts is a
    // syntax error.
    static bool IsTextAttribute(El e) {
        switch (e) {
        case El::Ignored: // TEXTINDEX, CHARSETINDEX, ALTCHARSETINDEX, AUXCOLR, TRANSPARENCY, ESCAPE
        case El::TextFontIndex:
        case El::TextPrec:
        case El::TextColr:
        case El::CharExpan:
        case El::CharSpace:
        case El::CharHeight:
            return true;
        default:
            return false;
        }
    }

    bool Text(bool restricted) {
        double ignored;
        // RESTRTEXT has two numbers ahead of the point. They are parsed and dropped, so its text
        // is stored in the same way as that of TEXT.
        if (restricted && (!Num(ignored) || !Sep() || !Num(ignored) || !Sep())) return false;
        CgmPoint p{};
        std::u16string text;
        if (!Point(p) || !Sep() || !TextParts(text) || !End()) return false;
        if (Building()) AddTextItem(place_, p.x - refX_, p.y - refY_, text.c_str());
        return true;
    }

    bool CellArray() {
        CgmPoint p{}, q{}, r{};
        int nx, ny, precision;
        if (!Point(p) || !Sep() || !Point(q) || !Sep() || !Point(r) || !Sep() || !Int(nx) ||
            !Sep() || !Int(ny) || !Sep() || !Int(precision))
            return false;
        std::vector<int> colours;
        // Colours may stand singly or in parenthesised groups and run on in one list:
        // (1,2,3),(4,5) and 1,2,3,4,5 give the same five. The groups need not match nx or ny.
        for (;;) {
            const std::size_t start = s_.pos;
            if (!CgmSeparator(s_)) {
                if (s_.failed) return false;
                s_.pos = start;
                break;
            }
            const bool group = CgmPeek(s_) == u'(';
            if (group) {
                ++s_.pos;
                CgmSkipBlanks(s_);
            }
            int c;
            if (!Int(c)) return false;
            colours.push_back(c);
            if (!group) continue;
            while (CgmSeparator(s_) && Int(c))
                colours.push_back(c);
            CgmSkipBlanks(s_);
            if (s_.failed || CgmPeek(s_) != u')') return CgmFail(s_);
            ++s_.pos;
        }
        if (!End()) return false;
        // Every cell needs its colour: counts the list cannot fill are refused.
        if (nx < 1 || ny < 1 ||
            static_cast<long long>(nx) * ny > static_cast<long long>(colours.size()))
            return CgmFail(s_);
        // Both counts are at least 1 by now, so neither division is by zero. With p (0,0), q
        // (10,20), nx 2 and ny 4 a cell is 5 by 5 and eight colours are needed. A q with smaller
        // coordinates than p gives negative steps.
        const double dx = (q.x - p.x) / nx;
        const double dy = (q.y - p.y) / ny;
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                const std::size_t k = static_cast<std::size_t>(i) * ny + j;
                // The colour goes in ahead of the polygon of its cell, so that the polygon is
                // filled with it.
                Attribute(kItemFillColor, Mapped(colours[k]), 0);
                const double x0 = p.x + i * dx, y0 = p.y + j * dy;
                Shape(kItemPolygon, {{x0, y0}, {x0 + dx, y0}, {x0 + dx, y0 + dy}, {x0, y0 + dy}});
            }
        return true;
    }

    // The centre is made relative to the reference point, but start and end are passed on as they
    // are: they are vectors from the centre, which a moved origin does not change.
    void Arc(const CgmPoint& c, const CgmPoint& start, const CgmPoint& end, double radius,
             bool closed, int closure) {
        if (!Building()) return;
        if (closed)
            AddClosedArcItem(place_, c.x - refX_, c.y - refY_, start.x, start.y, end.x, end.y,
                             radius, closure);
        else
            AddArcItem(place_, c.x - refX_, c.y - refY_, start.x, start.y, end.x, end.y, radius);
    }

    bool ArcThreePoints(bool closed) {
        CgmPoint a{}, b{}, c{};
        int closure = 0;
        if (!Point(a) || !Sep() || !Point(b) || !Sep() || !Point(c)) return false;
        if (closed && (!Sep() || !Closure(closure))) return false;
        if (!End()) return false;
        CgmArc arc{};
        // Three points on one line draw as the line through them.
        if (!CgmArcThrough(a, b, c, arc)) {
            // The closure has been parsed but plays no part here, so ARC3PTCLOSE gives an open
            // line too.
            Shape(kItemPolyline, {a, b, c});
            return true;
        }
        Arc(arc.centre, arc.start, arc.end, arc.radius, closed, closure);
        return true;
    }

    bool ArcCentre(bool closed) {
        CgmPoint c{}, v1{}, v2{};
        double r;
        int closure = 0;
        if (!Point(c) || !Sep() || !Point(v1) || !Sep() || !Point(v2) || !Sep() || !Num(r))
            return false;
        if (closed && (!Sep() || !Closure(closure))) return false;
        if (!End()) return false;
        Arc(c, v1, v2, r, closed, closure);
        return true;
    }

    bool EllipticArc(bool closed) {
        CgmPoint c{}, d1{}, d2{}, v1{}, v2{};
        int closure = 0;
        if (!Point(c) || !Sep() || !Point(d1) || !Sep() || !Point(d2) || !Sep() || !Point(v1) ||
            !Sep() || !Point(v2))
            return false;
        if (closed && (!Sep() || !Closure(closure))) return false;
        if (!End()) return false;
        Points points = CgmEllipticArc(c, d1, d2, v1, v2);
        if (!closed) {
            Shape(kItemPolyline, points);
        } else {
            // A pie needs the centre as a corner, so it goes in front of the points of the arc.
            // For a chord the polygon itself joins the end to the start.
            if (closure == kClosedArcPie) points.insert(points.begin(), c);
            Shape(kItemPolygon, points);
        }
        return true;
    }

    bool ColourTable() {
        int first, value;
        std::vector<int> values;
        if (!Int(first)) return false;
        while (CgmSeparator(s_) && Int(value))
            values.push_back(value);
        if (!End()) return false;
        // A new table replaces the earlier one whole; ranges are not merged. Colours are mapped as
        // each attribute is read, so attributes already stored keep theirs.
        colourTable_ = true;
        firstColour_ = first;
        palette_.clear();
        // Three values make one colour, and an incomplete triple at the end is dropped: seven
        // values give two entries.
        for (std::size_t k = 0; k + 2 < values.size(); k += 3)
            palette_.push_back(FindColorIndex(u"", values[k], values[k + 1], values[k + 2]));
        return true;
    }

    // GDP I sep L [sep] S, or GDP I sep R sep S.
    bool Gdp() {
        int number;
        Points points;
        double spacing = 0;
        bool spacingForm = false;
        if (!Int(number) || !Sep()) return false;
        // A parenthesis opens a point. A bare number may be the x of a point or a spacing, and
        // what stands behind the separator decides: a string means spacing, a number is y. The x
        // has been consumed by then, so that point is put together here before MorePoints goes on.
        if (CgmPeek(s_) == u'(') {
            if (!PointList(points, 1)) return false;
        } else {
            CgmPoint p{};
            if (!Num(p.x) || !Sep()) return false;
            if (CgmStartsString(s_)) {
                spacing = p.x;
                spacingForm = true;
            } else {
                if (!Num(p.y)) return false;
                points.push_back(p);
                if (!MorePoints(points)) return false;
            }
        }
        const std::size_t start = s_.pos;
        // The separator before the string may be left out. MorePoints gives back one that it took
        // without finding a point, so it can be read here.
        if (!CgmSeparator(s_)) {
            if (s_.failed) return false;
            s_.pos = start;
        }
        std::u16string text;
        if (!CgmString(s_, text) || !End()) return false;
        if (spacingForm) {
            // The spacing form has an effect just for -11, which stores the first character of the
            // text, or 0 when it is empty, with the spacing. Another number is accepted and
            // ignored.
            if (number == -11) Attribute(kItemParagraph, text.empty() ? 0 : text.front(), spacing);
            return true;
        }
        return GdpPoints(number, points, text);
    }

    bool GdpPoints(int number, const Points& points, const std::u16string& text) {
        // Gdp has put at least one point in the list, so front() is valid. The cases that index
        // further points call need first.
        const CgmPoint& p = points.front();
        // A device draws no ports, contours, frames or paragraph settings.
        if (direct_ && number != -5 && number != -8 && number != -10) return true;
        const auto need = [&](std::size_t n) { return points.size() >= n || CgmFail(s_); };
        switch (number) {
        case -1:
        case -2:
        case -6:
            // These three use the first point alone; further points are accepted and dropped.
            if (Building())
                AddPortItem(place_,
                            number == -1   ? kItemLabelPort
                            : number == -2 ? kItemLinkPort
                                           : kItemPolePort,
                            p.x - refX_, p.y - refY_);
            return true;
        case -3:
            if (Building()) {
                Record* contour = NewContour(true);
                for (const CgmPoint& q : points)
                    AppendShapePoint(contour, q.x - refX_, q.y - refY_);
            }
            return true;
        case -4:
            if (!need(2)) return false;
            if (Building()) {
                Record* contour = NewContour(false);
                RecSetDouble(contour, A_CTCL_X1, p.x - refX_);
                RecSetDouble(contour, A_CTCL_Y1, p.y - refY_);
                RecSetDouble(contour, A_CTCL_X2, points[1].x - refX_);
                RecSetDouble(contour, A_CTCL_Y2, points[1].y - refY_);
            }
            return true;
        case -5:
            if (!need(2)) return false;
            // The two points are ranges here: the first holds the lowest and highest x, the second
            // those of y, so refX_ is taken off both parts of the first. With the reference point
            // at (50,25), (0,100) and (0,50) give -50 to 50 and -25 to 25. An empty range leaves
            // the bounds alone.
            if (Building() && p.x != p.y && points[1].x != points[1].y) {
                SetBounds(p.x - refX_, p.y - refX_, points[1].x - refY_, points[1].y - refY_);
                // Keeps a later VDCEXT from replacing these bounds and Picture from computing its
                // own; a later GDP -5 still replaces them.
                extent_ = 2;
            }
            return true;
        case -7: // the store keeps no spline points: a spline builds nothing
            return true;
        case -8:
            // Moves the origin for what follows: after (10,20), a point (15,20) is stored as
            // (5,0). Items and bounds set earlier keep their values. Direct mode holds it at 0, so
            // the points are drawn as they stand in the text.
            refX_ = direct_ ? 0 : p.x;
            refY_ = direct_ ? 0 : p.y;
            return true;
        case -10:
            return need(2) && Subsymbol(p, points[1], text);
        case -12:
            Frame(1236, points);
            return true;
        case -13: {
            if (!need(3)) return false;
            // The half-axes are the distances of the second and third point from the centre, and
            // the ellipse lies along the x and y axes whatever the direction of those points. With
            // (50,25), (60,25) and (50,30), a is 10 and b is 5.
            const double a = std::hypot(points[1].x - p.x, points[1].y - p.y);
            const double b = std::hypot(points[2].x - p.x, points[2].y - p.y);
            Points frame = CgmEllipse(p, {p.x + a, p.y}, {p.x, p.y + b});
            frame.push_back(p);
            // The half-axes are a vector: the reference point is added back.
            frame.push_back({a + refX_, b + refY_});
            Frame(1237, frame, 64);
            return true;
        }
        default:
            return true;
        }
    }

    // The symbol's one contour, a polygon or a circle, replacing any other.
    Record* NewContour(bool polygonal) {
        if (Record* old = FirstMemberOrNull(R_FIGURINE_CTPG, symbol_)) RecDeleteRecord(old);
        if (Record* old = FirstMemberOrNull(R_FIGURINE_CTCL, symbol_)) RecDeleteRecord(old);
        return polygonal ? RecCreateCTPG(symbol_) : RecCreateCTCL(symbol_);
    }

    // Fills the one frame record of the symbol, made on first use and overwritten after that. A
    // negative count means the number of points given; a caller whose table holds more than
    // outline points passes its own.
    void Frame(int form, const Points& points, int count = -1) {
        if (!Building()) return;
        Record* frame = FirstMemberOrNull(R_FIGURINE_CADRE, symbol_);
        if (frame == nullptr) frame = RecCreateCADRE(symbol_);
        // The record holds a table from malloc and an earlier one is released here, so the new
        // table must come from malloc as well.
        std::free(RecGetPointer(frame, A_CADRE_TABPOINTS));
        auto* table = static_cast<double*>(std::malloc(points.size() * 2 * sizeof(double)));
        // When the allocation fails the loop does not run, and a null table is stored with a count
        // of 0, so the count does not promise points that are not there.
        for (std::size_t i = 0; table != nullptr && i < points.size(); ++i) {
            table[2 * i] = points[i].x - refX_;
            table[2 * i + 1] = points[i].y - refY_;
        }
        RecSetPointer(frame, A_CADRE_TABPOINTS, table);
        RecSetInt(frame, A_CADRE_FORME, form);
        RecSetInt(frame, A_CADRE_NBPOINTS,
                  table == nullptr ? 0
                  : count >= 0     ? count
                                   : static_cast<int>(points.size()));
    }

    // 'name' or 'instance:name': the item is named by the part before the colon and draws the
    // symbol named after it, found by name or created empty to be filled from its own file.
    bool Subsymbol(const CgmPoint& at, const CgmPoint& polar, const std::u16string& text) {
        if (!Building()) return true;
        // "p1:valve" gives instance p1 and name valve, and a second colon stays in the name.
        // Without a colon, substr(0, npos) takes the whole text, so instance and name are the
        // same.
        const std::size_t colon = text.find(u':');
        const std::u16string instance = text.substr(0, colon);
        const std::u16string name = colon == std::u16string::npos ? text : text.substr(colon + 1);
        // A drawn image's subsymbol gets a symbol of its own, outside the name lookup, that the
        // drawing of its file removes again.
        Record* symbol = direct_ ? nullptr : FindSymbolByName(name);
        if (direct_) {
            symbol = RecCreateFIGURINE();
            RecSetString(symbol, A_FIGURINE_NOM, name.c_str());
        } else if (symbol == nullptr) {
            symbol = CreateNamedSymbol(name);
            // Handed to the caller because the new symbol is still empty; a symbol found by name
            // is not listed.
            read_.newSubsymbols.push_back(symbol);
        }
        // The second point is a length and an angle in degrees, stored as a vector: a length of 2
        // at 90 degrees gives about (0,2).
        const double angle = polar.y * kCgmRadiansPerDegree;
        AddSubsymbolItemOf(place_, instance, symbol, at.x - refX_, at.y - refY_,
                           polar.x * std::cos(angle), polar.x * std::sin(angle));
        return true;
    }

    // Each case reads its value and the terminator before it adds an attribute, and the comma
    // expression then makes the result true. An element with a bad ending therefore adds nothing.
    bool AttributeElement(El e) {
        int i = 0;
        double d = 0;
        switch (e) {
        case El::LineType:
            return Int(i) && End() && (Attribute(kItemLineType, i, 0), true);
        case El::LineWidth:
            return Num(d) && End() && (Attribute(kItemLineWidth, 0, d), true);
        case El::LineColr:
            // The index is mapped as the element is read, so the colour comes from the table in
            // force at this point of the text.
            return Colour(i) && End() && (Attribute(kItemLineColor, Mapped(i), 0), true);
        case El::MarkerType:
            return Int(i) && End() && (Attribute(kItemMarkerType, i, 0), true);
        case El::MarkerSize:
            return Num(d) && End() && (Attribute(kItemMarkerSize, 0, d), true);
        case El::MarkerColr:
            return Colour(i) && End() && (Attribute(kItemMarkerColor, Mapped(i), 0), true);
        case El::TextFontIndex:
            return Int(i) && End() && (Attribute(kItemTextFont, i, 0), true);
        case El::TextPrec:
            return Keyword(kCgmTextPrecisions, i) && End() &&
                   (Attribute(kItemTextPrecision, i, 0), true);
        case El::TextColr:
            return Colour(i) && End() && (Attribute(kItemTextColor, Mapped(i), 0), true);
        case El::TextPath:
            return Keyword(kCgmTextPaths, i, kPathAlso) && End() &&
                   (Attribute(kItemTextPath, i, 0), true);
        case El::CharExpan:
            return Num(d) && End() && (Attribute(kItemTextExpansion, 0, d), true);
        case El::CharSpace:
            return Num(d) && End() && (Attribute(kItemTextSpacing, 0, d), true);
        case El::CharHeight:
            return Num(d) && End() && (Attribute(kItemTextHeight, 0, d), true);
        case El::IntStyle:
            return Keyword(kCgmInteriorStyles, i, kInteriorStyleAlso) && End() &&
                   (Attribute(kItemFillStyle, i, 0), true);
        case El::FillColr:
            return Colour(i) && End() && (Attribute(kItemFillColor, Mapped(i), 0), true);
        case El::HatchIndex:
            return Int(i) && End() && (Attribute(kItemHatchIndex, i, 0), true);
        case El::EdgeType:
            // Edge type, width, colour and visibility go to fields of the Reader and add no item;
            // Polygon turns them into line attributes when the edge is visible.
            return Int(edgeType_) && End();
        case El::EdgeWidth:
            return Num(edgeWidth_) && End();
        case El::EdgeColr:
            return Colour(i) && End() && (edgeColour_ = Mapped(i), true);
        case El::EdgeVis:
            return Keyword({{u"ON", 1}, {u"OFF", 0}}, i) && End() && (edgeVisible_ = i != 0, true);
        case El::TextAlign: {
            int v = 0;
            double x = 0, y = 0;
            if (!Keyword(kCgmHorizontalAlignments, i) || !Sep() ||
                !Keyword(kCgmVerticalAlignments, v) || !Sep() || !Num(x) || !Sep() || !Num(y) ||
                !End())
                return false;
            if (!Building()) return true;
            // The two words go in with the attribute itself. The two numbers are set afterwards on
            // the record behind the new item, which is why the result of AddItemAttribute is
            // needed.
            Record* align = GetItemRecord(AddItemAttribute(place_, kItemTextAlignment, i, v));
            RecSetDouble(align, A_TEXTEALIGN_X, x);
            RecSetDouble(align, A_TEXTEALIGN_Y, y);
            return true;
        }
        case El::CharOri: {
            double xu, yu, xb, yb;
            if (!Num(xu) || !Sep() || !Num(yu) || !Sep() || !Num(xb) || !Sep() || !Num(yb) ||
                !End())
                return false;
            if (!Building()) return true;
            Record* up = GetItemRecord(AddItemAttribute(place_, kItemTextOrientation, 0, 0));
            RecSetDouble(up, A_TEXTEORIENT_X2, yb);
            RecSetDouble(up, A_TEXTEORIENT_Y2, -xb);
            return true;
        }
        default:
            return CgmFail(s_);
        }
    }

    CgmScan s_;
    CgmRead& read_;
    // The symbol the caller wants filled, or null, when each picture asks CreateNamedSymbol for
    // one.
    Record* given_;
    // When true, items are drawn and deleted element by element instead of being kept.
    bool direct_;
    // Null until the first picture begins, and left set between pictures.
    Record* symbol_ = nullptr;
    ItemPlace place_;
    // False inside a defaults block, where elements are parsed but add no items.
    bool build_ = true;
    // Subtracted from coordinates as they are stored; set by VDCEXT or GDP -8.
    double refX_ = 0, refY_ = 0;
    int extent_ = 0; // 1 set by VDCEXT, 2 by GDP -5
    bool colourTable_ = false;
    // The file's index for palette_[0]; read just while colourTable_ is true.
    int firstColour_ = 0;
    // Engine colour indexes, one for each full triple of the last COLRTABLE.
    std::vector<int> palette_;
    bool edgeVisible_ = false;
    int edgeType_ = 0, edgeColour_ = 0;
    double edgeWidth_ = 0;
};

} // namespace

// read carries both input and output: symbol, direct, transform and overrides go in, and symbol,
// line and newSubsymbols come out. Returns 0, or 1 after a syntax error.
int ParseCgmText(std::u16string_view text, CgmRead& read) {
    return Reader(text, read).Run();
}

int ParseCgmFile(TextFile& file, CgmRead& read) {
    std::u16string text;
    // The whole file is gathered before parsing, because the grammar steps back in the text. A
    // unit of 0xFFFF or more is kept as a NUL, so it still takes up a place and is not cut down to
    // some other character.
    for (int unit = ReadUnit(file); unit != kEndOfText; unit = ReadUnit(file))
        text.push_back(unit >= 0xFFFF ? u'\0' : static_cast<char16_t>(unit));
    return ParseCgmText(text, read);
}

} // namespace vesk
