// FTkCollapseSubtree, FTkExpandNode, FTkRotateSubtree and FTkSelectSubtree: the subtree of a
// node is everything reachable from it along links, from origin to extremity. Each walk keeps
// the nodes it has visited and runs on its own stack, so cycles, shared nodes and long chains
// are handled once and without recursion.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>
#include <vector>

#include "layout/layout_common.h"
#include "layout/reach_graph.h"
#include "store/call_frame.h"
#include "store/list_registry.h"
#include "store/registry.h"
#include "vesk/vesk.h"

namespace vesk::layout {
namespace {

constexpr int kLinksFromNode = 2045;

// Folds bottom up: a node is folded only after its successors are, each of them giving either
// itself or the compaction node made from it. For a chain A, B, C this folds B with C first, then
// A with that fold.
void* CollapseSubtree(Record* start) {
    struct Frame {
        Record* node;
        std::vector<Record*> next;
        std::size_t at;
        FObjectList* members;
    };
    std::unordered_set<const Record*> visited;
    std::vector<Frame> stack;
    // Plays the part of a return value between frames: non-null means the successor just entered
    // or folded still has to go into the list of the frame on top.
    void* result = nullptr;
    // Opens a frame for v, or gives v itself as the result when it folds nothing.
    auto enter = [&](Record* v) {
        std::vector<Record*> next = OutgoingExtremities(v);
        // A node without successors, or one met before, stands for itself; the second case is what
        // ends a cycle.
        if (next.empty() || !visited.insert(v).second) {
            result = v;
            return;
        }
        FObjectList* members = FCreateList();
        FInsertObjectInList(v, members, 0);
        stack.push_back({v, std::move(next), 0, members});
        result = nullptr;
    };
    enter(start);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (result != nullptr) {
            FInsertObjectInList(result, f.members, 0);
            result = nullptr;
        }
        if (f.at < f.next.size()) {
            // The push inside enter may move the stack's frames, so f must not be used after this
            // call.
            enter(f.next[f.at++]);
            continue;
        }
        double x = 0;
        double y = 0;
        // The fold takes the place of the node it was made from.
        NodePosition(f.node, &x, &y);
        void* folded = FCreateCompactionNode(x, y, f.members, 0);
        FDeleteList(f.members);
        stack.pop_back();
        result = folded;
        if (stack.empty()) return result;
    }
    return result;
}

// Returns how many levels were opened, 0 when the start is not a compaction node with members.
// With depth 2 the start opens as level 1 and those of its members that are folds open as level 2;
// a depth of 1 or less still opens the start.
int ExpandNode(void* start, int depth, int select) {
    struct Item {
        void* node;
        int depth; // levels still to expand
        int level; // the level this node would make
    };
    std::vector<Item> stack{{start, depth, 1}};
    int deepest = 0;
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        FObjectList* members =
            IsRecordOfType(T_NOEUD, it.node) ? FGetCompactedObjects(it.node) : nullptr;
        if (members == nullptr || members->count == 0) {
            if (members != nullptr) FDeleteList(members);
            if (select != 0) FSelectObject(it.node, nullptr);
            continue;
        }
        // The members were fetched above because it.node must not be used once it is deleted.
        FDeleteCompactionNode(it.node, 0);
        if (select != 0) FSelectObject(members, nullptr);
        deepest = std::max(deepest, it.level);
        if (it.depth > 1) {
            // Copied out of the list, which is deleted below while these members still wait on the
            // stack.
            const std::vector<void*> values = ListValues(members);
            for (auto m = values.rbegin(); m != values.rend(); ++m)
                stack.push_back({*m, it.depth - 1, it.level + 1});
        }
        FDeleteList(members);
    }
    return deepest;
}

// Turns the node about (cx, cy) by the angle, reading where it is now.
void TurnNode(Record* node, double cx, double cy, double angle) {
    double x = 0;
    double y = 0;
    if (!NodePosition(node, &x, &y)) return;
    const double dx = x - cx;
    const double dy = y - cy;
    // A node on the centre has no direction, and r would be 0 in the division below.
    if (dx == 0 && dy == 0) return;
    const double r = std::sqrt(dx * dx + dy * dy);
    // Rounding can push the ratio just past 1, where acos gives NaN. As acos only covers 0 to pi,
    // points below the centre are mirrored: dx 0 and dy -2 give pi / 2, then 3 pi / 2.
    double phi = std::acos(std::clamp(dx / r, -1.0, 1.0));
    if (dy < 0) phi = 2 * std::numbers::pi - phi;
    phi += angle;
    MoveNodeTo(node, cx + r * std::cos(phi), cy + r * std::sin(phi));
}

} // namespace
} // namespace vesk::layout

using namespace vesk;
using namespace vesk::layout;

extern "C" VESK_API void* FTkCollapseSubtree(void* node) {
    return RunExport<void*>(u"FTkCollapseSubtree", nullptr, [&](CallFrame&) -> void* {
        if (node == nullptr) return nullptr;
        if (!IsRecordOfType(T_NOEUD, node)) return node;
        return CollapseSubtree(static_cast<Record*>(node));
    });
}

extern "C" VESK_API int FTkExpandNode(void* node, int depth, int select) {
    return RunExport<int>(u"FTkExpandNode", 0,
                          [&](CallFrame&) -> int { return ExpandNode(node, depth, select); });
}

// The angle is in radians, added to the one measured from the x axis towards growing y.
extern "C" VESK_API void FTkRotateSubtree(void* node, double cx, double cy, double angle) {
    RunExport(u"FTkRotateSubtree", [&](CallFrame& f) {
        const MoveBatch batch;
        if (!f.CheckFinite({cx, cy, angle}) || !IsRecordOfType(T_NOEUD, node)) return;
        std::unordered_set<const Record*> visited;
        std::vector<Record*> stack{static_cast<Record*>(node)};
        while (!stack.empty()) {
            Record* v = stack.back();
            stack.pop_back();
            // A node can be stacked by several predecessors before its first visit, so the test is
            // repeated here; otherwise it would be turned twice.
            if (!visited.insert(v).second) continue;
            TurnNode(v, cx, cy, angle);
            const std::vector<Record*> next = OutgoingExtremities(v);
            for (auto e = next.rbegin(); e != next.rend(); ++e)
                if (!visited.contains(*e)) stack.push_back(*e);
        }
    });
}

extern "C" VESK_API void FTkSelectSubtree(void* node, void* space) {
    RunExport(u"FTkSelectSubtree", [&](CallFrame&) {
        std::unordered_set<const void*> visited;
        std::vector<void*> work{node};
        while (!work.empty()) {
            void* v = work.back();
            work.pop_back();
            // Comes before the visited test, so a node reached along several links is selected
            // once per arrival, while its links are followed only the first time. An object that
            // is not a node is selected and followed no further.
            FSelectObject(v, space);
            if (!IsRecordOfType(T_NOEUD, v) || !visited.insert(v).second) continue;
            FObjectList* links = FGetIncidentLinks(v, kLinksFromNode);
            const std::vector<void*> out = ListValues(links);
            for (void* link : out)
                FSelectObject(link, space);
            FDeleteList(links);
            for (auto l = out.rbegin(); l != out.rend(); ++l) {
                Record* o = nullptr;
                Record* e = nullptr;
                LinkEnds(*l, &o, &e);
                if (e != nullptr) work.push_back(e);
            }
        }
    });
}
