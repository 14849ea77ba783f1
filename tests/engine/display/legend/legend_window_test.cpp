// The legend window of a space: its rows, their layout, texts, arrows and samples, the window it
// opens, hiding and showing it again, and the exports' refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/geometry.h"
#include "graph/transform.h"
#include "legend_support.h"

namespace vesk::testing {
namespace {

// Row heights follow from the row count: 8 rows of 24 plus 10 give the top edge of 202, the first
// row stands 22 below it at 180, and the last at 180 - 7 * 24 = 12.
TEST_F(LegendWindowTest, EightRowsStandTwentyFourApartFromTheTop) {
    // Three groups, two of them listed, each with one property of two used values.
    Pumps(u"Pumps", {1, 2, 2});
    // Value 2 is left out here and value 3 in Pumps, so each listed group gives four rows: group,
    // property and two used values. A value that no node has gets no row.
    Pumps(u"Valves", {1, 3});
    Pumps(u"Hidden", {1, 2}, 0);
    Show();
    const LegendParts parts = Parts();
    ASSERT_NE(parts.space, nullptr);
    ASSERT_NE(parts.net, nullptr);
    EXPECT_EQ(Attribute(parts.space, FYmax), 202.0);
    // Rows sorts by falling Y, so index 0 is the top row and the texts below are read from the top
    // down.
    const std::vector<void*> rows = Rows();
    ASSERT_EQ(rows.size(), 8u);
    for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(Y(rows[k]), 180.0 - 24.0 * static_cast<double>(k)) << k;
    EXPECT_EQ(Y(rows.back()), 12.0);
    // Nesting indents the text by 6 per level.
    std::vector<std::string> texts;
    for (void* row : rows)
        texts.push_back(TextOf(row));
    // Valves comes first although it was made second. Hidden is absent with its property and
    // values, since a group that is not listed takes all its rows with it.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Valves", "state", "1", "3", "Pumps", "state", "1", "2"}));
    EXPECT_EQ(FIsLegendVisible(space_), 1);
}

TEST_F(LegendWindowTest, WindowLayoutKeepsTheTopOfTheLegendInView) {
    // Here h is the legend's full height and right its right edge. The area is given as xmin,
    // xmax, ymin, ymax.
    struct Case {
        double h, right;
        int height, width;
        double area[4];
    };
    // The height stops at 100 and the width at 160, with fractions cut off: 150.5 gives 150 and
    // 200.7 gives 160. The area still spans all of h: for 202 it runs from 100 - 202 = -102 up to
    // 100, so the top rows are the ones in view and the rest lies below.
    const Case cases[] = {
        {202.0, 150.5, 100, 150, {0.0, 150.5, -102.0, 100.0}},
        {58.0, 200.7, 58, 160, {0.0, 200.7, 0.0, 58.0}},
    };
    for (const Case& c : cases) {
        const LegendWindowLayout l = LayOutLegendWindow(c.h, c.right);
        EXPECT_EQ(l.height, c.height);
        EXPECT_EQ(l.width, c.width);
        for (int k = 0; k < 4; ++k)
            EXPECT_DOUBLE_EQ(l.area[k], c.area[k]) << k;
    }
    // The window made for a legend of 4 rows (h = 106) is 100 high and scrolls over the rest.
    Pumps(u"Pumps", {1, 2});
    Show();
    const int legendWindow = FGetWindowAssociatedWithSpace(Parts().space);
    ASSERT_NE(legendWindow, 0);
    const WindowEntry* entry = FindWindowEntry(legendWindow);
    ASSERT_NE(entry, nullptr);
    // The right edge is read back from the legend's space, not written as a number, and the
    // expected width is worked out from it by the layout function checked above.
    const double right = Attribute(Parts().space, FXmax);
    const LegendWindowLayout l = LayOutLegendWindow(106.0, right);
    EXPECT_EQ(entry->height, 100);
    EXPECT_EQ(entry->width, l.width);
    EXPECT_GT(right, 55.0);
    int w = 0, h = 0;
    // The effective area is the whole legend, 4 * 24 + 10 = 106 high, while the window entry keeps
    // the 100 that can be seen.
    FGetEffectiveDisplayArea(legendWindow, &w, &h);
    EXPECT_EQ(h, 106);
    EXPECT_EQ(w, static_cast<int>(right));
}

// Three nodes have a value, one of them 1 and two of them 2, so the group row shows 3 and the
// value rows 1 and 2. The property row stays without a count even when counts are asked for.
TEST_F(LegendWindowTest, CountsFollowGroupAndValueRowsOnly) {
    Pumps(u"Pumps", {1, 2, 2});
    Show(1);
    std::vector<std::string> texts;
    for (void* row : Rows())
        texts.push_back(TextOf(row));
    EXPECT_EQ(texts, (std::vector<std::string>{"Pumps    (3)", "state", "1    (1)", "2    (2)"}));
}

TEST_F(LegendWindowTest, ArrowsShowWhetherTheGroupIsSelectableAndVisible) {
    void* plain = Pumps(u"Plain", {1}, 1);
    void* hidden = Pumps(u"Hidden", {1}, 1);
    void* fixed = Pumps(u"Fixed", {1}, 1);
    // Both attributes are set before Show, because the rows take their arrows and colours from the
    // groups when the legend is built.
    FSetGroupAttribute(hidden, FVisibility, 0);
    FSetGroupAttribute(fixed, FSelectability, 0);
    Show();
    // Returns null when no row has the text, which is why the result is asserted before it is
    // used.
    auto rowOf = [&](const std::string& text) -> void* {
        for (void* row : Rows())
            if (TextOf(row) == text) return row;
        return nullptr;
    };
    struct Case {
        const char* text;
        bool arrow;
        int colour; // the arrow's own line colour, -1 for none
    };
    // Visibility changes only the arrow's colour, while a group that cannot be selected has no
    // arrow at all.
    for (const Case& c :
         {Case{"Plain", true, -1}, Case{"Hidden", true, 254}, Case{"Fixed", false, -1}}) {
        void* row = rowOf(c.text);
        ASSERT_NE(row, nullptr) << c.text;

        EXPECT_EQ(HasArrow(row), c.arrow) << c.text;
        // The -1 survives when the graphic has no line colour effect of its own, which is what the
        // Plain and Fixed rows expect.
        int colour = -1;
        Record* g = FindObjectGraphic(Common(row), Parts().space);
        ForEachMember(R_OBJGRAPH_EFFSSFIG, g, [&](Record* e) {
            if (RecGetInt(e, A_EFFSSFIG_TYPEEFF) == FLineColor)
                colour = RecGetInt(e, A_EFFSSFIG_VALINT);
        });
        EXPECT_EQ(colour, c.colour) << c.text;
    }
    (void)plain;
}

// The sample objects of the legend net: nodes and links other than the row drawings.
std::vector<Record*> Samples(Record* net, int type) {
    // Row drawings have the type T_HABILLAGE, so asking for nodes or links leaves them out. Unlike
    // Rows, this does not skip objects that are being deleted; both callers show the legend just
    // once.
    std::vector<Record*> out;
    ForEachMember(R_RESEAU_OBJAPP, net, [&](Record* c) {
        if (RecGetInt(c, A_OBJAPP_TYPEAPP) == type) out.push_back(c);
    });
    return out;
}

// The value of the code in force on the graphic from a filter entry, -1 when none.
int FilterEntryValue(Record* graphic, int code) {
    int value = -1;
    ForEachMember(R_OBJGRAPH_EFFDIR, graphic, [&](Record* e) {
        // An effect counts only if it has an owner through R_EFFVAR_EFFDIR. An effect of the same
        // code without that owner is passed over, so a plain group sample yields -1.
        if (RecGetOwner(R_EFFVAR_EFFDIR, e) != nullptr && RecGetInt(e, A_EFFDIR_TYPEEFF) == code)
            value = RecGetInt(e, A_EFFDIR_VALINT);
    });
    return value;
}

TEST_F(LegendWindowTest, SamplesTakeTheLookOfTheirValueOrRangeAndCarryNoValue) {
    void* group = FCreateGroup(F_NODE_TYPE, FNotes, u"Load", 0);
    void* load = FCreateProperty(group, F_BOUNDED, 2, FObjectName, u"load", FBoundedFilter, u"low",
                                 0.0, 10.0, FGraphicEffect, FFillColor, 4, FBoundedFilter, u"high",
                                 10.0, 20.0, FGraphicEffect, FFillColor, 6, 0);
    ASSERT_EQ(FErrorCode, 0);
    // The value 10.0 is the upper bound of low and the lower bound of high, and it belongs to
    // high. Both nodes thus fall in one range, and low gets neither row nor sample.
    for (double v : {10.0, 15.0}) {
        void* node = FCreateNode(v, 20.0, 0);
        FInsertObjectInGroup(group, node);
        FSetPropertyValue(load, node, v);
    }
    Show();
    const LegendParts parts = Parts();
    const std::vector<Record*> nodes = Samples(parts.net, T_NOEUD);
    // A group sample and the one range in use: its lower bound selects it.
    ASSERT_EQ(nodes.size(), 2u);
    std::vector<int> colours;
    for (Record* c : nodes) {
        colours.push_back(FilterEntryValue(FindObjectGraphic(c, parts.space), FFillColor));
        EXPECT_EQ(FirstMemberOrNull(R_OBJAPP_VALVAR, c), nullptr);
        EXPECT_EQ(RecGetInt(c, A_OBJAPP_DETEC), 0);
    }
    std::sort(colours.begin(), colours.end());
    // After sorting, -1 is the group's sample, which no filter colours, and 6 is the fill colour
    // of the range from 10 to 20.
    EXPECT_EQ(colours, (std::vector<int>{-1, 6}));
    EXPECT_EQ(TextOf(Rows().back()), "10.000  ->  20.000");
    // Each sample is fitted into its 15 by 17 box, 37 right of its row's indent.
    std::vector<double> centres;
    for (Record* c : nodes) {
        Record* g = FindObjectGraphic(c, parts.space);
        const Box b = GetSymbolBoxOfGraphic(g, GetElementTransform(g));
        centres.push_back((b.xmin + b.xmax) / 2);
        EXPECT_LE(b.xmax - b.xmin, 15.0 + 1e-9);
        EXPECT_LE(b.ymax - b.ymin, 17.0 + 1e-9);
    }
    std::sort(centres.begin(), centres.end());
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_NEAR(centres[0], 37.0, 1e-9);
    // The range's row lies two levels below the group's, at 6 a level, so its sample is centred at
    // 37 + 2 * 6 = 49.
    EXPECT_NEAR(centres[1], 49.0, 1e-9);
}

TEST_F(LegendWindowTest, ALinkSamplesPatternBecomesANodeBesideItsCentre) {
    void* model = FCreatePatternModel(FSymbol, u"VeskArrow", 1085, 0);
    ASSERT_NE(model, nullptr);
    void* group = FCreateGroup(F_LINK_TYPE, FNotes, u"Pipes", FPatternModel, model, 0);
    // Both end nodes stay in the default node group, which therefore has a row and a node sample
    // in this legend too.
    void* a = FCreateNode(10.0, 10.0, 0);
    void* b = FCreateNode(90.0, 10.0, 0);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    FInsertObjectInGroup(group, link);
    ASSERT_EQ(FErrorCode, 0);
    Show();
    const LegendParts parts = Parts();
    const std::vector<Record*> links = Samples(parts.net, T_ARC);
    ASSERT_EQ(links.size(), 1u);
    // The link sample itself must hold no pattern, since the pattern is shown by a separate node.
    EXPECT_EQ(FirstMemberOrNull(R_ARC_MOTIF, GetObjectSpecificRecord(links[0])), nullptr);
    // The pattern's node stands on the link's row (the default node group has a row of its own).
    double rowY = 0;
    for (void* row : Rows())
        if (TextOf(row) == "Pipes") rowY = Y(row);
    Record* g = nullptr;
    Box box;
    for (Record* c : Samples(parts.net, T_NOEUD)) {
        Record* candidate = FindObjectGraphic(c, parts.space);
        const Box b = GetSymbolBoxOfGraphic(candidate, GetElementTransform(candidate));
        // The two node samples are told apart by height: only the pattern's box is centred on the
        // Pipes row.
        if (std::abs((b.ymin + b.ymax) / 2 - rowY) < 1e-6) {
            g = candidate;
            box = b;
        }
    }
    ASSERT_NE(g, nullptr);
    // 0.35 * 20 right of the sample's centre (37), fitted into 6 by 11.05.
    EXPECT_NEAR((box.xmin + box.xmax) / 2, 44.0, 1e-9);
    const double w = box.xmax - box.xmin, h = box.ymax - box.ymin;
    EXPECT_LE(w, 6.0 + 1e-9);
    EXPECT_LE(h, 11.05 + 1e-9);
    // Fitting ends when one side reaches its limit, so either the width is 6 or the height is
    // 11.05. The two upper limits alone would also pass for a symbol drawn far too small.
    EXPECT_TRUE(std::abs(w - 6.0) < 1e-9 || std::abs(h - 11.05) < 1e-9) << w << " " << h;
}

TEST_F(LegendWindowTest, HidingEndsTheWindowAndShowingAgainReusesTheNet) {
    Pumps(u"Pumps", {1, 2});
    Show();
    const LegendParts first = Parts();
    const int firstWindow = FGetWindowAssociatedWithSpace(first.space);
    // Shown again with nothing changed: the same window, the rows built anew.
    Show();
    EXPECT_EQ(Parts().space, first.space);
    EXPECT_EQ(FGetWindowAssociatedWithSpace(first.space), firstWindow);
    // Still four rows and not eight: the first set is gone or marked as being deleted, and Rows
    // leaves marked drawings out.
    EXPECT_EQ(Rows().size(), 4u);

    FHideLegend(space_);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FIsLegendVisible(space_), 0);
    EXPECT_EQ(Parts().space, nullptr);
    // Hiding ends the legend's space and its window, but the net stays and is taken up again by
    // the next Show.
    EXPECT_EQ(Parts().net, first.net);
    EXPECT_EQ(FGetSpaceAssociatedWithWindow(firstWindow), nullptr);

    Show();
    EXPECT_EQ(FIsLegendVisible(space_), 1);
    EXPECT_NE(Parts().space, nullptr);
    EXPECT_EQ(Parts().net, first.net);
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(LegendWindowTest, ALegendWithoutRowsStillOpensItsWindow) {
    // Nothing shown is listed in legends: h = 10 and a window 100 wide.
    FSetGroupAttribute(FDefaultNodeGroup, FLegendVisibility, 0);
    FSetGroupAttribute(FDefaultLinkGroup, FLegendVisibility, 0);
    Show();
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_TRUE(Rows().empty());
    ASSERT_NE(Parts().space, nullptr);
    // With no rows the height formula leaves its constant part: 0 * 24 + 10 = 10.
    EXPECT_EQ(Attribute(Parts().space, FYmax), 10.0);
    const WindowEntry* entry = FindWindowEntry(FGetWindowAssociatedWithSpace(Parts().space));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 100);
    EXPECT_EQ(entry->height, 10);
}

TEST_F(LegendWindowTest, ASpaceWithoutWindowGetsNoLegendAndBadHandlesAreRefused) {
    Pumps(u"Pumps", {1});
    void* bare = FCreateSpace(0.0, 10.0, 0.0, 10.0, 0);
    // The net is tied to the space so that the window is the one thing it lacks. Showing and
    // hiding then do nothing and report no error.
    FAssociateNetWithSpace(net_, bare);
    FDisplayLegend(bare, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FindLegendParts(R(bare)).net, nullptr);
    EXPECT_EQ(FIsLegendVisible(bare), 0);
    FHideLegend(bare);
    EXPECT_EQ(FErrorCode, 0);

    void* node = FCreateNode(0.0, 0.0, 0);
    // A node is a live object of the wrong type, and each of the three calls must refuse it with
    // 901.
    const std::function<void()> calls[] = {[&] { FDisplayLegend(node, 0); },
                                           [&] { FHideLegend(node); },
                                           [&] { EXPECT_EQ(FIsLegendVisible(node), 0); }};
    for (const auto& call : calls) {
        call();
        EXPECT_EQ(FErrorCode, 901);
    }
    FCloseVesk();
    // Once the engine is closed the error is 10 and not 901, so the closed state is what gets
    // reported, whatever the handle.
    FDisplayLegend(space_, 0);
    EXPECT_EQ(FErrorCode, 10);
}

} // namespace
} // namespace vesk::testing
