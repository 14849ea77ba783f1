// FConnectLink, FChangeLinkEndpoint, FReverseLink and FGetReferenceLink.
#include "graph/links/link_ends.h"
#include "graph/query/port_position.h"

#include <cstdarg>
#include <vector>

#include "graph/delete/delete_cascades.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Event codes posted to the link's net. `kLinkEndChanged` carries, after the link and the end, the
// attribute code that was changed, and the values that follow depend on that code.
constexpr int kLinkEndChanged = 1029;
constexpr int kLinkEndAttached = 1032;
constexpr int kLinkReversed = 1041;

Record* AsRecord(const void* p) {
    return static_cast<Record*>(const_cast<void*>(p));
}

// A link never joins two nets, whatever the checking: a node of another net is refused, with
// its error while checking is on.
bool InLinkNet(CallFrame& f, Record* link, Record* node) {
    // The trailing `&& same` makes the refusal depend on the nets alone, whatever `Check` answers
    // when checking is off.
    const bool same = GetObjectNet(node) == GetObjectNet(link);
    return f.Check(same, FERR_NODES_IN_DIFFERENT_NETWORKS) && same;
}

// Built once, on the first call, and shared by later ones. Callers must still test `accepted` on
// the decoded entry before using its values.
const AttrDecodeRules& EndpointRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet({FNode, FPortNumber, FPoint});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// What an object is folded into: a compaction node, a compaction link, a compacted subnet.
struct CompactionState {
    // Two states are equal only when all three owners match, so objects folded into different
    // things never compare equal, even though both count as compacted.
    Record* node = nullptr;
    Record* link = nullptr;
    Record* subnetNode = nullptr;
    bool operator==(const CompactionState&) const = default;
    bool Compacted() const { return node != nullptr || link != nullptr || subnetNode != nullptr; }
};

CompactionState NodeState(Record* node) {
    return {RecGetOwner(R_NOEUD_NOEUD, node), RecGetOwner(R_ARC_NOEUD, node),
            FindSubnetCompactionNode(node)};
}

// A link has no compaction node of its own, so it is derived from its ends. With both ends
// attached it is the node that both are folded into: ends folded into C and C give C, ends folded
// into C and D give null. With one end loose, the attached end decides alone; with both loose it
// is null.
CompactionState LinkState(Record* link) {
    Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, link);
    Record* extremity = RecGetOwner(R_NOEUD_ARC_EXT, link);
    Record* shared = nullptr;
    if (origin != nullptr && extremity != nullptr) {
        Record* c = RecGetOwner(R_NOEUD_NOEUD, origin);
        shared = RecGetOwner(R_NOEUD_NOEUD, extremity) == c ? c : nullptr;
    } else if (origin != nullptr || extremity != nullptr) {
        shared = RecGetOwner(R_NOEUD_NOEUD, origin != nullptr ? origin : extremity);
    }
    return {shared, RecGetOwner(R_ARC_ARC_FOLDED, link), FindSubnetCompactionNode(link)};
}

// Any value other than `F_ORIGIN` selects the extremity. This goes with the `F_` end codes, not
// with the `kOriginEnd` family that `FConnectLink` takes.
int EndRel(int end) {
    return end == F_ORIGIN ? R_NOEUD_ARC_ORIG : R_NOEUD_ARC_EXT;
}

// The link leaves its old node's chain before it enters the new one, since it can have one owner
// per relation. A null node leaves the end loose.
void MoveEnd(Record* link, int rel, Record* node) {
    if (Record* old = RecGetOwner(rel, link)) RecRemoveMember(rel, old, link);
    if (node != nullptr) RecInsertMember(rel, node, link);
}

// Links bound to the link, collected first: changing them may touch the same chain.
std::vector<Record*> BoundLinks(Record* link) {
    // Gives one level only, and only members that are links. `ReattachLinkEnd` and `ChangeLinkEnd`
    // reach deeper levels by calling themselves on each result.
    std::vector<Record*> out;
    Record* common = GetObjectCommonRecord(link);
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* sub) {
        if (RecGetInt(sub, A_OBJAPP_TYPEAPP) == T_ARC)
            if (Record* l = GetObjectSpecificRecord(sub)) out.push_back(l);
    });
    return out;
}

} // namespace

// Returns 0 when the link may run to `node`, else the error code for the caller to report.
// `otherNode` is the node at the link's opposite end, null when that end is loose.
int CheckLinkEndRules(Record* link, Record* node, Record* otherNode) {
    const CompactionState n = NodeState(node);
    const CompactionState l = LinkState(link);
    // With the other end loose, only node and link have to agree: a compacted node needs a link in
    // the very same state, and an uncompacted node refuses a compacted link.
    if (otherNode == nullptr) {
        if (n.Compacted() && n != l) return FERR_NODE_COMPACTED;
        if (!n.Compacted() && l.Compacted()) return FERR_LINK_COMPACTED;
        return 0;
    }
    // With both ends known, the nodes must agree first, then the link with them. For example, if
    // both nodes are folded into C only, n and o are {C, null, null}. A link with its other end
    // attached there also gets C from `LinkState`, and passes unless it has a folding link or
    // subnet node of its own.
    const CompactionState o = NodeState(otherNode);
    if (!n.Compacted()) return o.Compacted() ? FERR_NODE_NOT_COMPACTED : 0;
    if (!o.Compacted() || o != n) return FERR_NODE_COMPACTED;
    if (!l.Compacted()) return FERR_LINK_NOT_COMPACTED;
    return l == n ? 0 : FERR_LINK_COMPACTED;
}

// Gives the same node, end and port to the link and, recursively, to every link bound to it. Here
// `end` is compared with `kOriginEnd`, whereas `ChangeLinkEnd` compares it with `F_ORIGIN`; the
// two families of codes must not be mixed.
void ReattachLinkEnd(Record* link, Record* node, int end, int port) {
    const bool origin = end == kOriginEnd;
    RecSetInt(link, origin ? A_ARC_PORIG : A_ARC_PEXT, port);
    MoveEnd(link, origin ? R_NOEUD_ARC_ORIG : R_NOEUD_ARC_EXT, node);
    for (Record* bound : BoundLinks(link))
        ReattachLinkEnd(bound, node, end, port);
}

// Applies one decoded entry to the bound links first, then to the link itself. Each link works
// from its own node at that end, so the same point may be stored as different offsets. It checks
// nothing: the caller must have seen that the entry was accepted.
void ChangeLinkEnd(Record* link, int end, const AttrEntry& entry) {
    for (Record* bound : BoundLinks(link))
        ChangeLinkEnd(bound, end, entry);
    const bool origin = end == F_ORIGIN;
    const int portAttr = origin ? A_ARC_PORIG : A_ARC_PEXT;
    const int rel = EndRel(end);
    switch (entry.code) {
    case FPortNumber:
        RecSetInt(link, portAttr, entry.values[0].i);
        break;
    case FPoint: {
        // An offset needs a node to be measured from; a loose end keeps what it has.
        Record* node = RecGetOwner(rel, link);
        if (node == nullptr) break;
        Record* common = GetObjectCommonRecord(node);
        // Port -1 goes with a stored offset. The point comes in as a position and is kept relative
        // to the node: with the node at X 100, a point at X 130 is stored as 30.
        RecSetInt(link, portAttr, -1);
        RecSetDouble(link, origin ? A_ARC_XORIG : A_ARC_XEXT,
                     entry.values[0].d - RecGetDouble(common, A_OBJAPP_X));
        RecSetDouble(link, origin ? A_ARC_YORIG : A_ARC_YEXT,
                     entry.values[1].d - RecGetDouble(common, A_OBJAPP_Y));
        break;
    }
    case FNode: {
        Record* left = RecGetOwner(rel, link);
        Record* node = AsRecord(entry.values[0].p);
        MoveEnd(link, rel, node);
        // The old port number belonged to the node being left, so a newly attached end starts at
        // port 0. Detaching with a null node leaves the port field as it was.
        if (node != nullptr) RecSetInt(link, portAttr, 0);
        // Rerouters are dropped only when the end really leaves a node. An end that was loose, or
        // that is set to the node it already has, keeps them all.
        if (left == nullptr || left == node) break;
        // Collected before deletion, because the cascade may change the chains being walked. Only
        // rerouters of this link that sit on the node just left are taken; those at the other
        // end's node stay.
        std::vector<Record*> rerouters;
        for (int r : {R_ARC_INDIC_1, R_ARC_INDIC_2})
            ForEachMember(r, link, [&](Record* rr) {
                if (RecGetOwner(R_NOEUD_INDIC, rr) == left) rerouters.push_back(rr);
            });
        for (Record* rr : rerouters)
            DeleteRerouterCascade(rr);
        break;
    }
    default:
        break;
    }
}

} // namespace vesk

using namespace vesk;

// Attaches a loose end of a link, and of the links bound to it, to a node. Checks come first, then
// the journal, the records, the graphics and last the event. With checking off, the handles and
// `end` are used as passed, so the caller answers for them.
extern "C" VESK_API void FConnectLink(void* linkHandle, void* nodeHandle, int end, int port) {
    RunExport(u"FConnectLink", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* link = AsRecord(linkHandle);
        Record* node = AsRecord(nodeHandle);
        if (f.Checking()) {
            const bool nodeOk = f.CheckRecord(T_NOEUD, node, FERR_NO_SUCH_NODE);
            if (nodeOk) {
                Record* nodeCommon = GetObjectCommonRecord(node);
                // A port number passes either as a valid point number of the node or as the number
                // of a port that exists on it.
                f.Check(IsValidPointNumber(nodeCommon, kLinkPortPointKind, port) ||
                            FindObjectPort(nodeCommon, kLinkPortPointKind, port) != nullptr,
                        FERR_LINK_PORT_NUMBER);
            }
            const bool linkOk = f.CheckRecord(T_ARC, link, FERR_NO_SUCH_LINK);
            if (end != kOriginEnd && end != kExtremityEnd) {
                f.Report(FERR_NO_SUCH_ENDPOINT);
            } else if (linkOk) {
                const bool origin = end == kOriginEnd;
                Record* self = RecGetOwner(origin ? R_NOEUD_ARC_ORIG : R_NOEUD_ARC_EXT, link);
                Record* other = RecGetOwner(origin ? R_NOEUD_ARC_EXT : R_NOEUD_ARC_ORIG, link);
                // Only a loose end can be connected here; moving an attached one is the work of
                // `FChangeLinkEndpoint`. The compaction rules need a valid node, hence the
                // `nodeOk` test.
                if (self != nullptr)
                    f.Report(FERR_ENDPOINT_CONNECTED);
                else if (nodeOk)
                    if (const int code = CheckLinkEndRules(link, node, other)) f.Report(code);
            }
        }
        if (f.Rejected()) return;
        // Stands outside the checking block so that the net rule holds with checking off too.
        if (!InLinkNet(f, link, node)) return;
        f.Journal({JournalObject(link), JournalObject(node), JournalInt(end), JournalInt(port)});

        UnbindObject(GetObjectCommonRecord(link));
        ReattachLinkEnd(link, node, end, port);
        // Comes after the ends are set, because a link's symbol is built from the nodes that own
        // its ends at that moment.
        RebuildLinkInEverySpace(link);
        f.PostEvent(
            RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(link)), kLinkEndAttached,
            {EventMarker(), EventObject(link), EventObject(node), EventInt(end), EventInt(port)});
    });
}

extern "C" VESK_API void FChangeLinkEndpoint(void* linkHandle, int end, ...) {
    va_list args;
    va_start(args, end);
    // Decoded here because `va_start` works only in the variadic function itself, not in the
    // lambda. The list outlives the lambda, which keeps a pointer into it.
    const AttrList list = DecodeAttrListArgs(args, EndpointRules());
    va_end(args);
    RunExport(u"FChangeLinkEndpoint", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* link = AsRecord(linkHandle);
        // Only the first entry counts; further ones in the list change nothing.
        const AttrEntry* entry = list.entries.empty() ? nullptr : &list.entries.front();
        if (f.Checking()) {
            f.Check(end == F_ORIGIN || end == F_EXTREMITY, FERR_NO_SUCH_ENDPOINT);
            if (f.CheckRecord(T_ARC, link, FERR_NO_SUCH_LINK)) {
                // A link that stands for other links cannot have its ends changed, nor can one
                // that a node or subnet compaction link stands for. Membership in
                // `R_ARC_ARC_FOLDED` is not refused here, but weighs in `CheckLinkEndRules` when a
                // node is given.
                const bool standsFor = FirstMemberOrNull(R_ARC_ARC_NODECOMP, link) ||
                                       FirstMemberOrNull(R_ARC_ARC_SUBNETCOMP, link) ||
                                       FirstMemberOrNull(R_ARC_ARC_FOLDED, link);
                if (standsFor)
                    f.Report(FERR_COMPACTION_LINK);
                else if (RecGetOwner(R_ARC_ARC_NODECOMP, link) ||
                         RecGetOwner(R_ARC_ARC_SUBNETCOMP, link))
                    f.Report(FERR_LINK_COMPACTED);
            }
            // Must come before the tests below, which follow the link's relations and need a valid
            // link and end.
            if (f.Rejected()) return;

            const int rel = EndRel(end);
            const int otherRel = end == F_ORIGIN ? R_NOEUD_ARC_EXT : R_NOEUD_ARC_ORIG;
            if (entry == nullptr || !entry->accepted) {
                f.Report(FERR_NO_ENDPOINT);
            } else if (entry->code == FNode && entry->values[0].p != nullptr) {
                Record* node = AsRecord(entry->values[0].p);
                if (!f.CheckRecord(T_NOEUD, node, FERR_NO_SUCH_NODE)) return;
                // A link lying in a section of a parent link may only go to a node bound to that
                // parent or to one of the parent's own two end nodes.
                if (Record* section = RecGetOwner(R_TRONCON_ARC, link)) {
                    Record* parent = RecGetOwner(R_ARC_TRONCON, section);
                    Record* parentCommon = GetObjectCommonRecord(parent);
                    const bool onParent =
                        RecGetOwner(R_OBJAPP_OBJAPP, GetObjectCommonRecord(node)) == parentCommon ||
                        RecGetOwner(R_NOEUD_ARC_ORIG, parent) == node ||
                        RecGetOwner(R_NOEUD_ARC_EXT, parent) == node;
                    if (!f.Check(onParent, FERR_NOT_NODE_ON_LINK)) return;
                }
                if (const int code = CheckLinkEndRules(link, node, RecGetOwner(otherRel, link)))
                    f.Report(code);
            } else if (entry->code == FPoint) {
                // An offset is measured from the end's node; a loose end has none.
                bool loose = RecGetOwner(rel, link) == nullptr;
                // The offset is applied to the bound links too, so one loose end among them
                // refuses the whole change.
                for (Record* bound : BoundLinks(link))
                    loose = loose || RecGetOwner(rel, bound) == nullptr;
                f.Check(!loose, FERR_NO_SUCH_ENDPOINT);
            }
            if (f.Rejected()) return;
        }
        // Repeated for when checking is off: a missing or unaccepted entry then ends the call with
        // nothing changed and no error.
        if (entry == nullptr || !entry->accepted) return;
        if (entry->code == FNode && entry->values[0].p != nullptr &&
            !InLinkNet(f, link, AsRecord(entry->values[0].p)))
            return;

        UnbindObject(GetObjectCommonRecord(link));
        ChangeLinkEnd(link, end, *entry);
        RebuildLinkInEverySpace(link);
        f.Journal({JournalObject(link), JournalInt(end)}, &list);

        Record* net = RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(link));
        switch (entry->code) {
        case FPortNumber:
            f.PostEvent(net, kLinkEndChanged,
                        {EventMarker(), EventObject(link), EventInt(end), EventInt(FPortNumber),
                         EventInt(entry->values[0].i)});
            break;
        case FPoint:
            // Carries the point as the caller gave it, not the offset from the node that the link
            // stores.
            f.PostEvent(net, kLinkEndChanged,
                        {EventMarker(), EventObject(link), EventInt(end), EventInt(FPoint),
                         EventDouble(entry->values[0].d), EventDouble(entry->values[1].d)});
            break;
        case FNode:
            f.PostEvent(net, kLinkEndChanged,
                        {EventMarker(), EventObject(link), EventInt(end), EventInt(FNode),
                         EventObject(const_cast<void*>(entry->values[0].p))});
            break;
        default:
            break;
        }
    });
}

// Swaps everything that belongs to an end: node, port, offset and the order of the points between.
// The nodes stay the same two, so neither the net nor the compaction rules need testing again.
extern "C" VESK_API void FReverseLink(void* linkHandle) {
    RunExport(u"FReverseLink", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.CheckRecord(T_ARC, linkHandle, FERR_NO_SUCH_LINK);
        if (f.Rejected()) return;
        Record* link = AsRecord(linkHandle);
        f.Journal({JournalObject(link)});

        // Both are read before either end moves: after the first `MoveEnd` the link has its old
        // extremity at both ends, and the old origin could no longer be found from it.
        Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, link);
        Record* extremity = RecGetOwner(R_NOEUD_ARC_EXT, link);
        MoveEnd(link, R_NOEUD_ARC_ORIG, extremity);
        MoveEnd(link, R_NOEUD_ARC_EXT, origin);

        // Put back in chain order, the old last point first: it ends as the oldest, point 1.
        std::vector<Record*> points;
        ForEachMember(R_ARC_POINTARC, link, [&](Record* p) {
            points.push_back(p);
            RecRemoveMember(R_ARC_POINTARC, link, p);
        });
        // With points 1, 2, 3 the walk, newest first, collects 3, 2, 1. Inserting in that order
        // makes old 3 the oldest member, so it becomes point 1, and old 1 becomes point 3.
        for (Record* p : points)
            RecInsertMember(R_ARC_POINTARC, link, p);

        auto swapInt = [link](int a, int b) {
            const int t = RecGetInt(link, a);
            RecSetInt(link, a, RecGetInt(link, b));
            RecSetInt(link, b, t);
        };
        auto swapDouble = [link](int a, int b) {
            const double t = RecGetDouble(link, a);
            RecSetDouble(link, a, RecGetDouble(link, b));
            RecSetDouble(link, b, t);
        };
        // Port and offsets must be swapped together, since a port of -1 has its meaning only
        // beside the offsets stored for the same end.
        swapInt(A_ARC_PORIG, A_ARC_PEXT);
        swapDouble(A_ARC_XORIG, A_ARC_XEXT);
        swapDouble(A_ARC_YORIG, A_ARC_YEXT);

        Record* common = GetObjectCommonRecord(link);
        // Spaces are gathered first because rebuilding a displayed graphic adds a copy to the
        // chain walked here. Obsolete graphics are passed over, as they wait only to be erased.
        std::vector<Record*> spaces;
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            if (RecGetInt(g, A_OBJGRAPH_STATUT) != kGraphicObsolete)
                if (Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, g)) spaces.push_back(space);
        });
        for (Record* space : spaces)
            RebuildLinkGraphics(link, space);
        f.PostEvent(RecGetOwner(R_RESEAU_OBJAPP, common), kLinkReversed,
                    {EventMarker(), EventObject(link)});
    });
}

// Gives the object the link is bound to. The answer is null when it is bound to none, when that
// object is being deleted, or when `GetTrunkMembership` returns anything but 0 for the link.
extern "C" VESK_API void* FGetReferenceLink(void* linkHandle) {
    return RunExport<void*>(u"FGetReferenceLink", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        f.CheckRecord(T_ARC, linkHandle, FERR_NO_SUCH_LINK);
        if (f.Rejected()) return nullptr;
        Record* common = GetObjectCommonRecord(AsRecord(linkHandle));
        Record* master = RecGetOwner(R_OBJAPP_OBJAPP, common);
        Record* trunk = nullptr;
        if (master == nullptr || IsBeingDeleted(master) || GetTrunkMembership(common, &trunk) != 0)
            return nullptr;
        return GetObjectSpecificRecord(master);
    });
}
