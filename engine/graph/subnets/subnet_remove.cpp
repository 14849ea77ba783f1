/*
 * Takes objects out of subnets with what hangs on them, and unfolds a folded subnet. Each removal
 * ends in RemoveObjectFromSubnetRecords, which drops the graphics and the membership and, in a
 * folded subnet, shows the object again and gives a node's links the representatives they now
 * need. The functions above it work out the dependants and go mostly through RemoveOne, which lets
 * non-members pass. Lists of new representative links are handed up to the caller; where a result
 * is freed on the spot, the object is of a kind that yields none.
 */
#include "graph/subnets/subnet_remove.h"

#include <vector>

#include "graph/delete/delete_services.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "graph/subnets/subnet_membership.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr int kObjectRemovedFromSubnet = 4099;

int KindOf(const Record* common) {
    return RecGetInt(common, A_OBJAPP_TYPEAPP);
}

// Links that get the code 2 are skipped both when a node leaves and when the subnet is unfolded:
// their visibility stays as it was and they get no representative.
bool IsTrunkLinkWithoutParent(Record* link) {
    Record* trunk = nullptr;
    return GetTrunkMembership(GetObjectCommonRecord(link), &trunk) == 2;
}

// Removes the member when it is one.
ResultCell* RemoveOne(Record* subnet, Record* common) {
    if (common == nullptr || IsObjectInSubnet(common, subnet) == 0) return nullptr;
    return RemoveObjectFromSubnetRecords(subnet, common);
}

// Used for rerouters and relaters. Only the removal of a node returns representative links, so
// freeing the results here loses nothing.
void RemoveEach(Record* subnet, const std::vector<Record*>& objects) {
    for (Record* o : objects)
        if (IsInSubnet(subnet, o)) FreeResultList(RemoveOne(subnet, GetObjectCommonRecord(o)));
}

// Rerouters of the node and relaters starting or ending at the object.
void RemoveNodeNeighbours(Record* subnet, Record* node) {
    RemoveEach(subnet, CollectMembers(R_NOEUD_INDIC, node));
    RemoveEach(subnet, CollectMembers(R_NOEUD_TRAITUNION_1, node));
    RemoveEach(subnet, CollectMembers(R_NOEUD_TRAITUNION_2, node));
}

void RemoveNodeLinks(Record* subnet, Record* node) {
    // Membership is tested link by link because taking out one link also takes out its bound
    // links, and those may hang on the same node.
    for (int rel : {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT})
        for (Record* l : CollectMembers(rel, node))
            if (IsInSubnet(subnet, l)) RemoveLinkDependentsFromSubnet(subnet, l);
}

// The links of a node leaving a folded subnet: each gets what it now needs to be seen from the
// node, for the node's end being `leaving`'s side.
ResultCell* RepresentNodeLinks(Record* subnet, Record* compactionNode, Record* node, bool leaving,
                               ResultCell* out) {
    for (Record* link : CollectMembers(leaving ? R_NOEUD_ARC_ORIG : R_NOEUD_ARC_EXT, node)) {
        if (IsTrunkLinkWithoutParent(link)) continue;
        Record* far = RecGetOwner(leaving ? R_NOEUD_ARC_EXT : R_NOEUD_ARC_ORIG, link);
        // The far end stays inside, so the link now crosses the border. With N to M inside a
        // subnet folded into C, N leaving makes N to C, which stands for N to M and keeps it
        // hidden. A loose end counts as outside.
        if (IsInSubnet(subnet, far)) {
            out = RepresentTowards(link, node, compactionNode, leaving, false, out);
            continue;
        }
        // Both ends are now outside this subnet. A link N to X that was shown as C to X loses that
        // representative. It is taken off first, so that it no longer hangs on the link being
        // deleted.
        if (Record* rep = RecGetOwner(R_ARC_ARC_SUBNETCOMP, link)) {
            RecRemoveMember(R_ARC_ARC_SUBNETCOMP, rep, link);
            DeleteLinkCascade(rep);
        }
        // Shown first, because RepresentTowards may hide it again. If the far end is folded into
        // F, N to F is made unless N belongs to that subnet too; with no such F the loop there
        // does nothing and the link stays visible.
        SetObjectGraphicsVisible(GetObjectCommonRecord(link), 1);
        if (far != nullptr)
            out = RepresentTowards(link, node, FindSubnetCompactionNode(far), leaving, true, out);
    }
    return out;
}

} // namespace

ResultCell* RemoveObjectFromSubnetRecords(Record* subnet, Record* common) {
    ReleaseSubnetElementGraphics(subnet, common);
    for (Record* m = RecFirstMember(R_OBJAPP_ELTSSRES, common); m != nullptr && m != common;
         m = RecNextMember(R_OBJAPP_ELTSSRES, m))
        if (RecGetOwner(R_SOUSRESEAU_ELTSSRES, m) == subnet) {
            // The walk must stop here, as the loop step would read the next member from the record
            // just deleted.
            RecDeleteELTSSRES(m);
            break;
        }
    Record* object = GetObjectSpecificRecord(common);
    if (IsEventClassEnabled(kObjectRemovedFromSubnet)) {
        const FEventParameter params[] = {EventObject(subnet), EventObject(object)};
        PostEngineEvent(RecGetOwner(R_RESEAU_OBJAPP, common), kObjectRemovedFromSubnet, params);
    }
    Record* compactionNode = GetSubnetCompactionNode(subnet);
    if (compactionNode == nullptr || object == nullptr) return nullptr;
    const int kind = object->tag;
    // Flags and poles are not shown again here; RemoveFlagAndPoleFromSubnet does that itself. A
    // link that still has a representative stays hidden behind it.
    if (kind == T_NOEUD || kind == T_HABILLAGE ||
        (kind == T_ARC && RecGetOwner(R_ARC_ARC_SUBNETCOMP, object) == nullptr))
        SetObjectGraphicsVisible(common, 1);
    if (kind != T_NOEUD) return nullptr;
    const CurrentNetScope scope(RecGetOwner(R_RESEAU_SOUSRESEAU, subnet));
    // New links of the first pass start at the node, so the second pass, which collects the links
    // ending there, does not meet them.
    ResultCell* out = RepresentNodeLinks(subnet, compactionNode, object, true, nullptr);
    return RepresentNodeLinks(subnet, compactionNode, object, false, out);
}

void RemoveFlagAndPoleFromSubnet(Record* subnet, Record* flagCommon) {
    Record* flag = GetObjectSpecificRecord(flagCommon);
    // Only the first pole of the flag is considered. Without one, poleCommon stays null, which
    // RemoveOne accepts.
    Record* pole = flag != nullptr ? FirstMemberOrNull(R_DRAPEAU_HAMPE, flag) : nullptr;
    Record* poleCommon = pole != nullptr ? GetObjectCommonRecord(pole) : nullptr;
    FreeResultList(RemoveOne(subnet, poleCommon));
    for (Record* c : CollectMembers(R_OBJAPP_OBJAPP, flagCommon))
        if (KindOf(c) == T_POINTOBJET) FreeResultList(RemoveOne(subnet, c));
    FreeResultList(RemoveOne(subnet, flagCommon));
    // Needed because RemoveObjectFromSubnetRecords makes only nodes, drawings and links visible
    // again.
    SetObjectGraphicsVisible(flagCommon, 1);
    if (poleCommon != nullptr) SetObjectGraphicsVisible(poleCommon, 1);
}

void RemoveDrawingAndPortsFromSubnet(Record* subnet, Record* drawingCommon) {
    for (Record* c : CollectMembers(R_OBJAPP_OBJAPP, drawingCommon))
        if (KindOf(c) == T_POINTOBJET) FreeResultList(RemoveOne(subnet, c));
    FreeResultList(RemoveOne(subnet, drawingCommon));
}

// Works from the inside out: bound links with their own dependants, then flags and ports,
// patterns, relaters and rerouters, and the link itself last. No list comes back, since none of
// these is a node.
void RemoveLinkDependentsFromSubnet(Record* subnet, Record* link) {
    Record* common = GetObjectCommonRecord(link);
    // One copy serves both loops: removal changes memberships, not the bindings between objects.
    const std::vector<Record*> children = CollectMembers(R_OBJAPP_OBJAPP, common);
    // For a link L with a bound link K that carries a flag, the flag and then K are gone before
    // anything of L is touched. Bound links outside the subnet are not entered, so their
    // dependants stay.
    for (Record* c : children)
        if (KindOf(c) == T_ARC && IsObjectInSubnet(c, subnet))
            RemoveLinkDependentsFromSubnet(subnet, GetObjectSpecificRecord(c));
    for (Record* c : children) {
        if (KindOf(c) == T_DRAPEAU) RemoveFlagAndPoleFromSubnet(subnet, c);
        if (KindOf(c) == T_POINTOBJET) FreeResultList(RemoveOne(subnet, c));
    }
    // Patterns go whether or not they were members: they are shown only with their link.
    for (Record* p : CollectMembers(R_ARC_MOTIF, link)) {
        Record* pc = GetObjectCommonRecord(p);
        if (IsObjectInSubnet(pc, subnet))
            FreeResultList(RemoveObjectFromSubnetRecords(subnet, pc));
        else
            ReleaseSubnetElementGraphics(subnet, pc);
    }
    RemoveEach(subnet, CollectMembers(R_ARC_TRAITUNION_1, link));
    RemoveEach(subnet, CollectMembers(R_ARC_TRAITUNION_2, link));
    RemoveEach(subnet, CollectMembers(R_ARC_INDIC_1, link));
    RemoveEach(subnet, CollectMembers(R_ARC_INDIC_2, link));
    FreeResultList(RemoveOne(subnet, common));
}

// Takes out a node reached through another object, with its flags, ports, links, rerouters and
// relaters. Nodes and drawings bound to it stay.
ResultCell* RemoveNodeDependentsFromSubnet(Record* subnet, Record* node) {
    Record* common = GetObjectCommonRecord(node);
    for (Record* c : CollectMembers(R_OBJAPP_OBJAPP, common)) {
        if (KindOf(c) == T_DRAPEAU) RemoveFlagAndPoleFromSubnet(subnet, c);
        if (KindOf(c) == T_POINTOBJET) FreeResultList(RemoveOne(subnet, c));
    }
    RemoveNodeLinks(subnet, node);
    RemoveNodeNeighbours(subnet, node);
    // The node goes last. In a folded subnet, taking out a link without a representative makes it
    // visible; the node's removal then hides it behind a new one if the far end is still inside.
    // The list returned holds those new links.
    return RemoveOne(subnet, common);
}

// Only boundNodes, boundDrawings and connectedNodes have an effect here. Links, rerouters and
// relaters of a node go with it whatever the other options say. Kinds without a case are left
// alone.
ResultCell* RemoveObjectAndDependantsFromSubnet(Record* subnet, Record* object,
                                                const SubnetInsertOptions& options) {
    Record* common = GetObjectCommonRecord(object);
    switch (object->tag) {
    case T_NOEUD:
    case T_HABILLAGE: {
        const bool node = object->tag == T_NOEUD;
        // Here the node goes before its links. Those with a far end still inside have their
        // representatives by the time they are taken out, and so stay hidden.
        ResultCell* out = RemoveOne(subnet, common);
        for (Record* c : CollectMembers(R_OBJAPP_OBJAPP, common)) {
            switch (KindOf(c)) {
            case T_NOEUD:
                // Applies to nodes bound to a drawing as well as to a node. Each can bring
                // representative links of its own, so its list is joined to the result.
                if (options.boundNodes && IsObjectInSubnet(c, subnet))
                    out = AppendResultList(
                        out, RemoveNodeDependentsFromSubnet(subnet, GetObjectSpecificRecord(c)));
                break;
            case T_DRAPEAU:
                if (node) RemoveFlagAndPoleFromSubnet(subnet, c);
                break;
            case T_HABILLAGE:
                if (options.boundDrawings && IsObjectInSubnet(c, subnet))
                    RemoveDrawingAndPortsFromSubnet(subnet, c);
                break;
            case T_POINTOBJET:
                FreeResultList(RemoveOne(subnet, c));
                break;
            default:
                break;
            }
        }
        if (node) {
            RemoveNodeLinks(subnet, object);
            RemoveNodeNeighbours(subnet, object);
        } else {
            // A drawing has no links or rerouters to follow it, only the relaters at either end.
            RemoveEach(subnet, CollectMembers(R_HABILLAGE_TRAITUNION_1, object));
            RemoveEach(subnet, CollectMembers(R_HABILLAGE_TRAITUNION_2, object));
        }
        return out;
    }
    case T_ARC: {
        RemoveLinkDependentsFromSubnet(subnet, object);
        if (!options.connectedNodes) return nullptr;
        ResultCell* out = nullptr;
        for (int rel : {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT}) {
            Record* end = RecGetOwner(rel, object);
            // A missing end answers false. So does the second round for a link whose two ends are
            // the same node, since the first round took that node out.
            if (IsInSubnet(subnet, end))
                out = AppendResultList(out, RemoveNodeDependentsFromSubnet(subnet, end));
        }
        return out;
    }
    case T_INDIC:
    case T_TRAITUNION:
        FreeResultList(RemoveOne(subnet, common));
        return nullptr;
    default:
        return nullptr;
    }
}

// Unfolds the subnet: the compaction node is deleted, then the members are shown and their links
// examined afresh. Returns the representative links that other folded subnets still call for, or
// null when this one is not folded.
ResultCell* ExpandSubnetCompactionNode(Record* subnet) {
    Record* compactionNode = GetSubnetCompactionNode(subnet);
    if (compactionNode == nullptr) return nullptr;
    for (int rel : {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT})
        for (Record* link : CollectMembers(rel, compactionNode)) {
            // Before the node goes, each of its links is cut from the link standing for it or,
            // failing that, from the first link it stands for. With N to M behind N to C, N to M
            // is freed this way, and the test for a representative further down finds none.
            if (Record* rep = RecGetOwner(R_ARC_ARC_SUBNETCOMP, link)) {
                RecRemoveMember(R_ARC_ARC_SUBNETCOMP, rep, link);
            } else if (Record* stood = FirstMemberOrNull(R_ARC_ARC_SUBNETCOMP, link)) {
                RecRemoveMember(R_ARC_ARC_SUBNETCOMP, link, stood);
            }
        }
    // With no events enabled the records are deleted directly; otherwise the deletion goes through
    // the notification.
    if (GetEventMask() != 0)
        NotifyObjectDeleted(compactionNode, 77);
    else
        DeleteNodeRecords(compactionNode);

    ResultCell* out = nullptr;
    std::vector<Record*> members;
    for (Record* m = RecFirstMember(R_SOUSRESEAU_ELTSSRES, subnet); m != nullptr && m != subnet;
         m = RecNextMember(R_SOUSRESEAU_ELTSSRES, m))
        if (Record* c = RecGetOwner(R_OBJAPP_ELTSSRES, m)) members.push_back(c);
    // Only drawings and nodes are shown directly. Links come back through the nodes they hang on,
    // so a link between a member and an outside node is covered too, member or not.
    for (Record* common : members) {
        Record* object = GetObjectSpecificRecord(common);
        if (object == nullptr) continue;
        if (object->tag == T_HABILLAGE) SetObjectGraphicsVisible(common, 1);
        if (object->tag != T_NOEUD) continue;
        SetObjectGraphicsVisible(common, 1);
        for (const bool leaving : {true, false})
            for (Record* link :
                 CollectMembers(leaving ? R_NOEUD_ARC_ORIG : R_NOEUD_ARC_EXT, object)) {
                if (IsTrunkLinkWithoutParent(link)) continue;
                SetObjectGraphicsVisible(GetObjectCommonRecord(link), 1);
                // A link that still has a representative gets no second one. This also stops a
                // link between two members, met once from each end, from being represented twice.
                if (RecGetOwner(R_ARC_ARC_SUBNETCOMP, link) != nullptr) continue;
                Record* far = RecGetOwner(leaving ? R_NOEUD_ARC_EXT : R_NOEUD_ARC_ORIG, link);
                // A far end that is not folded gives a null compaction node, so nothing is made
                // and the link stays visible. If it is folded into F, a link from the member to F
                // is made, unless the member is also in the subnet of F.
                if (far != nullptr)
                    out = RepresentTowards(link, object, FindSubnetCompactionNode(far), leaving,
                                           true, out);
            }
    }
    return out;
}

} // namespace vesk
