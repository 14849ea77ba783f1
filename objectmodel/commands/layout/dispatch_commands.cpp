/*
 * Moves nodes in two ways, each behind its own command. The tree walk measures links at the old
 * positions, stores new positions as working values and moves the nodes only at the end; the chain
 * pass moves the nodes of a chain as soon as both its ends are found. Both keep their marks in the
 * process-wide working table and clear them from the given objects when done. The chain command
 * works on the selected links, or on the whole net when no link is selected.
 */
#include "commands/layout/dispatch_commands.h"

#include "commands/layout/parameters.h"
#include "commands/layout/tree_commands.h"
#include "commands/layout/tree_walks.h"

#include <cmath>
#include <deque>

namespace vesk::objectmodel::commands {
namespace {

constexpr KeywordTable kModes = {{u"cvExpandMode", kExpandMode},
                                 {u"cvCollapseMode", kCollapseMode},
                                 {u"cvMixteMode", kMixteMode}};

// The node's position to come: its "DATX" and "DATY" where set, else where it is.
Point NewPosition(void* node) {
    Point p = NodePosition(node);
    if (const auto x = DoubleItem(node, kDatX)) p.x = *x;
    if (const auto y = DoubleItem(node, kDatY)) p.y = *y;
    return p;
}

bool Changes(int mode, double length, double distance) {
    return mode == kMixteMode || (mode == kCollapseMode && length > distance) ||
           (mode == kExpandMode && length < distance);
}

} // namespace

void DispatchFromRoot(void* root, const Objects& nodes, const Objects& links,
                      const DispatchOptions& options) {
    if (root == nullptr) return;
    DeleteItems(nodes, {kMark});
    DeleteItems(links, {kMark});
    SetIntItems(nodes, kInList, 1);
    SetIntItems(links, kInList, 1);
    RankNodesFromRoot(root);
    OrientLinksByRank(links);
    // Depth first without recursion: a child's subtree is done before its next sibling.
    struct Frame {
        void* node;
        Objects links;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    stack.push_back({root, TakeObjects(FGetIncidentLinks(root, kOutgoing))});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.links.size()) {
            stack.pop_back();
            continue;
        }
        void* link = f.links[f.next++];
        if (!HasItem(link, kInList)) continue;
        void* child = LinkEnds(link).second;
        // A stored kDatX also marks the child as placed, so a node reached by several links takes
        // its position from the first one walked.
        if (child == nullptr || HasItem(child, kDatX)) continue;
        // The offset d is measured from the parent's old position but applied from its new one, so
        // a changed child follows its parent and keeps its direction; a child whose link does not
        // change stays at c.
        const Point p = NodePosition(f.node);
        const Point n = NewPosition(f.node);
        const Point c = NodePosition(child);
        const Point d{c.x - p.x, c.y - p.y};
        // The floor keeps the division below defined when both nodes coincide; d is then zero, and
        // a changed child lands on its parent's new position.
        const double length = std::max(std::hypot(d.x, d.y), 0.00001);
        // With distance 100 and factor 0.5, a link of length 300 gets (300 - 100) * 0.5 + 100 =
        // 200.
        const double target = (length - options.distance) * options.factor + options.distance;
        const Point to = Changes(options.mode, length, options.distance)
                             ? Point{n.x + d.x * target / length, n.y + d.y * target / length}
                             : c;
        SetDoubleItem(child, kDatX, to.x);
        SetDoubleItem(child, kDatY, to.y);
        // Growing the vector can move the frames, so f must not be used after this push.
        stack.push_back({child, TakeObjects(FGetIncidentLinks(child, kOutgoing))});
    }
    // Moves wait until the walk is over, because it reads the old positions of parents and
    // children throughout.
    for (void* node : nodes) {
        const auto x = DoubleItem(node, kDatX);
        const auto y = DoubleItem(node, kDatY);
        if (x && y) MoveNodeTo(node, {*x, *y});
    }
    // A kDatX left behind would make the next run take the node for placed.
    DeleteItems(nodes, {kDatX, kDatY, kMark, kRank, kInList});
    DeleteItems(links, {kMark, kInList});
    ReverseBack(links);
}

namespace {

// Walks from the node away from the link while the nodes have two links, adding each to the
// chain at one end; the end node met, or null when the walk came round a ring.
void* WalkChain(void* node, void* link, bool atFront, std::deque<void*>& chain) {
    // Only nodes with exactly two links belong to a chain; a branching node or a dead end stops
    // the walk and is returned as the end.
    while (CountIncidentLinks(node) == 2) {
        void* other = nullptr;
        for (void* l : TakeObjects(FGetIncidentLinks(node, kBothWays)))
            if (l != link) other = l;
        if (other == nullptr) return node;
        if (HasItem(other, kMark)) return nullptr; // a ring: no end node
        void* next = OtherEnd(other, node);
        if (next == nullptr) return node;
        if (atFront)
            chain.push_front(node);
        else
            chain.push_back(node);
        SetIntItem(other, kMark, 1);
        node = next;
        link = other;
    }
    return node;
}

} // namespace

void DispatchChains(const Objects& links, bool keepPoints) {
    DeleteItems(links, {kMark});
    for (void* link : links) {
        if (HasItem(link, kMark)) continue;
        SetIntItem(link, kMark, 1);
        const auto [origin, extremity] = LinkEnds(link);
        if (origin == nullptr || extremity == nullptr || origin == extremity) continue;
        std::deque<void*> chain;
        // Walking from the origin adds at the front and from the extremity at the back, so the
        // chain runs from a to b whichever of its links came first.
        void* a = WalkChain(origin, link, true, chain);
        void* b = a == nullptr ? nullptr : WalkChain(extremity, link, false, chain);
        if (a == nullptr || b == nullptr || keepPoints || chain.empty()) continue;
        const Point pa = NodePosition(a);
        const Point pb = NodePosition(b);
        // Two nodes between ends at x 0 and 300 give count 3, so they go to 100 and 200.
        const double count = static_cast<double>(chain.size()) + 1.0;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const double f = static_cast<double>(i + 1) / count;
            MoveNodeTo(chain[i], {pa.x + (pb.x - pa.x) * f, pa.y + (pb.y - pa.y) * f});
        }
    }
    DeleteItems(links, {kMark});
}

bool DispatchNodesCommand::Initialize(std::u16string_view parameters) {
    const StringList fields = SplitFields(parameters);
    SetKeyword(fields, 0, kModes, options_.mode);
    SetNumber(fields, 1, options_.distance);
    SetNumber(fields, 2, options_.factor);
    return true;
}

std::u16string DispatchNodesCommand::GetCommandText() const {
    return CommandText(kName, {KeywordOf(kModes, options_.mode), FormatNumber(options_.distance),
                               FormatNumber(options_.factor)});
}

bool DispatchNodesCommand::IsEnabled() {
    return ViewAndNetEnabled();
}

void DispatchNodesCommand::Execute() {
    RunOnContextTree([this](void*, const TreeObjects& tree) {
        DispatchFromRoot(tree.root, tree.nodes, tree.links, options_);
    });
}

bool EquiDispatchCommand::Initialize(std::u16string_view parameters) {
    const StringList fields = SplitFields(parameters);
    keepPoints_ = EqualsIgnoringCase(fields.front(), u"KEEP_POINTS");
    return true;
}

std::u16string EquiDispatchCommand::GetCommandText() const {
    return keepPoints_ ? CommandText(kName, {u"KEEP_POINTS"}) : std::u16string(kName);
}

bool EquiDispatchCommand::IsEnabled() {
    return ViewAndNetEnabled();
}

void EquiDispatchCommand::Execute() {
    void* space = FindSpaceByName(ContextValue(u"CVG_ViewName"));
    void* net = NetOfSpace(space);
    if (net == nullptr) return;
    LayoutWaitCursor wait;
    Objects links = TakeObjects(FGetSelectedObjects(space, F_LINK_TYPE));
    if (links.empty()) links = TakeObjects(FGetObjectsInNetByType(net, F_LINK_TYPE));
    DispatchChains(links, keepPoints_);
    const std::u16string key = ItemName(net);
    // The dispatch has already run by now; the redraw and the modified mark follow only when the
    // net belongs to an open document.
    if (FindDocument(key)) {
        RedisplayNet(net);
        MarkModified(key);
    }
}

} // namespace vesk::objectmodel::commands
