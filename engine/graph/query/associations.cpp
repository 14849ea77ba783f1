// Associations of objects with other nets (a hierarchy link keeping the net's name and number)
// and of nodes, links and drawings with subnets. The engine only stores and lists them.
#include <vector>

#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/object_state.h"
#include "store/result_list.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Reported when the net given to FAssociateNetWithObject is the one that already owns the object.
constexpr int kOwnNet = 9999; // no text of its own

Record* AsRecord(void* p) {
    return static_cast<Record*>(p);
}

bool IsNetKind(int type) {
    return type == T_NOEUD || type == T_ARC || type == T_DRAPEAU || type == T_HABILLAGE;
}

// Flags are missing here although IsNetKind has them: a flag can be associated with a net but not
// with a subnet.
bool IsSubnetKind(int type) {
    return type == T_NOEUD || type == T_ARC || type == T_HABILLAGE;
}

// A chain's members, oldest first.
std::vector<Record*> OldestFirst(int rel, Record* owner) {
    // ForEachMember goes through the chain from the newest member, so the copy is turned round
    // before it is returned. A chain met as C, B, A comes back as A, B, C.
    std::vector<Record*> out;
    ForEachMember(rel, owner, [&](Record* m) { out.push_back(m); });
    return {out.rbegin(), out.rend()};
}

// Each record's answer put in front, oldest first, so the list runs from the newest.
template <class Fn> FObjectList* Listed(const std::vector<Record*>& records, Fn answer) {
    // Prepending reverses the order once more: records A, B, C give a list that runs C, B, A. A
    // null answer adds no cell, and when no cell is made WrapResultList receives null.
    ResultCell* out = nullptr;
    for (Record* r : records)
        if (Record* value = answer(r)) out = PrependResult(value, out);
    return WrapResultList(out);
}

// Finds the link between one object and one net by walking the object's links and comparing each
// one's net. The walk stops on null and also on coming back to the common record, so it ends
// whether or not the chain closes on its owner.
Record* HierarchyOf(Record* common, Record* net) {
    for (Record* h = RecFirstMember(R_OBJAPP_HIERARCHIE, common); h != nullptr && h != common;
         h = RecNextMember(R_OBJAPP_HIERARCHIE, h))
        if (RecGetOwner(R_RESEAU_HIERARCHIE, h) == net) return h;
    return nullptr;
}

// The counterpart of HierarchyOf for subnets: the pair is matched by record identity, not by name
// or number.
Record* SubnetAssociationOf(Record* common, Record* subnet) {
    for (Record* a = RecFirstMember(R_OBJAPP_OBJSSRES, common); a != nullptr && a != common;
         a = RecNextMember(R_OBJAPP_OBJSSRES, a))
        if (RecGetOwner(R_SOUSRESEAU_OBJSSRES, a) == subnet) return a;
    return nullptr;
}

// The type test comes first, so IsObjectAbsent is only asked about a pointer already recognised as
// a record of that type.
bool IsLive(int type, const void* p) {
    return IsRecordOfType(type, p) && !IsObjectAbsent(p);
}

// The net checks, then the object: a live object of a kind that takes a net association.
Record* CheckNetAndObject(CallFrame& f, void* net, void* object, bool checkKind) {
    // The answer is not used here, so a bad net does not keep the object from being checked too.
    // The Rejected test further down ends the call for it.
    f.CheckRecord(T_RESEAU, net, FERR_NO_SUCH_NETWORK);
    if (!f.Check(IsValidObjectHandle(object) == 1, FERR_NO_SUCH_OBJECT)) return nullptr;
    // The condition is tested again by itself, here and for the kind below, so an invalid handle
    // goes no further whatever Check answered.
    if (IsValidObjectHandle(object) != 1) return nullptr;
    // Dissociation passes checkKind as false: an object of any kind gets through, and one without
    // a link to the net simply has nothing to remove.
    if (checkKind && !f.Check(IsNetKind(RecRegisteredType(object)), FERR_MODEL_OBJECT_TYPE))
        return nullptr;
    Record* common = GetObjectCommonRecord(AsRecord(object));
    if (common == nullptr) return nullptr;
    if (!f.Check(!IsBeingDeleted(common), FERR_NO_SUCH_OBJECT)) return nullptr;
    if (f.Rejected() || !IsLive(T_RESEAU, net) || IsBeingDeleted(common)) return nullptr;
    if (checkKind && !IsNetKind(RecRegisteredType(object))) return nullptr;
    return common;
}

// The subnet checks, with the object's first: a live node, link or drawing.
Record* CheckSubnetAndObject(CallFrame& f, void* subnet, void* object) {
    // The type is read only from a non-null handle, because this function, unlike
    // CheckNetAndObject, does not call IsValidObjectHandle first.
    const int type = object != nullptr ? RecRegisteredType(object) : 0;
    if (object == nullptr)
        f.Check(false, FERR_NO_SUCH_OBJECT);
    else if (f.Check(IsSubnetKind(type), FERR_ASSOCIATION_TYPE))
        f.Check(!IsObjectAbsent(object), FERR_NO_SUCH_OBJECT);
    // Made whatever the object's checks gave, so when both handles are bad the subnet's error is
    // reported after the object's.
    f.CheckRecord(T_SOUSRESEAU, subnet, FERR_NO_SUCH_SUBNETWORK);
    if (f.Rejected() || !IsSubnetKind(type) || IsObjectAbsent(object) ||
        !IsLive(T_SOUSRESEAU, subnet))
        return nullptr;
    return GetObjectCommonRecord(AsRecord(object));
}

} // namespace
} // namespace vesk

using namespace vesk;

// Creates a hierarchy link between the object and a net other than its own. Associating the same
// pair twice is not an error: the second call leaves the existing link as it is, whereas
// FAssociateSubnetWithObject refuses a repeat.
extern "C" VESK_API void FAssociateNetWithObject(void* netHandle, void* object) {
    RunExport(u"FAssociateNetWithObject", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* common = CheckNetAndObject(f, netHandle, object, true);
        if (common == nullptr) return;
        Record* net = AsRecord(netHandle);
        if (!f.Check(RecGetOwner(R_RESEAU_OBJAPP, common) != net, kOwnNet) ||
            RecGetOwner(R_RESEAU_OBJAPP, common) == net)
            return;
        // Journaled before the search for an existing link, so a repeated call is recorded even
        // though it changes nothing.
        f.Journal({JournalObject(net), JournalObject(object)});
        if (HierarchyOf(common, net) != nullptr) return;
        // The link must hang on both sides. It is created for the object's common record, then put
        // in the net's chain; without that insertion HierarchyOf would not match it to the net and
        // FGetObjectsAssociatedWithNet would not list it.
        Record* h = RecCreateHIERARCHIE(common);
        RecInsertMember(R_RESEAU_HIERARCHIE, net, h);
        RecSetInt(h, A_HIERARCHIE_NUMRESEAU, RecGetInt(net, A_RESEAU_NUM));
        // The number and name are those the net has at this moment. A net without a name still
        // gives RecSetString a non-null pointer.
        const char16_t* name = RecGetString(net, A_RESEAU_NOM);
        RecSetString(h, A_HIERARCHIE_NOMRESEAU, name != nullptr ? name : u"");
    });
}

extern "C" VESK_API void FDissociateNetFromObject(void* netHandle, void* object) {
    RunExport(u"FDissociateNetFromObject", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* common = CheckNetAndObject(f, netHandle, object, false);
        if (common == nullptr) return;
        Record* net = AsRecord(netHandle);
        f.Journal({JournalObject(net), JournalObject(object)});
        // The search starts again from the head after each deletion, since the link just deleted
        // can't be used to step to the next. It ends when no link to this net is left; if there
        // was none to begin with, the call does nothing and reports nothing.
        while (Record* h = HierarchyOf(common, net))
            RecDeleteHIERARCHIE(h);
    });
}

// Lists the nets the object was associated with, the latest association first. The net that owns
// the object is not added, since only hierarchy links are read.
extern "C" VESK_API FObjectList* FGetNetsAssociatedWithObject(void* object) {
    return RunExport<FObjectList*>(
        u"FGetNetsAssociatedWithObject", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter() || !f.Check(IsValidObjectHandle(object) == 1, FERR_NO_SUCH_OBJECT) ||
                IsValidObjectHandle(object) != 1)
                return nullptr;
            Record* common = GetObjectCommonRecord(AsRecord(object));
            if (common == nullptr) return nullptr;
            return Listed(OldestFirst(R_OBJAPP_HIERARCHIE, common),
                          [](Record* h) { return RecGetOwner(R_RESEAU_HIERARCHIE, h); });
        });
}

// Walks the same links from the net's side. Each link leads to the object's common record, and
// GetObjectSpecificRecord turns that into the node, link, flag or drawing record that the exports
// take as a handle.
extern "C" VESK_API FObjectList* FGetObjectsAssociatedWithNet(void* netHandle) {
    return RunExport<FObjectList*>(
        u"FGetObjectsAssociatedWithNet", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter() || !f.CheckRecord(T_RESEAU, netHandle, FERR_NO_SUCH_NETWORK) ||
                !IsLive(T_RESEAU, netHandle))
                return nullptr;
            return Listed(OldestFirst(R_RESEAU_HIERARCHIE, AsRecord(netHandle)), [](Record* h) {
                return GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_HIERARCHIE, h));
            });
        });
}

extern "C" VESK_API void FAssociateSubnetWithObject(void* subnetHandle, void* object) {
    RunExport(u"FAssociateSubnetWithObject", [&](CallFrame& f) {
        // A closed engine holds no record to associate: the call ends there.
        if (!f.Enter() || !IsEngineOpen()) return;
        Record* common = CheckSubnetAndObject(f, subnetHandle, object);
        if (common == nullptr) return;
        Record* subnet = AsRecord(subnetHandle);
        // Found once and used twice: to report the repeat, and to stop it even if Check lets it
        // pass. Nothing is journaled for a refused pair.
        const bool already = SubnetAssociationOf(common, subnet) != nullptr;
        if (!f.Check(!already, FERR_ASSOCIATED_WITH_SUBNETWORK) || already) return;
        f.Journal({JournalObject(subnet), JournalObject(object)});
        // Takes both owners at once, so no separate insertion follows as it does for a hierarchy
        // link.
        RecCreateOBJSSRES(subnet, common);
    });
}

extern "C" VESK_API void FDissociateSubnetFromObject(void* subnetHandle, void* object) {
    RunExport(u"FDissociateSubnetFromObject", [&](CallFrame& f) {
        // A null object ends the call before Enter: no check is made and no error is reported,
        // unlike in FAssociateSubnetWithObject.
        if (object == nullptr) return;
        if (!f.Enter() || !IsEngineOpen()) return;
        Record* common = CheckSubnetAndObject(f, subnetHandle, object);
        if (common == nullptr) return;
        Record* subnet = AsRecord(subnetHandle);
        f.Journal({JournalObject(subnet), JournalObject(object)});
        // One deletion is enough, because FAssociateSubnetWithObject does not add a second
        // association for a pair. A missing one is reported here, after the call has been
        // journaled, while FDissociateNetFromObject passes over a missing link.
        if (Record* a = SubnetAssociationOf(common, subnet))
            RecDeleteOBJSSRES(a);
        else
            f.Check(false, FERR_SUBNETWORK_NOT_ASSOCIATED);
    });
}

extern "C" VESK_API FObjectList* FGetObjectsAssociatedWithSubnet(void* subnetHandle) {
    return RunExport<FObjectList*>(
        u"FGetObjectsAssociatedWithSubnet", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter() || !f.CheckRecord(T_SOUSRESEAU, subnetHandle, FERR_NO_SUCH_SUBNETWORK) ||
                !IsLive(T_SOUSRESEAU, subnetHandle))
                return nullptr;
            return Listed(OldestFirst(R_SOUSRESEAU_OBJSSRES, AsRecord(subnetHandle)),
                          [](Record* a) {
                              return GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJSSRES, a));
                          });
        });
}

extern "C" VESK_API FObjectList* FGetSubnetsAssociatedWithObject(void* object) {
    return RunExport<FObjectList*>(
        u"FGetSubnetsAssociatedWithObject", nullptr, [&](CallFrame& f) -> FObjectList* {
            // A valid object of another kind, such as a flag, gives null without an error of its
            // own.
            if (!f.Enter() || !f.Check(IsValidObjectHandle(object) == 1, FERR_NO_SUCH_OBJECT) ||
                IsValidObjectHandle(object) != 1 || !IsSubnetKind(RecRegisteredType(object)))
                return nullptr;
            Record* common = GetObjectCommonRecord(AsRecord(object));
            if (common == nullptr) return nullptr;
            return Listed(OldestFirst(R_OBJAPP_OBJSSRES, common),
                          [](Record* a) { return RecGetOwner(R_SOUSRESEAU_OBJSSRES, a); });
        });
}
