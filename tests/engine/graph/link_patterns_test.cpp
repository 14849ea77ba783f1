// Patterns along links: where a model's occurrences stand by positioning mode, the interval
// arithmetic of the gaps, and links drawn with gaps under discontinuous patterns.
#include <gtest/gtest.h>

#include <vector>

#include "display/render/link_graphics.h"
#include "display/render/link_pattern_positions.h"
#include "graph/drawings/intervals.h"
#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "pattern_support.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

using Values = std::vector<double>;

// Anchor x, y, direction x, y and flag of each occurrence.
Values Flatten(const std::vector<PatternOccurrence>& occurrences) {
    // Five numbers stand for one occurrence, so a missing or extra one changes the length of the
    // list and fails the comparison as surely as a wrong value does.
    Values out;
    for (const PatternOccurrence& o : occurrences)
        out.insert(out.end(),
                   {o.at.x, o.at.y, o.direction.x, o.direction.y, static_cast<double>(o.flag)});
    return out;
}

TEST(PatternPlacement, PositionsByMode) {
    // The corner is 6 long and then 4, which makes 10 in all, the same as the straight line. The
    // hook ends in a segment of length 1, shorter than the 2 that the symbol reaches forward in
    // the extremity cases.
    const std::vector<Point> straight{{0, 0}, {10, 0}};
    const std::vector<Point> backwards{{10, 0}, {0, 0}};
    const std::vector<Point> corner{{0, 0}, {6, 0}, {6, 4}};
    const std::vector<Point> hook{{0, 0}, {10, 0}, {10, 1}};
    struct Case {
        const char* what;
        PatternModelPlacement model;
        std::vector<Point> points;
        // There is one flag per point, not per segment; a 0 at the first point hides the first
        // segment.
        std::vector<int> flags;
        Values expected;
    };
    // With xmin -1 and xmax 1 the width is 2, and the first anchor stands at pos plus half a
    // width. A dist of 2 gives steps of 4: 1, 5, then 9, which on the corner is 3 up the second
    // segment, (6, 3). In mode 2096 pos and dist count in widths: 1 * 2 + 1 = 3, then 3 + 2 + 2 =
    // 7. In mode 2095 the step is 0.2 of the whole length 10; the third place, 6, is the corner
    // itself, and the symbol stands at (6, 1) with its back there. The hook gives 10 - 2 = 8 at
    // the height of the last point.
    const Case cases[] = {
        {"absolute spacing 0 from 0: one every width",
         {.mode = 2068, .xmin = -1, .xmax = 1},
         straight,
         {1, 1},
         {1, 0, 1, 0, 7, 3, 0, 1, 0, 7, 5, 0, 1, 0, 7, 7, 0, 1, 0, 7, 9, 0, 1, 0, 7}},
        {"not oriented, drawn right to left: turned round",
         {.mode = 2068, .oriented = false, .xmin = -1, .xmax = 1, .dist = 6},
         backwards,
         {1, 1},
         {9, 0, 1, 0, 7, 1, 0, 1, 0, 7}},
        {"oriented, right to left: along the link",
         {.mode = 2068, .xmin = -1, .xmax = 1, .dist = 6},
         backwards,
         {1, 1},
         {9, 0, -1, 0, 7, 1, 0, -1, 0, 7}},
        {"spacing carried round a corner",
         {.mode = 2068, .xmin = -1, .xmax = 1, .dist = 2},
         corner,
         {1, 1, 1},
         {1, 0, 1, 0, 7, 5, 0, 1, 0, 7, 6, 3, 0, 1, 7}},
        {"segment absolute spacing starts again on each segment",
         {.mode = 2069, .xmin = -1, .xmax = 1, .dist = 2, .pos = 1},
         corner,
         {1, 1, 1},
         {2, 0, 1, 0, 7, 6, 2, 0, 1, 7}},
        {"a hidden segment gives nothing but keeps the spacing",
         {.mode = 2068, .xmin = -1, .xmax = 1, .dist = 2},
         corner,
         {0, 1, 1},
         {6, 3, 0, 1, 7}},
        {"segment relative spacing, at most two",
         {.mode = 2067, .xmin = -1, .xmax = 1, .dist = 0.25, .maxCount = 2},
         straight,
         {1, 1},
         {2.5, 0, 1, 0, 7, 5, 0, 1, 0, 7}},
        {"relative spacing over the link, at most three",
         {.mode = 2095, .xmin = -1, .xmax = 1, .dist = 0.2, .maxCount = 3},
         corner,
         {1, 1, 1},
         {2, 0, 1, 0, 7, 4, 0, 1, 0, 7, 6, 1, 0, 1, 7}},
        {"width spacing: distances in widths",
         {.mode = 2096, .xmin = -1, .xmax = 1, .dist = 1, .pos = 1},
         straight,
         {1, 1},
         {3, 0, 1, 0, 7, 7, 0, 1, 0, 7}},
        {"at the origin: the symbol's back on the first point",
         {.mode = 2048, .xmin = -1, .xmax = 2},
         straight,
         {1, 1},
         {1, 0, 1, 0, 3}},
        {"at the extremity: the symbol's front on the last point",
         {.mode = 2047, .xmin = -1, .xmax = 2},
         straight,
         {1, 1},
         {8, 0, 1, 0, 3}},
        {"at the extremity, not oriented, right to left",
         {.mode = 2047, .oriented = false, .xmin = -1, .xmax = 2},
         backwards,
         {1, 1},
         {1, 0, 1, 0, 3}},
        {"at the extremity past a short last segment: still from the link's end",
         {.mode = 2047, .xmin = -1, .xmax = 2},
         hook,
         {1, 1, 1},
         {8, 1, 1, 0, 3}},
        {"no width and no spacing: nothing", {.mode = 2068}, straight, {1, 1}, {}},
    };
    // The values are compared exactly, without a tolerance, so a new case should use numbers whose
    // results come out exact in binary, as 0.25 of 10 does.
    for (const Case& c : cases)
        EXPECT_EQ(Flatten(PlacePatternsAlongPolyline(c.model, c.points, c.flags)), c.expected)
            << c.what;
}

// The carried length is both read and written, which is how spacing continues from one segment to
// the next.
TEST(PatternPlacement, CarriedLengthWhenNothingFits) {
    // One variable runs through the three calls, so their order matters: the 4 left by the first
    // is the input of the second, and the 1 left by the second must survive the third.
    double carried = 1;
    EXPECT_TRUE(PlacePatternsOnSegment({0, 0}, {3, 0}, 3, 4, 1, 2, carried).empty());
    EXPECT_EQ(carried, 4);
    const auto at = PlacePatternsOnSegment({0, 0}, {0, 10}, 10, 0, 1, 4, carried);
    // The third occurrence at 9 with steps of 4 puts the first at 1, and the 10 - 9 = 1 behind the
    // last is what is carried on.
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[2].y, 9);
    EXPECT_EQ(carried, 1);
    // No spacing places nothing and carries nothing further.
    EXPECT_TRUE(PlacePatternsOnSegment({0, 0}, {0, 10}, 10, 0, 1, 0, carried).empty());
    EXPECT_EQ(carried, 1);
}

TEST(Intervals, MergingAndUnion) {
    struct Case {
        const char* what;
        // A list is flat, with start and end of each interval in turn, so its length is even: {5,
        // 6, 0, 2, 1, 3} means 5 to 6, 0 to 2 and 1 to 3. The last two overlap and become 0 to 3,
        // and the result comes out sorted.
        Values a, b, expected;
    };
    const Case cases[] = {
        {"sorted, overlapping merged", {5, 6, 0, 2, 1, 3}, {}, {0, 3, 5, 6}},
        {"touching joined", {0, 1, 1, 2}, {}, {0, 2}},
        {"one inside another", {0, 10, 2, 3}, {}, {0, 10}},
        {"union of disjoint lists", {0, 1, 4, 5}, {2, 3}, {0, 1, 2, 3, 4, 5}},
        {"union bridging", {0, 1, 2, 3, 4, 5}, {0.5, 4.5}, {0, 5}},
        {"union touching", {0, 1}, {1, 2}, {0, 2}},
        {"empty", {}, {}, {}},
    };
    // Both lists go through MergeIntervals first, so MergeIntervalLists is tested on lists already
    // sorted and free of overlaps. Where b is empty the case is about the first step.
    for (const Case& c : cases)
        EXPECT_EQ(MergeIntervalLists(MergeIntervals(c.a), MergeIntervals(c.b)), c.expected)
            << c.what;
}

// Builds links that carry one or two patterns on their way from (0, 0), straight or with one
// corner, so that the pieces of line left between the gaps can be compared.
class LinkGapTest : public PatternLinkTest {
  protected:
    // Callers must pass one or two models: the second branch reads the first two entries without a
    // further look at the size. Two calls are needed because the argument list of FCreateLink is
    // fixed where it is written.
    void* Link(std::initializer_list<Record*> models, double bendY = 0) {
        void* a = FCreateNode(0.0, 0.0, 0);
        void* b = FCreateNode(10.0, bendY, 0);
        void* link = nullptr;
        if (models.size() == 1)
            link = FCreateLink(FOriginNode, a, FExtremityNode, b, FArrowMode, F_NO_ARROW,
                               FPatternModel, *models.begin(), 0);
        else
            link =
                FCreateLink(FOriginNode, a, FExtremityNode, b, FArrowMode, F_NO_ARROW,
                            FPatternModel, models.begin()[0], FPatternModel, models.begin()[1], 0);
        // The link point at (10, 0) is added after creation, so the patterns are already on the
        // link when its path changes from a slanting line to one along the x axis and then up.
        if (bendY != 0) FAddLinkPoint(link, 1, FLinkPoint, 10.0, 0.0, 0);
        return link;
    }
};

TEST_F(LinkGapTest, DiscontinuousPatternsCutTheLine) {
    // The symbol runs from -1 to 2 along the link (half width 1.5): with POS 3.5 the one
    // occurrence stands at 5 and covers 4 to 7.
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> models; // drawing mode and POS of each
        double scale;
        std::vector<Values> lines;
    };
    // An anchor stands at POS plus half the width. For POS 4.5 it is 4.5 + 1.5 = 6, covering 5 to
    // 8, which joins 4 to 7 into 4 to 8. At scale 2 the half width is 3 but POS is not scaled: the
    // anchor is 1 + 3 = 4 and covers 4 - 2 = 2 to 4 + 4 = 8.
    const Case cases[] = {
        {"one occurrence in the middle", {{F_DISCONTINUOUS, 3.5}}, 1, {{0, 4}, {7, 10}}},
        {"a continuous model leaves the line whole", {{2071, 3.5}}, 1, {{0, 10}}},
        {"overlapping gaps make one",
         {{F_DISCONTINUOUS, 3.5}, {F_DISCONTINUOUS, 4.5}},
         1,
         {{0, 4}, {8, 10}}},
        {"symbol scaling 2 doubles the gap", {{F_DISCONTINUOUS, 1}}, 2, {{0, 2}, {8, 10}}},
    };
    for (const Case& c : cases) {
        // The scale is set in every case and before the link exists, so the link is drawn with it
        // and the scale of an earlier case does not linger.
        RecSetDouble(space_, A_ESPACE_TAILLEFIG, c.scale);
        std::vector<Record*> models;
        for (const auto& [inter, pos] : c.models)
            models.push_back(Model(inter, F_ORIENTED, pos));
        // An initializer list has its length fixed in the source, so the vector is unpacked by
        // hand for one or two models.
        void* link = models.size() == 1 ? Link({models[0]}) : Link({models[0], models[1]});
        ASSERT_NE(link, nullptr) << c.what;
        EXPECT_EQ(Lines(link), c.lines) << c.what;
    }
}

TEST_F(LinkGapTest, OccurrenceOffTheSegmentLeavesItWhole) {
    // From (0, 0) to the link point (10, 0), then up to (10, 6); the pattern stands on the
    // first segment only.
    Record* model = Model(F_DISCONTINUOUS, F_ORIENTED);
    void* link = Link({model}, 6);
    // The second piece of line runs from the end of the gap round the corner to the extremity. Its
    // three sums are 7 + 0, 10 + 0 and 10 + 6, so the corner does not split it.
    const auto lines = Lines(link);
    // x + y of each point: the gap on the first segment, the second segment whole.
    EXPECT_EQ(lines, (std::vector<Values>{{0, 4}, {7, 10, 16}}));
    // The pattern's symbol in the default space is empty, in the other it has its occurrences.
    Record* pattern = RecFirstMember(R_ARC_MOTIF, R(link));
    // A pattern has a separate graphic in each space, so both are looked up from the same common
    // record and differ just in the space asked for.
    Record* shown = FindObjectGraphic(GetObjectCommonRecord(pattern), space_);
    Record* inDefault = FindObjectGraphic(GetObjectCommonRecord(pattern), GetDefaultSpace());
    EXPECT_EQ(FirstMemberOrNull(R_FIGURINE_ITEM, GraphicSymbol(inDefault)), nullptr);
    EXPECT_NE(FirstMemberOrNull(R_FIGURINE_ITEM, GraphicSymbol(shown)), nullptr);
}

} // namespace
} // namespace vesk::testing
