/*
 * Checks a fast calculation of link angles against the slow queries on random nets. Each net is
 * built from a seed, optionally drawn and then disturbed by moving nodes, and wrapped in a
 * TreeGraph. For each direction the graph's links are measured from both ends, once through
 * LinkAngles and once through LinkAngle, and the two results must have identical bits. The engine
 * is closed and opened again between nets, so nothing carries over from one seed to the next.
 */
#include "commands/layout/link_angles.h"
#include "commands/layout/tree_walks.h"
#include "layout_fixture.h"

#include <bit>
#include <cstdint>
#include <random>

namespace vesk::objectmodel::commands::testing {
namespace {

// The shortcut must give the very angle the end queries give, bit for bit,
// whatever the links carry: then siblings sort alike in every case.
class LinkAnglesTest : public LayoutFixture {
  protected:
    // One engine setup under which the seeds are run; name appears in the failure message.
    struct Case {
        const char* name;
        bool clipping;
        bool drawn; // link symbols built, some then left behind by moves
    };

    // A random tree on a coarse grid, so that nodes coincide and line up,
    // with extra links of every kind: points, ports, parallels and trunks.
    void BuildNet(std::mt19937& rng, Objects& nodes, Objects& links) {
        // Seven steps a side, from -30 to 30, give 49 places for 12 nodes, so shared places and
        // shared rows or columns are common.
        std::uniform_int_distribution<int> grid(-3, 3);
        std::uniform_int_distribution<int> kind(0, 9);
        const int count = 12;
        for (int i = 0; i < count; ++i) {
            void* n = Node(grid(rng) * 10.0, grid(rng) * 10.0);
            FCreatePort(n, 1, kLinkPort, FXYPosition, 3.0, -2.0, 0);
            nodes.push_back(n);
        }
        // The first 11 rounds join node i to an earlier node, which makes the net connected. The
        // last 6 pick both ends freely, so they may close cycles, double a link or join a node to
        // itself.
        for (int i = 1; i < count + 6; ++i) {
            std::uniform_int_distribution<int> pick(0, i < count ? i - 1 : count - 1);
            void* a = nodes[static_cast<std::size_t>(pick(rng))];
            void* b = nodes[static_cast<std::size_t>(i < count ? i : pick(rng))];
            void* link = nullptr;
            // Half the draws, 5 to 9, give a plain link; each special kind has one chance in ten.
            switch (kind(rng)) {
            case 0:
                link = Link(a, b);
                FAddLinkPoint(link, 0, FLinkPoint, grid(rng) * 10.0, grid(rng) * 10.0, 0);
                break;
            case 1:
                link = FCreateLink(FOriginNode, a, FExtremityNode, b, FOriginPortNumber, 1, 0);
                break;
            case 2:
                link = FCreateLink(FOriginNode, a, FExtremityNode, b, FExtremityPortNumber, 1, 0);
                break;
            case 3:
                // The reference link takes part as well, so this case can add two links in one
                // round.
                if (void* ref = Link(a, b); ref != nullptr) {
                    links.push_back(ref);
                    link = FCreateParallelLink(ref, 4.0, 0.0, 0);
                }
                break;
            case 4:
                if (void* trunk = FCreateTrunk(a, 0, b, 0, 2.0, 0.0, 0); trunk != nullptr)
                    link = FCreateLinkOnTrunk(trunk, 0);
                break;
            default:
                link = Link(a, b);
            }
            if (link != nullptr) links.push_back(link);
        }
    }

    void Compare(const Case& c, unsigned seed) {
        // Set before the net is built, so that links and drawing both come under the chosen
        // clipping.
        FSetVeskDefault(FSymbolClipping, c.clipping ? 1 : 0, 0);
        std::mt19937 rng(seed);
        Objects nodes, links;
        BuildNet(rng, nodes, links);
        if (c.drawn) {
            Draw();
            // Nothing is drawn after these moves, so the comparison runs with symbols built for
            // the old positions. The second move puts two nodes on the same spot.
            MoveNodeTo(nodes[1], {15.0, 5.0});
            MoveNodeTo(nodes[2], NodePosition(nodes[3]));
        }
        TreeGraph g(nodes.front(), nodes, links);
        for (int direction = kTopBottom; direction <= kRightLeft; ++direction) {
            LinkAngles angles(space_, g.NodeTotal(), direction);
            for (int l = 0; l < static_cast<int>(g.LinkTotal()); ++l) {
                for (const int node : {g.Origin(l), g.Extremity(l)}) {
                    // An angle needs both ends in the graph; a link with an end missing is
                    // skipped.
                    if (node == TreeGraph::kNone || g.OtherEnd(l, node) == TreeGraph::kNone)
                        continue;
                    const double fast = angles.Of(g, l, node);
                    const double full = LinkAngle(space_, g.LinkHandle(l), g.Position(node),
                                                  g.Origin(l) == node, direction);
                    // Comparing bits is stricter than ==, which takes 0.0 and -0.0 as equal, and
                    // it also lets two identical NaNs match.
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(fast),
                              std::bit_cast<std::uint64_t>(full))
                        << c.name << " seed " << seed << " direction " << direction << " link " << l
                        << ": " << fast << " vs " << full;
                }
            }
        }
    }
};

TEST_F(LinkAnglesTest, TheShortcutGivesTheQueriedAngleExactly) {
    const Case cases[] = {
        {"unclipped", false, false},
        {"clipped", true, false},
        {"unclipped drawn", false, true},
        {"clipped drawn", true, true},
    };
    for (const Case& c : cases) {
        // Fixed seeds repeat the same nets from run to run with the same standard library; the
        // mapping done by uniform_int_distribution may differ in another.
        for (unsigned seed = 1; seed <= 12; ++seed) {
            // Each net in an engine of its own: nets drawn together slow each other down.
            TearDown();
            // The framework has already called SetUp once and will call TearDown once more at the
            // end, so closing first and opening second keeps the calls paired.
            SetUp();
            Compare(c, seed);
            // A failed ASSERT returns from Compare alone, so the loop has to look for it and stop
            // here.
            if (HasFatalFailure()) return;
        }
    }
}

} // namespace
} // namespace vesk::objectmodel::commands::testing
