// Drawings: creation with and without a symbol, both move modes, deletion at once and
// deferred, resizing boundaries, and the refusals that change nothing.
#include <gtest/gtest.h>

#include "drawing_support.h"
#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "graph/open/symbols_default.h"

namespace vesk::testing {
namespace {

// Exercises the drawing calls by reading back what they leave in the records rather than trusting
// return values. A test creates a drawing, acts on it, then checks the object's own fields, the
// graphics that show it, FErrorCode and, where a mask is set, the events posted since a mark.
// Marks are taken just before the call under test, so earlier events do not count. The number of
// live records serves as the proof that a deletion was complete or that a refused call left
// nothing behind.
class DrawingObjectTest : public DrawingTest {};

TEST_F(DrawingObjectTest, WithoutListHasAnEmptySymbolAndANewGraphicInEverySpace) {
    void* d = FCreateDrawing(3.0, 4.0, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(RecGetInt(Common(d), A_OBJAPP_TYPEAPP), T_HABILLAGE);
    Record* symbol = SymbolOf(d);
    ASSERT_NE(symbol, nullptr);
    // With no symbol named, the drawing still gets a symbol record, so code that follows the link
    // never meets null; it just holds no items and has a zero box.
    EXPECT_TRUE(ItemCodes(symbol).empty());
    EXPECT_EQ(Box(symbol), (std::vector<double>{0, 0, 0, 0}));
    const auto graphics = Graphics(d);
    ASSERT_FALSE(graphics.empty());
    EXPECT_NE(FindObjectGraphic(Common(d), GetDefaultSpace()), nullptr);
    // The position must reach each graphic of the drawing, not only the object, and the boundary
    // factor starts at 1.0.
    for (Record* g : graphics) {
        EXPECT_EQ(GraphicSymbol(g), symbol);
        EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_STATUT), kGraphicNew);
        EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_TYPEGRAPH), T_HABILLAGE);
        EXPECT_EQ(RecGetDouble(g, A_OBJGRAPH_NEWX), 3.0);
        EXPECT_EQ(RecGetDouble(g, A_OBJGRAPH_NEWY), 4.0);
        EXPECT_EQ(RecGetDouble(g, A_OBJGRAPH_COEFCONTOUR), 1.0);
    }
}

// Two separate causes of invisibility must give the same status: the drawing's own FVisibility
// value and the visibility of its group.
TEST_F(DrawingObjectTest, InvisibleDrawingsStartHiddenOffScreen) {
    void* own =
        FCreateDrawing(0.0, 0.0, FVisibility, 0, FObjectName, u"title", FObjectNumber, 7, 0);
    // The group is hidden only after the first drawing exists, so that one can owe its status to
    // nothing but its own argument.
    RecSetInt(GetDefaultDrawingGroup(), A_CLASSE_VISIB, 0);
    void* byGroup = FCreateDrawing(0.0, 0.0, 0);
    for (void* d : {own, byGroup})
        for (Record* g : Graphics(d))
            EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_STATUT), kGraphicHiddenOffScreen);
    EXPECT_EQ(std::u16string(RecGetString(Common(own), A_OBJAPP_NOM)), u"title");
    EXPECT_EQ(RecGetInt(Common(own), A_OBJAPP_NUM), 7);
}

TEST_F(DrawingObjectTest, SymbolNameThatDoesNotLoadGivesAnEmptySymbolOfThatName) {
    SetEventMask(0x20);
    const auto mark = Mark();
    void* d = FCreateDrawing(1.0, 2.0, FSymbol, u"nowhere", 0);
    ASSERT_NE(d, nullptr);
    Record* symbol = SymbolOf(d);
    // A failed load must not fall back to the engine's shared default symbol; the drawing gets
    // another record carrying the requested name.
    EXPECT_NE(symbol, GetEngineDefaultSymbol());
    EXPECT_EQ(std::u16string(RecGetString(symbol, A_FIGURINE_NOM)), u"nowhere");
    EXPECT_TRUE(ItemCodes(symbol).empty());
    const auto events = EventsSince(mark);
    // These two checks are ASSERTs because the lines below index events[0] and its params up to 4.
    ASSERT_EQ(Codes(events), (std::vector<int>{42}));
    ASSERT_EQ(events[0].params.size(), 5u);
    EXPECT_EQ(ObjectParam(events[0], 0), d);
    EXPECT_EQ(IntParam(events[0], 3), FSymbol);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(
                  RecGetPointer(events[0].params[4], A_PARAMEVT_VALSTR))),
              u"nowhere");
}

// The drawing points at the very record that the name lookup returns, not at a copy, so deleting
// the drawing must leave that record findable by name.
TEST_F(DrawingObjectTest, LoadedSymbolIsSharedAndGoesOnLivingAfterTheDrawing) {
    Record* character = FindSymbolByName(u"#65");
    ASSERT_NE(character, nullptr);
    void* d = FCreateDrawing(0.0, 0.0, FSymbol, u"#65", 0);
    EXPECT_EQ(SymbolOf(d), character);
    FDeleteDrawing(d);
    EXPECT_TRUE(Gone(d));
    EXPECT_EQ(FindSymbolByName(u"#65"), character);
}

// Each case starts a new drawing at (10, 20). A relative move by (2, 3) ends at 10 + 2 = 12 and 20
// + 3 = 23, an absolute one at (2, 3) itself. When firstIsMode is false, FObjectName comes first
// in the list and the F_ABSOLUTE behind it has no effect.
TEST_F(DrawingObjectTest, MovesRelativelyOrAbsolutelyByTheFirstCodeOnly) {
    struct Case {
        const char* what;
        bool absolute;
        bool firstIsMode;
        double x, y;
        double endX, endY;
    };
    const Case cases[] = {
        {"relative by default", false, false, 2, 3, 12, 23},
        {"absolute", true, true, 2, 3, 2, 3},
        {"absolute onto itself", true, true, 10, 20, 10, 20},
        {"mode not first: relative", true, false, 2, 3, 12, 23},
    };
    SetEventMask(0x200);
    for (const Case& c : cases) {
        void* d = FCreateDrawing(10.0, 20.0, 0);
        const auto mark = Mark();
        if (c.firstIsMode)
            FMoveDrawing(d, c.x, c.y, FMoveMode, c.absolute ? F_ABSOLUTE : F_RELATIVE, 0);
        else
            FMoveDrawing(d, c.x, c.y, FObjectName, FMoveMode, F_ABSOLUTE, 0);
        EXPECT_EQ(FErrorCode, 0) << c.what;
        EXPECT_EQ(RecGetDouble(Common(d), A_OBJAPP_X), c.endX) << c.what;
        EXPECT_EQ(RecGetDouble(Common(d), A_OBJAPP_Y), c.endY) << c.what;
        for (Record* g : Graphics(d))
            EXPECT_EQ(RecGetDouble(g, A_OBJGRAPH_NEWX), c.endX) << c.what;
        // Exactly one event is expected in each case, even for the absolute move that ends where
        // it began.
        const auto events = EventsSince(mark);
        ASSERT_EQ(Codes(events), (std::vector<int>{519})) << c.what;
        ASSERT_EQ(events[0].params.size(), 6u);
        EXPECT_EQ(ObjectParam(events[0], 1), d);
        // The event carries the number passed in, not the resulting position: 2 for a relative
        // move that ends at 12.
        EXPECT_EQ(RecGetDouble(events[0].params[2], A_PARAMEVT_VALFLOAT), c.x) << c.what;
        EXPECT_EQ(IntParam(events[0], 4), FMoveMode);
        // The reported mode is the one applied, so a mode that was not first in the list shows as
        // F_RELATIVE.
        EXPECT_EQ(IntParam(events[0], 5), c.absolute && c.firstIsMode ? F_ABSOLUTE : F_RELATIVE)
            << c.what;
        FDeleteDrawing(d);
        win::Pump();
    }
}

TEST_F(DrawingObjectTest, DeletesAtOnceOrWhenItsNotificationIsPumped) {
    // Under event mask 64 the deletion waits for the message pump; before the mask is set it
    // happens inside the call. Comparing the live count with this starting value covers both ways.
    const std::size_t before = Live();
    FDeleteDrawing(FCreateDrawing(0.0, 0.0, 0));
    EXPECT_EQ(Live(), before);

    SetEventMask(64);
    void* d = FCreateDrawing(0.0, 0.0, 0);
    FDeleteDrawing(d);
    // Between the call and the pump the record still exists but already counts as absent, so later
    // calls on the handle must be refused.
    EXPECT_FALSE(Gone(d));
    EXPECT_TRUE(IsObjectAbsent(d));
    // The unary plus turns each lambda into a plain function pointer; without it the two closures
    // would have different types and could not share one list.
    for (auto call :
         {+[](void* p) { FDeleteDrawing(p); }, +[](void* p) { FMoveDrawing(p, 1.0, 1.0, 0); }}) {
        call(d);
        EXPECT_EQ(FErrorCode, FERR_NO_SUCH_DRAWING);
    }
    // Resizing takes groups as well as objects, hence a different error code from the drawing
    // calls for the same dead handle.
    FResizeObjectBoundary(d, 2.0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_OBJECT_OR_GROUP);
    win::Pump();
    EXPECT_TRUE(Gone(d));
    // Events are removed before counting, so that none left by the notification can enter the
    // total.
    DeleteAllEvents();
    EXPECT_EQ(Live(), before);
}

// Resizing a group works through its members: the third event names the member M, not the group
// handle that was passed.
TEST_F(DrawingObjectTest, ResizesTheBoundaryOfNodesDrawingsAndTheirGroups) {
    void* node = Node(u"N");
    void* drawing = FCreateDrawing(0.0, 0.0, 0);
    Record* nodes = Group(T_NOEUD);
    void* member = Node(u"M");
    Join(nodes, member);
    SetEventMask(0x400);
    const auto mark = Mark();
    FResizeObjectBoundary(node, 2.0);
    FResizeObjectBoundary(drawing, 3.0);
    FResizeObjectBoundary(nodes, 4.0);
    EXPECT_EQ(FErrorCode, 0);
    // Spelling out std::pair for the first element fixes the type that the other two braced
    // elements convert to.
    for (auto [object, k] : {std::pair{node, 2.0}, {drawing, 3.0}, {member, 4.0}})
        for (Record* g : Graphics(object))
            EXPECT_EQ(RecGetDouble(g, A_OBJGRAPH_COEFCONTOUR), k);
    const auto events = EventsSince(mark);
    ASSERT_EQ(Codes(events), (std::vector<int>{1040, 1040, 1040}));
    EXPECT_EQ(ObjectParam(events[2], 1), member);
}

TEST_F(DrawingObjectTest, BadInputIsRefusedWithItsCodeAndChangesNothing) {
    void* a = Node(u"A");
    void* b = Node(u"B");
    void* link = Link(a, b);
    void* drawing = FCreateDrawing(5.0, 5.0, 0);
    Record* links = Group(T_ARC);
    // Captureless lambdas convert to plain function pointers, so the handle travels separately in
    // arg.
    struct Case {
        const char* what;
        void (*call)(void*);
        void* arg;
        int code;
    };
    // The last case passes the address of the local variable links, a valid address that is not a
    // record, and must be told apart from a record of the wrong type.
    const Case cases[] = {
        {"delete: a node", [](void* p) { FDeleteDrawing(p); }, a, FERR_NO_SUCH_DRAWING},
        {"delete: null", [](void* p) { FDeleteDrawing(p); }, nullptr, FERR_NO_SUCH_DRAWING},
        {"move: a link", [](void* p) { FMoveDrawing(p, 1.0, 1.0, 0); }, link, FERR_NO_SUCH_DRAWING},
        {"resize: a link", [](void* p) { FResizeObjectBoundary(p, 2.0); }, link, FERR_OBJECT_TYPE},
        {"resize: a link group", [](void* p) { FResizeObjectBoundary(p, 2.0); }, links,
         FERR_OBJECT_TYPE},
        {"resize: no record", [](void* p) { FResizeObjectBoundary(p, 2.0); }, &links,
         FERR_NO_SUCH_OBJECT_OR_GROUP},
    };
    // Counted once everything above is built, so a record created or destroyed by a refused call
    // would show.
    const std::size_t live = Live();
    for (const Case& c : cases) {
        c.call(c.arg);
        EXPECT_EQ(FErrorCode, c.code) << c.what;
        EXPECT_EQ(Live(), live) << c.what;
    }
    for (Record* g : Graphics(link))
        EXPECT_EQ(RecGetDouble(g, A_OBJGRAPH_COEFCONTOUR), 1.0);
    EXPECT_EQ(RecGetDouble(Common(drawing), A_OBJAPP_X), 5.0);

    // A null handle is no call at all: no error, no journal line.
    FErrorCode = 0;
    const std::size_t lines = JournalLines();
    FResizeObjectBoundary(nullptr, 2.0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(JournalLines(), lines);

    // Done last, since creation depends on a current net; without one the call returns null and
    // creates no record.
    SetCurrentNet(nullptr);
    EXPECT_EQ(FCreateDrawing(0.0, 0.0, 0), nullptr);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_NETWORK);
    EXPECT_EQ(Live(), live);
}

} // namespace
} // namespace vesk::testing
