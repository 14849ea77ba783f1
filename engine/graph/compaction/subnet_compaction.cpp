// FCreateSubnetCompactionNode: a whole subnet folded into one node.
#include <cstdarg>
#include <vector>

#include "graph/compaction/compaction.h"
#include "graph/compaction/compaction_attributes.h"
#include "graph/create/node_create.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/query/object_sets.h"
#include "graph/subnets/subnet_membership.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kSubnetCompactionNodeCreated = 47;

// The members of the subnet (common records), in chain order.
std::vector<Record*> Members(Record* subnet) {
    // Gives a separate copy of the chain, so callers can go on to create links and change records
    // while looping over it.
    std::vector<Record*> out;
    ForEachMember(R_SOUSRESEAU_ELTSSRES, subnet, [&](Record* m) {
        if (Record* common = RecGetOwner(R_OBJAPP_ELTSSRES, m)) out.push_back(common);
    });
    return out;
}

// A member that some other fold already hides.
bool IsFoldedMember(Record* common) {
    // Members of every kind are tested for a folded subnet first. After that only nodes and links
    // can count as folded, each through its own relations.
    if (FindSubnetCompactionNode(common) != nullptr) return true;
    Record* object = GetObjectSpecificRecord(common);
    if (object == nullptr) return false;
    if (object->tag == T_NOEUD) return IsCompactedNode(object);
    if (object->tag != T_ARC) return false;
    return RecGetOwner(R_ARC_ARC_NODECOMP, object) != nullptr ||
           RecGetOwner(R_ARC_ARC_SUBNETCOMP, object) != nullptr ||
           RecGetOwner(R_ARC_ARC_FOLDED, object) != nullptr;
}

bool IsTrunkLinkWithoutParent(Record* link) {
    Record* trunk = nullptr;
    return GetTrunkMembership(GetObjectCommonRecord(link), &trunk) == 2;
}

// Whether a link to this node stays inside the fold or is already represented elsewhere.
bool NeedsNoRepresentative(Record* end, Record* subnet) {
    // A missing end gives false, so a link that is open on its far side still gets a
    // representative.
    return end != nullptr && (IsObjectInSubnet(GetObjectCommonRecord(end), subnet) != 0 ||
                              IsCompactedNode(end) || FindSubnetCompactionNode(end) != nullptr);
}

} // namespace

// Gives each link that crosses the subnet's border a representative on the compaction node. The
// node must already be attached to its subnet, otherwise the function returns without doing
// anything.
void FoldSubnetLinks(Record* compactionNode) {
    Record* subnet = RecGetOwner(R_SOUSRESEAU_NOEUD, compactionNode);
    if (subnet == nullptr) return;
    const CurrentNetScope scope(RecGetOwner(R_RESEAU_SOUSRESEAU, subnet));
    for (Record* common : Members(subnet)) {
        Record* n = GetObjectSpecificRecord(common);
        // Links that are members themselves are passed over here, because links are reached
        // through the end nodes.
        if (n == nullptr || n->tag != T_NOEUD) continue;
        std::vector<Record*> leaving;
        std::vector<Record*> arriving;
        // Both chains are copied before a representative is created, so that no chain is walked
        // while links are being added.
        ForEachMember(R_NOEUD_ARC_ORIG, n, [&](Record* l) { leaving.push_back(l); });
        ForEachMember(R_NOEUD_ARC_EXT, n, [&](Record* l) { arriving.push_back(l); });
        for (Record* l : leaving) {
            // A link from member n to an outside node e is represented from the compaction node to
            // e. A link between two members is skipped in this loop and in the next, since its far
            // end is in the subnet.
            Record* e = RecGetOwner(R_NOEUD_ARC_EXT, l);
            if (!IsTrunkLinkWithoutParent(l) && !NeedsNoRepresentative(e, subnet))
                CreateSubnetRepresentativeLink(l, compactionNode, e);
        }
        for (Record* l : arriving) {
            // The mirror case: the outside node o stays the origin and the compaction node becomes
            // the extremity.
            Record* o = RecGetOwner(R_NOEUD_ARC_ORIG, l);
            if (!IsTrunkLinkWithoutParent(l) && !NeedsNoRepresentative(o, subnet))
                CreateSubnetRepresentativeLink(l, o, compactionNode);
        }
    }
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateSubnetCompactionNode(void* subnetHandle, double x, double y, ...) {
    va_list args;
    va_start(args, y);
    const AttrList list = DecodeAttrListArgs(args, CompactionNodeListRules());
    va_end(args);
    return RunExport<void*>(u"FCreateSubnetCompactionNode", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter() || !f.CheckRecord(T_SOUSRESEAU, subnetHandle, FERR_NO_SUCH_SUBNETWORK) ||
            !f.CheckFinite({x, y}))
            return nullptr;
        if (!IsRecordOfType(T_SOUSRESEAU, subnetHandle) || IsObjectAbsent(subnetHandle))
            return nullptr;
        auto* subnet = static_cast<Record*>(subnetHandle);
        // A subnet has at most one compaction node, so an existing one refuses the call.
        const bool unfolded = FirstMemberOrNull(R_SOUSRESEAU_NOEUD, subnet) == nullptr;
        if (!f.Check(unfolded, FERR_SUBNETWORK_COMPACTED) || !unfolded) return nullptr;
        // The same list serves the fold check here and the hiding at the end.
        const std::vector<Record*> members = Members(subnet);
        // One folded member refuses the whole call before anything is journalled or created. The
        // second test stops the call even when Check lets the failure pass.
        for (Record* common : members)
            if (!f.Check(!IsFoldedMember(common), FERR_SUBNETWORK_OBJECT_COMPACTED) ||
                IsFoldedMember(common))
                return nullptr;
        f.Journal({JournalObject(subnet), JournalDouble(x), JournalDouble(y)}, &list);

        // The net comes from the subnet, not from the current net, which may be another one or
        // none.
        Record* net = RecGetOwner(R_RESEAU_SOUSRESEAU, subnet);
        Record* s = CreateCompactionNodeRecords(net, x, y);
        // Has to precede FoldSubnetLinks, which finds the subnet through this relation.
        RecInsertMember(R_SOUSRESEAU_NOEUD, subnet, s);
        // Goes to the current net when there is one, else to the net that owns the subnet.
        f.PostEvent(GetCurrentNet() != nullptr ? GetCurrentNet() : net,
                    kSubnetCompactionNodeCreated,
                    {EventObject(s), EventObject(subnet), EventDouble(x), EventDouble(y)});

        // As the links do not exist yet, their part of the list is kept until FoldSubnetLinks has
        // made them.
        const auto [nodePart, linkPart] = SplitAtLinkAttributes(list);
        ApplyCompactionNodePart(s, nodePart);
        FoldSubnetLinks(s);
        ApplyCompactionLinkPart(f, ListNodeLinks(s), linkPart, s, &nodePart);
        // Flags and ports are left out because SetObjectGraphicsVisible reaches them from the
        // element that carries them.
        for (Record* member : members) {
            const int kind = RecGetInt(member, A_OBJAPP_TYPEAPP);
            if (kind == T_NOEUD || kind == T_ARC || kind == T_HABILLAGE)
                SetObjectGraphicsVisible(member, 0);
        }
        BuildObjectGraphicsInSubnetSpaces(subnet, GetObjectCommonRecord(s));
        return s;
    });
}
