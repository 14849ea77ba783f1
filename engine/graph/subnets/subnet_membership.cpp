/*
 * Adds objects to subnets, answers whether they belong to one, and keeps the links of a folded
 * subnet in step. AddObjectToSubnet makes the membership, the graphics and the event, and then, if
 * the subnet is folded, hides the object and hands each link of a node to FoldNodeLink. That
 * leaves the link alone, hides it, or has RepresentTowards make representative links. In
 * R_ARC_ARC_SUBNETCOMP the representative is the owner and the link it stands for is the member,
 * so a representative can itself have a representative.
 */
#include "graph/subnets/subnet_membership.h"

#include <vector>

#include "display/render/graphic_object.h"
#include "display/spaces/spaces.h"
#include "graph/create/link_create.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr int kObjectAddedToSubnet = 4098;

// Whether the far end already leads into the folded subnet: it is its compaction node or the
// compaction node of a subnet that holds it, and so on outwards.
bool LeadsToCompactionNode(Record* end, Record* compactionNode) {
    // Each round moves one folded subnet outwards. With S1 folded into C1, and C1 held by S2
    // folded into C2, the ends C1 and C2 both answer true for C1. The limit of 64 ends the walk
    // should the memberships run in a circle.
    for (int depth = 0; compactionNode != nullptr && depth < 64; ++depth) {
        if (end == compactionNode) return true;
        compactionNode = FindSubnetCompactionNode(compactionNode);
    }
    return false;
}

// Only the returned code counts; the trunk handed back through the pointer is ignored.
// FoldNodeLink leaves a link that gets 2 untouched.
bool IsTrunkLinkWithoutParent(Record* link) {
    Record* trunk = nullptr;
    return GetTrunkMembership(GetObjectCommonRecord(link), &trunk) == 2;
}

// When leaving is set the folded node is the link's origin, so the far end is its extremity.
// RepresentTowards is told the opposite direction because its node is the far end, while the
// compaction node takes the folded node's place.
ResultCell* FoldNodeLink(Record* subnet, Record* compactionNode, Record* link, bool leaving,
                         ResultCell* out) {
    if (IsTrunkLinkWithoutParent(link)) return out;
    Record* end = RecGetOwner(leaving ? R_NOEUD_ARC_EXT : R_NOEUD_ARC_ORIG, link);
    if (end != nullptr && LeadsToCompactionNode(end, compactionNode)) return out;
    if (end != nullptr) {
        // A far end that is already folded, into a compacted node or into a different subnet,
        // leaves the link as it is.
        if (IsCompactedNode(end)) return out;
        Record* folder = FindSubnetCompactionNode(end);
        if (folder != nullptr && folder != compactionNode) return out;
    }
    if (end == nullptr || !IsObjectInSubnet(GetObjectCommonRecord(end), subnet))
        return RepresentTowards(link, end, compactionNode, !leaving, false, out);
    // Both ends are now inside: the link no longer crosses the border, and it stays hidden
    // with its folded nodes.
    if (Record* rep = RecGetOwner(R_ARC_ARC_SUBNETCOMP, link)) {
        RecRemoveMember(R_ARC_ARC_SUBNETCOMP, rep, link);
        DeleteLinkCascade(rep);
    }
    SetObjectGraphicsVisible(GetObjectCommonRecord(link), 0);
    return out;
}

} // namespace

// A member chain closes on its owner, so the walk stops on meeting the owner again, which for an
// empty chain can be at once.
int IsObjectInSubnet(const Record* common, const Record* subnet) {
    if (common == nullptr || subnet == nullptr) return 0;
    for (Record* m = RecFirstMember(R_OBJAPP_ELTSSRES, common); m != nullptr && m != common;
         m = RecNextMember(R_OBJAPP_ELTSSRES, m))
        if (RecGetOwner(R_SOUSRESEAU_ELTSSRES, m) == subnet) return 1;
    return 0;
}

bool IsInSubnet(const Record* subnet, Record* object) {
    return object != nullptr && IsObjectInSubnet(GetObjectCommonRecord(object), subnet) != 0;
}

Record* GetSubnetCompactionNode(const Record* subnet) {
    Record* node = RecFirstMember(R_SOUSRESEAU_NOEUD, subnet);
    if (node == nullptr || node == subnet || IsObjectAbsent(node)) return nullptr;
    return node;
}

void BuildObjectGraphicsInSubnetSpaces(Record* subnet, Record* common) {
    for (Record* a = RecFirstMember(R_SOUSRESEAU_SSRESESP, subnet); a != nullptr && a != subnet;
         a = RecNextMember(R_SOUSRESEAU_SSRESESP, a))
        if (Record* space = RecGetOwner(R_ESPACE_SSRESESP, a))
            BuildElementGraphic(subnet, common, space);
}

ResultCell* RepresentTowards(Record* link, Record* node, Record* compactionNode, bool nodeIsOrigin,
                             bool checkFirst, ResultCell* out) {
    // Say N lies outside S1, folded into C1, and C1 is in S2, folded into C2. The first round
    // makes N to C1 for the link, the second N to C2 for N to C1. Each creation hides the link it
    // stands for, so the outermost one stays visible and comes first in the list. If N is in S2,
    // the loop stops after N to C1.
    Record* represented = link;
    for (int depth = 0; compactionNode != nullptr && depth < 64; ++depth) {
        Record* subnet = RecGetOwner(R_SOUSRESEAU_NOEUD, compactionNode);
        if ((depth > 0 || checkFirst) &&
            (subnet == nullptr ||
             (node != nullptr && IsObjectInSubnet(GetObjectCommonRecord(node), subnet))))
            break;
        Record* rep = nodeIsOrigin
                          ? CreateSubnetRepresentativeLink(represented, node, compactionNode)
                          : CreateSubnetRepresentativeLink(represented, compactionNode, node);
        out = PrependResult(rep, out);
        represented = rep;
        compactionNode = FindSubnetCompactionNode(compactionNode);
    }
    return out;
}

Record* CreateSubnetRepresentativeLink(Record* link, Record* origin, Record* extremity) {
    Record* rep = CreateDefaultLink(origin, extremity);
    RecInsertMember(R_ARC_ARC_SUBNETCOMP, rep, link);
    SetObjectGraphicsVisible(GetObjectCommonRecord(link), 0);
    return rep;
}

int IsShowableInSubnet(const Record* subnet, Record* object) {
    Record* common =
        object != nullptr && object->tag == T_OBJAPP ? object : GetObjectCommonRecord(object);
    // Without a common record there are no memberships to consult, so nothing speaks against
    // showing the object.
    if (common == nullptr) return 1;
    bool hiddenByAnother = false;
    ForEachSubnetOf(common, [&](Record* other) {
        if (other != subnet && GetSubnetCompactionNode(other) != nullptr) hiddenByAnother = true;
    });
    if (hiddenByAnother) return 0;
    Record* specific = GetObjectSpecificRecord(common);
    if (specific == nullptr) return 1;
    if (specific->tag == T_NOEUD && IsCompactedNode(specific)) return 0;
    if (specific->tag == T_ARC && (RecGetOwner(R_ARC_ARC_NODECOMP, specific) != nullptr ||
                                   RecGetOwner(R_ARC_ARC_SUBNETCOMP, specific) != nullptr))
        return 0;
    return 1;
}

ResultCell* AddObjectToSubnet(Record* subnet, Record* common) {
    RecCreateELTSSRES(subnet, common);
    BuildObjectGraphicsInSubnetSpaces(subnet, common);
    Record* object = GetObjectSpecificRecord(common);
    if (IsEventClassEnabled(kObjectAddedToSubnet)) {
        const FEventParameter params[] = {EventMarker(), EventObject(subnet), EventObject(object)};
        PostEngineEvent(RecGetOwner(R_RESEAU_OBJAPP, common), kObjectAddedToSubnet, params);
    }
    Record* compactionNode = GetSubnetCompactionNode(subnet);
    if (compactionNode == nullptr) return nullptr;
    // Hiding applies to any kind of object, but only a node has links to fold, so other kinds
    // return no list.
    SetObjectGraphicsVisible(common, 0);
    if (object == nullptr || object->tag != T_NOEUD) return nullptr;

    const CurrentNetScope scope(RecGetOwner(R_RESEAU_SOUSRESEAU, subnet));
    ResultCell* out = nullptr;
    for (const bool leaving : {true, false}) {
        std::vector<Record*> links;
        ForEachMember(leaving ? R_NOEUD_ARC_ORIG : R_NOEUD_ARC_EXT, object,
                      [&](Record* l) { links.push_back(l); });
        for (Record* link : links)
            out = FoldNodeLink(subnet, compactionNode, link, leaving, out);
    }
    return out;
}

} // namespace vesk
