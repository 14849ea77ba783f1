// Topology queries: the links at a node or between two nodes or ports, the nodes of a link,
// its point count, the link a sublink or node-on-link belongs to, what is placed on a link and
// the master of a bound object. They change nothing, write no journal line and post no event.
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/overlaps/node_bypass.h"
#include "graph/query/link_filter.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {

// Decides which links the node and between-nodes queries may list. A link without a common record
// or being deleted is refused.
bool PassesLinkFilter(Record* link) {
    Record* common = GetObjectCommonRecord(link);
    if (common == nullptr || IsBeingDeleted(common)) return false;
    // A link bound to a parent object passes without the trunk group being looked at; an unbound
    // one passes only when it is in no trunk group.
    return RecGetOwner(R_OBJAPP_OBJAPP, common) != nullptr || IsInTrunkGroup(link) == 0;
}

namespace {

constexpr int kOriginEnd = 2045; // the links leaving the node
constexpr int kExtremityEnd = 2044;
constexpr int kBothDirections = -1;
// Port value that switches the port test off for one end. It equals kBothDirections by value only;
// the two serve different arguments.
constexpr int kAnyPort = -1;

bool PortMatches(int wanted, int actual) {
    return wanted == kAnyPort || wanted == actual;
}

// Prepends the links from `from` to `to` that pass the filter and the port test.
ResultCell* LinksFromTo(Record* from, Record* to, int portFrom, int portTo, ResultCell* out) {
    // Walks the links leaving `from`, so A_ARC_PORIG is the port at `from` and A_ARC_PEXT the port
    // at `to`. Prepending puts the last link walked first, ahead of what `out` already held.
    ForEachMember(R_NOEUD_ARC_ORIG, from, [&](Record* l) {
        if (RecGetOwner(R_NOEUD_ARC_EXT, l) == to && PassesLinkFilter(l) &&
            PortMatches(portFrom, RecGetInt(l, A_ARC_PORIG)) &&
            PortMatches(portTo, RecGetInt(l, A_ARC_PEXT)))
            out = PrependResult(l, out);
    });
    return out;
}

// Common body of the two between queries. The nodes and the mode are checked before any link is
// read, and an error in one of them gives null.
FObjectList* LinksBetween(CallFrame& f, void* a, int portA, void* b, int portB, int mode) {
    if (!f.Enter()) return nullptr;
    if (!f.Check(IsRecordOfType(T_NOEUD, a), FERR_NO_SUCH_NODE)) return nullptr;
    if (!f.Check(IsRecordOfType(T_NOEUD, b), FERR_NO_SUCH_NODE)) return nullptr;
    if (!f.Check(mode == F_ORIENTED || mode == F_NOT_ORIENTED, FERR_ORIENTATION_MODE))
        return nullptr;
    // Repeats the type tests so that the casts below are made only on node records, whatever the
    // checks returned.
    if (!IsRecordOfType(T_NOEUD, a) || !IsRecordOfType(T_NOEUD, b)) return nullptr;
    Record* na = static_cast<Record*>(a);
    Record* nb = static_cast<Record*>(b);
    ResultCell* out = LinksFromTo(na, nb, portA, portB, nullptr);
    // Nodes and ports are swapped together, so portA is still tested at node a. With port 2 at a
    // and 5 at b, this pass wants links that leave b by port 5 and reach a at port 2.
    if (mode == F_NOT_ORIENTED) out = LinksFromTo(nb, na, portB, portA, out);
    return WrapResultList(out);
}

} // namespace
} // namespace vesk

using namespace vesk;

// Lists the links at a node that pass the link filter: those leaving it, those arriving, or with
// -1 both.
extern "C" VESK_API FObjectList* FGetIncidentLinks(void* node, int direction) {
    return RunExport<FObjectList*>(
        u"FGetIncidentLinks", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            if (!f.Check(IsRecordOfType(T_NOEUD, node), FERR_NO_SUCH_NODE)) return nullptr;
            if (!f.Check(direction == kOriginEnd || direction == kExtremityEnd ||
                             direction == kBothDirections,
                         FERR_NO_SUCH_ENDPOINT))
                return nullptr;
            if (!IsRecordOfType(T_NOEUD, node)) return nullptr;
            Record* n = static_cast<Record*>(node);
            ResultCell* out = nullptr;
            auto walk = [&](int rel) {
                ForEachMember(rel, n, [&](Record* l) {
                    if (PassesLinkFilter(l)) out = PrependResult(l, out);
                });
            };
            // Each test excludes only the opposite direction, so kBothDirections passes both. The
            // arriving links are prepended last and therefore stand before the leaving ones in the
            // result.
            if (direction != kExtremityEnd) walk(R_NOEUD_ARC_ORIG);
            if (direction != kOriginEnd) walk(R_NOEUD_ARC_EXT);
            return WrapResultList(out);
        });
}

extern "C" VESK_API FObjectList* FGetLinksBetweenNodes(void* a, void* b, int mode) {
    return RunExport<FObjectList*>(u"FGetLinksBetweenNodes", nullptr, [&](CallFrame& f) {
        return LinksBetween(f, a, kAnyPort, b, kAnyPort, mode);
    });
}

// Passing -1 for one port leaves that end open while the other is still tested; -1 for both gives
// the same links as FGetLinksBetweenNodes.
extern "C" VESK_API FObjectList* FGetLinksBetweenPorts(void* a, int portA, void* b, int portB,
                                                       int mode) {
    return RunExport<FObjectList*>(u"FGetLinksBetweenPorts", nullptr, [&](CallFrame& f) {
        return LinksBetween(f, a, portA, b, portB, mode);
    });
}

// Either output pointer may be null when the caller wants one end only. When the link is refused,
// neither output is written.
extern "C" VESK_API void FGetNodesConnectedToLink(void* link, void** origin, void** extremity) {
    RunExport(u"FGetNodesConnectedToLink", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.Check(IsRecordOfType(T_ARC, link), FERR_NO_SUCH_LINK)) return;
        if (!IsRecordOfType(T_ARC, link)) return;
        // An end whose node is being deleted is given as null, the same as an end without a common
        // record.
        auto end = [&](int rel) -> void* {
            Record* node = RecGetOwner(rel, static_cast<Record*>(link));
            Record* common = GetObjectCommonRecord(node);
            return common != nullptr && !IsBeingDeleted(common) ? node : nullptr;
        };
        if (origin != nullptr) *origin = end(R_NOEUD_ARC_ORIG);
        if (extremity != nullptr) *extremity = end(R_NOEUD_ARC_EXT);
    });
}

// Returns -1 on failure, which keeps a refused link apart from a link with 0 points.
extern "C" VESK_API int FGetNumberOfLinkPoints(void* link) {
    return RunExport<int>(u"FGetNumberOfLinkPoints", -1, [&](CallFrame& f) {
        if (!f.Enter()) return -1;
        f.Check(IsRecordOfType(T_ARC, link), FERR_NO_SUCH_LINK);
        // The result of the check is not used directly; the frame is asked whether it rejected the
        // call, and the type is tested again before the cast.
        if (f.Rejected() || !IsRecordOfType(T_ARC, link)) return -1;
        int count = 0;
        ForEachMember(R_ARC_POINTARC, static_cast<Record*>(link), [&](Record*) { ++count; });
        return count;
    });
}

// Works for two kinds of object: a sublink, which reaches its link through the section that owns
// it, and a node, which reaches it through its parent common record.
extern "C" VESK_API void* FGetSuperLink(void* object) {
    return RunExport<void*>(u"FGetSuperLink", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        const int type = RecRegisteredType(object);
        if (!f.Check(type == T_ARC || type == T_NOEUD, FERR_NO_SUCH_OBJECT)) return nullptr;
        Record* r = static_cast<Record*>(object);
        if (type == T_ARC) {
            Record* section = RecGetOwner(R_TRONCON_ARC, r);
            // A link that belongs to no section is not a sublink and gives null.
            return section != nullptr ? RecGetOwner(R_ARC_TRONCON, section) : nullptr;
        }
        if (type != T_NOEUD) return nullptr;
        Record* parent = RecGetOwner(R_OBJAPP_OBJAPP, GetObjectCommonRecord(r));
        // A node bound to something other than a link has no super link; FGetObjectMaster answers
        // for that case.
        if (parent == nullptr || RecGetInt(parent, A_OBJAPP_TYPEAPP) != T_ARC) return nullptr;
        // The parent is a common record, while callers expect the link itself, so it is converted
        // back.
        return GetObjectSpecificRecord(parent);
    });
}

// Lists the nodes placed on the link, its sublinks, or with -1 both. Nodes are collected first and
// sublinks prepended after them, so the sublinks lead the combined list.
extern "C" VESK_API FObjectList* FGetObjectsOnLink(void* link, int code) {
    return RunExport<FObjectList*>(
        u"FGetObjectsOnLink", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            if (!f.Check(IsRecordOfType(T_ARC, link), FERR_NO_SUCH_LINK)) return nullptr;
            if (!f.Check(code == F_NODE_TYPE || code == F_LINK_TYPE || code == -1,
                         FERR_MODEL_OBJECT_TYPE))
                return nullptr;
            if (!IsRecordOfType(T_ARC, link)) return nullptr;
            Record* l = static_cast<Record*>(link);
            ResultCell* out = nullptr;
            if (code != F_LINK_TYPE)
                ForEachMember(R_OBJAPP_OBJAPP, GetObjectCommonRecord(l), [&](Record* bound) {
                    if (RecGetInt(bound, A_OBJAPP_TYPEAPP) == T_NOEUD)
                        out = PrependResult(GetObjectSpecificRecord(bound), out);
                });
            if (code != F_NODE_TYPE)
                ForEachMember(R_ARC_TRONCON, l, [&](Record* section) {
                    // Each section contributes its first sublink; a section without one adds
                    // nothing.
                    if (Record* sub = FirstMemberOrNull(R_TRONCON_ARC, section))
                        out = PrependResult(sub, out);
                });
            return WrapResultList(out);
        });
}

// Gives the object that a node or drawing is bound to, by way of the parent common record. An
// unbound object gives null.
extern "C" VESK_API void* FGetObjectMaster(void* object) {
    return RunExport<void*>(u"FGetObjectMaster", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        const int type = RecRegisteredType(object);
        if (!f.Check(type == T_NOEUD || type == T_HABILLAGE, FERR_NO_SUCH_OBJECT)) return nullptr;
        if (type != T_NOEUD && type != T_HABILLAGE) return nullptr;
        Record* parent =
            RecGetOwner(R_OBJAPP_OBJAPP, GetObjectCommonRecord(static_cast<Record*>(object)));
        // A link as parent means placed on the link and not bound to a master, so it gives null
        // here; for a node, FGetSuperLink returns that link.
        if (parent == nullptr || RecGetInt(parent, A_OBJAPP_TYPEAPP) == T_ARC) return nullptr;
        return GetObjectSpecificRecord(parent);
    });
}
