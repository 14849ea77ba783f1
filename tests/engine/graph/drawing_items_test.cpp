// Drawing items: positions and the reverse order within a call, the rollback of a shape with
// too few points, the box, event 1027, the queries, library symbols left alone, and refusals.
#include <gtest/gtest.h>

#include <cfloat>

#include "drawing_support.h"
#include "graph/drawings/symbol_bounds.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "graph/open/symbols_default.h"

namespace vesk::testing {
namespace {

class DrawingItemTest : public DrawingTest {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        drawing_ = FCreateDrawing(10.0, 20.0, 0);
        ASSERT_NE(drawing_, nullptr);
    }
    // Reads the points in absolute coordinates. The engine's array is copied and freed here, so
    // tests hold no engine memory, and a call that gives no points results in an empty vector.
    std::vector<double> Points(int index) {
        int count = -1;
        double* points = nullptr;
        FGetDrawingItemPoints(drawing_, index, &count, &points);
        std::vector<double> out(points, points + 2 * std::max(count, 0));
        FFree(points);
        return out;
    }
    Record* Symbol() { return SymbolOf(drawing_); }

    void* drawing_ = nullptr;
};

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Attribute items that go in before a shape: three before a polyline, whose own code is 513, and
// ten before a text, whose own code is 516. They take places in the list of codes but have no item
// number.
const std::vector<int> kLineItems{642, 643, 644};
const std::vector<int> kTextItems{650, 651, 652, 653, 654, 655, 656, 657, 658, 659};

TEST_F(DrawingItemTest, IndexesPlaceItemsBeforeTheirDrawableItemOrAtTheEnd) {
    FAddDrawingItem(drawing_, 0, FPolyline, FPoint, 11.0, 21.0, FPoint, 12.0, 22.0, 0);
    ASSERT_EQ(FErrorCode, 0);
    // The steps build on one another. The codes are those of the whole symbol after the step, so
    // their order in the table matters.
    struct Step {
        const char* what;
        int index;
        int port; // code of the port item added
        std::vector<int> codes;
    };
    const std::vector<int> line = Concat({kLineItems, {513}});
    const Step steps[] = {
        {"index 1: before the leading attributes", 1, FLinkPort, Concat({{902}, line})},
        {"index 0: at the end", 0, FPolePort, Concat({{902}, line, {906}})},
        {"index 2: just after the first drawable item", 2, FLabelPort,
         Concat({{902, 901}, line, {906}})},
        {"past the last: at the end", 9, FLabelPort, Concat({{902, 901}, line, {906, 901}})},
    };
    for (const Step& s : steps) {
        FAddDrawingItem(drawing_, s.index, s.port, 10.0, 20.0, 0);
        EXPECT_EQ(FErrorCode, 0) << s.what;
        EXPECT_EQ(ItemCodes(Symbol()), s.codes) << s.what;
    }
    // Numbers count drawable items alone. The codes are now 902, 901, the three attributes, 513,
    // 906 and 901, so the polyline is number 3 and the last item number 5. Asking for 6 gives 0
    // without an error.
    EXPECT_EQ(FGetDrawingItemType(drawing_, 1), 2027);
    EXPECT_EQ(FGetDrawingItemType(drawing_, 3), 2021);
    EXPECT_EQ(FGetDrawingItemType(drawing_, 6), 0);
    EXPECT_EQ(FErrorCode, 0);
}

TEST_F(DrawingItemTest, ItemsOfOneCallStandInReverseOrderWithAbsolutePointsBack) {
    // The last point comes after the text but still belongs to the polyline, which ends with three
    // points.
    FAddDrawingItem(drawing_, 0, FPolyline, FPoint, 11.0, 21.0, FPoint, 12.0, 22.0, FText, 15.0,
                    25.0, u"A", FPoint, 13.0, 23.0, 0);
    EXPECT_EQ(ItemCodes(Symbol()), Concat({kTextItems, {516}, kLineItems, {513}}));
    EXPECT_EQ(FGetDrawingItemType(drawing_, 1), 2074);
    EXPECT_EQ(FGetDrawingItemType(drawing_, 2), 2021);
    // The last point first, absolute again.
    EXPECT_EQ(Points(2), (std::vector<double>{13, 23, 12, 22, 11, 21}));
    EXPECT_EQ(Points(1), (std::vector<double>{15, 25}));
}

TEST_F(DrawingItemTest, EveryKindStoresRelativeValuesAndGivesItsPointsBack) {
    // Each shape below has its own call, so the items stand in the order of the calls. The polygon
    // still gives its points back in reverse.
    const double xy[] = {11, 21, 13, 21, 12, 24};
    FAddDrawingItem(drawing_, 0, FSubsymbol, u"inst:#66", 12.0, 22.0, 2.0, 90.0, 0);
    FAddDrawingItem(drawing_, 0, FRectangle, 11.0, 21.0, 14.0, 25.0, 0);
    FAddDrawingItem(drawing_, 0, FCircle, 12.0, 22.0, 1.0, 0);
    // The vectors (2, 0) and (0, 3) give directions only; with radius 1 they are kept as (1, 0)
    // and (0, 1). The arc after it takes (1, 0) and (0, 1) with radius 2 and keeps (2, 0) and (0,
    // 2).
    FAddDrawingItem(drawing_, 0, FClosedCircleArc, 12.0, 22.0, 2.0, 0.0, 0.0, 3.0, 1.0, 2035, 0);
    FAddDrawingItem(drawing_, 0, 1105, 12.0, 22.0, 1.0, 0.0, 0.0, 1.0, 2.0, 0);
    FAddDrawingItem(drawing_, 0, FPolygon, FPointsArray, 3, xy, 0);
    FAddDrawingItem(drawing_, 0, FPolymarker, FPoint, 11.0, 21.0, 0);
    ASSERT_EQ(FErrorCode, 0);
    struct Case {
        int index;
        int type;
        std::vector<double> points;
    };
    const Case cases[] = {
        {1, 2034, {12, 22}},
        {2, 2032, {11, 21, 14, 25}},
        {3, 2033, {12, 22, 12, 23}},
        {4, 2035, {12, 22, 1, 0, 0, 1}}, // the vectors scaled to the radius, relative
        {5, 2025, {12, 22, 2, 0, 0, 2}},
        {6, 2023, {12, 24, 13, 21, 11, 21}},
        {7, 2022, {11, 21}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FGetDrawingItemType(drawing_, c.index), c.type) << c.index;
        EXPECT_EQ(Points(c.index), c.points) << c.index;
    }
    // The subsymbol draws "#66" under its instance name, scale 2 turned a quarter.
    Record* sub = RecFirstMember(R_ITEM_SOUSFIG, RecLastMember(R_FIGURINE_ITEM, Symbol()));
    // Stops on another kind of record, whose attributes could not be read as those of a subsymbol.
    ASSERT_EQ(sub->tag, T_SOUSFIG);
    EXPECT_EQ(std::u16string(RecGetString(sub, A_SOUSFIG_NOM)), u"inst");
    EXPECT_EQ(RecGetOwner(R_FIGURINE_SOUSFIG, sub), FindSymbolByName(u"#66"));
    // Scale and angle are stored together as 2 * cos 90 = 0 and 2 * sin 90 = 2. The comparison
    // allows a small error because the cosine of a quarter turn does not come out as an exact 0.
    EXPECT_NEAR(RecGetDouble(sub, A_SOUSFIG_RO), 0.0, 1e-12);
    EXPECT_NEAR(RecGetDouble(sub, A_SOUSFIG_TETA), 2.0, 1e-12);
    // The position is relative to the drawing: 12 - 10 = 2.
    EXPECT_EQ(RecGetDouble(sub, A_SOUSFIG_XACCRO), 2.0);
}

TEST_F(DrawingItemTest, ArcVectorsWithoutLengthStayFinite) {
    // A vector without length has no direction to scale to the radius: it stays (0, 0).
    FAddDrawingItem(drawing_, 0, FClosedCircleArc, 12.0, 22.0, 0.0, 0.0, 0.0, 3.0, 1.0, 2035, 0);
    FAddDrawingItem(drawing_, 0, 1105, 12.0, 22.0, 1.0, 0.0, 0.0, 0.0, 2.0, 0);
    ASSERT_EQ(FErrorCode, 0);
    // Only the vector without length stays at zero. The other one, (0, 3), is still brought to the
    // radius 1 and reads (0, 1).
    EXPECT_EQ(Points(1), (std::vector<double>{12, 22, 0, 0, 0, 1}));
    EXPECT_EQ(Points(2), (std::vector<double>{12, 22, 2, 0, 0, 0}));
}

TEST_F(DrawingItemTest, BoxGrowsByWhatEachCodeCovers) {
    struct Case {
        const char* what;
        void (*add)(void*);
        std::vector<double> box; // xmin, ymin, xmax, ymax, relative to the drawing
    };
    // The rectangle is given with its larger corner first and the box must still come out in
    // order. The subsymbol has a box of 0.4 to each side; at scale 2 around (2, 2) it covers 2 -
    // 0.8 = 1.2 to 2 + 0.8 = 2.8.
    const Case cases[] = {
        {"a point without a shape",
         [](void* d) { FAddDrawingItem(d, 0, FPoint, 12.0, 23.0, 0); },
         {2, 3, 2, 3}},
        {"rectangle",
         [](void* d) { FAddDrawingItem(d, 0, FRectangle, 14.0, 25.0, 11.0, 21.0, 0); },
         {1, 1, 4, 5}},
        {"circle",
         [](void* d) { FAddDrawingItem(d, 0, FCircle, 12.0, 22.0, 1.0, 0); },
         {1, 1, 3, 3}},
        {"pie: the centre too",
         [](void* d) {
             // With radius 1 the directions (1, 1) and (1, 2) end at (0.707, 0.707) and (0.447,
             // 0.894) from the centre, which lies at (2, 2) in the drawing. The centre gives the
             // lower corner, the ends give 2.707 and 2.894.
             FAddDrawingItem(d, 0, FClosedCircleArc, 12.0, 22.0, 1.0, 1.0, 1.0, 2.0, 1.0, 2035, 0);
         },
         {2, 2, 2.7071067811865475, 2.8944271909999157}},
        {"chord: not the centre",
         [](void* d) {
             // The same arc closed by a chord: the centre drops out, and the lower corner is now
             // made of the smaller values of the two ends, 2.447 and 2.707.
             FAddDrawingItem(d, 0, FClosedCircleArc, 12.0, 22.0, 1.0, 1.0, 1.0, 2.0, 1.0, 2036, 0);
         },
         {2.4472135954999579, 2.7071067811865475, 2.7071067811865475, 2.8944271909999157}},
        {"subsymbol: the symbol's box placed",
         [](void* d) { FAddDrawingItem(d, 0, FSubsymbol, u"#66", 12.0, 22.0, 2.0, 0.0, 0); },
         {1.2, 1.2, 2.8, 2.8}},
    };
    for (const Case& c : cases) {
        // A new drawing for each case, since boxes grow from call to call and an earlier shape
        // would hide the effect of the next.
        void* d = FCreateDrawing(10.0, 20.0, 0);
        c.add(d);
        EXPECT_EQ(FErrorCode, 0) << c.what;
        const auto box = Box(SymbolOf(d));
        ASSERT_EQ(box.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(box[k], c.box[k], 1e-9) << c.what << " " << k;
    }
    // Boxes add up over calls; an empty text adds nothing, a text something around its anchor.
    FAddDrawingItem(drawing_, 0, FRectangle, 11.0, 21.0, 12.0, 22.0, FText, 30.0, 40.0, u"", 0);
    // The empty text at (30, 40) would have stretched the box to (20, 20) if its anchor had
    // counted.
    EXPECT_EQ(Box(Symbol()), (std::vector<double>{1, 1, 2, 2}));
    FAddDrawingItem(drawing_, 0, FTextAlignment, 11, FText, 12.0, 22.0, u"Title", 0);
    const auto box = Box(Symbol());
    EXPECT_EQ(box[0], 1.0);
    EXPECT_EQ(box[1], 1.0);
    // How far the text reaches depends on its measured size, so the test asks just that the upper
    // corner has gone beyond the rectangle's 2.
    EXPECT_GT(box[2], 2.0);
    EXPECT_GT(box[3], 2.0);
}

TEST_F(DrawingItemTest, ShapeWithTooFewPointsIsTakenBackWithNothingElseChanged) {
    void* named = FCreateDrawing(10.0, 20.0, FSymbol, u"nowhere", 0);
    FAddDrawingItem(named, 0, FLinkPort, 11.0, 21.0, 0);
    // The name is written straight into the record, as one more value that the failed shapes must
    // leave as it is.
    RecSetString(SymbolOf(named), A_FIGURINE_NOM, u"kept");
    SetEventMask(0x400);
    struct Case {
        const char* what;
        void (*add)(void*);
    };
    const Case cases[] = {
        {"polyline of one point",
         [](void* d) { FAddDrawingItem(d, 0, FPolyline, FPoint, 5.0, 5.0, 0); }},
        {"polygon of two points",
         [](void* d) { FAddDrawingItem(d, 0, FPolygon, FPoint, 5.0, 5.0, FPoint, 6.0, 6.0, 0); }},
    };
    for (const Case& c : cases) {
        // Taken again in each round, because the attribute items left by the first case are still
        // there in the second.
        const auto codes = ItemCodes(SymbolOf(named));
        const auto box = Box(SymbolOf(named));
        const auto mark = Mark();
        const std::size_t live = Live();
        c.add(named);
        EXPECT_EQ(FErrorCode, 0) << c.what;
        // The attribute items stay; the shape, its item and its points go.
        const auto after = ItemCodes(SymbolOf(named));
        // A polyline leaves three attribute items behind and a polygon six. Each is an item with a
        // record of its own, so 6 or 12 records stay.
        const std::size_t attributes = c.add == cases[0].add ? 3 : 6;
        EXPECT_EQ(after.size(), codes.size() + attributes) << c.what;
        EXPECT_EQ(Live(), live + 2 * attributes) << c.what;
        EXPECT_EQ(Box(SymbolOf(named)), box) << c.what;
        EXPECT_EQ(std::u16string(RecGetString(SymbolOf(named), A_FIGURINE_NOM)), u"kept");
        EXPECT_TRUE(EventsSince(mark).empty()) << c.what;
    }
}

TEST_F(DrawingItemTest, Event1027ReportsTheCodesAndAbsoluteValues) {
    SetEventMask(0x400);
    Record* g = FindObjectGraphic(Common(drawing_), GetDefaultSpace());
    RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    const double xy[] = {11, 21, 12, 22};
    const auto mark = Mark();
    // The drawing is empty, so the items go to the end, but the event reports the place 3 as it
    // was given.
    FAddDrawingItem(drawing_, 3, FLineColor, 4, FPolyline, FPointsArray, 2, xy, FText, 1.0, 2.0,
                    u"T", 0);
    EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_STATUT), kGraphicModified);
    const auto events = EventsSince(mark);
    ASSERT_EQ(Codes(events), (std::vector<int>{1027}));
    const auto& p = events[0].params;
    // Three leading parameters, one for the polyline's code, two points of code, x and y, and a
    // text of code, x, y and string: 14 in all. The array of points is reported point by point,
    // and the line colour does not appear.
    ASSERT_EQ(p.size(), 3u + 1 + 6 + 4);
    EXPECT_EQ(ObjectParam(events[0], 1), drawing_);
    EXPECT_EQ(IntParam(events[0], 2), 3);
    EXPECT_EQ(IntParam(events[0], 3), FPolyline);
    EXPECT_EQ(IntParam(events[0], 4), FPoint);
    EXPECT_EQ(RecGetDouble(p[5], A_PARAMEVT_VALFLOAT), 11.0);
    EXPECT_EQ(IntParam(events[0], 7), FPoint);
    EXPECT_EQ(IntParam(events[0], 10), FText);
    EXPECT_EQ(RecGetDouble(p[11], A_PARAMEVT_VALFLOAT), 1.0);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(RecGetPointer(p[13], A_PARAMEVT_VALSTR))),
              u"T");
    // The line colour of the call is in the polyline's attributes.
    Record* colour = nullptr;
    // The colour is not in the event, so it is looked up in the symbol, from the last item back
    // until the walk returns to the symbol itself.
    for (Record* i = RecLastMember(R_FIGURINE_ITEM, Symbol()); i != nullptr && i != Symbol();
         i = RecPrevMember(R_FIGURINE_ITEM, i))
        if (RecGetInt(i, A_ITEM_CODE) == 644) colour = RecFirstMember(R_ITEM_SOUSFIG, i);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(RecGetInt(colour, A_PLCOLOR_N), 4);
}

TEST_F(DrawingItemTest, LibrarySymbolIsLeftAloneByTheEditsOfADrawingShowingIt) {
    Record* library = FindSymbolByName(u"#65");
    const auto codes = ItemCodes(library);
    const auto box = Box(library);
    void* a = FCreateDrawing(0.0, 0.0, FSymbol, u"#65", 0);
    // A second object that shows the same library symbol. It must go on showing it after the
    // drawing's edit.
    void* node = FCreateNode(0.0, 0.0, FSymbol, u"#65", 0);
    FAddDrawingItem(a, 0, FLinkPort, 1.0, 1.0, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FindSymbolByName(u"#65"), library);
    EXPECT_EQ(ItemCodes(library), codes);
    EXPECT_EQ(Box(library), box);
    EXPECT_EQ(GraphicSymbol(Graphics(node)[0]), library);
    Record* own = SymbolOf(a);
    EXPECT_NE(own, library);
    EXPECT_EQ(std::u16string(RecGetString(own, A_FIGURINE_NOM)), u"");
    // The drawing's own symbol is a copy of the library's items with the new port at the end.
    auto expected = codes;
    expected.push_back(902);
    EXPECT_EQ(ItemCodes(own), expected);
    EXPECT_EQ(FGetDrawingItemType(a, 1), 2074);
    // A symbol a group draws with is shared as well.
    Record* group = Group(T_HABILLAGE);
    // Makes the group a further user of the drawing's own symbol. The next edit then has to make
    // another copy and leave this one to the group.
    RecInsertMember(R_FIGURINE_CLASSE, own, group);
    FAddDrawingItem(a, 0, FLinkPort, 3.0, 3.0, 0);
    EXPECT_NE(SymbolOf(a), own);
    EXPECT_EQ(ItemCodes(own), expected);
    own = SymbolOf(a);
    // A second edit keeps the copy.
    FAddDrawingItem(a, 0, FLinkPort, 2.0, 2.0, 0);
    // Nobody else uses the new copy, so the edit is made in place and the symbol stays the same
    // record.
    EXPECT_EQ(SymbolOf(a), own);
    EXPECT_EQ(VerifyStore({}), "");
}

TEST_F(DrawingItemTest, SymbolQueriesByName) {
    double box[4] = {};
    FGetSymbolBoundingBox(u"#65", &box[0], &box[1], &box[2], &box[3]);
    EXPECT_EQ(std::vector<double>(box, box + 4), (std::vector<double>{-0.4, -0.4, 0.4, 0.4}));
    FGetSymbolBoundingBox(u"unknown", &box[0], &box[1], &box[2], &box[3]);
    // An unknown name fills all four values with DBL_MAX, so values left from the earlier query
    // cannot be taken for an answer.
    EXPECT_EQ(std::vector<double>(box, box + 4), (std::vector<double>(4, DBL_MAX)));
    EXPECT_EQ(FindSymbolByName(u"unknown"), nullptr);
    // A symbol without subsymbols and an unknown one both give null, so the result alone does not
    // tell them apart.
    EXPECT_EQ(FGetSubsymbols(u"#65"), nullptr);
    EXPECT_EQ(FGetSubsymbols(u"unknown"), nullptr);
}

TEST_F(DrawingItemTest, BadInputGivesItsErrorAndChangesNothing) {
    void* node = Node(u"N");
    FAddDrawingItem(drawing_, 0, FLinkPort, 11.0, 21.0, 0);
    const std::size_t live = Live();
    const auto codes = ItemCodes(Symbol());
    struct Case {
        const char* what;
        void (*call)(void* drawing, void* node);
        int code;
    };
    const Case cases[] = {
        {"add: a node", [](void*, void* n) { FAddDrawingItem(n, 0, FLinkPort, 1.0, 1.0, 0); },
         FERR_NO_SUCH_DRAWING},
        {"add: negative index",
         [](void* d, void*) { FAddDrawingItem(d, -1, FLinkPort, 1.0, 1.0, 0); },
         FERR_DRAWING_ITEM_NUMBER},
        {"type: null", [](void*, void*) { FGetDrawingItemType(nullptr, 1); }, FERR_NO_SUCH_DRAWING},
        {"points: a node",
         [](void*, void* n) {
             int count = 0;
             double* p = nullptr;
             FGetDrawingItemPoints(n, 1, &count, &p);
         },
         FERR_NO_SUCH_DRAWING},
    };
    for (const Case& c : cases) {
        c.call(drawing_, node);
        EXPECT_EQ(FErrorCode, c.code) << c.what;
        EXPECT_EQ(Live(), live) << c.what;
        EXPECT_EQ(ItemCodes(Symbol()), codes) << c.what;
    }
    for (int index : {0, 2, -1}) {
        int count = 7;
        // Starts out as a non-null pointer that is not an array. It is there to show that a
        // refused call overwrites it with null, so that a caller may free the result without a
        // check.
        double* points = reinterpret_cast<double*>(&count);
        FGetDrawingItemPoints(drawing_, index, &count, &points);
        EXPECT_EQ(FErrorCode, FERR_DRAWING_ITEM_NUMBER) << index;
        EXPECT_EQ(count, 0);
        EXPECT_EQ(points, nullptr);
    }
    FErrorCode = 0;
    // Asking for the type of an item that does not exist is no error, unlike asking for its
    // points: loops over the items depend on this 0 to stop.
    EXPECT_EQ(FGetDrawingItemType(drawing_, 2), 0);
    EXPECT_EQ(FErrorCode, 0);

    // Without argument checking a wrong handle is still no drawing: nothing happens.
    SetArgumentChecking(0);
    for (void* wrong : {node, static_cast<void*>(nullptr)}) {
        FAddDrawingItem(wrong, 0, FLinkPort, 1.0, 1.0, 0);
        FDeleteDrawingItem(wrong, 1);
        FMoveDrawing(wrong, 1.0, 1.0, 0);
        FDeleteDrawing(wrong);
        EXPECT_EQ(FGetDrawingItemType(wrong, 1), 0);
    }
    // A number past the end is ignored just as quietly while the checks are off.
    FDeleteDrawingItem(drawing_, 5);
    SetArgumentChecking(1);
    EXPECT_EQ(Live(), live);
    EXPECT_EQ(ItemCodes(Symbol()), codes);

    // Unknown codes and empty subsymbol references are reported and skipped; the rest goes in.
    struct Skip {
        const char* what;
        void (*add)(void*);
        int code;
    };
    const Skip skips[] = {
        {"unknown code", [](void* d) { FAddDrawingItem(d, 0, 1500, FLabelPort, 1.0, 1.0, 0); },
         FERR_DRAWING_ITEM},
        {"no symbol after the colon",
         [](void* d) {
             // The name after the colon is empty, so there is no symbol to place. The four numbers
             // must be read all the same, or the port after them would be lost.
             FAddDrawingItem(d, 0, FSubsymbol, u"inst:", 1.0, 1.0, 1.0, 0.0, FLabelPort, 1.0, 1.0,
                             0);
         },
         FERR_FILE_NAME_EMPTY},
        {"null reference",
         [](void* d) {
             FAddDrawingItem(d, 0, FSubsymbol, static_cast<const char16_t*>(nullptr), 1.0, 1.0, 1.0,
                             0.0, FLabelPort, 1.0, 1.0, 0);
         },
         FERR_FILE_NAME_EMPTY},
    };
    for (const Skip& s : skips) {
        const std::size_t before = ItemCodes(Symbol()).size();
        s.add(drawing_);
        EXPECT_EQ(FErrorCode, s.code) << s.what;
        // Exactly one item more, the label port 901 at the end; the bad entry has left nothing
        // behind.
        EXPECT_EQ(ItemCodes(Symbol()).size(), before + 1) << s.what;
        EXPECT_EQ(ItemCodes(Symbol()).back(), 901) << s.what;
    }
    // A null text is the empty one.
    FAddDrawingItem(drawing_, 0, FText, 1.0, 1.0, static_cast<const char16_t*>(nullptr), 0);
    // The link port from the start and the three label ports of the skipped cases are items 1 to
    // 4, so the text is the fifth.
    EXPECT_EQ(FGetDrawingItemType(drawing_, 5), 2074);
    EXPECT_EQ(Points(5), (std::vector<double>{1, 1}));
}

TEST_F(DrawingItemTest, DeletingAnItemTakesTheAttributesJustBeforeItAndNothingAfter) {
    FAddDrawingItem(drawing_, 0, FPolyline, FPoint, 11.0, 21.0, FPoint, 12.0, 22.0, 0);
    // The rectangle reaches from (-5, -15) to (20, 10) in the drawing, well beyond the other
    // items, so a box that was not worked out again after the deletion would show.
    FAddDrawingItem(drawing_, 0, FRectangle, 5.0, 5.0, 30.0, 30.0, 0);
    FAddDrawingItem(drawing_, 0, FLinkPort, 13.0, 23.0, 0);
    SetEventMask(0x400);
    const auto mark = Mark();
    const std::size_t live = Live();
    FDeleteDrawingItem(drawing_, 2);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(ItemCodes(Symbol()), Concat({kLineItems, {513, 902}}));
    // The box is worked out again from what is left.
    EXPECT_EQ(Box(Symbol()), (std::vector<double>{1, 1, 3, 3}));
    const auto events = EventsSince(mark);
    ASSERT_EQ(Codes(events), (std::vector<int>{1034}));
    // The event gives 5 where the call was given item 2. The polyline takes four places with its
    // attributes, so the rectangle's group starts at the fifth.
    EXPECT_EQ(IntParam(events[0], 2), 5);
    // Only the default space shows the net: nothing is left to erase, nothing stays behind
    // (seven items with a record each).
    DeleteAllEvents();
    // The rectangle goes with its six attribute items. The events are deleted first because their
    // records would count as live.
    EXPECT_EQ(Live(), live - 2 * 7);
}

TEST_F(DrawingItemTest, DeletedItemIsErasedThroughObsoleteCopiesInTheOtherSpaces) {
    Record* second = RecCreateESPACE();
    RecCreateRESESP(net_, second);
    void* d = FCreateDrawing(0.0, 0.0, 0);
    // The label port comes last in the call and so becomes item 1, the one deleted below.
    FAddDrawingItem(d, 0, FLinkPort, 1.0, 1.0, FLabelPort, 2.0, 2.0, 0);
    Record* shown = FindObjectGraphic(Common(d), second);
    ASSERT_NE(shown, nullptr);
    RecSetInt(shown, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    RecSetInt(shown, A_OBJGRAPH_NUM, 9);
    FDeleteDrawingItem(d, 1);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(ItemCodes(SymbolOf(d)), (std::vector<int>{902}));
    // The graphic in the second space starts afresh with number 0, while the obsolete copy takes
    // over the 9 under which the old picture was drawn.
    EXPECT_EQ(RecGetInt(shown, A_OBJGRAPH_STATUT), kGraphicNew);
    EXPECT_EQ(RecGetInt(shown, A_OBJGRAPH_NUM), 0);
    EXPECT_EQ(Graphics(d).size(), 2u);
    // The copy in the second space draws the removed item alone, to be erased.
    Record* copy = nullptr;
    ForEachMember(R_ESPACE_OBJGRAPH, second, [&](Record* g) {
        if (g != shown && RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicObsolete) copy = g;
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(RecGetInt(copy, A_OBJGRAPH_NUM), 9);
    Record* removed = GraphicSymbol(copy);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(ItemCodes(removed), (std::vector<int>{901}));
    EXPECT_EQ(VerifyStore({}), "");
}

TEST_F(DrawingItemTest, DeletingFromALibrarySymbolEditsACopy) {
    Record* library = FindSymbolByName(u"#65");
    const auto codes = ItemCodes(library);
    void* d = FCreateDrawing(0.0, 0.0, FSymbol, u"#65", 0);
    FDeleteDrawingItem(d, 1);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(ItemCodes(library), codes);
    EXPECT_EQ(FindSymbolByName(u"#65"), library);
    EXPECT_NE(SymbolOf(d), library);
    // Item 1 was the text, type 2074. With it gone from the copy, the item that followed moves up
    // to number 1.
    EXPECT_EQ(FGetDrawingItemType(d, 1), 2026);
}

TEST_F(DrawingItemTest, DeletingNoItemIsRefusedAndChangesNothing) {
    FAddDrawingItem(drawing_, 0, FLinkPort, 13.0, 23.0, 0);
    // Attribute items left at the end, with no drawable item after them.
    FAddDrawingItem(drawing_, 0, FPolyline, FPoint, 11.0, 21.0, 0);
    void* node = Node(u"N");
    const auto codes = ItemCodes(Symbol());
    const std::size_t live = Live();
    struct Case {
        const char* what;
        void* drawing;
        int index;
        int code;
    };
    // The link port is item 1. The three attribute items after it have no shape, so they do not
    // count as item 2 and cannot be deleted by that number.
    const Case cases[] = {
        {"attributes only", drawing_, 2, FERR_DRAWING_ITEM_NUMBER},
        {"past the end", drawing_, 7, FERR_DRAWING_ITEM_NUMBER},
        {"a node", node, 1, FERR_NO_SUCH_DRAWING},
        {"null", nullptr, 1, FERR_NO_SUCH_DRAWING},
    };
    for (const Case& c : cases) {
        FDeleteDrawingItem(c.drawing, c.index);
        EXPECT_EQ(FErrorCode, c.code) << c.what;
        EXPECT_EQ(ItemCodes(Symbol()), codes) << c.what;
        EXPECT_EQ(Live(), live) << c.what;
    }
}

TEST_F(DrawingItemTest, TextsAreMeasuredWithTheDrawingsOwnTextEntries) {
    // Differs from the drawing of the fixture in its text size alone, so a different box can only
    // come from that.
    void* large = FCreateDrawing(10.0, 20.0, FTextSize, 4.0, 0);
    for (void* d : {drawing_, large})
        FAddDrawingItem(d, 0, FTextAlignment, 14, FText, 10.0, 20.0, u"Title", 0);
    const auto plain = Box(Symbol());
    const auto big = Box(SymbolOf(large));
    // The text is anchored at the drawing's own position and its box starts at (0, 0). The upper
    // corner is then the plain width and height, which is why it can be compared by a factor of 4.
    EXPECT_EQ(plain[0], 0.0);
    EXPECT_EQ(plain[1], 0.0);
    EXPECT_NEAR(big[2], 4 * plain[2], 1e-9);
    EXPECT_NEAR(big[3], 4 * plain[3], 1e-9);
}

TEST_F(DrawingItemTest, SubsymbolNamesComeOnceEachInDrawingOrderAndBoundTheSymbol) {
    Record* plate = CreateNamedSymbol(u"plate");
    ItemPlace place{plate, nullptr, nullptr};
    ASSERT_NE(AddSubsymbolItem(place, u"b", u"#65", 1.0, 0.0, 1.0, 0.0), nullptr);
    ASSERT_NE(AddSubsymbolItem(place, u"a", u"#66", 0.0, 0.0, 0.5, 0.0), nullptr);
    ASSERT_NE(AddSubsymbolItem(place, u"b", u"#67", 0.0, 0.0, 1.0, 0.0), nullptr);
    // A symbol that does not exist adds no item. The error code is cleared after it, so that the
    // later check speaks for the query alone.
    EXPECT_EQ(AddSubsymbolItem(place, u"c", u"missing", 0.0, 0.0, 1.0, 0.0), nullptr);
    FErrorCode = 0;
    const auto names = Take(FGetSubsymbols(u"plate"));
    // The name b is used by two subsymbols but comes once, at the place of its first use and ahead
    // of a.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(names[0])), u"b");
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(names[1])), u"a");
    EXPECT_EQ(FErrorCode, 0);

    // The bounds are worked out explicitly before the box is asked for. The #65 moved by 1 reaches
    // 1 + 0.4 = 1.4 on the right, the #67 at the origin gives the -0.4 on the left, and the #66 at
    // half scale stays inside with 0.2.
    ComputeSymbolBounds(nullptr, plate);
    double box[4] = {};
    FGetSymbolBoundingBox(u"plate", &box[0], &box[1], &box[2], &box[3]);
    EXPECT_EQ(std::vector<double>(box, box + 4), (std::vector<double>{-0.4, -0.4, 1.4, 0.4}));
}

} // namespace
} // namespace vesk::testing
