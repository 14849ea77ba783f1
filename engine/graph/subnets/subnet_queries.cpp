// FIsSubnetMember, FGetObjectsInSubnetByType and FGetSubnetObjectByID.
#include <cstdarg>
#include <string>
#include <string_view>

#include "graph/object_record.h"
#include "graph/query/object_list.h"
#include "graph/subnets/subnet_membership.h"
#include "store/call_frame.h"
#include "store/object_index.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Accepted by both type tests below, after which MatchesType decides which kinds it covers.
constexpr int kAnyType = -1;
constexpr int kKeyName = 2082;
constexpr int kKeyNumber = 2083;

// Wider than IsKeyedType: poles, relaters and rerouters can be listed by type but not looked up by
// name or number.
bool IsListedType(int code) {
    switch (code) {
    case kAnyType:
    case F_FLAG_TYPE:
    case F_LINK_TYPE:
    case F_NODE_TYPE:
    case F_DRAWING_TYPE:
    case F_POLE_TYPE:
    case F_RELATER_TYPE:
    case F_REROUTER_TYPE:
        return true;
    default:
        return false;
    }
}

// The kinds refused here are also passed over by the any-type search in FGetSubnetObjectByID, so
// such an object is not found by its key under either form of the call.
bool IsKeyedType(int code) {
    return code == kAnyType || code == F_FLAG_TYPE || code == F_LINK_TYPE || code == F_NODE_TYPE ||
           code == F_DRAWING_TYPE;
}

// Ports and patterns follow their objects and are never answered by type.
bool MatchesType(const Record* common, int code) {
    const int kind = RecGetInt(common, A_OBJAPP_TYPEAPP);
    if (code == kAnyType) return kind != T_POINTOBJET && kind != T_MOTIF;
    return kind == GetRecordTypeOfPublicType(code);
}

// Members in chain order (the newest membership first); fn returns false to stop.
template <class Fn> void ForEachMemberCommon(Record* subnet, Fn fn) {
    // Memberships without an object and objects being deleted are skipped without ending the walk;
    // only a false from fn ends it early.
    for (Record* m = RecFirstMember(R_SOUSRESEAU_ELTSSRES, subnet); m != nullptr && m != subnet;
         m = RecNextMember(R_SOUSRESEAU_ELTSSRES, m)) {
        Record* common = RecGetOwner(R_OBJAPP_ELTSSRES, m);
        if (common != nullptr && !IsBeingDeleted(common) && !fn(common)) return;
    }
}

// The kind tells which of the other two fields holds the key. The name is a view of the caller's
// own string, not a copy, so a Key must not outlive the call that received it.
struct Key {
    int kind;
    std::u16string_view name;
    int number;
};

bool KeyMatches(const Record* common, const Key& key) {
    if (key.kind == kKeyNumber) return RecGetInt(common, A_OBJAPP_NUM) == key.number;
    // The stored name can be null, and a string view must not be built from a null pointer, hence
    // the fallback.
    const char16_t* name = RecGetString(common, A_OBJAPP_NOM);
    return std::u16string_view(name != nullptr ? name : u"") == key.name;
}

// Nodes and links with a name or number are found through the index, among the few objects of
// the key, rather than by walking the subnet. The newest indexed member answers.
Record* FindIndexedMember(Record* subnet, int type, const Key& key) {
    // Callers pass only the node or link type, so whatever is not a node here is a link.
    const ObjectIndex index =
        key.kind == kKeyName
            ? (type == F_NODE_TYPE ? ObjectIndex::NodeName : ObjectIndex::LinkName)
            : (type == F_NODE_TYPE ? ObjectIndex::NodeNumber : ObjectIndex::LinkNumber);
    // The lookup takes a terminated string, which a view does not promise, so the name is copied
    // once and used for the whole walk.
    const std::u16string name(key.name);
    if (key.kind == kKeyName) {
        for (IndexEntry* e = FindNameEntry(index, name.c_str()); e != nullptr;
             e = NextNameEntry(e, name.c_str()))
            if (Record* c = e->Common();
                c != nullptr && !IsBeingDeleted(c) && IsObjectInSubnet(c, subnet) != 0)
                return e->Indexed();
    } else {
        // The index is not limited to one subnet, so each entry with this number still has to pass
        // the membership test.
        for (IndexEntry* e = FindNumberEntry(index, key.number); e != nullptr;
             e = NextNumberEntry(e, key.number))
            if (Record* c = e->Common();
                c != nullptr && !IsBeingDeleted(c) && IsObjectInSubnet(c, subnet) != 0)
                return e->Indexed();
    }
    return nullptr;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FIsSubnetMember(void* object, void* subnet) {
    return RunExport<int>(u"FIsSubnetMember", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.CheckObject(object, FERR_NO_SUCH_OBJECT) ||
            !f.CheckRecord(T_SOUSRESEAU, subnet, FERR_NO_SUCH_SUBNETWORK))
            return 0;
        // These tests report nothing. They make sure that the casts below are reached only with
        // valid records, whatever the checks above answered.
        if (IsValidObjectHandle(object) == 0 || !IsRecordOfType(T_SOUSRESEAU, subnet)) return 0;
        return IsObjectInSubnet(GetObjectCommonRecord(static_cast<Record*>(object)),
                                static_cast<Record*>(subnet));
    });
}

extern "C" VESK_API FObjectList* FGetObjectsInSubnetByType(void* subnetHandle, int type) {
    return RunExport<FObjectList*>(
        u"FGetObjectsInSubnetByType", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            if (!f.CheckRecord(T_SOUSRESEAU, subnetHandle, FERR_NO_SUCH_SUBNETWORK) ||
                !f.Check(IsListedType(type), FERR_MODEL_OBJECT_TYPE))
                return nullptr;
            auto* subnet = static_cast<Record*>(subnetHandle);
            if (!IsRecordOfType(T_SOUSRESEAU, subnet) || !IsListedType(type)) return nullptr;
            // Walked newest first so that the list comes out oldest first.
            ResultCell* chain = nullptr;
            // Members that joined in the order A, B, C are met as C, B, A, and since each is put
            // in front, the list reads A, B, C.
            for (Record* m = RecFirstMember(R_SOUSRESEAU_ELTSSRES, subnet);
                 m != nullptr && m != subnet; m = RecNextMember(R_SOUSRESEAU_ELTSSRES, m)) {
                Record* common = RecGetOwner(R_OBJAPP_ELTSSRES, m);
                if (common == nullptr || IsBeingDeleted(common) || !MatchesType(common, type))
                    continue;
                // A member whose common record leads to no specific record is left out of the
                // list.
                if (Record* object = GetObjectSpecificRecord(common))
                    chain = PrependResult(object, chain);
            }
            return WrapResultList(chain);
        });
}

// Finds one member by name or number. The argument after keyKind must be a char16_t string for the
// name key and an int for the number key, as its type cannot be checked here.
extern "C" VESK_API void* FGetSubnetObjectByID(void* subnetHandle, int type, int keyKind, ...) {
    Key key{keyKind, {}, 0};
    // The variable argument is read before the lambda, because va_start works only in the function
    // that declares the ellipsis. For an unknown key kind nothing is read, and the call is refused
    // further down.
    va_list args;
    va_start(args, keyKind);
    if (keyKind == kKeyName) {
        const auto* name = va_arg(args, const char16_t*);
        key.name = name != nullptr ? name : u"";
    } else if (keyKind == kKeyNumber) {
        key.number = va_arg(args, int);
    }
    va_end(args);
    return RunExport<void*>(u"FGetSubnetObjectByID", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        const bool known = keyKind == kKeyName || keyKind == kKeyNumber;
        if (!f.CheckRecord(T_SOUSRESEAU, subnetHandle, FERR_NO_SUCH_SUBNETWORK) ||
            !f.Check(IsKeyedType(type), FERR_MODEL_OBJECT_TYPE) ||
            !f.Check(known, FERR_NO_SUCH_ATTRIBUTE))
            return nullptr;
        auto* subnet = static_cast<Record*>(subnetHandle);
        if (!IsRecordOfType(T_SOUSRESEAU, subnet) || !IsKeyedType(type) || !known) return nullptr;
        // A node looked up by number 7 goes through the index. Number 0, an empty name, a flag, a
        // drawing or the any type takes the walk over the members instead.
        const bool indexed = (type == F_NODE_TYPE || type == F_LINK_TYPE) &&
                             (keyKind == kKeyName ? !key.name.empty() : key.number != 0);
        if (indexed) return FindIndexedMember(subnet, type, key);
        Record* found = nullptr;
        ForEachMemberCommon(subnet, [&](Record* common) {
            if (!MatchesType(common, type) || !KeyMatches(common, key)) return true;
            // MatchesType lets these three kinds through for the any type, since it shuts out only
            // ports and patterns, so they are passed over here and the walk goes on.
            if (type == kAnyType && (RecGetInt(common, A_OBJAPP_TYPEAPP) == T_HAMPE ||
                                     RecGetInt(common, A_OBJAPP_TYPEAPP) == T_INDIC ||
                                     RecGetInt(common, A_OBJAPP_TYPEAPP) == T_TRAITUNION))
                return true;
            // The first match ends the walk, so among members sharing a key the one with the
            // newest membership answers.
            found = GetObjectSpecificRecord(common);
            return false;
        });
        return found;
    });
}
