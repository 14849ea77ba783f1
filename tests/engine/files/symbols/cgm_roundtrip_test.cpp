// What the CGM writer writes, the reader reads back: every kind the writer knows, written and
// parsed again, compared item by item and attribute by attribute.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "cgm_support.h"
#include "display/colour_table.h"
#include "files/symbols/cgm_reader.h"
#include "files/symbols/cgm_writer.h"
#include "files/text/text_file.h"
#include "graph/drawings/symbol_items.h"
#include "graph/open/symbols_default.h"
#include "platform/text/utf.h"
#include "store/constructors.h"
#include "store/schema.h"
#include "symbol_file_support.h"

namespace vesk::testing {
namespace {

// Reals go out with five decimals.
constexpr double kWritten = 6e-6;
// Angles are read with 3.1416/180 but written with 180/pi.
constexpr double kReadRadiansPerDegree = 3.1416 / 180;

// Turns degrees into radians the way the reader does: 90 gives 1.5708, slightly more than pi/2.
double Drifted(double degrees) {
    return degrees * kReadRadiansPerDegree;
}

// Adds the shape item first and then its points in the given order. An empty list leaves a shape
// without points, which one test below needs.
void Shape(ItemPlace& place, int code, std::vector<Point> points) {
    Record* shape = AddShapeItem(place, code);
    for (const Point& p : points)
        AppendShapePoint(shape, p.x, p.y);
}

// Here n counts the outline points alone. The table may be longer: an elliptical frame passes n =
// 64 with 132 values, the last four being its centre and half axes.
void SetFrame(Record* symbol, int form, std::vector<double> values, int n) {
    Record* frame = RecCreateCADRE(symbol);
    RecSetInt(frame, A_CADRE_FORME, form);
    RecSetInt(frame, A_CADRE_NBPOINTS, n);
    // The record keeps this pointer, so the values are copied to a heap block that outlives the
    // vector and is not freed here.
    auto* xy = static_cast<double*>(std::malloc(values.size() * sizeof(double)));
    std::copy(values.begin(), values.end(), xy);
    RecSetPointer(frame, A_CADRE_TABPOINTS, xy);
}

// Holds the write-and-read cycle and the comparisons. A test builds a symbol, passes it to
// RoundTrip and hands both symbols to ExpectSameSymbol, which goes down to the records and points.
class CgmRoundTripTest : public DrawingTest {
  protected:
    // An unnamed-in-the-lookup symbol, so that reading the file makes a new one.
    static Record* Symbol(const char16_t* name) {
        Record* s = RecCreateFIGURINE();
        RecSetString(s, A_FIGURINE_NOM, name);
        // The box is set by hand and does not follow from the items, so it reads back the same
        // only if the file itself carries it.
        RecSetDouble(s, A_FIGURINE_XMIN, -10);
        RecSetDouble(s, A_FIGURINE_XMAX, 12.5);
        RecSetDouble(s, A_FIGURINE_YMIN, -4);
        RecSetDouble(s, A_FIGURINE_YMAX, 8.25);
        return s;
    }
    static std::vector<Record*> Items(Record* symbol) { return CgmTest::Items(symbol); }
    static std::vector<Point> Chain(Record* shape, int rel, int x, int y) {
        std::vector<Point> out;
        // The members form a ring through their owner, so the walk ends on reaching the shape
        // again as well as on null. Both symbols are walked in the same direction, which is what
        // makes the two lists comparable point by point.
        for (Record* p = RecLastMember(rel, shape); p != nullptr && p != shape;
             p = RecPrevMember(rel, p))
            out.push_back({RecGetDouble(p, x), RecGetDouble(p, y)});
        return out;
    }

    // Writes the symbols to one file and reads it back: the symbols read, by name.
    static std::vector<Record*> RoundTrip(const std::vector<Record*>& symbols, double x = 0,
                                          double y = 0) {
        TextFile* out = OpenTextFile(u"rt.CGM", kTextFileWrite);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_NE(out, nullptr);
        WriteCgmFile(nullptr, symbols, u"rt", *out, x, y);
        // Closed before it is opened again, so that the reader sees the complete text.
        EXPECT_TRUE(CloseTextFile(out));
        TextFile* in = OpenTextFile(u"rt.CGM", kTextFileRead);
        EXPECT_NE(in, nullptr);
        CgmRead read;
        EXPECT_EQ(ParseCgmFile(*in, read), 0) << ReadSymbolFile("rt.CGM");
        CloseTextFile(in);
        // The result has one entry per input symbol, in the same order. A name that was not found
        // leaves a null there, which ExpectSameSymbol reports.
        std::vector<Record*> back;
        for (Record* s : symbols)
            back.push_back(FindSymbolByName(RecGetString(s, A_FIGURINE_NOM)));
        return back;
    }

    // Every int, real and text attribute of the two records of one type; reals within what
    // five decimals keep, subsymbol offsets with the angle drift.
    static void ExpectSameRecord(const Record* a, const Record* b, const std::string& where) {
        ASSERT_NE(b, nullptr) << where;
        ASSERT_EQ(a->tag, b->tag) << where;
        const TypeInfo& type = g_types[a->tag];
        // A type without attributes has 0 as its first attribute, and the loop is then skipped.
        for (int attr = type.first_attribute;
             type.first_attribute != 0 && attr < type.first_attribute + type.attribute_count;
             ++attr) {
            const std::string name = where + " " + text::ToUtf8(g_attributes[attr].name);
            // These two cannot match directly because of the angle drift. They are compared after
            // the loop against drifted values.
            if (attr == A_SOUSFIG_RO || attr == A_SOUSFIG_TETA) continue;
            switch (g_attributes[attr].kind) {
            case kInt:
                EXPECT_EQ(RecGetInt(a, attr), RecGetInt(b, attr)) << name;
                break;
            case kDouble:
                EXPECT_NEAR(RecGetDouble(a, attr), RecGetDouble(b, attr), kWritten) << name;
                break;
            case kString: {
                const char16_t* sa = RecGetString(a, attr);
                const char16_t* sb = RecGetString(b, attr);
                // A null string and an empty one count as equal. The substitution is also needed
                // because a string cannot be constructed from a null pointer.
                EXPECT_EQ(std::u16string(sa != nullptr ? sa : u""),
                          std::u16string(sb != nullptr ? sb : u""))
                    << name;
                break;
            }
            default:
                break;
            }
        }
        if (a->tag != T_SOUSFIG) return;
        const double ro = RecGetDouble(a, A_SOUSFIG_RO), teta = RecGetDouble(a, A_SOUSFIG_TETA);
        // The offset is split into length and angle, the angle goes out with pi and comes back
        // with 3.1416. For (0,3) the length is 3 and 90 degrees become 1.5708, so RO is expected
        // near -1.1e-5 instead of 0. The tolerance grows with the length because an error in the
        // angle is multiplied by it.
        const double r = std::hypot(ro, teta);
        const double angle = Drifted(std::atan2(teta, ro) * 180 / std::numbers::pi);
        EXPECT_NEAR(RecGetDouble(b, A_SOUSFIG_RO), r * std::cos(angle), kWritten * (1 + r))
            << where << " RO";
        EXPECT_NEAR(RecGetDouble(b, A_SOUSFIG_TETA), r * std::sin(angle), kWritten * (1 + r))
            << where << " TETA";
        // Both references must lead to the very same symbol record, not just to one with an equal
        // name.
        EXPECT_EQ(RecGetOwner(R_FIGURINE_SOUSFIG, a), RecGetOwner(R_FIGURINE_SOUSFIG, b)) << where;
    }

    static void ExpectSamePoints(const std::vector<Point>& a, const std::vector<Point>& b,
                                 const std::string& where) {
        // Fatal, because the loop below indexes both lists by the size of the first.
        ASSERT_EQ(a.size(), b.size()) << where;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, kWritten) << where << " point " << i;
            EXPECT_NEAR(a[i].y, b[i].y, kWritten) << where << " point " << i;
        }
    }

    // Items, their records and points, the box, the contour and the frame.
    static void ExpectSameSymbol(Record* a, Record* b, const std::string& where) {
        ASSERT_NE(b, nullptr) << where;
        // If the lookup had returned the written symbol itself, every comparison below would pass
        // without proving anything.
        ASSERT_NE(a, b) << where;
        for (int attr : {A_FIGURINE_XMIN, A_FIGURINE_XMAX, A_FIGURINE_YMIN, A_FIGURINE_YMAX})
            EXPECT_NEAR(RecGetDouble(a, attr), RecGetDouble(b, attr), kWritten) << where << " box";
        const std::vector<Record*> ia = Items(a), ib = Items(b);
        ASSERT_EQ(ia.size(), ib.size()) << where;
        for (std::size_t i = 0; i < ia.size(); ++i) {
            const std::string item = where + " item " + std::to_string(i);
            const int code = RecGetInt(ia[i], A_ITEM_CODE);
            ASSERT_EQ(code, RecGetInt(ib[i], A_ITEM_CODE)) << item;
            Record* ra = GetItemRecord(ia[i]);
            Record* rb = GetItemRecord(ib[i]);
            // An item may have no record behind it. Then the one read back must have none either,
            // and there is nothing more to compare.
            if (ra == nullptr) {
                EXPECT_EQ(rb, nullptr) << item;
                continue;
            }
            ExpectSameRecord(ra, rb, item);
            if (code == kItemPolyline)
                ExpectSamePoints(Chain(ra, R_POLYLINE_PTPL, A_PTPL_X, A_PTPL_Y),
                                 Chain(rb, R_POLYLINE_PTPL, A_PTPL_X, A_PTPL_Y), item);
            if (code == kItemPolymarker)
                ExpectSamePoints(Chain(ra, R_POLYMARKER_PTPM, A_PTPM_X, A_PTPM_Y),
                                 Chain(rb, R_POLYMARKER_PTPM, A_PTPM_X, A_PTPM_Y), item);
            if (code == kItemPolygon)
                ExpectSamePoints(Chain(ra, R_POLYGONE_PTPG, A_PTPG_X, A_PTPG_Y),
                                 Chain(rb, R_POLYGONE_PTPG, A_PTPG_X, A_PTPG_Y), item);
        }
        // The one contour slot holds either a polygon or a circle, told apart by the record's tag.
        // Just the polygon has a chain of points. The circle is fully covered by its attributes.
        Record* ca = FirstMemberOrNull(R_FIGURINE_CTPG, a);
        Record* cb = FirstMemberOrNull(R_FIGURINE_CTPG, b);
        ASSERT_EQ(ca == nullptr, cb == nullptr) << where << " contour";
        if (ca != nullptr) {
            ExpectSameRecord(ca, cb, where + " contour");
            if (ca->tag == T_CTPG)
                ExpectSamePoints(Chain(ca, R_CTPG_PTCT, A_PTCT_X, A_PTCT_Y),
                                 Chain(cb, R_CTPG_PTCT, A_PTCT_X, A_PTCT_Y), where + " contour");
        }
        Record* fa = FirstMemberOrNull(R_FIGURINE_CADRE, a);
        Record* fb = FirstMemberOrNull(R_FIGURINE_CADRE, b);
        ASSERT_EQ(fa == nullptr, fb == nullptr) << where << " frame";
        if (fa == nullptr) return;
        ExpectSameRecord(fa, fb, where + " frame");
        const int n = RecGetInt(fa, A_CADRE_NBPOINTS);
        // An elliptical frame stores two more pairs after its outline, the centre and the half
        // axes, so 64 points mean 66 pairs or 132 values to compare.
        const int pairs = RecGetInt(fa, A_CADRE_FORME) == 1237 ? n + 2 : n;
        const auto* xa = static_cast<const double*>(RecGetPointer(fa, A_CADRE_TABPOINTS));
        const auto* xb = static_cast<const double*>(RecGetPointer(fb, A_CADRE_TABPOINTS));
        ASSERT_NE(xb, nullptr) << where << " frame";
        for (int k = 0; k < 2 * pairs; ++k)
            EXPECT_NEAR(xa[k], xb[k], kWritten) << where << " frame value " << k;
    }
};

// The letters run through the alphabet again and again, so a piece lost or doubled in the middle
// of a long text shifts the rest or changes its length.
std::u16string LongText(std::size_t n) {
    std::u16string s;
    for (std::size_t i = 0; i < n; ++i)
        s.push_back(static_cast<char16_t>(u'a' + i % 26));
    return s;
}

// The builder gets the symbol as well as the item place, because contours and frames are attached
// to the symbol and not to the item list.
struct Case {
    const char* name;
    std::function<void(Record* symbol, ItemPlace& place)> build;
};

// Shared by the single-file test and the several-pictures test, so a kind added here is covered by
// both. The name also becomes part of the symbol's name and must therefore be unique in the table.
const Case kCases[] = {
    {"shapes",
     [](Record*, ItemPlace& p) {
         Shape(p, kItemPolyline, {{0, 0}, {1, 0.5}, {2, -3.25}, {3, 0}, {4, 4}, {5, 0}, {6, 1}});
         Shape(p, kItemPolymarker, {{1, 1}});
         Shape(p, kItemPolymarker, {{1, 1}, {-2.5, 3}, {0, 0}, {1, 2}, {3, 4}, {5, 6}});
         Shape(p, kItemPolygon, {{0, 0}, {4, 0}, {0, 3}});
         AddRectangleItem(p, -1, -2, 2, 1.5);
         AddCircleItem(p, 1, -1, 2.5);
         AddArcItem(p, 0.5, 0, 1, 0, 0, 1, 2);
         AddClosedArcItem(p, 0, 0, 1, 0, 0, 1, 2, kClosedArcPie);
         AddClosedArcItem(p, 0, 0, -1, 0, 0, -1, 3, kClosedArcPie + 1);
     }},
    {"attributes",
     [](Record*, ItemPlace& p) {
         // Each attribute takes an integer and a real. Most kinds use one and leave the other 0,
         // while the paragraph uses both: separator character and spacing.
         AddItemAttribute(p, kItemLineType, 3, 0);
         AddItemAttribute(p, kItemLineWidth, 0, 1.5);
         AddItemAttribute(p, kItemMarkerType, 4, 0);
         AddItemAttribute(p, kItemMarkerSize, 0, 0.75);
         AddItemAttribute(p, kItemTextFont, 2, 0);
         AddItemAttribute(p, kItemTextExpansion, 0, 1.25);
         AddItemAttribute(p, kItemTextSpacing, 0, 0.125);
         AddItemAttribute(p, kItemTextHeight, 0, 2.5);
         AddItemAttribute(p, kItemTextOrientation, 0, 0.5);
         AddItemAttribute(p, kItemTextOrientation, 0, -2);
         AddItemAttribute(p, kItemParagraph, u'|', 1.75);
         // The separator stands in the file as a quoted string, so an apostrophe and a double
         // quote each need the other mark around them.
         AddItemAttribute(p, kItemParagraph, u'\'', 0.5);
         AddItemAttribute(p, kItemParagraph, u'"', 0.5);
         AddItemAttribute(p, kItemHatchIndex, 5, 0);
     }},
    {"enumerations",
     [](Record*, ItemPlace& p) {
         for (int v = 0; v < 3; ++v)
             AddItemAttribute(p, kItemTextPrecision, v, 0);
         for (int v = 0; v < 4; ++v)
             AddItemAttribute(p, kItemTextPath, v, 0);
         for (int v = 0; v < 5; ++v)
             AddItemAttribute(p, kItemFillStyle, v, 0);
         // Every pairing of 5 horizontal and 6 vertical alignments, 30 items in all, since both
         // values travel in one element.
         for (int h = 0; h < 5; ++h)
             for (int v = 0; v < 6; ++v)
                 AddItemAttribute(p, kItemTextAlignment, h, v);
         // The two real parts of an alignment are set on the record afterwards, as the call above
         // takes just the two enumerated values.
         Record* align = GetItemRecord(AddItemAttribute(p, kItemTextAlignment, 2, 3));
         RecSetDouble(align, A_TEXTEALIGN_X, 0.25);
         RecSetDouble(align, A_TEXTEALIGN_Y, -1.5);
     }},
    {"colour table",
     [](Record*, ItemPlace& p) {
         // The palette is changed before the items are added, and the indexes 7, 3 and 12 are
         // neither adjacent nor in order. Each colour must still come back as the same palette
         // index.
         SetDeviceColor(7, u"", 10, 20, 30);
         SetDeviceColor(3, u"", 200, 0, 255);
         SetDeviceColor(12, u"", 1, 2, 3);
         AddItemAttribute(p, kItemLineColor, 7, 0);
         AddItemAttribute(p, kItemMarkerColor, 3, 0);
         AddItemAttribute(p, kItemTextColor, 12, 0);
         AddItemAttribute(p, kItemFillColor, 7, 0);
         AddItemAttribute(p, kItemLineColor, 300, 0); // outside the palette: as it is
     }},
    {"texts",
     [](Record*, ItemPlace& p) {
         AddTextItem(p, 1, 2, u"plain");
         AddTextItem(p, 1, 2, u"it's");
         AddTextItem(p, 0, 0, u"say \"so\"");
         // A text with both kinds of quote must come back whole and as a single item, unlike a
         // picture name, which is cut before the second kind.
         AddTextItem(p, -1, 0.5, u"say \"it's\" and 'this' \"too\"");
         AddTextItem(p, 0, 0, u"'\"'\"");
         AddTextItem(p, 0, 0, u"");
         // Equal to an empty text when compared, so reading back either form passes.
         AddTextItem(p, 0, 0, nullptr);
         // Terminators, the comment sign and parentheses have no meaning inside a quoted string
         // and must not end or split the text.
         AddTextItem(p, 0, 0, u"x;y/z % (a,b) !");
         AddTextItem(p, 0, 0, u"two\nlines\tand \u00e9\u4e2d\U0001F600");
         const std::u16string longText = LongText(6000);
         AddTextItem(p, 3, 4, longText.c_str());
         // 6002 characters, with an apostrophe at index 3000 and a double quote at the very end,
         // so length and quoting have to be handled together.
         const std::u16string longQuoted = LongText(3000) + u"'" + LongText(3000) + u"\"";
         AddTextItem(p, 3, 4, longQuoted.c_str());
     }},
    {"ports",
     [](Record*, ItemPlace& p) {
         AddPortItem(p, kItemLabelPort, 1, 2);
         AddPortItem(p, kItemLinkPort, -1, 0.5);
         AddPortItem(p, kItemPolePort, 0, -3);
     }},
    {"subsymbols",
     [](Record*, ItemPlace& p) {
         Record* sub = CreateNamedSymbol(u"rt sub");
         // The last two values give factor and turn together: (2,0) doubles without turning, (0,3)
         // triples and turns by 90 degrees, and (-1.5,-1.5) scales by about 2.12 and turns by -135
         // degrees.
         AddSubsymbolItemOf(p, u"rt sub", sub, 1, 2, 2, 0);
         AddSubsymbolItemOf(p, u"inst", sub, -1, 0.5, 0, 3);
         AddSubsymbolItemOf(p, u"", sub, 0, 0, -1.5, -1.5);
         Record* quoted = CreateNamedSymbol(u"rt o'clock");
         AddSubsymbolItemOf(p, u"rt o'clock", quoted, 0, 0, 1, 0);
         // The symbol's own name contains a colon, so the reference must be divided at its first
         // one: "inst" and "rt a:b".
         AddSubsymbolItemOf(p, u"inst", CreateNamedSymbol(u"rt a:b"), 0, 0, 1, 0);
     }},
    {"polygonal contour and frame",
     [](Record* s, ItemPlace&) {
         Record* contour = RecCreateCTPG(s);
         for (int i = 0; i < 7; ++i)
             AppendShapePoint(contour, i, i * i * 0.5);
         SetFrame(s, 1236, {0, 0, 1, 0, 2, 1, 3, 3, 4, 3, 5, 1, 6, 0.5}, 7);
     }},
    {"circular contour and elliptical frame",
     [](Record* s, ItemPlace&) {
         Record* circle = RecCreateCTCL(s);
         RecSetDouble(circle, A_CTCL_X1, 1);
         RecSetDouble(circle, A_CTCL_Y1, -1);
         RecSetDouble(circle, A_CTCL_X2, 3);
         RecSetDouble(circle, A_CTCL_Y2, -1);
         std::vector<double> ring;
         const double cx = 1, cy = 2, a = 3, b = 1.5;
         // The outline starts at (4,2) and runs counter-clockwise, reaching (1,3.5) at i = 16.
         // These values have more than five decimals, so they come back rounded and need the
         // tolerance.
         for (int i = 0; i < 64; ++i) {
             ring.push_back(cx + a * std::cos(2 * std::numbers::pi * i / 64));
             ring.push_back(cy + b * std::sin(2 * std::numbers::pi * i / 64));
         }
         // Centre and half axes follow the outline in this order, the same layout the reader
         // builds.
         ring.insert(ring.end(), {cx, cy, a, b});
         SetFrame(s, 1237, ring, 64);
     }},
};

// Each kind gets a file of its own, so a kind that fails to parse does not hide the others.
TEST_F(CgmRoundTripTest, EveryKindWrittenReadsBackAsItWas) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::u16string name = text::FromUtf8(std::string("rt ") + c.name);
        Record* s = Symbol(name.c_str());
        ItemPlace place = ItemPlaceAt(s, 0);
        c.build(s, place);
        ExpectSameSymbol(s, RoundTrip({s})[0], c.name);
    }
}

// With the reference point at a drawing's place, what is read stands where it stood in the
// drawing; vectors (arc ends, subsymbol offsets) are not moved.
TEST_F(CgmRoundTripTest, SeveralPicturesInOneFileEachReadBackUnderItsName) {
    // All symbols are built first and written together. The prefix "many " gives them names of
    // their own, by which each is looked up after the single read.
    std::vector<Record*> symbols;
    for (const Case& c : kCases) {
        const std::u16string name = text::FromUtf8(std::string("many ") + c.name);
        Record* s = Symbol(name.c_str());
        ItemPlace place = ItemPlaceAt(s, 0);
        c.build(s, place);
        symbols.push_back(s);
    }
    const std::vector<Record*> back = RoundTrip(symbols);
    // Position i means the same case in all three lists, because RoundTrip keeps the order of its
    // input.
    for (std::size_t i = 0; i < symbols.size(); ++i)
        ExpectSameSymbol(symbols[i], back[i], kCases[i].name);
}

// The drawing has its origin at (10,20) and the items are given in the drawing's coordinates.
// Saving and loading must give back the same stored points, so the shift applied on writing has to
// be undone on reading.
TEST_F(CgmRoundTripTest, ASavedDrawingLoadsBackByNameWhereItsItemsStood) {
    void* drawing = FCreateDrawing(10.0, 20.0, 0);
    ASSERT_NE(drawing, nullptr);
    FAddDrawingItem(drawing, 0, FPolyline, FPoint, 11.0, 21.0, FPoint, 12.0, 22.0, FClosedCircleArc,
                    12.0, 22.0, 2.0, 0.0, 0.0, 3.0, 1.0, 2035, FLinkPort, 10.0, 21.0, FText, 10.5,
                    20.5, u"it's \"here\"", 0);
    ASSERT_EQ(FErrorCode, 0);
    Record* saved = SymbolOf(drawing);
    ASSERT_EQ(FSaveDrawing(drawing, u"rt drawing", 0), 1);
    TextFile* in = OpenTextFile(u"rt drawing.CGM", kTextFileRead);
    ASSERT_NE(in, nullptr);
    CgmRead read;
    // Giving the reader a symbol sends the picture into it instead of into one looked up or
    // created by name, so the saved symbol cannot be compared with itself.
    read.symbol = RecCreateFIGURINE();
    EXPECT_EQ(ParseCgmFile(*in, read), 0);
    CloseTextFile(in);
    ExpectSameSymbol(saved, read.symbol, "drawing");
}

// What the format cannot hold is left out, never the whole file: a marker without points, an
// instance name that cannot stand before the colon or be quoted, a symbol name with both quote
// kinds, a picture name with both.
TEST_F(CgmRoundTripTest, WhatTheFileCannotHoldIsLeftOutAndTheRestReadsBack) {
    // Of the five items added, the marker without points and the reference to a symbol with both
    // quote kinds disappear, and three remain. The last marker shows that reading went on past the
    // places where something was dropped.
    Record* s = Symbol(u"rt both ' and \" kinds");
    ItemPlace p = ItemPlaceAt(s, 0);
    Shape(p, kItemPolymarker, {});
    Record* colon = CreateNamedSymbol(u"rt a:b");
    Record* quoted = CreateNamedSymbol(u"rt o'clock");
    AddSubsymbolItemOf(p, u"rt a:b", colon, 1, 0, 1, 0);
    AddSubsymbolItemOf(p, u"say \"so\"", quoted, 2, 0, 1, 0);
    AddSubsymbolItemOf(p, u"x", CreateNamedSymbol(u"rt ' and \""), 3, 0, 1, 0);
    Shape(p, kItemPolymarker, {{4, 0}});
    // The returned list is of no use here: the picture name is shortened in the file, so a lookup
    // by the full name does not lead to the symbol read.
    RoundTrip({s});
    Record* back = FindSymbolByName(u"rt both ' and "); // cut before the second kind
    ASSERT_NE(back, nullptr);
    const std::vector<Record*> items = Items(back);
    ASSERT_EQ(items.size(), 3u);
    const Record* first = GetItemRecord(items[0]);
    EXPECT_EQ(RecGetOwner(R_FIGURINE_SOUSFIG, first), colon);
    // The symbol keeps its link, but an instance name with a colon would be divided in the wrong
    // place, so it comes back empty.
    EXPECT_EQ(std::u16string(RecGetString(first, A_SOUSFIG_NOM)), u"");
    const Record* second = GetItemRecord(items[1]);
    EXPECT_EQ(RecGetOwner(R_FIGURINE_SOUSFIG, second), quoted);
    // The apostrophe in the symbol's name and the double quotes in the instance name cannot share
    // one string. The instance name gives way, and a reference without a colon uses the symbol's
    // name for both.
    EXPECT_EQ(std::u16string(RecGetString(second, A_SOUSFIG_NOM)), u"rt o'clock");
    EXPECT_EQ(RecGetInt(items[2], A_ITEM_CODE), kItemPolymarker);
}

// The angle read back differs from the one written: 3.1416/180 is not pi/180.
TEST_F(CgmRoundTripTest, SubsymbolAnglesDriftOnEveryRoundTrip) {
    Record* s = Symbol(u"rt angles");
    ItemPlace place = ItemPlaceAt(s, 0);
    // The offset (0,2) stands for factor 2 at 90 degrees. Both are exact in five decimals, so the
    // drift is the sole difference and the checks below can be as tight as 1e-12.
    AddSubsymbolItemOf(place, u"rt sub", CreateNamedSymbol(u"rt sub"), 0, 0, 0, 2);
    Record* back = RoundTrip({s})[0];
    ASSERT_NE(back, nullptr);
    const Record* sub = GetItemRecord(Items(back).at(0));
    const double angle = 90 * kReadRadiansPerDegree;
    EXPECT_NEAR(RecGetDouble(sub, A_SOUSFIG_RO), 2 * std::cos(angle), 1e-12);
    EXPECT_NEAR(RecGetDouble(sub, A_SOUSFIG_TETA), 2 * std::sin(angle), 1e-12);
    // 2·cos(1.5708) is about -7.3e-6, where the written symbol had exactly 0.
    EXPECT_GT(std::abs(RecGetDouble(sub, A_SOUSFIG_RO)), 7e-6); // no longer straight up
}

} // namespace
} // namespace vesk::testing
