// FBypassNodes: links re-routed around the symbols of the nodes on their way.
#include <cstdarg>
#include <vector>

#include "display/render/link_graphics.h"
#include "graph/geometry.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/overlaps/node_bypass.h"
#include "graph/query/object_sets.h"
#include "graph/transform.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The same kind that predefined.cpp gives the default link group.
constexpr int kLinkGroupKind = 13;
constexpr int kLinkBypassed = 1028;

// The rules point at the accepted set, so both are static and outlive each call.
const AttrDecodeRules& BypassRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet({FXYExpansion});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// A plain cast that checks nothing; the export tests the record type before using the result as a
// record.
Record* AsRecord(const void* p) {
    return static_cast<Record*>(const_cast<void*>(p));
}

// The box of a node graphic in a space other than the default one, when it is known.
bool NodeGraphicBox(Record* g, int mode, Box& box) {
    // Only a displayed graphic has its stored box read; for the other accepted states the box is
    // computed from the symbol and the element's transform.
    switch (RecGetInt(g, A_OBJGRAPH_STATUT)) {
    case kGraphicDisplayed:
        box = {RecGetDouble(g, A_OBJGRAPH_XMIN), RecGetDouble(g, A_OBJGRAPH_YMIN),
               RecGetDouble(g, A_OBJGRAPH_XMAX), RecGetDouble(g, A_OBJGRAPH_YMAX)};
        return true;
    case kGraphicHiddenOffScreen:
        // An off-screen graphic counts only when all nodes are to be bypassed; it then shares the
        // computed box of the cases below.
        if (mode != kBypassAllNodes) return false;
        [[fallthrough]];
    case kGraphicNew:
    case kGraphicModified:
    case kGraphicRefreshed:
        box = GetSymbolBoxOfGraphic(g, GetElementTransform(g));
        return true;
    default:
        // A hidden graphic keeps no box of its own: it is no obstacle.
        return false;
    }
}

// Gives one obstacle per graphic, not per node, so a node with graphics in two spaces can add two.
// Without a current net the result is empty and links meet no obstacle.
std::vector<Obstacle> CollectObstacles(int mode) {
    std::vector<Obstacle> out;
    Record* net = GetCurrentNet();
    if (net == nullptr) return out;
    // The walk can end on the type's head record as well as on null, so both are tested.
    Record* head = RecTypeHead(T_NOEUD);
    for (Record* n = RecFirstOfType(T_NOEUD); n != nullptr && n != head;
         n = RecNextOfType(T_NOEUD, n)) {
        if (RecGetInt(n, A_NOEUD_ASSERVISSEMENT) != 0) continue;
        Record* common = GetObjectCommonRecord(n);
        if (common == nullptr || RecGetOwner(R_RESEAU_OBJAPP, common) != net) continue;
        if (mode == kBypassDisplayedNodes && IsElementDisplayable(common) == 0) continue;
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            // Leaves only this graphic out; the walk goes on with the node's other graphics.
            if (RecGetOwner(R_ESPACE_OBJGRAPH, g) == GetDefaultSpace()) return;
            Obstacle o{{RecGetDouble(g, A_OBJGRAPH_NEWX), RecGetDouble(g, A_OBJGRAPH_NEWY)}, {}};
            if (NodeGraphicBox(g, mode, o.box)) out.push_back(o);
        });
    }
    return out;
}

// The null test must stay first, as the later tests use the common record. Besides trunk group
// members, a link owned through R_TRONCON_ARC is left as it is.
bool IsRoutable(Record* link) {
    Record* common = GetObjectCommonRecord(link);
    return common != nullptr && IsBeingDeleted(common) == 0 && IsElementDisplayable(common) != 0 &&
           IsInTrunkGroup(link) == 0 && RecGetOwner(R_TRONCON_ARC, link) == nullptr;
}

// The link stops following its reference, and the links following it stop too.
void Unbind(Record* common) {
    UnbindObject(common);
    // The followers are gathered before any is unbound, so that UnbindObject cannot disturb the
    // chain while it is being walked.
    std::vector<Record*> bound;
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* c) {
        if (RecGetInt(c, A_OBJAPP_TYPEAPP) == T_ARC) bound.push_back(c);
    });
    for (Record* c : bound)
        UnbindObject(c);
}

// The order matters: old inner points go first so that the new route does not start from an
// earlier detour, and the bindings are cut before points are added. The graphics are rebuilt
// before the event is posted, so a receiver meets the finished link. The event is posted even if
// the routing gave up.
void BypassLink(CallFrame& f, Record* link, int mode, std::span<const Obstacle> obstacles,
                double dx, double dy) {
    Record* common = GetObjectCommonRecord(link);
    DeleteInnerLinkPoints(link);
    Unbind(common);
    // The route is worked out in the space of the link's first graphic.
    Record* first = RecLastMember(R_OBJAPP_OBJGRAPH, common);
    // An empty chain may give null or the common record itself; either way the default space is
    // used.
    Record* space = first != nullptr && first != common ? RecGetOwner(R_ESPACE_OBJGRAPH, first)
                                                        : GetDefaultSpace();
    const std::vector<Point> path = BuildLinkPolyline(link, space);
    // Routing needs two distinct ends of the path. The loose end is moved only after a complete
    // route (result 0), not after giving up.
    if (path.size() >= 2 &&
        RouteLinkAroundObstacles(link, path.front(), path.back(), mode, obstacles, dx, dy, 0) == 0)
        MoveLooseEndPointLast(link);
    RebuildLinkInEverySpace(link);
    f.PostEvent(RecGetOwner(R_RESEAU_OBJAPP, common), kLinkBypassed,
                {EventMarker(), EventObject(link), EventInt(mode), EventInt(FXYExpansion),
                 EventDouble(dx), EventDouble(dy)});
}

} // namespace
} // namespace vesk

using namespace vesk;

// The variable arguments are decoded before RunExport, because va_start and va_end must be used in
// the variadic function itself and not in the lambda.
extern "C" VESK_API void FBypassNodes(void* target, int mode, ...) {
    va_list args;
    va_start(args, mode);
    const AttrList list = DecodeAttrListArgs(args, BypassRules());
    va_end(args);
    RunExport(u"FBypassNodes", [&](CallFrame& f) {
        if (!f.Enter()) return;
        const bool group = IsRecordOfType(T_CLASSE, target);
        // The group's kind is read only once the group is known to be present.
        if (group) {
            if (f.Check(!IsObjectAbsent(target), FERR_NO_SUCH_GROUP))
                f.Check(RecGetInt(AsRecord(target), A_CLASSE_TYPECL) == kLinkGroupKind,
                        FERR_NOT_LINK_GROUP);
        } else {
            f.CheckRecord(T_ARC, target, FERR_NO_SUCH_LINK);
        }
        f.Check(mode == kBypassDisplayedNodes || mode == kBypassAllNodes, FERR_DIVERSION_MODE);
        if (f.Rejected()) return;
        // Without the attribute the boxes are not widened. Only the first entry of the list is
        // looked at, its two values being dx and dy.
        double dx = 0, dy = 0;
        if (!list.entries.empty() && list.entries.front().accepted &&
            list.entries.front().code == FXYExpansion) {
            dx = list.entries.front().values[0].d;
            dy = list.entries.front().values[1].d;
        }
        f.Journal({JournalObject(target), JournalInt(mode)}, &list);
        // Tested again directly, so that the casts below hold whatever the argument checks
        // decided.
        if (!IsRecordOfType(T_CLASSE, target) && !IsRecordOfType(T_ARC, target)) return;

        // Collected once and shared by every link of a group, since routing changes links and not
        // the node boxes.
        const std::vector<Obstacle> obstacles = CollectObstacles(mode);
        if (!group) {
            if (IsRoutable(AsRecord(target)))
                BypassLink(f, AsRecord(target), mode, obstacles, dx, dy);
            return;
        }
        // The list belongs to this function and is freed after the loop, so the loop must not
        // return early. Members that are not links are passed over.
        ResultCell* members = GetGroupMembersInCurrentNet(AsRecord(target));
        for (ResultCell* c = members; c != nullptr; c = c->next) {
            Record* link = GetObjectSpecificRecord(static_cast<Record*>(c->value));
            if (link != nullptr && link->tag == T_ARC && IsRoutable(link))
                BypassLink(f, link, mode, obstacles, dx, dy);
        }
        FreeResultList(members);
        return;
    });
}
