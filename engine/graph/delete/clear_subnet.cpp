// FClearSubnet and FDeleteSubnet: a subnet loses its members, or goes itself; the objects stay.
#include <cstdarg>
#include <vector>

#include "graph/delete/delete_cascades.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "graph/subnets/subnet_insert.h"
#include "graph/subnets/subnet_membership.h"
#include "graph/subnets/subnet_remove.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Takes a subnet apart while its member objects stay in the net. Both exports decode their
// attribute list, check and journal the call, and make the subnet's net current. Clearing removes
// the compaction node's links, builds representatives for links that cross into other folded
// subnets, then releases the members one by one. Deleting first expands a folded subnet, then
// deletes or announces it. Links produced on the way pass through FinishLinks, which posts their
// events before applying the caller's attributes.
constexpr int kPerObjectCodesBit = 16;
constexpr int kLinkDeleted = 68;
constexpr int kSubnetDeleted = 75;
constexpr int kObjectRemovedFromSubnet = 4099;

Record* AsRecord(void* p) {
    return static_cast<Record*>(p);
}

// The folded subnet's compaction node keeps no link: what its links stood for is set free first.
void DeleteCompactionNodeLinks(Record* compactionNode) {
    for (int rel : {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT})
        for (Record* link : CollectMembers(rel, compactionNode)) {
            if (IsObjectAbsent(link)) continue;
            // The relation is undone in both directions: the link may have a representative of its
            // own, and may itself stand for several others.
            if (Record* rep = RecGetOwner(R_ARC_ARC_SUBNETCOMP, link))
                RecRemoveMember(R_ARC_ARC_SUBNETCOMP, rep, link);
            while (Record* stood = FirstMemberOrNull(R_ARC_ARC_SUBNETCOMP, link))
                RecRemoveMember(R_ARC_ARC_SUBNETCOMP, link, stood);
            if (GetEventMask() == 0)
                DeleteLinkCascade(link);
            else
                NotifyObjectDeleted(link,
                                    (GetEventMask() & kPerObjectCodesBit) != 0 ? kLinkDeleted : 0);
        }
}

// Links from member nodes to nodes outside that lie folded in other subnets: each needs its
// chain of representative links once the subnet no longer holds the node.
ResultCell* RepresentCrossingLinks(Record* subnet) {
    // The result chain is handed to each RepresentTowards call and replaced by what it returns, so
    // it grows across all members; it stays null when no link qualifies.
    ResultCell* out = nullptr;
    for (Record* m : CollectMembers(R_SOUSRESEAU_ELTSSRES, subnet)) {
        Record* node = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_ELTSSRES, m));
        if (node == nullptr || node->tag != T_NOEUD) continue;
        for (const bool leaving : {true, false})
            for (Record* link :
                 CollectMembers(leaving ? R_NOEUD_ARC_ORIG : R_NOEUD_ARC_EXT, node)) {
                // Links that are themselves members or already absent need no representative.
                if (IsInSubnet(subnet, link) || IsObjectAbsent(link)) continue;
                Record* trunk = nullptr;
                if (GetTrunkMembership(GetObjectCommonRecord(link), &trunk) == 2) continue;
                // A link that already has a representative is not given a second one.
                if (RecGetOwner(R_ARC_ARC_SUBNETCOMP, link) != nullptr) continue;
                // For a link from member A to outside node B, leaving is true and the far end is
                // B, read through the opposite relation.
                Record* far = RecGetOwner(leaving ? R_NOEUD_ARC_EXT : R_NOEUD_ARC_ORIG, link);
                // A link between two members stays inside.
                if (far == nullptr || IsInSubnet(subnet, far)) continue;
                out =
                    RepresentTowards(link, node, FindSubnetCompactionNode(far), leaving, true, out);
            }
    }
    return out;
}

// Drawings are shown by themselves and nodes together with their links; for other kinds nothing is
// done, so a link comes back through its end nodes.
void ShowAgain(Record* common) {
    Record* object = GetObjectSpecificRecord(common);
    if (object == nullptr) return;
    if (object->tag == T_HABILLAGE) SetObjectGraphicsVisible(common, 1);
    if (object->tag != T_NOEUD) return;
    SetObjectGraphicsVisible(common, 1);
    for (int rel : {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT})
        ForEachMember(rel, object, [](Record* link) {
            // A link that is represented by another stays as it is, since the representative is
            // drawn in its place.
            if (RecGetOwner(R_ARC_ARC_SUBNETCOMP, link) == nullptr)
                SetObjectGraphicsVisible(GetObjectCommonRecord(link), 1);
        });
}

ResultCell* ClearSubnet(Record* subnet) {
    // Null means the subnet is not folded; then there are no such links to delete and no members
    // to show again.
    Record* compactionNode = GetSubnetCompactionNode(subnet);
    if (compactionNode != nullptr) DeleteCompactionNodeLinks(compactionNode);
    // This must run before the members leave, because it walks the member list and tests
    // membership to tell inner links from crossing ones.
    ResultCell* links = RepresentCrossingLinks(subnet);
    while (Record* m = FirstMemberOrNull(R_SOUSRESEAU_ELTSSRES, subnet)) {
        Record* common = RecGetOwner(R_OBJAPP_ELTSSRES, m);
        // The graphics are released while the membership record still exists; it is deleted next.
        if (common != nullptr) ReleaseSubnetElementGraphics(subnet, common);
        RecDeleteELTSSRES(m);
        // A membership without an object is just deleted, with no event and nothing to show.
        if (common == nullptr) continue;
        if (IsEventClassEnabled(kObjectRemovedFromSubnet)) {
            const FEventParameter params[] = {EventObject(subnet),
                                              EventObject(GetObjectSpecificRecord(common))};
            // The event follows the deletion of the membership, so the object has already left the
            // subnet when it is posted.
            PostEngineEvent(RecGetOwner(R_RESEAU_OBJAPP, common), kObjectRemovedFromSubnet, params);
        }
        // Only the subnet's own fold hid its members.
        if (compactionNode != nullptr) ShowAgain(common);
    }
    while (Record* a = FirstMemberOrNull(R_SOUSRESEAU_OBJSSRES, subnet))
        RecDeleteOBJSSRES(a);
    return links;
}

// The checks both exports start with; false when the call ends.
bool CheckSubnet(CallFrame& f, void* subnet, const AttrList& list) {
    // False covers a failed entry, a refused handle and an absent subnet alike, and in each case
    // nothing has been journaled.
    if (!f.Enter() || !f.CheckRecord(T_SOUSRESEAU, subnet, FERR_NO_SUCH_SUBNETWORK)) return false;
    // Unchecked, what is no live subnet is still never touched.
    if (!IsRecordOfType(T_SOUSRESEAU, subnet) || IsObjectAbsent(subnet)) return false;
    f.Journal({JournalObject(subnet)}, &list);
    return true;
}

void FinishLinks(CallFrame& f, ResultCell* links, const AttrList& list) {
    PostRepresentativeLinkEvents(links);
    ApplyAttributesToRepresentativeLinks(f, links, list);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FClearSubnet(void* subnetHandle, ...) {
    va_list args;
    va_start(args, subnetHandle);
    // The arguments are read here because va_start works only in the variadic function itself, not
    // inside the lambda, which uses the decoded list.
    const AttrList list = DecodeAttrListArgs(args, SubnetListRules(true));
    va_end(args);
    RunExport(u"FClearSubnet", [&](CallFrame& f) {
        if (!CheckSubnet(f, subnetHandle, list)) return;
        Record* subnet = AsRecord(subnetHandle);
        // The scope object lives until the lambda ends, so it also covers the events and
        // attributes handled by FinishLinks.
        const CurrentNetScope scope(RecGetOwner(R_RESEAU_SOUSRESEAU, subnet));
        FinishLinks(f, ClearSubnet(subnet), list);
    });
}

extern "C" VESK_API void FDeleteSubnet(void* subnetHandle, ...) {
    va_list args;
    va_start(args, subnetHandle);
    const AttrList list = DecodeAttrListArgs(args, SubnetListRules(true));
    va_end(args);
    RunExport(u"FDeleteSubnet", [&](CallFrame& f) {
        if (!CheckSubnet(f, subnetHandle, list)) return;
        Record* subnet = AsRecord(subnetHandle);
        const CurrentNetScope scope(RecGetOwner(R_RESEAU_SOUSRESEAU, subnet));
        // Expanding comes before the deletion, while the subnet still exists. A subnet that is not
        // folded has no links to finish.
        if (GetSubnetCompactionNode(subnet) != nullptr)
            FinishLinks(f, ExpandSubnetCompactionNode(subnet), list);
        if (GetEventMask() == 0)
            DeleteSubnetCascade(subnet);
        else
            NotifyObjectDeleted(subnet, kSubnetDeleted);
    });
}
