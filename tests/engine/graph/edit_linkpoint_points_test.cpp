/*
 * Exercises adding, deleting and reversing the points of a link, and looking up the link it runs
 * parallel to. Points are numbered from 1 starting at the origin, and the tests give them distinct
 * x values so that the list returned by Xs shows their order directly. Table-driven tests build a
 * new link for each case, because every successful edit renumbers what follows. Refused edits must
 * set FErrorCode and leave the points alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "edit_delete_support.h"
#include "graph/links/link_points.h"

namespace vesk::testing {
namespace {

using Xv = std::vector<double>;

class LinkPointTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        a_ = Node(u"a");
        b_ = Node(u"b", 100);
    }
    void *a_, *b_;
};

struct AddCase {
    const char* what;
    int number;
    std::vector<double> xs; // points added by one call
    Xv expected;            // x of points 1..n afterwards; empty with an error
    int error;
};

TEST_F(LinkPointTest, AddNumbersAndOrdersPoints) {
    const AddCase cases[] = {
        {"after the last", 4, {9}, {1, 2, 3, 9}, 0},
        {"number 0 appends", 0, {9}, {1, 2, 3, 9}, 0},
        {"inserted as point 2", 2, {9}, {1, 9, 2, 3}, 0},
        {"inserted as point 1", 1, {9}, {9, 1, 2, 3}, 0},
        {"consecutive numbers", 2, {8, 9}, {1, 8, 9, 2, 3}, 0},
        // The counter runs on from 0, so the second point of an appending call becomes point 1.
        {"0 then 1", 0, {8, 9}, {9, 1, 2, 3, 8}, 0},
        {"beyond the last", 5, {9}, {}, FERR_LINK_POINT_NUMBER},
        {"negative", -1, {9}, {}, FERR_LINK_POINT_NUMBER},
    };
    // Starting from {1, 2, 3}, number 2 with xs {8, 9} puts 8 at place 2 and 9 at place 3, giving
    // {1, 8, 9, 2, 3}. With number 0, 8 is appended and 9 then goes in as point 1, giving {9, 1,
    // 2, 3, 8}.
    for (const AddCase& c : cases) {
        void* link = Link(a_, b_, {1, 2, 3});
        if (c.xs.size() == 1)
            FAddLinkPoint(link, c.number, FLinkPoint, c.xs[0], 0.0, 0);
        else
            FAddLinkPoint(link, c.number, FLinkPoint, c.xs[0], 0.0, FLinkPoint, c.xs[1], 0.0, 0);
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_EQ(Xs(link), c.error == 0 ? c.expected : (Xv{1, 2, 3})) << c.what;
    }
}

TEST_F(LinkPointTest, SegmentVisibilityMarksThePointBeforeAndThoseAfter) {
    SetEventMask(0x400);
    void* link = Link(a_, b_);
    // The mark is taken after the link is created, so only events of the FAddLinkPoint call are
    // counted.
    const auto mark = Mark();
    FAddLinkPoint(link, 0, FSegmentVisibility, 0, FLinkPoint, 5.0, 0.0, 0);
    Record* only = GetLinkPoint(R(link), 1);
    EXPECT_EQ(RecGetInt(only, A_POINTARC_MODE), 0);
    const auto events = EventsSince(mark);
    ASSERT_EQ(Codes(events), std::vector<int>{1025});
    EXPECT_EQ(IntParam(events[0], 2), 0); // the number given, not the place taken

    void* other = Link(a_, b_);
    // The visibility stands between the two points in the list, yet it applies to point 1, already
    // added, as well as to point 2, which follows.
    FAddLinkPoint(other, 1, FLinkPoint, 1.0, 0.0, FSegmentVisibility, 0, FLinkPoint, 2.0, 0.0, 0);
    EXPECT_EQ(Xs(other), (Xv{1, 2}));
    for (int n : {1, 2})
        EXPECT_EQ(RecGetInt(GetLinkPoint(R(other), n), A_POINTARC_MODE), 0) << n;
}

// `points` is how many points the link starts with, their x running from 1 upwards, so `expected`
// reads as the original numbers of the survivors. Number -1 asks for the inner points.
struct DeleteCase {
    const char* what;
    bool origin, extremity;
    int points;
    int number;
    Xv expected;
    int error;
};

// What counts as inner depends on the ends. At an end without a node the outermost point is kept:
// five points without an origin leave {1}, without an extremity {5}, without either {1, 5}. With
// nodes at both ends all of them go.
TEST_F(LinkPointTest, DeleteRemovesOnePointOrTheInnerOnes) {
    const DeleteCase cases[] = {
        {"point 2", true, true, 3, 2, {1, 3}, 0},
        {"beyond the last", true, true, 3, 4, {1, 2, 3}, FERR_LINK_POINT_NUMBER},
        {"zero", true, true, 3, 0, {1, 2, 3}, FERR_LINK_POINT_NUMBER},
        {"inner, both ends", true, true, 3, -1, {}, 0},
        {"inner, no origin", false, true, 5, -1, {1}, 0},
        {"inner, no extremity", true, false, 5, -1, {5}, 0},
        {"inner, no end", false, false, 5, -1, {1, 5}, 0},
        {"inner, no end, one point", false, false, 1, -1, {}, 0},
    };
    for (const DeleteCase& c : cases) {
        void* link = FCreateLink(FOriginNode, c.origin ? a_ : nullptr, FExtremityNode,
                                 c.extremity ? b_ : nullptr, FLinkPoint, 1.0, 0.0, 0);
        // Number 0 appends, so each point's x equals its number.
        for (int n = 2; n <= c.points; ++n)
            FAddLinkPoint(link, 0, FLinkPoint, static_cast<double>(n), 0.0, 0);
        ASSERT_EQ(Xs(link).size(), static_cast<std::size_t>(c.points)) << c.what;
        FDeleteLinkPoint(link, c.number);
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_EQ(Xs(link), c.expected) << c.what;
    }
}

TEST_F(LinkPointTest, EditingPointsUnbindsTheLinkAndSublinksAreRefused) {
    void* reference = Link(a_, b_);
    void* bound = Link(a_, b_, {1});
    RecInsertMember(R_OBJAPP_OBJAPP, Common(reference), Common(bound));
    FDeleteLinkPoint(bound, 1);
    // Editing a bound link's own points takes it out of the reference link's set, so it no longer
    // follows that link.
    EXPECT_EQ(RecGetOwner(R_OBJAPP_OBJAPP, Common(bound)), nullptr);

    void* sub = Link(a_, b_, {1});
    RecInsertMember(R_TRONCON_ARC, RecCreateTRONCON(R(reference)), R(sub));
    FAddLinkPoint(sub, 0, FLinkPoint, 2.0, 0.0, 0);
    EXPECT_EQ(FErrorCode, FERR_SUBLINK);
    FDeleteLinkPoint(sub, 1);
    EXPECT_EQ(FErrorCode, FERR_SUBLINK);
    // Both the add and the delete were refused, so the single point is neither joined by another
    // nor removed.
    EXPECT_EQ(Xs(sub), Xv{1});

    FAddLinkPoint(a_, 0, FLinkPoint, 2.0, 0.0, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_LINK);
}

TEST_F(LinkPointTest, ReverseSwapsEndsPortsOffsetsAndPointOrder) {
    void* link = Link(a_, b_, {1, 2, 3});
    Record* l = R(link);
    // The two ends get different ports and offsets, since equal values would hide a missing swap.
    RecSetInt(l, A_ARC_PORIG, 2);
    RecSetInt(l, A_ARC_PEXT, -1);
    RecSetDouble(l, A_ARC_XEXT, 4);
    RecSetDouble(l, A_ARC_YEXT, 5);
    // Read before the reversal, because the arrow type is expected to stay as it is while ends,
    // ports and offsets trade places.
    const int arrow = RecGetInt(l, A_ARC_TYPEFLECHE);

    FReverseLink(link);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Xs(link), (Xv{3, 2, 1}));
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, l), R(b_));
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, l), R(a_));
    EXPECT_EQ(RecGetInt(l, A_ARC_PORIG), -1);
    EXPECT_EQ(RecGetInt(l, A_ARC_PEXT), 2);
    EXPECT_EQ(RecGetDouble(l, A_ARC_XORIG), 4);
    EXPECT_EQ(RecGetDouble(l, A_ARC_YORIG), 5);
    // The origin had no offset set, so its 0 moves to the extremity in exchange for the 4.
    EXPECT_EQ(RecGetDouble(l, A_ARC_XEXT), 0);
    EXPECT_EQ(RecGetInt(l, A_ARC_TYPEFLECHE), arrow);

    // Numbering follows the new order.
    FAddLinkPoint(link, 2, FLinkPoint, 9.0, 0.0, 0);
    // After the reversal the order is {3, 2, 1}, so number 2 lands between 3 and 2.
    EXPECT_EQ(Xs(link), (Xv{3, 9, 2, 1}));
}

TEST_F(LinkPointTest, ReferenceLinkIsTheParallelsReferenceButNotATrunksAxis) {
    void* reference = Link(a_, b_);
    void* parallel = Link(a_, b_);
    RecInsertMember(R_OBJAPP_OBJAPP, Common(reference), Common(parallel));
    EXPECT_EQ(FGetReferenceLink(parallel), reference);
    EXPECT_EQ(FGetReferenceLink(reference), nullptr);

    // The same link gives no reference once it joins a T_FAISCEAU group, so being bound is not
    // enough: the answer depends on what it is bound to.
    Record* trunk = Group(T_FAISCEAU);
    Join(trunk, parallel);
    EXPECT_EQ(FGetReferenceLink(parallel), nullptr);
    FGetReferenceLink(a_);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_LINK);
}

} // namespace
} // namespace vesk::testing
