// The layouts' moves and bends skip decoding their attribute lists: each must write, report,
// change and post exactly what the public call with that list does.
#include <string>

#include "edit_move_support.h"
#include "graph/links/link_points.h"

namespace vesk::testing {
namespace {

// Compares two ways of making the same change by capturing everything observable after each and
// testing the captures for equality.
class DecodedListTest : public EditTest {
  protected:
    // What one call leaves behind.
    struct Outcome {
        int error;
        std::string journal;
        XY position;
        std::vector<XY> points;
        std::vector<int> events;

        // The defaulted comparison covers every member, so a field added to Outcome takes part
        // without further code.
        bool operator==(const Outcome&) const = default;
    };

    // Journal length and event mark are taken just before the call, which keeps the output of the
    // preceding reset out of the result. Braced initialisers run left to right, so FErrorCode is
    // read before the other helpers are called.
    Outcome Run(const std::function<void()>& call, void* node, void* link) {
        const std::size_t before = ErrorFile().size();
        const std::int32_t mark = Mark();
        call();
        return {FErrorCode, ErrorFile().substr(before), Pos(node), Points(link),
                Codes(EventsSince(mark))};
    }
};

TEST_F(DecodedListTest, MoveAndBendDoWhatThePublicCallsDo) {
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 10, 0);
    void* l = Link(a, b, {{5, 5}});
    SetEventMask(0x200 | 0x400);
    // Back to the same start before each call: a at the origin, one point on the link.
    auto reset = [&] {
        FMoveNode(a, 0, 0, kKeepLinkPoints, FMoveMode, F_ABSOLUTE, 0);
        // Both ends have nodes, so -1 clears all points and the link restarts with just (5, 5).
        // "bend first" then always yields (2.5, 3) followed by (5, 5).
        FDeleteLinkPoint(l, -1);
        FAddLinkPoint(l, 1, FLinkPoint, 5.0, 5.0, 0);
    };
    struct Case {
        const char* name;
        std::function<void()> publicCall;
        std::function<void()> decodedCall;
        // Pins the expected code, so two calls failing alike for the wrong reason do not pass.
        int error;
    };
    const Case cases[] = {
        {"move", [&] { FMoveNode(a, 7.5, -8.25, kDeleteLinkPoints, FMoveMode, F_ABSOLUTE, 0); },
         [&] { MoveNodeAbsolute(a, 7.5, -8.25, kDeleteLinkPoints); }, 0},
        {"move keeping points",
         [&] { FMoveNode(a, 1, 2, kKeepLinkPoints, FMoveMode, F_ABSOLUTE, 0); },
         [&] { MoveNodeAbsolute(a, 1, 2, kKeepLinkPoints); }, 0},
        {"move a link", [&] { FMoveNode(l, 1, 2, kDeleteLinkPoints, FMoveMode, F_ABSOLUTE, 0); },
         [&] { MoveNodeAbsolute(l, 1, 2, kDeleteLinkPoints); }, FERR_NO_SUCH_OBJECT_OR_GROUP},
        {"bend first", [&] { FAddLinkPoint(l, 1, FLinkPoint, 2.5, 3.0, 0); },
         [&] { AddOneLinkPoint(l, 1, 2.5, 3.0); }, 0},
        {"bend last", [&] { FAddLinkPoint(l, 0, FLinkPoint, -1.0, 1e6, 0); },
         [&] { AddOneLinkPoint(l, 0, -1.0, 1e6); }, 0},
        {"bend past the end", [&] { FAddLinkPoint(l, 5, FLinkPoint, 1.0, 1.0, 0); },
         [&] { AddOneLinkPoint(l, 5, 1.0, 1.0); }, FERR_LINK_POINT_NUMBER},
        {"bend a node", [&] { FAddLinkPoint(a, 1, FLinkPoint, 1.0, 1.0, 0); },
         [&] { AddOneLinkPoint(a, 1, 1.0, 1.0); }, FERR_NO_SUCH_LINK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        const Outcome expected = Run(c.publicCall, a, l);
        EXPECT_EQ(expected.error, c.error);
        // Two empty journals would compare equal and prove nothing.
        EXPECT_FALSE(expected.journal.empty());
        reset();
        EXPECT_EQ(Run(c.decodedCall, a, l), expected);
    }
}

} // namespace
} // namespace vesk::testing
