// FDeleteNode, FDeleteLink, FDeletePort and FDeleteTrunk. With the event mask 0 the cascade
// runs at once; otherwise the object is marked and its cascade runs when the deletion
// notification is dispatched, after the event procedures have seen it.
#include <vector>

#include "graph/delete/delete_cascades.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/query/port_position.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/result_list.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Each code travels with the object into NotifyObjectDeleted and is used only while the event mask
// is not 0; the immediate cascades take no code. Compaction links do not use kLinkDeleted, since
// DeleteCompactionLinkCascade sends its own code 65.
constexpr int kLinkDeleted = 68;
constexpr int kNodeDeleted = 70;
constexpr int kPortDeleted = 72;
constexpr int kTrunkDeleted = 76;
// A group's A_CLASSE_TYPECL holds the record type of its members, so these are compared with that
// attribute and not with the tag of the group, which is T_CLASSE for nodes, links and trunks
// alike.
constexpr int kNodeGroup = T_NOEUD;
constexpr int kLinkGroup = T_ARC;
constexpr int kTrunkGroup = T_FAISCEAU;

Record* AsRecord(const void* p) {
    return static_cast<Record*>(const_cast<void*>(p));
}

bool Deferred() {
    return GetEventMask() != 0;
}

// Both relations are asked with the link as owner. A link that is merely folded into another one
// is a member there and does not count.
bool IsCompactionLink(Record* link) {
    return FirstMemberOrNull(R_ARC_NOEUD, link) != nullptr ||
           FirstMemberOrNull(R_ARC_ARC_FOLDED, link) != nullptr;
}

// Goes from the membership to the common record that owns it, then to the node or link itself.
// Callers must test the result for null and for its tag before using it.
Record* MemberObject(Record* membership) {
    return GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_ELTCLASSE, membership));
}

// A node inside a compaction node needs the longer way: DeleteNodeCascade expands the compaction
// node when this is its last member, and otherwise first removes the representatives of links that
// leave it.
void DeleteNodeNow(Record* node) {
    if (RecGetOwner(R_NOEUD_NOEUD, node) != nullptr)
        DeleteNodeCascade(node);
    else
        DeleteNodeRecords(node);
}

void DeleteSingleNode(Record* node) {
    // Repeats the export's test because that one runs only while f.Checking() is true; without it
    // a compaction node would be deleted when checking is off.
    if (IsCompactionNode(node)) return;
    if (Deferred())
        NotifyObjectDeleted(node, kNodeDeleted);
    else
        DeleteNodeNow(node);
}

void DeleteNodeGroup(Record* group) {
    // The default group is handled by walking the records of type T_NOEUD, not the group's
    // memberships.
    if (group == GetDefaultNodeGroup()) {
        if (Deferred()) {
            Record* head = RecTypeHead(T_NOEUD);
            for (Record* n = RecFirstOfType(T_NOEUD); n != nullptr && n != head;
                 n = RecNextOfType(T_NOEUD, n))
                NotifyObjectDeleted(n, kNodeDeleted);
        } else {
            // Starts again from the first node on each pass. One cascade can remove further nodes,
            // for instance those attached to a link that goes with this node, so a saved successor
            // could already be gone.
            while (Record* n = RecFirstOfType(T_NOEUD))
                DeleteNodeNow(n);
        }
        return;
    }
    if (Deferred()) {
        // Stepping on from m after the call relies on the notification only marking the node,
        // which leaves its membership in place. The relation is a ring, so reaching the group
        // itself ends the walk.
        for (Record* m = RecLastMember(R_CLASSE_ELTCLASSE, group); m != nullptr && m != group;
             m = RecPrevMember(R_CLASSE_ELTCLASSE, m)) {
            Record* node = MemberObject(m);
            if (node != nullptr && node->tag == T_NOEUD && !IsCompactionNode(node))
                NotifyObjectDeleted(node, kNodeDeleted);
        }
        return;
    }
    while (Record* m = FirstMemberOrNull(R_CLASSE_ELTCLASSE, group)) {
        Record* node = MemberObject(m);
        // Has to leave the loop rather than skip: a member that is not deleted stays first and
        // would be fetched again without end.
        if (node == nullptr || node->tag != T_NOEUD) break; // a node group holds nodes only
        DeleteNodeNow(node);
    }
}

// Deletes one link; a compaction link gives back what it folds first.
void DeleteLinkNow(Record* link, int code) {
    // Tested before the mode, because DeleteCompactionLinkCascade must unfold its contents in both
    // modes and then chooses by itself between notification and immediate deletion.
    if (IsCompactionLink(link))
        DeleteCompactionLinkCascade(link);
    else if (Deferred())
        NotifyObjectDeleted(link, code);
    else
        DeleteLinkCascade(link);
}

// The trunk whose axis the link is: a member of a trunk bound to nothing.
Record* TrunkOfAxis(Record* link) {
    // Only membership result 2 yields the trunk. For any other result the answer is null, even if
    // the call has filled in a trunk; NoteTrunk is the one that accepts every kind of membership.
    Record* trunk = nullptr;
    return GetTrunkMembership(GetObjectCommonRecord(link), &trunk) == 2 ? trunk : nullptr;
}

// Must run before the link is deleted, while its membership can still be read. Each trunk is kept
// once: links from trunks A, B and A leave A and B in the list, so A is spread once.
void NoteTrunk(Record* link, std::vector<Record*>& trunks) {
    Record* trunk = nullptr;
    GetTrunkMembership(GetObjectCommonRecord(link), &trunk);
    if (trunk == nullptr) return;
    for (Record* t : trunks)
        if (t == trunk) return;
    trunks.push_back(trunk);
}

void DeleteLinkGroup(Record* group, std::vector<Record*>& trunks) {
    // No trunks are noted on this path, so FDeleteLink has nothing to spread after the default
    // group.
    if (group == GetDefaultLinkGroup()) {
        if (Deferred()) {
            Record* head = RecTypeHead(T_ARC);
            for (Record* l = RecFirstOfType(T_ARC); l != nullptr && l != head;) {
                // Taken before the call, because DeleteCompactionLinkCascade can create
                // representative links while this list is being walked.
                Record* next = RecNextOfType(T_ARC, l);
                // A link already on its way out is left to its own notification.
                if (FirstMemberOrNull(R_ARC_NOEUD, l) != nullptr && !IsObjectAbsent(l))
                    DeleteCompactionLinkCascade(l);
                else
                    NotifyObjectDeleted(l, kLinkDeleted);
                l = next;
            }
        } else {
            // Refetches the first link each time, since a cascade can also delete representatives
            // and an emptied compaction link. Representatives created while unfolding are links
            // too, so the same loop removes them.
            while (Record* l = RecFirstOfType(T_ARC)) {
                if (FirstMemberOrNull(R_ARC_NOEUD, l) != nullptr)
                    DeleteCompactionLinkCascade(l);
                else
                    DeleteLinkCascade(l);
            }
        }
        return;
    }
    if (Deferred()) {
        for (Record* m = RecLastMember(R_CLASSE_ELTCLASSE, group); m != nullptr && m != group;
             m = RecPrevMember(R_CLASSE_ELTCLASSE, m)) {
            Record* link = MemberObject(m);
            // Unlike the immediate loop below, this one can skip a foreign or already absent
            // member, because it moves on through m and not by emptying the group.
            if (link == nullptr || link->tag != T_ARC || IsObjectAbsent(link)) continue;
            NoteTrunk(link, trunks);
            DeleteLinkNow(link, kLinkDeleted);
        }
        return;
    }
    // Progress depends on each deleted link taking its membership with it, which brings the next
    // member to the front.
    while (Record* m = FirstMemberOrNull(R_CLASSE_ELTCLASSE, group)) {
        Record* link = MemberObject(m);
        if (link == nullptr || link->tag != T_ARC) break; // a link group holds links only
        NoteTrunk(link, trunks);
        DeleteLinkNow(link, kLinkDeleted);
    }
}

// Compares the port number with the end that touches this carrier: relation 1 of a relater goes
// with NUMPT1, relation 2 with NUMPT2. A relater from point 3 of one node to point 5 of another
// therefore blocks 3 on the first and 5 on the second. A pole likewise has one number for the
// object and another for the flag.
bool PoleOrRelaterUses(Record* carrier, int number) {
    auto anyInt = [number](int rel, Record* owner, int attr) {
        bool found = false;
        ForEachMember(rel, owner,
                      [&](Record* m) { found = found || RecGetInt(m, attr) == number; });
        return found;
    };
    switch (carrier->tag) {
    case T_NOEUD:
        return anyInt(R_NOEUD_HAMPE, carrier, A_HAMPE_POBJET) ||
               anyInt(R_NOEUD_TRAITUNION_1, carrier, A_TRAITUNION_NUMPT1) ||
               anyInt(R_NOEUD_TRAITUNION_2, carrier, A_TRAITUNION_NUMPT2);
    case T_ARC:
        return anyInt(R_ARC_HAMPE, carrier, A_HAMPE_POBJET) ||
               anyInt(R_ARC_TRAITUNION_1, carrier, A_TRAITUNION_NUMPT1) ||
               anyInt(R_ARC_TRAITUNION_2, carrier, A_TRAITUNION_NUMPT2);
    case T_DRAPEAU:
        return anyInt(R_DRAPEAU_HAMPE, carrier, A_HAMPE_PDRAPEAU) ||
               anyInt(R_DRAPEAU_TRAITUNION_1, carrier, A_TRAITUNION_NUMPT1) ||
               anyInt(R_DRAPEAU_TRAITUNION_2, carrier, A_TRAITUNION_NUMPT2);
    case T_HABILLAGE:
        return anyInt(R_HABILLAGE_TRAITUNION_1, carrier, A_TRAITUNION_NUMPT1) ||
               anyInt(R_HABILLAGE_TRAITUNION_2, carrier, A_TRAITUNION_NUMPT2);
    default:
        return false;
    }
}

// Looks only at the carrier's graphic in the default space; with no graphic there, no label counts
// as using the port. The number is stored on the property that owns the label, so a label without
// one is passed over.
bool LabelUses(Record* carrierCommon, int number) {
    Record* graphic = FindObjectGraphic(carrierCommon, GetDefaultSpace());
    if (graphic == nullptr) return false;
    bool found = false;
    ForEachMember(R_OBJGRAPH_TEXTEGRAPH, graphic, [&](Record* label) {
        Record* property = RecGetOwner(R_VARAPP_TEXTEGRAPH, label);
        found = found || (property != nullptr && RecGetInt(property, A_VARAPP_PTATT) == number);
    });
    return found;
}

// Whether something still hangs on the port: a label, a link end, a pole or a relater.
bool IsPortInUse(Record* port, Record* carrierCommon) {
    Record* carrier = GetObjectSpecificRecord(carrierCommon);
    if (carrier == nullptr) return false;
    const int number = RecGetInt(port, A_POINTOBJET_NUM);
    // The kind decides what the number is compared with, so a label on number 3 does not hold back
    // a link port that is also number 3. Kinds not listed count as unused.
    switch (RecGetInt(port, A_POINTOBJET_TYPEPOINT)) {
    case kLabelPortKind:
        return LabelUses(carrierCommon, number);
    case kLinkPortPointKind: {
        if (carrier->tag != T_NOEUD) return false;
        bool found = false;
        // Links starting at the node are matched by their origin port and links ending there by
        // their extremity port. A link that only has the same number at its far end does not
        // match.
        ForEachMember(R_NOEUD_ARC_ORIG, carrier,
                      [&](Record* l) { found = found || RecGetInt(l, A_ARC_PORIG) == number; });
        ForEachMember(R_NOEUD_ARC_EXT, carrier,
                      [&](Record* l) { found = found || RecGetInt(l, A_ARC_PEXT) == number; });
        return found;
    }
    case kPolePortKind:
        return PoleOrRelaterUses(carrier, number);
    default:
        return false;
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FDeleteNode(void* object) {
    RunExport(u"FDeleteNode", [&](CallFrame& f) {
        // Null is dropped before f.Enter(), so it is neither checked nor journalled. FDeleteLink
        // differs: there null is dropped only when checking is off.
        if (object == nullptr) return;
        if (!f.Enter()) return;
        Record* r = AsRecord(object);
        if (f.Checking()) {
            if (IsRecordOfType(T_CLASSE, r)) {
                if (f.Check(!IsBeingDeleted(r), FERR_NO_SUCH_OBJECT_OR_GROUP))
                    f.Check(RecGetInt(r, A_CLASSE_TYPECL) == kNodeGroup, FERR_GROUP_TYPE);
            } else if (f.CheckRecord(T_NOEUD, r, FERR_NO_SUCH_OBJECT_OR_GROUP)) {
                f.Check(!IsCompactionNode(r), FERR_COMPACTION_NODE_DELETION);
                f.Check(RecGetOwner(R_SOUSRESEAU_NOEUD, r) == nullptr,
                        FERR_COMPACTION_NODE_NOT_DELETABLE);
            }
        }
        if (f.Rejected()) return;
        // Journalled before the deletion, while the record can still be read.
        f.Journal({JournalObject(r)});
        if (r->tag == T_CLASSE)
            DeleteNodeGroup(r);
        else
            DeleteSingleNode(r);
    });
}

extern "C" VESK_API void FDeleteLink(void* object) {
    RunExport(u"FDeleteLink", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.Checking() && object == nullptr) return;
        Record* r = AsRecord(object);
        if (f.Checking()) {
            if (IsRecordOfType(T_CLASSE, r)) {
                if (f.Check(!IsBeingDeleted(r), FERR_NO_SUCH_OBJECT_OR_GROUP))
                    f.Check(RecGetInt(r, A_CLASSE_TYPECL) == kLinkGroup, FERR_GROUP_TYPE);
            } else {
                f.CheckRecord(T_ARC, r, FERR_NO_SUCH_OBJECT_OR_GROUP);
            }
        }
        if (f.Rejected()) return;
        f.Journal({JournalObject(r)});

        // Filled before the links go and used at the end, for trunks that lose links but remain.
        std::vector<Record*> trunks;
        if (r->tag == T_CLASSE) {
            DeleteLinkGroup(r, trunks);
        } else if (IsCompactionLink(r)) {
            // Settled before the axis test, so a compaction link is unfolded and never takes a
            // trunk with it here.
            DeleteCompactionLinkCascade(r);
            return;
        } else if (Record* trunk = TrunkOfAxis(r)) {
            // A trunk does not outlive its axis.
            if (Deferred())
                NotifyObjectDeleted(trunk, kTrunkDeleted);
            else
                DeleteTrunkGroup(trunk);
            return;
        } else {
            NoteTrunk(r, trunks);
            DeleteLinkNow(r, kLinkDeleted);
        }
        // A noted trunk may have gone meanwhile: deleting a link deletes the nodes attached to it,
        // and those delete their trunks. The registered type is looked up first so that a dead
        // pointer is not spread.
        for (Record* trunk : trunks)
            if (RecRegisteredType(trunk) == T_CLASSE) SpreadTrunkLinks(trunk);
    });
}

extern "C" VESK_API void FDeletePort(void* portHandle) {
    RunExport(u"FDeletePort", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* port = AsRecord(portHandle);
        if (f.Checking()) {
            // Anything but a live port is no such object here.
            if (!f.CheckRecord(T_POINTOBJET, port, FERR_NO_SUCH_OBJECT)) return;
            if (!f.CheckCurrentNet()) return;
        }
        Record* common = GetObjectCommonRecord(port);
        // A port is a sub-object, so the owner of its common record is the common record of the
        // object carrying it.
        Record* carrierCommon = RecGetOwner(R_OBJAPP_OBJAPP, common);
        // Use is examined only while checking; with checking off the port goes even if a link end
        // or label still refers to its number.
        if (f.Checking() && carrierCommon != nullptr &&
            !f.Check(!IsPortInUse(port, carrierCommon), FERR_DELETION))
            return;
        // Identifies the port by carrier, number and kind, all read before the cascade destroys
        // the port record.
        f.Journal({JournalObject(GetObjectSpecificRecord(carrierCommon)),
                   JournalInt(RecGetInt(port, A_POINTOBJET_NUM)),
                   JournalInt(RecGetInt(port, A_POINTOBJET_TYPEPOINT))});
        if (Deferred())
            NotifyObjectDeleted(port, kPortDeleted);
        else
            DeletePortCascade(port);
    });
}

extern "C" VESK_API void FDeleteTrunk(void* group) {
    RunExport(u"FDeleteTrunk", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* r = AsRecord(group);
        if (f.Checking())
            f.Check(IsRecordOfType(T_CLASSE, r) && !IsBeingDeleted(r) &&
                        RecGetInt(r, A_CLASSE_TYPECL) == kTrunkGroup,
                    FERR_NO_SUCH_TRUNK);
        if (f.Rejected()) return;
        f.Journal({JournalObject(r)});
        // Either way the links go with the trunk, as DeleteTrunkGroup runs the link cascade on its
        // members before removing the group.
        if (Deferred())
            NotifyObjectDeleted(r, kTrunkDeleted);
        else
            DeleteTrunkGroup(r);
    });
}
