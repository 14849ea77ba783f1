// A pass-through node replaced by one link that takes over the loose ends and end settings of
// the two links at it; refused calls change nothing, an empty array of points does not refuse.
#include <gtest/gtest.h>

#include <vector>

#include "edit_delete_support.h"
#include "platform/win/message_queue.h"
#include "store/object_state.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

using XY = std::pair<double, double>;

// Lays three nodes on the x axis at 0, 10 and 20. A replacement that succeeds consumes its node,
// so those tests make their own node at x 10 and leave n_ for the refusal tests, while a_ and b_
// serve as the surviving neighbours.
class ReplaceNodeTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        a_ = FCreateNode(0.0, 0.0, 0);
        n_ = FCreateNode(10.0, 0.0, 0);
        b_ = FCreateNode(20.0, 0.0, 0);
    }
    static std::vector<XY> Points(void* link) {
        std::vector<XY> out;
        Record* l = R(link);
        // The walk from the last member backwards yields the points from origin to extremity. It
        // ends on null or on the link itself, because the chain can lead back to its owner.
        for (Record* p = RecLastMember(R_ARC_POINTARC, l); p != nullptr && p != l;
             p = RecPrevMember(R_ARC_POINTARC, p))
            out.emplace_back(RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y));
        // The stored count must agree with the chain, so a replacement that moves points without
        // updating the count fails in any test that reads them.
        EXPECT_EQ(RecGetInt(l, A_ARC_NBPOINTS), static_cast<int>(out.size()));
        return out;
    }
    void* a_ = nullptr;
    void* n_ = nullptr;
    void* b_ = nullptr;
};

TEST_F(ReplaceNodeTest, JoinsTheNodesBeforeAndAfterWithTheOldEndSettings) {
    // With mask 0 the old objects are gone when the call returns; with the other mask they last
    // until the message queue is pumped. The resulting link must be the same both ways.
    for (const int mask : {0, 0x20 | 0x400}) {
        SetEventMask(mask);
        void* n = FCreateNode(10.0, 0.0, 0);
        void* in = Link(a_, n, {4});
        void* out = Link(n, b_, {16});
        // Four different values, so that swapping x with y or origin with extremity would show.
        // The origin pair is set on the arriving link and the extremity pair on the leaving one,
        // the two ends that survive.
        RecSetDouble(R(in), A_ARC_XORIG, 1.5);
        RecSetDouble(R(in), A_ARC_YORIG, -2.5);
        RecSetDouble(R(out), A_ARC_XEXT, 3.5);
        RecSetDouble(R(out), A_ARC_YEXT, 4.5);
        // Taken after the node and its links are made, so that their own creation events stay out
        // of the comparison below.
        const std::int32_t mark = Mark();
        void* link = FReplaceNodeWithLink(n, FLineColor, 5, FLinkPoint, 8.0, 1.0,
                                          FSegmentVisibility, 0, FObjectNumber, 77, 0);
        ASSERT_NE(link, nullptr) << FErrorCode;
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(link)), a_);
        EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(link)), b_);
        EXPECT_EQ(RecGetDouble(R(link), A_ARC_XORIG), 1.5);
        EXPECT_EQ(RecGetDouble(R(link), A_ARC_YORIG), -2.5);
        EXPECT_EQ(RecGetDouble(R(link), A_ARC_XEXT), 3.5);
        EXPECT_EQ(RecGetDouble(R(link), A_ARC_YEXT), 4.5);
        // The old links' inner points go with them; the list's point is the only one.
        EXPECT_EQ(Points(link), (std::vector<XY>{{8, 1}}));
        // The visibility 0 that follows the point in the list lands on that point as its mode.
        EXPECT_EQ(RecGetInt(RecLastMember(R_ARC_POINTARC, R(link)), A_POINTARC_MODE), 0);
        EXPECT_EQ(FGetObjectByNumber(F_LINK_TYPE, 77), link);
        if (mask != 0) {
            // Deferred: the node and its links wait for the deletion notice.
            EXPECT_TRUE(IsObjectAbsent(n));
            EXPECT_EQ(RecRegisteredType(in), T_ARC);
            std::vector<int> codes;
            // Other codes are filtered out, but the order of these three still counts: 37 comes
            // first, then 1032 twice, then 1025, all recorded before the queue is pumped.
            for (const auto& e : EventsSince(mark))
                if (e.code == 37 || e.code == 1025 || e.code == 1032) codes.push_back(e.code);
            EXPECT_EQ(codes, (std::vector<int>{37, 1032, 1032, 1025}));
            win::Pump();
        }
        for (void* gone : {n, in, out})
            EXPECT_TRUE(Gone(gone)) << mask;
        // Frees number 77 and clears a_ and b_ for the next pass. Under the second mask this
        // deletion is deferred too, hence the pump after it.
        FDeleteLink(link);
        win::Pump();
    }
    SetEventMask(0);
}

TEST_F(ReplaceNodeTest, LooseEndsKeepTheirPointsAtTheEnds) {
    // The expected points are the loose origin if there is one, the list's (9, 9), then the loose
    // extremity if there is one. The old inner points at x 4 and x 15 appear in no row.
    const struct {
        const char* what;
        bool looseOrigin, looseExtremity;
        std::vector<XY> points;
    } cases[] = {
        {"both loose", true, true, {{-5, 1}, {9, 9}, {25, 2}}},
        {"loose origin", true, false, {{-5, 1}, {9, 9}}},
        {"loose extremity", false, true, {{9, 9}, {25, 2}}},
    };
    for (const auto& c : cases) {
        void* n = FCreateNode(10.0, 0.0, 0);
        // A loose link has no origin node, so its first point (-5, 1) is its end and must survive,
        // while (4, 0) is an inner point and is dropped.
        void* in = c.looseOrigin ? FCreateLink(FLinkPoint, -5.0, 1.0, FLinkPoint, 4.0, 0.0,
                                               FExtremityNode, n, 0)
                                 : Link(a_, n, {4});
        void* out = c.looseExtremity ? FCreateLink(FOriginNode, n, FLinkPoint, 15.0, 0.0,
                                                   FLinkPoint, 25.0, 2.0, 0)
                                     : Link(n, b_, {15});
        void* link = FReplaceNodeWithLink(n, FLinkPoint, 9.0, 9.0, 0);
        ASSERT_NE(link, nullptr) << c.what << " " << FErrorCode;
        // A loose end stays loose: the new link has no owner node there, only the point kept from
        // the old link.
        EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(link)), c.looseOrigin ? nullptr : a_);
        EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(link)), c.looseExtremity ? nullptr : b_);
        // The loose ends' points stay at the ends; the list's points go between them.
        EXPECT_EQ(Points(link), c.points) << c.what;
        EXPECT_TRUE(Gone(in));
        EXPECT_TRUE(Gone(out));
        FDeleteLink(link);
    }
}

TEST_F(ReplaceNodeTest, RefusedCallsChangeNothing) {
    void* in = Link(a_, n_);
    void* out = Link(n_, b_);
    void* loop = FCreateNode(30.0, 0.0, 0);
    Link(loop, loop);
    // The fork has one link arriving and two leaving, so there is no single pair to join. Its link
    // to b_ also gives b_ a second arriving link, and b_ has none leaving.
    void* fork = FCreateNode(40.0, 0.0, 0);
    Link(fork, a_);
    Link(fork, b_);
    Link(a_, fork);
    const struct {
        const char* what;
        void* node;
        bool badList;
        int error;
    } cases[] = {
        {"a link is no node", in, false, FERR_NO_SUCH_NODE},
        {"null", nullptr, false, FERR_NO_SUCH_NODE},
        {"a loop on the node", loop, false, FERR_NODE_TO_SUPPRESS},
        {"two links leaving", fork, false, FERR_NODE_TO_SUPPRESS},
        {"only a link arriving", b_, false, FERR_NODE_TO_SUPPRESS},
        {"unknown code", n_, true, FERR_NO_SUCH_ATTRIBUTE},
    };
    for (const auto& c : cases) {
        const std::size_t before = Live();
        // The bad list opens with a valid colour pair before the unknown code 1500. As n_ itself
        // could be replaced, only the list can cause this refusal.
        void* link = c.badList ? FReplaceNodeWithLink(c.node, FLineColor, 2, 1500, 0)
                               : FReplaceNodeWithLink(c.node, 0);
        EXPECT_EQ(link, nullptr) << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_EQ(Live(), before) << c.what;
    }
    EXPECT_FALSE(Gone(n_));
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(in)), n_);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(out)), n_);
}

// An array of points without points is reported once the node is replaced; the call goes on
// with the rest of its list and returns the new link.
TEST_F(ReplaceNodeTest, AnEmptyArrayOfPointsIsReportedAndTheReplacementGoesOn) {
    // A real array, so that in the rows with count 0 or -3 the count alone makes the array empty;
    // the null pointer has a row of its own.
    const double xy[] = {1, 1};
    const struct {
        const char* what;
        int count;
        const double* points;
        bool checking;
    } cases[] = {
        {"no points", 0, xy, true},
        {"a count below 0", -3, xy, true},
        {"no array for its count", 2, nullptr, true},
        {"no points, checks off", 0, xy, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        void* n = FCreateNode(10.0, 0.0, 0);
        void* in = Link(a_, n);
        void* out = Link(n, b_);
        // Cleared by hand so that the row with checks off compares against 0 and not against an
        // error left by the row before.
        FErrorCode = 0;
        SetArgumentChecking(c.checking ? 1 : 0);
        void* link = FReplaceNodeWithLink(n, FLinkPointsArray, c.count, c.points, FLinkPoint, 9.0,
                                          9.0, FObjectNumber, 41, 0);
        // Switched back on before the assertions, because a failing ASSERT leaves the test at once
        // and would otherwise leave the checks off.
        SetArgumentChecking(1);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(FErrorCode, c.checking ? FERR_NUMBER_OF_POINTS : 0);
        EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(link)), a_);
        EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(link)), b_);
        // The point and the number after the empty array both take effect, so its count and
        // pointer were still consumed from the argument list.
        EXPECT_EQ(Points(link), (std::vector<XY>{{9, 9}}));
        EXPECT_EQ(FGetObjectByNumber(F_LINK_TYPE, 41), link);
        for (void* gone : {n, in, out})
            EXPECT_TRUE(Gone(gone));
        FDeleteLink(link);
    }
}

TEST_F(ReplaceNodeTest, EndsFoldedDifferentlyAreNotJoined) {
    void* in = Link(a_, n_);
    Link(n_, b_);
    // The node folds with the node before it, the node after it into another fold.
    for (auto [first, second] : {std::pair{a_, n_}, std::pair{b_, FCreateNode(30.0, 0.0, 0)}}) {
        FObjectList* folded = FCreateList();
        FInsertObjectInList(first, folded, 0);
        FInsertObjectInList(second, folded, 0);
        ASSERT_NE(FCreateCompactionNode(0.0, 2.0, folded, 0), nullptr) << FErrorCode;
        FDeleteList(folded);
    }
    // Counted after both folds are made, so that their own objects are part of the baseline.
    const std::size_t before = Live();
    EXPECT_EQ(FReplaceNodeWithLink(n_, 0), nullptr);
    EXPECT_EQ(FErrorCode, FERR_NODE_COMPACTED);
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(in)), n_);
}

} // namespace
} // namespace vesk::testing
