// A link symbol rewritten in place holds what a new one would, item for item, and a rebuild of
// an unchanged shape allocates nothing.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "display/render/link_graphics.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_symbol.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/symbol_shapes.h"
#include "graphics_support.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Two nodes 100 units apart and the link between them, each with a graphic in the same space, and
// the link's symbol already built from scratch. The tests change the link, reshape the symbol in
// place, turn it into text with Dump, then delete it and build a new one on the same graphic. The
// two texts must match. Dump reads whatever symbol the graphic holds at the moment of the call, so
// the first text has to be taken before the symbol is deleted.
class LinkReshapeTest : public testing::GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        a_ = NewNode(0, 0);
        b_ = NewNode(100, 0);
        AddGraphic(CommonOf(a_, R_OBJAPP_NOEUD), space_, kGraphicNew, 0, 0);
        AddGraphic(CommonOf(b_, R_OBJAPP_NOEUD), space_, kGraphicNew, 100, 0);
        link_ = NewLink(a_, b_);
        graphic_ = AddGraphic(CommonOf(link_, R_OBJAPP_ARC), space_, kGraphicNew);
        BuildLinkSymbol(link_, a_, b_, graphic_);
    }

    Record* Symbol() const { return GraphicSymbol(graphic_); }

    // The graphic's box and point count, then every item in drawing order with its values.
    std::string Dump() const {
        // The stream keeps its default of six significant digits, so two symbols compare equal
        // when their coordinates agree to that precision.
        std::ostringstream out;
        out << RecGetDouble(graphic_, A_OBJGRAPH_XMIN) << ' '
            << RecGetDouble(graphic_, A_OBJGRAPH_XMAX) << ' '
            << RecGetDouble(graphic_, A_OBJGRAPH_YMIN) << ' '
            << RecGetDouble(graphic_, A_OBJGRAPH_YMAX) << " n"
            << RecGetInt(graphic_, A_OBJGRAPH_NBPOINTS) << '\n';
        Record* symbol = Symbol();
        // The walk may end on null or on the owner itself, because a member chain can lead back to
        // its owner. The same double check ends the point loops below.
        for (Record* it = RecLastMember(R_FIGURINE_ITEM, symbol); it != nullptr && it != symbol;
             it = RecPrevMember(R_FIGURINE_ITEM, it)) {
            const Record* part = GetItemRecord(it);
            // An item without a record is written with tag 0 and no values, so its code and its
            // place in the order still count in the comparison.
            out << RecGetInt(it, A_ITEM_CODE) << ':' << (part != nullptr ? part->tag : 0);
            switch (part != nullptr ? part->tag : 0) {
            case T_PTEXTR:
                out << ' ' << RecGetDouble(part, A_PTEXTR_X) << ','
                    << RecGetDouble(part, A_PTEXTR_Y);
                break;
            case T_PTINT:
                out << ' ' << RecGetDouble(part, A_PTINT_X) << ',' << RecGetDouble(part, A_PTINT_Y);
                break;
            case T_POLYLINE:
                // The stored count is written next to the points actually walked. A rewrite that
                // drops points but keeps the old count, or the reverse, therefore gives a
                // different text.
                out << " #" << RecGetInt(part, A_POLYLINE_NBPOINT);
                for (Record* q = RecLastMember(R_POLYLINE_PTPL, part); q != nullptr && q != part;
                     q = RecPrevMember(R_POLYLINE_PTPL, q))
                    out << ' ' << RecGetDouble(q, A_PTPL_X) << ',' << RecGetDouble(q, A_PTPL_Y);
                break;
            case T_POLYGONE:
                out << " #" << RecGetInt(part, A_POLYGONE_NBPOINT);
                for (Record* q = RecLastMember(R_POLYGONE_PTPG, part); q != nullptr && q != part;
                     q = RecPrevMember(R_POLYGONE_PTPG, q))
                    out << ' ' << RecGetDouble(q, A_PTPG_X) << ',' << RecGetDouble(q, A_PTPG_Y);
                break;
            case T_PGINTSTYLE:
                out << ' ' << RecGetInt(part, A_PGINTSTYLE_N);
                break;
            // Items of other kinds are compared by code and tag alone.
            default:
                break;
            }
            out << '\n';
        }
        return out.str();
    }

    Record* a_ = nullptr;
    Record* b_ = nullptr;
    Record* link_ = nullptr;
    Record* graphic_ = nullptr;
};

TEST_F(LinkReshapeTest, InPlaceHoldsWhatANewSymbolHolds) {
    // Each step changes the link from the previous one, so the symbol grows, shrinks and
    // changes kind of items between the rewrites.
    auto point = [&](int n) { return RecGetNthMember(R_ARC_POINTARC, n, link_); };
    // The steps depend on their order: point(2) and point(3) exist only after the three bends, and
    // the arrow steps build on the segments hidden before them. Points are numbered from 1 here.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"unchanged", [] {}},
        {"one bend", [&] { AddLinkPoint(link_, 0, 50, 20, 1); }},
        {"three bends",
         [&] {
             AddLinkPoint(link_, 0, 70, -10, 1);
             AddLinkPoint(link_, 1, 20, 30, 1);
         }},
        {"a hidden segment", [&] { RecSetInt(point(2), A_POINTARC_MODE, 0); }},
        {"two hidden segments", [&] { RecSetInt(point(3), A_POINTARC_MODE, 0); }},
        {"arrow at the extremity", [&] { RecSetInt(link_, A_ARC_TYPEFLECHE, F_EXTREMITY); }},
        {"arrows at both ends", [&] { RecSetInt(link_, A_ARC_TYPEFLECHE, F_ENDPOINTS); }},
        {"all segments drawn",
         [&] {
             RecSetInt(point(2), A_POINTARC_MODE, 1);
             RecSetInt(point(3), A_POINTARC_MODE, 1);
         }},
        {"arrows larger than the segments",
         [&] { RecSetDouble(space_, A_ESPACE_PRECISION, 1000.0); }},
        {"no points",
         [&] {
             // Ends when point(1) finds nothing, which needs RemoveLinkPoint to take the point off
             // the link's chain each time.
             while (Record* q = point(1))
                 RemoveLinkPoint(q);
         }},
        {"arrow at the origin",
         [&] {
             // Leaves the very large precision of the earlier step behind, so the remaining steps
             // are not run with oversized arrows.
             RecSetDouble(space_, A_ESPACE_PRECISION, 0.01);
             RecSetInt(link_, A_ARC_TYPEFLECHE, F_ORIGIN);
         }},
        {"no extremity", [&] { RecRemoveMember(R_NOEUD_ARC_EXT, b_, link_); }},
        {"no ends", [&] { RecRemoveMember(R_NOEUD_ARC_ORIG, a_, link_); }},
        {"both ends again",
         [&] {
             RecInsertMember(R_NOEUD_ARC_ORIG, a_, link_);
             RecInsertMember(R_NOEUD_ARC_EXT, b_, link_);
             // Dropping the arrow together with the return of both ends makes the last rewrite
             // lose arrow items as well.
             RecSetInt(link_, A_ARC_TYPEFLECHE, F_NO_ARROW);
         }},
    };
    for (const auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change();
        ASSERT_TRUE(ReshapeLinkSymbol(link_, graphic_));
        const std::string inPlace = Dump();
        RecDeleteFIGURINE(Symbol());
        // The nodes are passed even in the steps where the link has lost them, and the result must
        // still equal the rewrite. This new symbol stays on the graphic, so the next step reshapes
        // a symbol built for the previous shape.
        BuildLinkSymbol(link_, a_, b_, graphic_);
        EXPECT_EQ(Dump(), inPlace);
    }
}

TEST_F(LinkReshapeTest, SameShapeAllocatesNothing) {
    AddLinkPoint(link_, 0, 50, 20, 1);
    RecSetInt(link_, A_ARC_TYPEFLECHE, F_ENDPOINTS);
    // Takes on the bend and the two arrows before anything is counted, so that the second reshape
    // has only coordinates to change.
    ASSERT_TRUE(ReshapeLinkSymbol(link_, graphic_));
    Record* symbol = Symbol();
    // An equal count alone would also pass if the symbol were freed and replaced by one of the
    // same size, which is why the symbol's pointer is compared too.
    const std::size_t live = GetStoreMemory().live_records;
    RecSetDouble(RecGetOwner(R_OBJAPP_NOEUD, b_), A_OBJAPP_X, 120); // moved, not redrawn yet
    RecSetDouble(FindObjectGraphic(RecGetOwner(R_OBJAPP_NOEUD, b_), space_), A_OBJGRAPH_NEWX, 120);
    ASSERT_TRUE(ReshapeLinkSymbol(link_, graphic_));
    EXPECT_EQ(GetStoreMemory().live_records, live);
    EXPECT_EQ(Symbol(), symbol);
    // The far node went from 100 to 120 and the bend lies at 50, so a right edge of 120 shows that
    // the rewrite did happen and did not merely leave the symbol alone.
    EXPECT_EQ(RecGetDouble(graphic_, A_OBJGRAPH_XMAX), 120);
}

TEST_F(LinkReshapeTest, SymbolsHoldingMoreAreLeftToANewBuild) {
    // Shared with a second graphic, named, or boxed: not only the link's own drawing.
    const std::function<void(Record*)> marks[] = {
        [&](Record* symbol) {
            Record* other = AddGraphic(CommonOf(link_, R_OBJAPP_ARC), other_, kGraphicNew);
            RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, other);
        },
        [](Record* symbol) { RecSetDouble(symbol, A_FIGURINE_XMAX, 5); },
        [&](Record* symbol) {
            ItemPlace place{.symbol = symbol};
            AddShapeItem(place, kItemPolyline);
            (void)symbol;
        },
    };
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        Record* symbol = Symbol();
        marks[k](symbol);
        const std::string before = Dump();
        // A refusal must come before any change: the graphic keeps the same symbol, and its box,
        // point count and items read as they did before the call.
        EXPECT_FALSE(ReshapeLinkSymbol(link_, graphic_));
        EXPECT_EQ(Symbol(), symbol);
        EXPECT_EQ(Dump(), before);
        // Gives the next mark a symbol that does not carry the previous one.
        RecDeleteFIGURINE(symbol);
        BuildLinkSymbol(link_, a_, b_, graphic_);
    }
    // An item no build writes is dropped by the rewrite, as a new build would not have it.
    marks[2](Symbol());
    // The extra polyline does not cause a refusal. The rewrite has to remove it, or the text would
    // hold one item more than the new build below.
    ASSERT_TRUE(ReshapeLinkSymbol(link_, graphic_));
    const std::string inPlace = Dump();
    RecDeleteFIGURINE(Symbol());
    BuildLinkSymbol(link_, a_, b_, graphic_);
    EXPECT_EQ(Dump(), inPlace);
}

} // namespace
} // namespace vesk
