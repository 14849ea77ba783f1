// The overlap queries, and spreading coinciding nodes and making coinciding links parallels.
#include <vector>

#include "display/render/link_graphics.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/links/link_points.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/overlaps/overlaps.h"
#include "graph/query/object_list.h"
#include "graph/query/port_position.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kNodeGroupKind = 12;
constexpr int kLinkGroupKind = 13;
constexpr int kLinksMadeParallel = 1039;

Record* AsRecord(const void* p) {
    return static_cast<Record*>(const_cast<void*>(p));
}

bool IsOrientationMode(int mode) {
    return mode == F_ORIENTED || mode == F_NOT_ORIENTED;
}

// A node or link, or a group of the kind: 806 for anything unusable, 1003 for a group of
// another kind.
void CheckElementOrGroup(CallFrame& f, void* handle, int type, int groupKind) {
    // A handle of the group type is judged as a group alone: its presence is checked first, and
    // its kind is read only once it is known to exist. Everything else has to be a record of the
    // element type, so a null handle ends in the last check.
    if (IsRecordOfType(T_CLASSE, handle)) {
        if (f.Check(!IsObjectAbsent(handle), FERR_NO_SUCH_OBJECT_OR_GROUP))
            f.Check(RecGetInt(AsRecord(handle), A_CLASSE_TYPECL) == groupKind, FERR_GROUP_TYPE);
        return;
    }
    f.Check(IsRecordOfType(type, handle) && !IsObjectAbsent(handle), FERR_NO_SUCH_OBJECT_OR_GROUP);
}

double X(const Record* common) {
    return RecGetDouble(common, A_OBJAPP_X);
}
double Y(const Record* common) {
    return RecGetDouble(common, A_OBJAPP_Y);
}

// The nodes to treat: a group's member nodes, oldest first (every node for a predefined
// group), or the node.
std::vector<Record*> NodesToTreat(Record* handle) {
    // The list is built in full before the caller moves anything, so the moves cannot disturb the
    // walk. Passing false takes group members from outside the current net too, while the export
    // that uses this list limits its candidates to the current net.
    std::vector<Record*> out;
    for (Record* common : OverlapCandidates(handle, T_NOEUD, false))
        out.push_back(GetObjectSpecificRecord(common));
    return out;
}

bool HasMaster(Record* link) {
    return RecGetOwner(R_OBJAPP_OBJAPP, GetObjectCommonRecord(link)) != nullptr;
}

// Whether the two links run the same way, by their ends in the default space.
bool SameDirection(Record* a, Record* b) {
    // Yields both end positions of a link, or false when the link has no graphic in the default
    // space. SameDirection then answers false, so such a pair counts as running in different
    // directions.
    auto ends = [](Record* link, Point& p1, Point& p2) {
        Record* g = FindObjectGraphic(GetObjectCommonRecord(link), GetDefaultSpace());
        if (g == nullptr) return false;
        p1 = ComputePortPosition(g, kLinkEndKind, 1);
        p2 = ComputePortPosition(g, kLinkEndKind, 2);
        return true;
    };
    Point a1, a2, b1, b2;
    if (!ends(a, a1, a2) || !ends(b, b1, b2)) return false;
    // Each axis is compared by the sign of the product of the two extents. A link from (0,0) to
    // (10,0) and one from (10,0) to (0,0) give 10 * -10 = -100, hence false. A zero product
    // passes, so two links at right angles along the axes count as running the same way.
    return (a2.x - a1.x) * (b2.x - b1.x) >= 0 && (a2.y - a1.y) * (b2.y - b1.y) >= 0;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API FObjectList* FGetOverlappingNodes(void* node, double tolerance) {
    return RunExport<FObjectList*>(
        u"FGetOverlappingNodes", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            if (!f.CheckFinite({tolerance})) return nullptr;
            if (!f.CheckRecord(T_NOEUD, node, FERR_NO_SUCH_NODE)) return nullptr;
            // The type is tested again on its own, because the cast below needs a node record
            // whatever CheckRecord let through.
            if (!IsRecordOfType(T_NOEUD, node)) return nullptr;
            return WrapResultList(
                FindOverlappingNodes(AsRecord(node), GetDefaultNodeGroup(), tolerance));
        });
}

extern "C" VESK_API FObjectList* FGetOverlappingLinks(void* link, int mode, double tolerance) {
    return RunExport<FObjectList*>(
        u"FGetOverlappingLinks", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            if (!f.CheckFinite({tolerance})) return nullptr;
            if (!f.CheckRecord(T_ARC, link, FERR_NO_SUCH_LINK)) return nullptr;
            if (!f.Check(IsOrientationMode(mode), FERR_ORIENTATION_MODE)) return nullptr;
            if (!IsRecordOfType(T_ARC, link)) return nullptr;
            return WrapResultList(
                FindOverlappingLinks(AsRecord(link), GetDefaultLinkGroup(), mode, tolerance));
        });
}

extern "C" VESK_API FObjectList* FGetParallelLinks(void* linkHandle, int mode) {
    return RunExport<FObjectList*>(
        u"FGetParallelLinks", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            if (!f.CheckRecord(T_ARC, linkHandle, FERR_NO_SUCH_LINK)) return nullptr;
            if (!f.Check(IsOrientationMode(mode), FERR_ORIENTATION_MODE)) return nullptr;
            if (!IsRecordOfType(T_ARC, linkHandle)) return nullptr;
            Record* link = AsRecord(linkHandle);
            Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, link);
            Record* extremity = RecGetOwner(R_NOEUD_ARC_EXT, link);
            // The relation is walked from this link as the master, so the result holds the links
            // drawn beside it and not the link itself. Called on a link that has a master, it
            // looks at that link's own members, not at its siblings.
            ResultCell* out = nullptr;
            ForEachMember(R_OBJAPP_OBJAPP, GetObjectCommonRecord(link), [&](Record* c) {
                Record* other = GetObjectSpecificRecord(c);
                if (other == nullptr || other->tag != T_ARC || IsBeingDeleted(c) != 0) return;
                bool keep = true;
                // Direction is judged by the first end that is attached: the origin node, else the
                // extremity node, and the geometry only when both ends are loose. In the other
                // mode every live member link is kept.
                if (mode == F_ORIENTED) {
                    if (origin != nullptr)
                        keep = RecGetOwner(R_NOEUD_ARC_ORIG, other) == origin;
                    else if (extremity != nullptr)
                        keep = RecGetOwner(R_NOEUD_ARC_EXT, other) == extremity;
                    else
                        keep = SameDirection(link, other);
                }
                if (keep) out = PrependResult(other, out);
            });
            return WrapResultList(out);
        });
}

extern "C" VESK_API void FSeparateOverlappingNodes(void* nodes, void* candidates, double dx,
                                                   double dy, int linkPointMode, double tolerance) {
    RunExport(u"FSeparateOverlappingNodes", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckFinite({dx, dy, tolerance})) return;
        if (nodes == nullptr || candidates == nullptr) return;
        CheckElementOrGroup(f, nodes, T_NOEUD, kNodeGroupKind);
        CheckElementOrGroup(f, candidates, T_NOEUD, kNodeGroupKind);
        // The checks do not return one by one: all of them run before Rejected is asked, and
        // nothing is journalled or moved until they have passed.
        f.Check(linkPointMode == kDeleteLinkPoints || linkPointMode == kKeepLinkPoints,
                FERR_NODE_REPLOTTING_MODE);
        if (f.Rejected()) return;
        f.Journal({JournalObject(nodes), JournalObject(candidates), JournalDouble(dx),
                   JournalDouble(dy), JournalInt(linkPointMode), JournalDouble(tolerance)});
        if (!IsRecordOfType(T_CLASSE, nodes) && !IsRecordOfType(T_NOEUD, nodes)) return;

        // Positions are indexed once for the whole call. The index holds copies of the
        // coordinates, so every move made below has to be filed with Moved.
        NodePositionIndex index(OverlapCandidates(AsRecord(candidates), T_NOEUD, true), tolerance);
        MoveSession session;
        std::vector<FoundCandidate> found;
        for (Record* node : NodesToTreat(AsRecord(nodes))) {
            Record* common = GetObjectCommonRecord(node);
            if (common == nullptr) continue;
            // The position is read when the node's turn comes, so a node already pushed aside is
            // treated from its new place. With tolerance 0, dx 10, dy 0 and candidates A, B, C all
            // at (0,0), treating A sends C to (10,0) and B to (20,0), and B and C then find
            // nothing around them.
            const double x0 = X(common), y0 = Y(common);
            index.Find(node, found);
            int k = 0;
            for (const FoundCandidate& other : found) {
                ++k;
                Record* c = GetObjectCommonRecord(other.element);
                AddMovedObject(c);
                // The arguments are displacements, the target less the current position. Targets
                // are counted from the treated node, which evens out differences within the
                // tolerance: with x0 = 100, dx = 10 and a first found node at 100.5, the
                // displacement is 9.5 and the node lands on 110.
                MoveNodeGraphic(c, x0 + k * dx - X(c), y0 + k * dy - Y(c), linkPointMode);
                // This has to follow the move, since Moved reads the new coordinates from the
                // record. Without it later searches would still find the node at its old place.
                index.Moved(other);
            }
        }
        session.Commit();
    });
}

extern "C" VESK_API void FParallelOverlappingLinks(void* links, void* candidates, double step,
                                                   double shift, int spacingMode,
                                                   int orientationMode, double tolerance) {
    RunExport(u"FParallelOverlappingLinks", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckFinite({step, shift, tolerance})) return;
        CheckElementOrGroup(f, links, T_ARC, kLinkGroupKind);
        CheckElementOrGroup(f, candidates, T_ARC, kLinkGroupKind);
        f.Check(IsOrientationMode(orientationMode), FERR_ORIENTATION_MODE);
        if (f.Rejected()) return;
        f.Journal({JournalObject(links), JournalObject(candidates), JournalDouble(step),
                   JournalDouble(shift), JournalInt(orientationMode), JournalDouble(tolerance)});
        if (!IsRecordOfType(T_CLASSE, links) && !IsRecordOfType(T_ARC, links)) return;

        // The index can stay constant through the loop: it is keyed by end nodes, and the loop
        // changes masters, offsets and spacing but no ends. Masters are therefore tested afresh
        // after every search.
        const LinkEndsIndex index(OverlapCandidates(AsRecord(candidates), T_ARC, false));
        std::vector<FoundCandidate> found;
        for (Record* common : OverlapCandidates(AsRecord(links), T_ARC, false)) {
            Record* link = GetObjectSpecificRecord(common);
            // A link already drawn beside another stays where it is: it has one master. So
            // does a link made a parallel here, which is not treated again.
            if (link == nullptr || IsBeingDeleted(common) != 0 || HasMaster(link)) continue;
            index.Find(link, orientationMode, tolerance, found);
            // A found link that already has a master is dropped, so that it is not inserted under
            // a second one.
            std::erase_if(found, [](const FoundCandidate& c) { return HasMaster(c.element); });
            // Offsets alternate between the two sides and widen after every pair. With a step of 5
            // the found links get 5, -5, 10, -10, 15: the sign flips each time, and the step is
            // added once k is even.
            double h = step;
            int k = 0;
            for (const FoundCandidate& c : found) {
                Record* m = c.element;
                Record* mc = GetObjectCommonRecord(m);
                RecInsertMember(R_OBJAPP_OBJAPP, common, mc);
                // For a link placed under a master, the position fields receive its offset and
                // shift instead of a place in the drawing.
                RecSetDouble(mc, A_OBJAPP_X, h);
                RecSetDouble(mc, A_OBJAPP_Y, shift);
                RecSetInt(m, A_ARC_ESPMODE, spacingMode);
                // Rebuilding comes after the master, both offsets and the spacing mode are set, so
                // that it runs on the final values.
                RebuildLinkInEverySpace(m);
                ++k;
                h = -h;
                if (k % 2 == 0) h += step;
            }
            if (!found.empty())
                ForEachMember(R_OBJAPP_OBJGRAPH, common, [](Record* g) {
                    // Graphics in any other status keep it; only those marked as displayed become
                    // modified.
                    if (RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicDisplayed)
                        RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
                });
            // Posted once per treated link, including one for which no overlap was found.
            f.PostEvent(RecGetOwner(R_RESEAU_OBJAPP, common), kLinksMadeParallel,
                        {EventMarker(), EventObject(link), EventObject(candidates),
                         EventDouble(step), EventDouble(shift), EventInt(spacingMode),
                         EventInt(orientationMode), EventDouble(tolerance)});
        }
    });
}
