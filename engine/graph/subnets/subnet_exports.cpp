// FInsertObjectInSubnet, FRemoveObjectFromSubnet and FExpandSubnet.
#include <algorithm>
#include <cstdarg>
#include <vector>

#include "graph/compaction/compaction.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/subnets/subnet_insert.h"
#include "graph/subnets/subnet_membership.h"
#include "graph/subnets/subnet_remove.h"
#include "store/call_frame.h"
#include "store/list_registry.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

Record* AsRecord(void* p) {
    return static_cast<Record*>(p);
}

// Net membership is held on the common record, so the object's own record is translated first.
// Callers compare the result with the subnet's parent net, since a subnet and its contents must
// share one net.
Record* NetOf(Record* object) {
    return RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(object));
}

// Groups give false here, as do flags and ports, so the exports test for T_CLASSE on a separate
// branch.
bool IsSubnetElementKind(const Record* r) {
    return r->tag == T_NOEUD || r->tag == T_ARC || r->tag == T_INDIC || r->tag == T_HABILLAGE ||
           r->tag == T_TRAITUNION;
}

// A live object of the interface that the subnet exports take (not a list).
bool IsLiveElement(void* p) {
    // The handle is validated first; the short circuit keeps IsObjectAbsent from being asked about
    // a value that is not an object handle.
    return IsValidObjectHandle(p) != 0 && !IsObjectAbsent(p);
}

// The result is a common record, which is why it goes straight to IsObjectInSubnet without a
// translation. Null means the link is attached to nothing and can start a tree in InsertLinks.
Record* ParentOf(Record* link) {
    return RecGetOwner(R_OBJAPP_OBJAPP, GetObjectCommonRecord(link));
}

// One member in any of the three relations is enough. CheckInsertedElement refuses such a link
// with FERR_COMPACTION_OBJECT_INSERTION.
bool StandsForOthers(Record* link) {
    return FirstMemberOrNull(R_ARC_NOEUD, link) != nullptr ||
           FirstMemberOrNull(R_ARC_ARC_NODECOMP, link) != nullptr ||
           FirstMemberOrNull(R_ARC_ARC_FOLDED, link) != nullptr;
}

// The checks on a single node, link, rerouter, drawing or relater for the insertion.
bool CheckInsertedElement(CallFrame& f, Record* subnet, Record* object) {
    // Only a single object passes through these checks. Lists and groups skip them, and InsertList
    // and GroupObjectsInNet drop objects of another net without an error instead.
    Record* net = RecGetOwner(R_RESEAU_SOUSRESEAU, subnet);
    if (!f.Check(NetOf(object) == net, FERR_NOT_IN_PARENT_NETWORK)) return false;
    if (object->tag == T_NOEUD) {
        if (!f.Check(!IsCompactionNode(object), FERR_COMPACTION_OBJECT_INSERTION)) return false;
        // Two subnets must not end up holding each other. Say node n is owned by subnet B through
        // R_SOUSRESEAU_NOEUD, and the compaction node of subnet A lies in B: putting n into A
        // fails with FERR_MUTUAL_COMPACTION. Without a compaction node on A, or when n already
        // belongs to A, there is nothing to compare.
        Record* other = RecGetOwner(R_SOUSRESEAU_NOEUD, object);
        Record* own = GetSubnetCompactionNode(subnet);
        if (other != nullptr && other != subnet && own != nullptr)
            return f.Check(!IsObjectInSubnet(GetObjectCommonRecord(own), other),
                           FERR_MUTUAL_COMPACTION);
    }
    // A link attached to another object may enter only after that object, so the parent's
    // membership is tested before the link's own role.
    if (object->tag == T_ARC) {
        Record* parent = ParentOf(object);
        if (!f.Check(parent == nullptr || IsObjectInSubnet(parent, subnet),
                     FERR_REFERENCE_LINK_NOT_IN_SUBNETWORK))
            return false;
        return f.Check(!StandsForOthers(object), FERR_COMPACTION_OBJECT_INSERTION);
    }
    return true;
}

// The objects of a group that the subnet's net holds, oldest first: a user group's members,
// or for a predefined group every object of its kind in the net.
std::vector<Record*> GroupObjectsInNet(Record* group, Record* net) {
    std::vector<Record*> out;
    const int kind = RecGetInt(group, A_CLASSE_TYPECL);
    // A predefined group stores no members to walk, so the net's whole object chain is filtered by
    // kind. Both walks end on null or on arriving back at the owner record, and both leave out
    // objects that are being deleted.
    if (RecGetInt(group, A_CLASSE_PREDEF) == 1) {
        for (Record* c = RecLastMember(R_RESEAU_OBJAPP, net); c != nullptr && c != net;
             c = RecPrevMember(R_RESEAU_OBJAPP, c))
            if (RecGetInt(c, A_OBJAPP_TYPEAPP) == kind && !IsBeingDeleted(c))
                if (Record* o = GetObjectSpecificRecord(c)) out.push_back(o);
        return out;
    }
    for (Record* m = RecLastMember(R_CLASSE_ELTCLASSE, group); m != nullptr && m != group;
         m = RecPrevMember(R_CLASSE_ELTCLASSE, m)) {
        // Each member is a joining record rather than the object, so the object's common record is
        // fetched as its owner. Members that live in another net are passed over.
        Record* c = RecGetOwner(R_OBJAPP_ELTCLASSE, m);
        if (c == nullptr || IsBeingDeleted(c) || RecGetOwner(R_RESEAU_OBJAPP, c) != net) continue;
        if (Record* o = GetObjectSpecificRecord(c)) out.push_back(o);
    }
    return out;
}

// The live objects of a list, each kind in reverse list order, by kind: nodes, links, drawings,
// rerouters, relaters.
std::vector<Record*> SortedListObjects(const FObjectList* list) {
    std::vector<Record*> items;
    for (const FListCell* c = list->first; c != nullptr; c = c->next)
        if (IsLiveElement(c->value) && IsSubnetElementKind(AsRecord(c->value)))
            items.push_back(AsRecord(c->value));
    // The reversal must come before the stable sort, which then keeps the reversed order inside
    // each kind. A list of L1, N1, D1, N2, L2 (links, nodes, a drawing) becomes L2, N2, D1, N1, L1
    // and is sorted to N2, N1, L2, L1, D1.
    std::reverse(items.begin(), items.end());
    // Rerouters and relaters rank last because InsertObjectInSubnet takes them only when their
    // ends are already members; nodes, links and drawings therefore have to be in place first.
    auto rank = [](const Record* r) {
        switch (r->tag) {
        case T_NOEUD:
            return 0;
        case T_ARC:
            return 1;
        case T_HABILLAGE:
            return 2;
        case T_INDIC:
            return 3;
        default:
            return 4;
        }
    };
    std::stable_sort(items.begin(), items.end(),
                     [&](const Record* a, const Record* b) { return rank(a) < rank(b); });
    return items;
}

// Runs several insertions for one call and joins the representative links each one returns into a
// single list. Take hands that list over without clearing it, so it is called once, at the end,
// and the list is later freed by ApplyAttributesToRepresentativeLinks.
class Insertion {
  public:
    Insertion(Record* subnet, const SubnetInsertOptions& o) : subnet_(subnet), o_(o) {}
    ResultCell* Take() { return out_; }

    void Insert(Record* object) {
        out_ = AppendResultList(out_, InsertObjectInSubnet(subnet_, object, o_));
    }

    // A link, then the links attached to it that are also in the set, recursively.
    void InsertLinkTree(Record* link, const std::vector<Record*>& set) {
        Insert(link);
        // Inserting a link can already bring its attached links along, yet each one in the set
        // still gets its own Insert so that the options are applied to its ends, rerouters and
        // relaters too.
        ForEachMember(R_OBJAPP_OBJAPP, GetObjectCommonRecord(link), [&](Record* c) {
            Record* sub = GetObjectSpecificRecord(c);
            if (sub != nullptr && sub->tag == T_ARC &&
                std::find(set.begin(), set.end(), sub) != set.end())
                pending_.push_back(sub);
        });
        // The stack is shared by all levels of the recursion. If link A has attached links B and C
        // in the set, C is popped first, and the call for C also drains B, so A's loop then finds
        // the stack empty.
        while (!pending_.empty()) {
            Record* next = pending_.back();
            pending_.pop_back();
            InsertLinkTree(next, set);
        }
    }

    // Trees start only at links without a parent. An attached link is reached through its parent,
    // and if that parent is not in the set this pass does not visit the link.
    void InsertLinks(const std::vector<Record*>& links) {
        for (Record* l : links)
            if (ParentOf(l) == nullptr) InsertLinkTree(l, links);
    }

  private:
    Record* subnet_;
    SubnetInsertOptions o_;
    ResultCell* out_ = nullptr;
    std::vector<Record*> pending_;
};

ResultCell* InsertGroup(Record* subnet, Record* group, const SubnetInsertOptions& o) {
    Insertion in(subnet, o);
    const std::vector<Record*> objects =
        GroupObjectsInNet(group, RecGetOwner(R_RESEAU_SOUSRESEAU, subnet));
    const int kind = RecGetInt(group, A_CLASSE_TYPECL);
    if (kind == T_ARC) {
        in.InsertLinks(objects);
        // Rerouters and relaters whose ends joined only during the first pass.
        if (o.connectedNodes && (o.rerouters || o.relaters))
            for (Record* l : objects)
                in.Insert(l);
        return in.Take();
    }
    // A group can be of a kind that subnets do not take, so each object is tested before it is
    // inserted.
    for (Record* x : objects)
        if (IsSubnetElementKind(x)) in.Insert(x);
    // A second pass picks up what became complete only during the first. Take link L from N1 to N2
    // and a relater between N1 and L: when N1 is inserted L is still outside, L joins with N2, and
    // only a second visit to N1 finds both relater ends inside. Objects already in the subnet are
    // not added twice.
    if (kind == T_NOEUD && o.incidentLinks && (o.rerouters || o.relaters))
        for (Record* x : objects)
            in.Insert(x);
    return in.Take();
}

ResultCell* InsertList(Record* subnet, const FObjectList* list, const SubnetInsertOptions& o) {
    Insertion in(subnet, o);
    Record* net = RecGetOwner(R_RESEAU_SOUSRESEAU, subnet);
    std::vector<Record*> links;
    for (Record* x : SortedListObjects(list)) {
        if (NetOf(x) != net) continue;
        if (x->tag == T_ARC) {
            links.push_back(x);
            continue;
        }
        // Sorting has made the links one unbroken run, so the first object of a later kind means
        // all links are collected. They are inserted together because InsertLinks needs the whole
        // set to find attached links.
        if (!links.empty()) {
            in.InsertLinks(links);
            links.clear();
        }
        in.Insert(x);
    }
    // Covers a list whose last kind is links. After an earlier flush the vector is empty and this
    // does nothing.
    in.InsertLinks(links);
    return in.Take();
}

// Applies the list to the new links after their creation events.
void FinishRepresentativeLinks(CallFrame& f, ResultCell* links, const AttrList& list) {
    // The events must come first: ApplyAttributesToRepresentativeLinks frees the list, so nothing
    // may read the links through it afterwards.
    PostRepresentativeLinkEvents(links);
    ApplyAttributesToRepresentativeLinks(f, links, list);
}

// Removal takes one of two routes. Normally each object leaves with its dependants; with
// FConnectedNodes and a set made of links, the links and their end nodes are handled in two
// separate steps. The result is the list of representative links, owned by the caller.
ResultCell* RemoveGroupOrList(Record* subnet, const std::vector<Record*>& objects, bool linkSet,
                              const SubnetInsertOptions& o) {
    Record* net = RecGetOwner(R_RESEAU_SOUSRESEAU, subnet);
    ResultCell* out = nullptr;
    auto member = [&](Record* x) {
        return x != nullptr && IsObjectInSubnet(GetObjectCommonRecord(x), subnet) != 0;
    };
    if (!(o.connectedNodes && linkSet)) {
        // Membership is asked again for every object, because removing an earlier one may already
        // have taken this one out as a dependant.
        for (Record* x : objects)
            if (NetOf(x) == net && member(x))
                out = AppendResultList(out, RemoveObjectAndDependantsFromSubnet(subnet, x, o));
        return out;
    }
    std::vector<Record*> links;
    std::vector<Record*> nodes;
    for (Record* x : objects) {
        if (x->tag != T_ARC || !member(x)) continue;
        links.push_back(x);
        // The nodes at both ends are collected once each, before anything is removed. Links N1 to
        // N2 and N2 to N3 give N1, N2, N3, with N2 listed a single time. Ends that are missing or
        // outside the subnet are left out.
        for (int rel : {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT}) {
            Record* end = RecGetOwner(rel, x);
            if (member(end) && std::find(nodes.begin(), nodes.end(), end) == nodes.end())
                nodes.push_back(end);
        }
    }
    // Links go before nodes, and each is tested again just before its turn since an earlier step
    // can have removed it.
    for (Record* l : links)
        if (member(l)) RemoveLinkDependentsFromSubnet(subnet, l);
    for (Record* n : nodes)
        if (member(n)) out = AppendResultList(out, RemoveNodeDependentsFromSubnet(subnet, n));
    return out;
}

// The checks every subnet export starts with, past the open engine: the subnet, then the
// object (a list, or a live object). False when the call ends; null lists end it silently.
bool CheckSubnetAndObject(CallFrame& f, void* subnet, void* object) {
    if (!f.CheckRecord(T_SOUSRESEAU, subnet, FERR_NO_SUCH_SUBNETWORK)) return false;
    // Unchecked, a handle that is no subnet still ends the call: nothing is read from it.
    if (!IsRecordOfType(T_SOUSRESEAU, subnet)) return false;
    // A list is accepted here without the object checks that follow; its elements are filtered one
    // by one later. A null object returns false with no error.
    if (object == nullptr || IsObjectList(object)) return object != nullptr;
    if (!f.CheckObject(object, FERR_NO_SUCH_OBJECT)) return false;
    return IsLiveElement(object);
}

JournalArg JournalTarget(void* object) {
    return IsObjectList(object) ? JournalList(static_cast<const FObjectList*>(object))
                                : JournalObject(object);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FInsertObjectInSubnet(void* subnetHandle, void* object, ...) {
    va_list args;
    va_start(args, object);
    // The variable arguments can be read only in this function's own body, not inside the lambda,
    // so they are decoded into a list before the call frame is entered.
    const AttrList list = DecodeAttrListArgs(args, SubnetListRules(true));
    va_end(args);
    RunExport(u"FInsertObjectInSubnet", [&](CallFrame& f) {
        if (!f.Enter() || !CheckSubnetAndObject(f, subnetHandle, object)) return;
        Record* subnet = AsRecord(subnetHandle);
        Record* x = AsRecord(object);
        const bool isList = IsObjectList(object);
        const bool element = !isList && IsSubnetElementKind(x);
        if (element && !CheckInsertedElement(f, subnet, x)) return;
        // Unchecked, an object of another net is still never put into this subnet.
        if (element && NetOf(x) != RecGetOwner(R_RESEAU_SOUSRESEAU, subnet)) return;
        f.Journal({JournalObject(subnet), JournalTarget(object)}, &list);
        // Asking for the subnet's own compaction node is journaled but changes nothing, since a
        // subnet cannot contain the node that stands for it.
        if (element && x == GetSubnetCompactionNode(subnet)) return;
        const SubnetInsertOptions options = ReadSubnetInsertOptions(list);
        // Stays null when nothing produced a representative link. The finishing step accepts that:
        // its loops over links do not run, though a bad pattern model in the list is still
        // reported.
        ResultCell* links = nullptr;
        if (isList)
            links = InsertList(subnet, static_cast<FObjectList*>(object), options);
        else if (x->tag == T_CLASSE)
            links = InsertGroup(subnet, x, options);
        else if (element)
            links = InsertObjectInSubnet(subnet, x, options);
        FinishRepresentativeLinks(f, links, list);
    });
}

extern "C" VESK_API void FRemoveObjectFromSubnet(void* subnetHandle, void* object, ...) {
    va_list args;
    va_start(args, object);
    const AttrList list = DecodeAttrListArgs(args, SubnetListRules(true));
    va_end(args);
    RunExport(u"FRemoveObjectFromSubnet", [&](CallFrame& f) {
        if (!f.Enter() || !CheckSubnetAndObject(f, subnetHandle, object)) return;
        Record* subnet = AsRecord(subnetHandle);
        Record* x = AsRecord(object);
        const bool isList = IsObjectList(object);
        const bool element = !isList && IsSubnetElementKind(x);
        // The subnet's compaction node is not one of its members, so it is exempted from the
        // membership tests, journaled, and then left alone.
        const bool own = element && x == GetSubnetCompactionNode(subnet);
        if (element) {
            if (!f.Check(NetOf(x) == RecGetOwner(R_RESEAU_SOUSRESEAU, subnet),
                         FERR_NOT_IN_PARENT_NETWORK))
                return;
            if (!own && !f.Check(IsObjectInSubnet(GetObjectCommonRecord(x), subnet) != 0,
                                 FERR_NOT_IN_SUBNETWORK))
                return;
            // Repeats the test without reporting, so that a non-member also ends the call when
            // argument checking is off and the check above passes.
            if (!own && IsObjectInSubnet(GetObjectCommonRecord(x), subnet) == 0) return;
        }
        f.Journal({JournalObject(subnet), JournalTarget(object)}, &list);
        if (own) return;
        const SubnetInsertOptions options = ReadSubnetInsertOptions(list);
        ResultCell* links = nullptr;
        if (isList) {
            std::vector<Record*> objects;
            // Only the elements kept count towards this flag, so one node among ten links makes it
            // false and the ordinary removal route is used even with FConnectedNodes.
            bool allLinks = true;
            for (const FListCell* c = static_cast<FObjectList*>(object)->first; c != nullptr;
                 c = c->next)
                if (IsLiveElement(c->value) && IsSubnetElementKind(AsRecord(c->value))) {
                    objects.push_back(AsRecord(c->value));
                    allLinks = allLinks && AsRecord(c->value)->tag == T_ARC;
                }
            links = RemoveGroupOrList(subnet, objects, allLinks, options);
        } else if (x->tag == T_CLASSE) {
            // For a group the declared kind decides whether this is a link set; the members are
            // not inspected as they are for a list.
            links = RemoveGroupOrList(
                subnet, GroupObjectsInNet(x, RecGetOwner(R_RESEAU_SOUSRESEAU, subnet)),
                RecGetInt(x, A_CLASSE_TYPECL) == T_ARC, options);
        } else if (element) {
            links = RemoveObjectAndDependantsFromSubnet(subnet, x, options);
        }
        FinishRepresentativeLinks(f, links, list);
    });
}

extern "C" VESK_API void FExpandSubnet(void* subnetHandle, ...) {
    va_list args;
    va_start(args, subnetHandle);
    const AttrList list = DecodeAttrListArgs(args, SubnetListRules(true));
    va_end(args);
    RunExport(u"FExpandSubnet", [&](CallFrame& f) {
        if (!f.Enter() || !f.CheckRecord(T_SOUSRESEAU, subnetHandle, FERR_NO_SUCH_SUBNETWORK))
            return;
        Record* subnet = AsRecord(subnetHandle);
        if (!IsRecordOfType(T_SOUSRESEAU, subnet)) return;
        const bool folded = GetSubnetCompactionNode(subnet) != nullptr;
        // The second condition ends the call for a subnet without a compaction node even when
        // argument checking is off.
        if (!f.Check(folded, FERR_SUBNETWORK_NOT_COMPACTED) || !folded) return;
        // Pattern models are validated before the journal line and the expansion, so a bad one
        // leaves the subnet folded. In the insert and remove exports the same error surfaces only
        // after the membership has changed.
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted || e.code != FPatternModel) continue;
            const void* model = e.values[0].p;
            if (!f.Check(IsRecordOfType(T_TYPEMOTIF, model) && !IsObjectAbsent(model),
                         FERR_NO_SUCH_PATTERN_MODEL))
                return;
        }
        f.Journal({JournalObject(subnet)}, &list);
        // Makes the subnet's parent net current until the lambda returns, covering both the
        // expansion and the attributes applied to the resulting links.
        const CurrentNetScope scope(RecGetOwner(R_RESEAU_SOUSRESEAU, subnet));
        FinishRepresentativeLinks(f, ExpandSubnetCompactionNode(subnet), list);
    });
}
