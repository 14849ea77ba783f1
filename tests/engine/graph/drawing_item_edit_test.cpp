// Moving one drawing item in place and copying one into the same or another drawing: what
// moves by kind, the group that goes with an item, the old picture kept for erasing, boxes,
// events and refusals.
#include <gtest/gtest.h>

#include "drawing_support.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "graph/open/symbols_default.h"

namespace vesk::testing {
namespace {

using Values = std::vector<double>;

// The drawing stands at (10, 20) and not at the origin, so a mix-up of absolute points and values
// relative to the drawing shows in the results.
class DrawingItemEditTest : public DrawingTest {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        drawing_ = FCreateDrawing(10.0, 20.0, 0);
        ASSERT_NE(drawing_, nullptr);
    }
    static Values Points(void* drawing, int index) {
        // The starting values stand for a call that fills in nothing: count is raised to 0 and the
        // range from a null pointer is empty. The array belongs to the caller, so it is copied and
        // then freed with FFree.
        int count = -1;
        double* points = nullptr;
        FGetDrawingItemPoints(drawing, index, &count, &points);
        Values out(points, points + 2 * std::max(count, 0));
        FFree(points);
        return out;
    }
    // One drawable item of every kind, items 1 to 12.
    void AddEveryKind(void* d) {
        // One array serves three shapes, which take 2, 1 and 4 points of it.
        const double xy[] = {11, 21, 13, 21, 12, 24, 11, 25};
        FAddDrawingItem(d, 0, FPolyline, FPointsArray, 2, xy, 0);
        FAddDrawingItem(d, 0, FPolymarker, FPointsArray, 1, xy, 0);
        FAddDrawingItem(d, 0, FPolygon, FPointsArray, 4, xy, 0);
        FAddDrawingItem(d, 0, FText, 15.0, 25.0, u"A", 0);
        FAddDrawingItem(d, 0, FRectangle, 11.0, 21.0, 14.0, 25.0, 0);
        FAddDrawingItem(d, 0, FCircle, 12.0, 22.0, 1.0, 0);
        FAddDrawingItem(d, 0, 1105, 12.0, 22.0, 1.0, 0.0, 0.0, 1.0, 2.0, 0);
        FAddDrawingItem(d, 0, FClosedCircleArc, 12.0, 22.0, 2.0, 0.0, 0.0, 3.0, 1.0, 2036, 0);
        FAddDrawingItem(d, 0, FSubsymbol, u"inst:#66", 12.0, 22.0, 2.0, 90.0, 0);
        // Items of one call stand in reverse order, so these three become the pole port 10, the
        // link port 11 and the label port 12. Tests rely on 12 being the label port.
        FAddDrawingItem(d, 0, FLabelPort, 16.0, 26.0, FLinkPort, 17.0, 27.0, FPolePort, 18.0, 28.0,
                        0);
        ASSERT_EQ(FErrorCode, 0);
    }
    static constexpr int kKinds = 12;
    // The values an item shows after a shift of (dx, dy): every point, except the two vectors
    // of an arc, which stay.
    static Values Shifted(void* d, int index, double dx, double dy) {
        Values v = Points(d, index);
        const int type = FGetDrawingItemType(d, index);
        // For the three arc types only the first pair, the centre, moves. An arc with points 12,
        // 22, 2, 0, 0, 2 shifted by (1, -2) gives 13, 20, 2, 0, 0, 2.
        const std::size_t moved = type == 2025 || type == 2035 || type == 2036 ? 2 : v.size();
        for (std::size_t i = 0; i < moved; ++i)
            v[i] += i % 2 == 0 ? dx : dy;
        return v;
    }
    Record* Symbol() { return SymbolOf(drawing_); }
    // Gives the closure of the last closed arc in the symbol, or 0 if it has none.
    static int ClosedArcSpec(void* d) {
        Record* symbol = SymbolOf(d);
        // The walk goes from the last item to the first and ends on null or when it arrives back
        // at the owning symbol, which must not be read as an item.
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, symbol); i != nullptr && i != symbol;
             i = RecPrevMember(R_FIGURINE_ITEM, i))
            if (RecGetInt(i, A_ITEM_CODE) == 526)
                return RecGetInt(RecFirstMember(R_ITEM_SOUSFIG, i), A_ARCCERCLEFERME_SPEC);
        return 0;
    }

    void* drawing_ = nullptr;
};

TEST_F(DrawingItemEditTest, MovingShiftsOnlyThatItemByKind) {
    AddEveryKind(drawing_);
    for (int n = 1; n <= kKinds; ++n) {
        // The moves add up, because the drawing is not rebuilt between rounds. The expected points
        // are therefore taken afresh just before each move, with the shift applied to item n
        // alone.
        std::vector<Values> expected;
        for (int k = 1; k <= kKinds; ++k)
            expected.push_back(k == n ? Shifted(drawing_, k, 1, -2) : Points(drawing_, k));
        // A move must neither add items nor change their order, so the codes have to be the same
        // afterwards.
        const auto codes = ItemCodes(Symbol());
        FMoveDrawingItem(drawing_, n, 1.0, -2.0);
        EXPECT_EQ(FErrorCode, 0) << n;
        for (int k = 1; k <= kKinds; ++k)
            EXPECT_EQ(Points(drawing_, k), expected[static_cast<std::size_t>(k - 1)])
                << "moved " << n << ", item " << k;
        EXPECT_EQ(ItemCodes(Symbol()), codes) << n;
    }
}

TEST_F(DrawingItemEditTest, MovingRecomputesTheBoxAndKeepsTheOldPictureForErasing) {
    Record* second = RecCreateESPACE();
    // With a second space showing the net, the drawing gets a graphic there as well. The old
    // picture is looked for in that space.
    RecCreateRESESP(net_, second);
    void* d = FCreateDrawing(0.0, 0.0, FSymbol, u"#65", 0);
    Record* library = FindSymbolByName(u"#65");
    const auto libraryCodes = ItemCodes(library);
    int rectangle = 1;
    // Type 0 marks the end of the items, so the loop stops at the first free number. That is the
    // number the rectangle gets when it is added at the end.
    while (FGetDrawingItemType(d, rectangle) != 0)
        ++rectangle;
    FAddDrawingItem(d, 0, FRectangle, 0.0, 0.0, 1.0, 1.0, 0);
    FAddDrawingItem(d, 0, FLinkPort, 3.0, 3.0, 0);
    Record* shown = FindObjectGraphic(Common(d), second);
    ASSERT_NE(shown, nullptr);
    RecSetInt(shown, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    // A recognisable number, to follow which record holds it after the move.
    RecSetInt(shown, A_OBJGRAPH_NUM, 9);
    Record* inDefault = FindObjectGraphic(Common(d), GetDefaultSpace());
    RecSetInt(inDefault, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    ASSERT_EQ(FGetDrawingItemType(d, rectangle), 2032);
    SetEventMask(0x400);
    const auto mark = Mark();
    FMoveDrawingItem(d, rectangle, 5.0, 6.0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(Points(d, rectangle), (Values{5, 6, 6, 7}));
    // The upper corner follows the rectangle to (6, 7), beyond the link port at (3, 3). The lower
    // one stays below 0 because of the items that came from the library symbol.
    const Values box = Box(SymbolOf(d));
    EXPECT_EQ(Values(box.begin() + 2, box.end()), (Values{6, 7}));
    EXPECT_LT(box[0], 0);
    // The drawing began with a library symbol. The edits went into a copy of its own without a
    // name, and the library's items are untouched.
    EXPECT_EQ(ItemCodes(library), libraryCodes);
    EXPECT_EQ(std::u16string(RecGetString(SymbolOf(d), A_FIGURINE_NOM)), u"");
    // The shown graphic is drawn again as new; its copy, drawn with the rectangle's group alone,
    // takes its number and waits to be erased.
    EXPECT_EQ(RecGetInt(shown, A_OBJGRAPH_STATUT), kGraphicNew);
    EXPECT_EQ(RecGetInt(inDefault, A_OBJGRAPH_STATUT), kGraphicModified);
    EXPECT_EQ(RecGetInt(shown, A_OBJGRAPH_NUM), 0);
    Record* copy = nullptr;
    ForEachMember(R_ESPACE_OBJGRAPH, second, [&](Record* g) {
        if (g != shown && RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicObsolete) copy = g;
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(RecGetInt(copy, A_OBJGRAPH_NUM), 9);
    Record* old = GraphicSymbol(copy);
    // The rectangle 523 with the six attribute items before it. Neither the library's items nor
    // the link port belong to the old picture.
    EXPECT_EQ(ItemCodes(old), (std::vector<int>{663, 662, 664, 642, 643, 644, 523}));
    // The obsolete copy is not counted among the drawing's graphics: there is still one for each
    // of the two spaces.
    EXPECT_EQ(Graphics(d).size(), 2u);
    // Event 1038 has no leading marker.
    const auto events = EventsSince(mark);
    ASSERT_EQ(Codes(events), (std::vector<int>{1038}));
    // The four parameters are the drawing, the item number and the two parts of the shift, so the
    // last one is 6.
    ASSERT_EQ(events[0].params.size(), 4u);
    EXPECT_EQ(ObjectParam(events[0], 0), d);
    EXPECT_EQ(IntParam(events[0], 1), rectangle);
    EXPECT_EQ(RecGetDouble(events[0].params[3], A_PARAMEVT_VALFLOAT), 6.0);
}

TEST_F(DrawingItemEditTest, CopyingPlacesTheGroupBeforeTheTargetItemShifted) {
    const double square[] = {0, 0, 1, 0, 1, 1, 0, 1};
    struct Case {
        const char* what;
        int source, target;
        std::vector<int> types; // of the drawing's items after the copy
        int copied;             // the copy's item number
    };
    // Items: 1 polygon (2023), 2 link port (2027), 3 text (2074).
    const Case cases[] = {
        {"onto itself at item 1", 1, 1, {2023, 2023, 2027, 2074}, 1},
        {"before item 3", 2, 3, {2023, 2027, 2027, 2074}, 3},
        {"past the last: at the end", 1, 9, {2023, 2027, 2074, 2023}, 4},
        {"item 0: at the end", 3, 0, {2023, 2027, 2074, 2074}, 4},
    };
    for (const Case& c : cases) {
        void* d = FCreateDrawing(10.0, 20.0, 0);
        FAddDrawingItem(d, 0, FLineColor, 5, FPolygon, FPointsArray, 4, square, 0);
        FAddDrawingItem(d, 0, FLinkPort, 12.0, 22.0, 0);
        FAddDrawingItem(d, 0, FText, 11.0, 21.0, u"A", 0);
        const Values source = Points(d, c.source);
        FDuplicateDrawingItem(d, c.source, d, c.target, 10.0, 0.0);
        EXPECT_EQ(FErrorCode, 0) << c.what;
        std::vector<int> types;
        // Types are collected up to the first 0, so an item too many or too few shows as well as a
        // wrong order.
        for (int k = 1; FGetDrawingItemType(d, k) != 0; ++k)
            types.push_back(FGetDrawingItemType(d, k));
        EXPECT_EQ(types, c.types) << c.what;
        Values moved = source;
        // Only the x values change, as the copies are shifted by (10, 0).
        for (std::size_t i = 0; i < moved.size(); i += 2)
            moved[i] += 10;
        EXPECT_EQ(Points(d, c.copied), moved) << c.what;
        // A copy placed at or before its source pushes the source one number up. Copying item 1 to
        // place 1 leaves the original at 2, while copying item 2 to place 3 leaves it at 2.
        const int original = c.copied <= c.source ? c.source + 1 : c.source;
        EXPECT_EQ(Points(d, original), source) << c.what;
    }
}

TEST_F(DrawingItemEditTest, CopyTakesTheAttributesBeforeTheItemAndGrowsTheTargetBox) {
    AddEveryKind(drawing_);
    for (int n = 1; n <= kKinds; ++n) {
        void* target = FCreateDrawing(10.0, 20.0, 0);
        // Source and target stand at the same position, so the absolute points of the copy differ
        // from the source by the shift alone.
        const Values expected = Shifted(drawing_, n, 100, 0);
        FDuplicateDrawingItem(drawing_, n, target, 1, 100.0, 0.0);
        EXPECT_EQ(FErrorCode, 0) << n;
        EXPECT_EQ(FGetDrawingItemType(target, 1), FGetDrawingItemType(drawing_, n)) << n;
        EXPECT_EQ(FGetDrawingItemType(target, 2), 0) << n;
        EXPECT_EQ(Points(target, 1), expected) << n;
        // The target was empty: its box is the copy's alone, as worked out again from its
        // items, except that a copy counts markers as points and label ports as well.
        const Values box = Box(SymbolOf(target));
        EXPECT_NE(box, (Values{0, 0, 0, 0})) << n;
        // Here the box is a single point, relative to the drawing: the marker at x 11 is copied to
        // 111 and gives 101, the label port at 16 is copied to 116 and gives 106. These two skip
        // the comparison below, which holds only for the other kinds.
        if (n == 2 || n == kKinds) {
            EXPECT_EQ(box[0], box[2]) << n;
            EXPECT_EQ(box[0], expected[0] - 10) << n;
            continue;
        }
        // A move by nothing works the box out again from the items. The same result shows that the
        // copy had grown the box correctly.
        FMoveDrawingItem(target, 1, 0.0, 0.0);
        EXPECT_EQ(Box(SymbolOf(target)), box) << n;
    }
    // Every item group copied as it stands, the closed arc keeping its closure.
    void* all = FCreateDrawing(10.0, 20.0, 0);
    // Each copy goes in before item 1, so running from the last item down to the first rebuilds
    // the original order.
    for (int n = kKinds; n >= 1; --n)
        FDuplicateDrawingItem(drawing_, n, all, 1, 0.0, 0.0);
    EXPECT_EQ(ItemCodes(SymbolOf(all)), ItemCodes(Symbol()));
    EXPECT_EQ(ClosedArcSpec(all), 2036);
    // The copied subsymbol must still refer to #66. The symbol is reached from the item's record
    // through its owner.
    EXPECT_EQ(std::u16string(RecGetString(
                  RecGetOwner(R_FIGURINE_SOUSFIG,
                              RecFirstMember(R_ITEM_SOUSFIG, FindDrawableItem(SymbolOf(all), 9))),
                  A_FIGURINE_NOM)),
              u"#66");
}

TEST_F(DrawingItemEditTest, CopyEventAndTargetGraphics) {
    // The items of this call stand in reverse order: the label port is item 1 and the link port
    // item 2, the one copied below.
    FAddDrawingItem(drawing_, 0, FLinkPort, 12.0, 22.0, FLabelPort, 11.0, 21.0, 0);
    void* target = FCreateDrawing(0.0, 0.0, 0);
    FAddDrawingItem(target, 0, FLinkPort, 1.0, 1.0, 0);
    Record* g = FindObjectGraphic(Common(target), GetDefaultSpace());
    RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    SetEventMask(0x400);
    const auto mark = Mark();
    // The target has one item, so place 2 is the end.
    FDuplicateDrawingItem(drawing_, 2, target, 2, 1.0, 2.0);
    EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_STATUT), kGraphicModified);
    const auto events = EventsSince(mark);
    ASSERT_EQ(Codes(events), (std::vector<int>{1035}));
    // Seven parameters: a leading one, then source drawing, source item, target drawing, target
    // item and the two parts of the shift.
    ASSERT_EQ(events[0].params.size(), 7u);
    EXPECT_EQ(ObjectParam(events[0], 1), drawing_);
    EXPECT_EQ(IntParam(events[0], 2), 2);
    EXPECT_EQ(ObjectParam(events[0], 3), target);
    EXPECT_EQ(IntParam(events[0], 4), 2);
    EXPECT_EQ(RecGetDouble(events[0].params[6], A_PARAMEVT_VALFLOAT), 2.0);
    // The link port, two from the source's position, lands two from the target's, shifted.
    EXPECT_EQ(Points(target, 2), (Values{3, 4}));
}

TEST_F(DrawingItemEditTest, BadInputGivesItsErrorAndChangesNothing) {
    FAddDrawingItem(drawing_, 0, FLinkPort, 11.0, 21.0, 0);
    // A valid engine object of the wrong kind, for the cases where a handle is not null but is no
    // drawing.
    void* node = Node(u"N");
    const std::size_t live = Live();
    const auto codes = ItemCodes(Symbol());
    const Values points = Points(drawing_, 1);
    struct Case {
        const char* what;
        void (*call)(void* drawing, void* node);
        int code;
    };
    const Case cases[] = {
        {"move: null", [](void*, void*) { FMoveDrawingItem(nullptr, 1, 1.0, 1.0); },
         FERR_NO_SUCH_DRAWING},
        {"move: a node", [](void*, void* n) { FMoveDrawingItem(n, 1, 1.0, 1.0); },
         FERR_NO_SUCH_DRAWING},
        {"move: item 2", [](void* d, void*) { FMoveDrawingItem(d, 2, 1.0, 1.0); },
         FERR_DRAWING_ITEM_NUMBER},
        {"move: item 0", [](void* d, void*) { FMoveDrawingItem(d, 0, 1.0, 1.0); },
         FERR_DRAWING_ITEM_NUMBER},
        {"copy: source a node", [](void* d, void* n) { FDuplicateDrawingItem(n, 1, d, 1, 0, 0); },
         FERR_NO_SUCH_DRAWING},
        {"copy: target a node", [](void* d, void* n) { FDuplicateDrawingItem(d, 1, n, 1, 0, 0); },
         FERR_NO_SUCH_DRAWING},
        {"copy: item 2", [](void* d, void*) { FDuplicateDrawingItem(d, 2, d, 1, 0, 0); },
         FERR_DRAWING_ITEM_NUMBER},
        {"copy: item -1", [](void* d, void*) { FDuplicateDrawingItem(d, -1, d, 1, 0, 0); },
         FERR_DRAWING_ITEM_NUMBER},
    };
    // All cases are compared with the state taken once before the loop, so a change made by one of
    // them also shows in those that follow.
    for (const Case& c : cases) {
        c.call(drawing_, node);
        EXPECT_EQ(FErrorCode, c.code) << c.what;
        EXPECT_EQ(Live(), live) << c.what;
        EXPECT_EQ(ItemCodes(Symbol()), codes) << c.what;
        EXPECT_EQ(Points(drawing_, 1), points) << c.what;
    }
    // Without argument checking nothing is tested and nothing happens.
    SetArgumentChecking(0);
    // The last refusal has left its code behind; without this the check for 0 would fail for the
    // wrong reason.
    FErrorCode = 0;
    for (const Case& c : cases)
        c.call(drawing_, node);
    SetArgumentChecking(1);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Live(), live);
    EXPECT_EQ(ItemCodes(Symbol()), codes);
}

} // namespace
} // namespace vesk::testing
