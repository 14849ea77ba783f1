// Sliding one pattern occurrence along its link: where it lands by mode and orientation, the
// old picture kept for erasing, the link's gaps following, the event and refusals.
#include <gtest/gtest.h>

#include <vector>

#include "display/render/link_graphics.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "pattern_support.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

using Values = std::vector<double>;

// The helpers look at the first pattern of a link and at the first occurrence in that pattern's
// symbol, so a test that gives a link two patterns or moves a later occurrence needs its own
// lookup.
class PatternMoveTest : public PatternLinkTest {
  protected:
    // Both ends lie on the x axis, so the foot of any target point has y 0, and a from greater
    // than to gives a link drawn right to left. The final 0 closes the list of names and values.
    void* Link(Record* model, double from = 0, double to = 10) {
        void* a = FCreateNode(from, 0.0, 0);
        void* b = FCreateNode(to, 0.0, 0);
        void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, FArrowMode, F_NO_ARROW,
                                 FPatternModel, model, 0);
        return link;
    }
    Record* PatternGraphic(void* link) {
        return FindObjectGraphic(GetObjectCommonRecord(RecFirstMember(R_ARC_MOTIF, R(link))),
                                 space_);
    }
    // The occurrence is looked up again at each call, so a check after a move does not lean on a
    // record fetched before it.
    Record* Occurrence(void* link) {
        Record* s = GraphicSymbol(PatternGraphic(link));
        return GetItemRecord(FindItemAtPosition(s, 1));
    }
    Values Anchor(void* link) {
        Record* sub = Occurrence(link);
        return {RecGetDouble(sub, A_SOUSFIG_XACCRO), RecGetDouble(sub, A_SOUSFIG_YACCRO)};
    }
};

TEST_F(PatternMoveTest, OccurrenceLandsOnTheSegmentWithItsPictureWithin) {
    struct Case {
        const char* what;
        int orient;
        double from, to; // the link's ends on the x axis
        int mode;
        double x, y;
        Values anchor;
    };
    // The symbol reaches from 1 behind its anchor to 2 in front of it, and the anchor starts at 5.
    // To keep the picture between 0 and 10 the anchor must stay between 0 + 1 = 1 and 10 - 2 = 8,
    // hence 8 for target 30 and 1 for target -5. A symbol that is not oriented still faces right
    // on a link drawn right to left: at the extremity, x 0, its back touches and gives 1, and at
    // the origin, x 10, its front touches and gives 8.
    const Case cases[] = {
        {"relative (0, 0): stays", F_ORIENTED, 0, 10, F_RELATIVE, 0, 0, {5, 0}},
        {"relative beside the line: the foot", F_ORIENTED, 0, 10, F_RELATIVE, 1.5, 3, {6.5, 0}},
        {"absolute beside the middle: the foot", F_ORIENTED, 0, 10, F_ABSOLUTE, 4, -2, {4, 0}},
        {"oriented, beyond the extremity: front on it",
         F_ORIENTED,
         0,
         10,
         F_ABSOLUTE,
         30,
         1,
         {8, 0}},
        {"oriented, before the origin: back on it", F_ORIENTED, 0, 10, F_ABSOLUTE, -5, 0, {1, 0}},
        {"not oriented, right to left, beyond the extremity",
         F_NOT_ORIENTED,
         10,
         0,
         F_ABSOLUTE,
         -5,
         0,
         {1, 0}},
        {"not oriented, right to left, before the origin",
         F_NOT_ORIENTED,
         10,
         0,
         F_ABSOLUTE,
         20,
         0,
         {8, 0}},
    };
    // Each case gets a fresh model and link, because a relative move counts from where the
    // occurrence stands, and an earlier move would shift that start.
    for (const Case& c : cases) {
        Record* model = Model(2071, c.orient);
        void* link = Link(model, c.from, c.to);
        FMovePatternItem(model, link, 1, c.x, c.y, FMoveMode, c.mode, 0);
        EXPECT_EQ(FErrorCode, 0) << c.what;
        EXPECT_EQ(Anchor(link), c.anchor) << c.what;
    }
}

TEST_F(PatternMoveTest, OldPictureKeptGapsFollowAndEvent) {
    Record* model = Model(F_DISCONTINUOUS, F_ORIENTED);
    void* link = Link(model);
    // The anchor at 5 covers 5 - 1 = 4 to 5 + 2 = 7, which is the gap before the move.
    EXPECT_EQ(Lines(link), (std::vector<Values>{{0, 4}, {7, 10}}));
    Record* g = PatternGraphic(link);
    // The status and number are set by hand to stand for a graphic already on display. The number
    // 7 lets the copy found below be matched to this graphic.
    RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    RecSetInt(g, A_OBJGRAPH_NUM, 7);
    SetEventMask(0x400);
    // The mark is taken after the set-up, so the events compared below are those of the move
    // alone.
    const auto mark = Mark();
    // No move mode is given, so 2.0 is an offset: 5 + 2 = 7, and the gap becomes 6 to 9.
    FMovePatternItem(model, link, 1, 2.0, 0.0, 0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(Anchor(link), (Values{7, 0}));
    // The link is drawn again with the gap where the occurrence now stands.
    EXPECT_EQ(Lines(link), (std::vector<Values>{{0, 6}, {9, 10}}));
    EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_STATUT), kGraphicModified);
    Record* copy = nullptr;
    // The old picture is a separate graphic in the same space, recognised by its obsolete status,
    // while g itself carries the new position. With no such graphic copy stays null, and the
    // assertion stops the test before it is used.
    ForEachMember(R_ESPACE_OBJGRAPH, space_, [&](Record* other) {
        if (RecGetInt(other, A_OBJGRAPH_STATUT) == kGraphicObsolete) copy = other;
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(RecGetInt(copy, A_OBJGRAPH_NUM), 7);
    Record* old = GetItemRecord(FindItemAtPosition(GraphicSymbol(copy), 1));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(RecGetDouble(old, A_SOUSFIG_XACCRO), 5);
    // The copied occurrence still refers to the model's own symbol; the symbol is shared and not
    // duplicated with the picture.
    EXPECT_EQ(RecGetOwner(R_FIGURINE_SOUSFIG, old), symbol_);
    const auto events = EventsSince(mark);
    ASSERT_EQ(Codes(events), (std::vector<int>{1037}));
    // The size is asserted first because the checks below index into the parameters. Parameters 6
    // and 7 hold the mode and its value even though the call left them out.
    ASSERT_EQ(events[0].params.size(), 8u);
    EXPECT_EQ(ObjectParam(events[0], 1), model);
    EXPECT_EQ(ObjectParam(events[0], 2), link);
    EXPECT_EQ(IntParam(events[0], 6), FMoveMode);
    EXPECT_EQ(IntParam(events[0], 7), F_RELATIVE);

    // A continuous model leaves the link's shape alone and marks it modified.
    Record* continuous = Model(2071, F_ORIENTED);
    void* other = Link(continuous);
    Record* lg = LinkGraphic(other);
    RecSetInt(lg, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    Record* shape = GraphicSymbol(lg);
    FMovePatternItem(continuous, other, 1, 1.0, 0.0, 0);
    // The same symbol record before and after shows that the line was not built again, since this
    // model cuts no gap that would have to follow.
    EXPECT_EQ(GraphicSymbol(lg), shape);
    EXPECT_EQ(RecGetInt(lg, A_OBJGRAPH_STATUT), kGraphicModified);
    EXPECT_EQ(Anchor(other), (Values{6, 0}));
}

TEST_F(PatternMoveTest, BadInputGivesItsErrorAndChangesNothing) {
    Record* model = Model(F_DISCONTINUOUS, F_ORIENTED);
    void* link = Link(model);
    // This model is valid in itself but belongs to no link, which separates the not assigned error
    // from the no such model error.
    Record* elsewhere = Model(F_DISCONTINUOUS, F_ORIENTED);
    void* node = FCreateNode(3.0, 3.0, 0);
    // The count is taken once all records of the set-up exist, so a record left behind or lost by
    // a refused call shows as a difference.
    const std::size_t live = Live();
    struct Case {
        const char* what;
        void* model;
        void* link;
        int k;
        int mode;
        int code;
    };
    const Case cases[] = {
        {"model: null", nullptr, link, 1, F_ABSOLUTE, FERR_NO_SUCH_PATTERN_MODEL},
        {"model: a node", node, link, 1, F_ABSOLUTE, FERR_NO_SUCH_PATTERN_MODEL},
        {"link: a node", model, node, 1, F_ABSOLUTE, FERR_NO_SUCH_LINK},
        {"mode unknown", model, link, 1, 2086, FERR_MOVE_MODE},
        {"model not on the link", elsewhere, link, 1, F_ABSOLUTE, FERR_PATTERN_MODEL_NOT_ASSIGNED},
        {"no occurrence 2", model, link, 2, F_ABSOLUTE, FERR_PATTERN_MODEL_NUMBER},
        {"no occurrence 0", model, link, 0, F_ABSOLUTE, FERR_PATTERN_MODEL_NUMBER},
    };
    for (const Case& c : cases) {
        // The target 9 is away from the starting anchor 5, so a move that went through by mistake
        // would show. The anchor is read from the real link even where the case passes a node
        // instead.
        FMovePatternItem(c.model, c.link, c.k, 9.0, 0.0, FMoveMode, c.mode, 0);
        EXPECT_EQ(FErrorCode, c.code) << c.what;
        EXPECT_EQ(Anchor(link), (Values{5, 0})) << c.what;
        EXPECT_EQ(Live(), live) << c.what;
    }
    // Without argument checking nothing is tested: a wrong handle or a model not on the link
    // does nothing.
    SetArgumentChecking(0);
    // The last refused call left its code here, so it has to be cleared before a 0 can mean that
    // the unchecked calls raised nothing.
    FErrorCode = 0;
    // The unknown mode and the occurrence numbers 0 and 2 are left out here, so nothing is
    // promised for them with checking off. The four wrong handles and assignments remain.
    for (const Case& c : cases)
        if (c.code != FERR_MOVE_MODE && c.code != FERR_PATTERN_MODEL_NUMBER)
            FMovePatternItem(c.model, c.link, c.k, 9.0, 0.0, FMoveMode, c.mode, 0);
    // Checking is a setting that outlasts the calls, so it is switched on again before the results
    // are compared.
    SetArgumentChecking(1);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Anchor(link), (Values{5, 0}));
    EXPECT_EQ(Live(), live);
}

} // namespace
} // namespace vesk::testing
