// Picking: priorities and ties, the tolerance in pixels, labels in both passes, selection
// handles, port points, what is never found, and names cut to 63 units.
#include <chrono>
#include <cmath>
#include <string>

#include "display/interaction/picking.h"
#include "display/interaction/window_events.h"
#include "display/render/label_bounding_box.h"
#include "graph/drawings/item_ordinals.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_symbol.h"
#include "graph/open/symbols_default.h"
#include "nested_symbols.h"
#include "picking_support.h"
#include "store/constructors.h"

namespace vesk::testing {
namespace {

// Tests what a click at a world point returns, by building small scenes whose hit distances are
// known in pixels. The fixture opens a drawn space, the tests put nodes, links, ports or labels in
// it, and picking is then called through Pick or directly. Pick runs the display first and then
// forces the graphics to status drawn. A test that sets a status by hand must therefore call
// FGetObjectAtPoint itself, or its setting is lost. Graphic ties an application object to its
// record in the fixture's space, so a test that replaces the space must do so before it creates
// objects.
class PickingTest : public SpaceTest {
  protected:
    void SetUp() override {
        SpaceTest::SetUp();
        // 0..100 in a 101-pixel client: one pixel per world unit, a tolerance of 3 units.
        space_ = DrawnSpace(0, 100, 0, 100, 101, 101);
    }
    void* Letter(double x, double y) { return FCreateNode(x, y, FSymbol, u"#79", 0); }
    // An object can have a graphic in more than one space, so the owner is compared with the
    // current space_. Null when the object is not shown there.
    Record* Graphic(void* object) {
        for (Record* g : Graphics(object))
            if (RecGetOwner(R_ESPACE_OBJGRAPH, g) == R(space_)) return g;
        return nullptr;
    }
    // Displays, marks what is still undrawn as drawn and picks. A result left at type -1 means
    // nothing was found, and the return value must agree with it.
    FPickResult Pick(double x, double y) {
        FDisplayNet(nullptr, space_, 0);
        PlaceSpaceAsDrawn(space_);
        FPickResult r;
        const int found = FGetObjectAtPoint(space_, x, y, &r);
        EXPECT_EQ(found, r.type != -1 ? 1 : 0);
        return r;
    }
    // The graphic drawn with a copy of its symbol, to which items can be added.
    Record* OwnSymbol(void* object) {
        Record* g = Graphic(object);
        Record* old = GraphicSymbol(g);
        Record* copy = CopySymbol(old);
        // The graphic leaves the shared symbol before it joins the copy. Items added to the copy
        // then do not show up in other nodes drawn with the same symbol.
        RecRemoveMember(R_FIGURINE_OBJGRAPH, old, g);
        RecInsertMember(R_FIGURINE_OBJGRAPH, copy, g);
        symbols_.push_back(copy);
        return copy;
    }
    void* space_ = nullptr;
    std::vector<Record*> symbols_;
};

TEST_F(PickingTest, TheHighestPriorityWinsAndTiesGoToTheLastCreated) {
    struct Case {
        int first, second;
        int winner; // 0 first, 1 second, -1 none
    };
    // Negative priorities are out of the contest while 0 takes part, so {-1, 0} goes to the
    // second. {201, 200} shows that the higher priority beats the later creation, and {5, 5} that
    // creation order decides a tie.
    const Case cases[] = {{200, 201, 1}, {201, 200, 0}, {5, 5, 1}, {-1, -1, -1}, {-1, 0, 1}};
    for (const Case& c : cases) {
        void* a = Letter(50, 50);
        void* b = Letter(50, 50);
        RecSetInt(Common(a), A_OBJAPP_PRIOR, c.first);
        RecSetInt(Common(b), A_OBJAPP_PRIOR, c.second);
        const FPickResult r = Pick(50, 50);
        void* expected = c.winner == 0 ? a : c.winner == 1 ? b : nullptr;
        EXPECT_EQ(r.object, expected) << c.first << " " << c.second;
        if (expected != nullptr) {
            EXPECT_EQ(r.type, 2006);
            EXPECT_EQ(r.net, net_);
            EXPECT_EQ(std::u16string(r.symbolName), u"#79");
        }
        // Both letters go before the next case, since they lie at the same point and would compete
        // with the new pair.
        FDeleteNode(a);
        FDeleteNode(b);
    }
}

// The link runs along y = 50 at one pixel a unit. Distance 2 is a hit on either side and 4 is a
// miss, which leaves the exact limit of 3 untested.
TEST_F(PickingTest, ALinkIsFoundWithinThreePixels) {
    void* from = Node(10, 50);
    void* to = Node(90, 50);
    void* link = FCreateLink(FOriginNode, from, FExtremityNode, to, 0);
    ASSERT_NE(link, nullptr);
    struct Case {
        double y;
        void* found;
    };
    for (const Case& c :
         {Case{50, link}, Case{52, link}, Case{48, link}, Case{54, nullptr}, Case{46, nullptr}}) {
        const FPickResult r = Pick(50, c.y);
        EXPECT_EQ(r.object, c.found) << c.y;
        if (c.found == nullptr) continue;
        EXPECT_EQ(r.type, 2004);
        // The ends come back in the link's own direction, origin first. Part -1 says that the link
        // itself was hit and not a port or label on it.
        EXPECT_EQ(r.related[0], from);
        EXPECT_EQ(r.related[1], to);
        EXPECT_EQ(r.part, -1);
    }
}

TEST_F(PickingTest, WhatIsNeverFound) {
    struct Case {
        const char* what;
        int attribute, value;
    };
    const Case cases[] = {
        {"priority -1", A_OBJAPP_PRIOR, -1},
        {"priority -5", A_OBJAPP_PRIOR, -5},
        {"undetectable", A_OBJAPP_DETEC, 0},
    };
    for (const Case& c : cases) {
        void* n = Letter(50, 50);
        RecSetInt(Common(n), c.attribute, c.value);
        EXPECT_EQ(Pick(50, 50).object, nullptr) << c.what;
        FDeleteNode(n);
    }
    // Not drawn yet, or hidden.
    void* n = Letter(50, 50);
    // From here the test picks without Pick, whose PlaceSpaceAsDrawn would turn the statuses 2, 4
    // and 5 back to 0 before the point is looked up.
    PlaceSpaceAsDrawn(space_);
    for (int status : {2, 4, 5}) {
        RecSetInt(Graphic(n), A_OBJGRAPH_STATUT, status);
        FPickResult r;
        EXPECT_EQ(FGetObjectAtPoint(space_, 50, 50, &r), 0) << status;
        EXPECT_EQ(r.type, -1);
        EXPECT_EQ(r.part, -1);
        EXPECT_EQ(r.parentType, -1);
    }
    // Errors leave the output alone.
    FPickResult untouched{};
    // The value 77 is neither a type nor the -1 of a miss. If it is still there, a call that fails
    // on its space argument did not reset the result, whereas a plain miss above does.
    untouched.type = 77;
    EXPECT_EQ(FGetObjectAtPoint(n, 50, 50, &untouched), 0);
    EXPECT_EQ(FErrorCode, 901);
    EXPECT_EQ(untouched.type, 77);
}

// Handle codes as the cases have them: the first digit is 1 at xmin and 3 at xmax, the second 2 at
// ymax and 4 at ymin. The corner (xmax, ymin) is thus 34.
TEST_F(PickingTest, CornerHandlesOfASelectedNode) {
    void* n = Letter(50, 50);
    PlaceSpaceAsDrawn(space_);
    Record* g = Graphic(n);
    const double xmin = RecGetDouble(g, A_OBJGRAPH_XMIN), xmax = RecGetDouble(g, A_OBJGRAPH_XMAX);
    const double ymin = RecGetDouble(g, A_OBJGRAPH_YMIN), ymax = RecGetDouble(g, A_OBJGRAPH_YMAX);
    // Handles reach 5.25 pixels out (0.75 of 7), but only points within the 3-pixel pick
    // tolerance of the box are looked at.
    EXPECT_EQ(Pick(xmin - 1, ymax + 1).handle, 0) << "not selected: no handles";
    // The selection mark belongs to the graphic and the space together and has a status of its
    // own. At 0 it counts as drawn and its handles can be hit.
    Record* mark = RecCreateSELECTGRAPH(g, R(space_));
    RecSetInt(mark, A_SELECTGRAPH_STATUT, 0);
    struct Case {
        double x, y;
        int handle;
    };
    const Case cases[] = {{xmin - 1, ymax + 2, 12},
                          {xmax + 2, ymax + 1, 32},
                          {xmax + 3, ymin - 3, 34},
                          {xmin, ymin, 14}};
    for (const Case& c : cases) {
        Record* keep = g;
        PlaceAsDrawn(keep);
        FPickResult r;
        FGetObjectAtPoint(space_, c.x, c.y, &r);
        EXPECT_EQ(r.object, n) << c.handle;
        EXPECT_EQ(r.handle, c.handle);
        EXPECT_EQ(r.part, -1);
    }
    RecSetInt(mark, A_SELECTGRAPH_STATUT, 2); // not drawn: no handles
    FPickResult r;
    FGetObjectAtPoint(space_, xmin - 1, ymax + 2, &r);
    EXPECT_EQ(r.handle, 0);
}

TEST_F(PickingTest, ConnectionPointsAndLongNames) {
    void* n = Letter(50, 50);
    Record* symbol = OwnSymbol(n);
    // Both ports go in at the symbol's first level, left one first. That order makes the port at x
    // = 20 number 2, which is checked below.
    ItemPlace place = ItemPlaceAt(symbol, 0);
    AddPortItem(place, kItemLinkPort, -20.0, 0.0);
    AddPortItem(place, kItemLinkPort, 20.0, 0.0);
    // The symbol's box is widened by hand to take in the ports at -20 and 20. This has to precede
    // PlaceSpaceAsDrawn, which derives the graphic's box from it; with the letter's own box the
    // second port could lie outside.
    RecSetDouble(symbol, A_FIGURINE_XMIN, -25.0);
    RecSetDouble(symbol, A_FIGURINE_XMAX, 25.0);
    const std::u16string longName(70, u'n');
    RecSetString(symbol, A_FIGURINE_NOM, longName.c_str());
    PlaceSpaceAsDrawn(space_);
    const PlacementTransform t = GetElementTransform(Graphic(n));
    const Point second = TransformPoint(20.0, 0.0, t);
    FPickResult r;
    ASSERT_EQ(FGetObjectAtPoint(space_, second.x, second.y, &r), 1);
    EXPECT_EQ(r.object, n);
    EXPECT_EQ(r.part, 2027);
    EXPECT_EQ(r.partNumber, 2);
    // The 70 units of the name come back as the first 63, and reading them as a string relies on
    // the terminator after them.
    EXPECT_EQ(std::u16string(r.symbolName), longName.substr(0, 63));
}

TEST_F(PickingTest, LabelsAreFoundAndOutsideTheBoxOnlyByTheSecondPass) {
    void* n = Letter(50, 50);
    PlaceSpaceAsDrawn(space_);
    Record* label = RecCreateTEXTEGRAPH(Graphic(n));
    Record* property = RecCreateVARAPP(nullptr);
    // The property's number 3 is what the pick returns as partNumber, so it ties the hit label to
    // its property.
    RecSetInt(property, A_VARAPP_PTATT, 3);
    RecInsertMember(R_VARAPP_TEXTEGRAPH, property, label);
    RecSetString(label, A_TEXTEGRAPH_VALTEXTE, u"far away label");
    RecSetDouble(label, A_TEXTEGRAPH_X, 20.0);
    RecSetDouble(label, A_TEXTEGRAPH_Y, 20.0);
    RecSetInt(label, A_TEXTEGRAPH_STATUT, 0);
    const std::array<Point, 4> box = ComputeLabelBoundingBox(label);
    // The middle of two opposite corners is the centre of the label even if its box is turned.
    const Point inside{(box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2};
    FPickResult r;
    ASSERT_EQ(FGetObjectAtPoint(space_, inside.x, inside.y, &r), 1);
    EXPECT_EQ(r.object, n);
    EXPECT_EQ(r.part, 2031);
    EXPECT_EQ(r.partNumber, 3);
    EXPECT_EQ(r.ownerRecord, property);
    EXPECT_EQ(r.parent, n);
    EXPECT_EQ(r.parentType, 2006);
    // Anything hit in the first pass wins over a label outside its graphic's box.
    void* other = Letter(inside.x, inside.y);
    // The first node's graphic is already at status 0 and is left as it is. This call places the
    // new letter alone.
    PlaceSpaceAsDrawn(space_);
    ASSERT_EQ(FGetObjectAtPoint(space_, inside.x, inside.y, &r), 1);
    EXPECT_EQ(r.object, other);
    EXPECT_EQ(r.part, -1);
    // A label off screen is not found.
    FDeleteNode(other);
    // With the other letter gone the label is the last thing at this point, so a miss can come
    // only from its status.
    RecSetInt(label, A_TEXTEGRAPH_STATUT, 2);
    EXPECT_EQ(FGetObjectAtPoint(space_, inside.x, inside.y, &r), 0);
}

TEST_F(PickingTest, ItemOrdinalsCountInDrawingOrder) {
    Record* symbol = CreateNamedSymbol(u"ordinals");
    symbols_.push_back(symbol);
    ItemPlace place = ItemPlaceAt(symbol, 0);
    AddItemAttribute(place, kItemLineWidth, 0, 2.0);
    AddPortItem(place, kItemLinkPort, 0, 0);
    AddCircleItem(place, 0, 0, 1);
    AddPortItem(place, kItemLinkPort, 1, 1);
    Record* items[4];
    for (int i = 0; i < 4; ++i)
        items[i] = FindItemAtPosition(symbol, i + 1);
    struct Case {
        int index, drawable, ofKind;
    };
    // The items are a line width, a port, a circle and a port. The width draws nothing and is not
    // asked for a drawable ordinal, so the others count 1, 2, 3. By kind the second port is 2 and
    // the rest are 1.
    const Case cases[] = {{0, -1, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 2}};
    for (const Case& c : cases) {
        const Record* item = items[c.index];
        if (c.drawable != -1) {
            EXPECT_EQ(GetDrawableItemOrdinal(item), c.drawable) << c.index;
        }
        EXPECT_EQ(GetItemOrdinalOfKind(item), c.ofKind) << c.index;
        EXPECT_EQ(GetSubsymbolItemOrdinal(item), 0);
    }
    EXPECT_EQ(GetDrawableItemOrdinal(nullptr), -1);
}

// Symbol files drawing the next one twice, 2^40 times over: picking stops where drawing does,
// below a pixel or at the drawing's item budget, and still finds what is drawn.
TEST_F(PickingTest, DeeplyNestedSubsymbolsArePickedPromptly) {
    // About 170 pixels a world unit: some ten levels are a pixel or more in size.
    space_ = DrawnSpace(47, 53, 47, 53, 1001, 1001);
    struct Case {
        int levels;
        const char* scale;
    };
    // At scale 0.5 each level is half the size of the one before, so the pixel limit ends the
    // descent. At scale 1 the copies never shrink, and the item budget has to end it.
    for (const Case c : {Case{40, "0.5"}, Case{30, "1"}}) {
        // The second case writes S0 to S30 again. S31 to S40 stay behind from the first, but the
        // new S30 is a line alone and no longer draws them.
        WriteNestedSymbolFiles(c.levels, c.scale);
        void* n = FCreateNode(50.0, 50.0, FSymbol, u"S0", 0);
        ASSERT_NE(n, nullptr) << c.scale;
        const PlacementTransform t = GetElementTransform(Graphic(n));
        const Point onLine = TransformPoint(0.5, 0.5, t);
        const Point offLine = TransformPoint(0.9, 0.1, t);
        // Some 90 pixels off the diagonal, where everything is drawn.
        ASSERT_GT(std::hypot(offLine.x - onLine.x, offLine.y - onLine.y), 0.5);
        // The clock covers two displays as well as two picks, because Pick draws before it looks.
        // The miss matters most here, as no early hit can cut the search short.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Pick(onLine.x, onLine.y).object, n) << c.scale;
        EXPECT_EQ(Pick(offLine.x, offLine.y).object, nullptr) << c.scale;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.scale;
        FDeleteNode(n);
    }
}

} // namespace
} // namespace vesk::testing
