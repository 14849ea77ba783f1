// The membership exports: joining and leaving groups, members of a group, groups and
// properties of an object.
#include <vector>

#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/detach_group.h"
#include "graph/query/group_membership.h"
#include "graph/query/object_list.h"
#include "graph/query/object_sets.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kObjectRemovedFromGroup = 129;
constexpr int kObjectInsertedInGroup = 131;
constexpr int kTrunkGroupKind = 7;

bool IsMemberKind(int type) {
    return type == T_NOEUD || type == T_ARC || type == T_HABILLAGE;
}

// The kind a group compares with: a source group's kind, an object's record type.
int KindOf(const Record* x) {
    return x->tag == T_CLASSE ? RecGetInt(x, A_CLASSE_TYPECL) : x->tag;
}

// The common records the call concerns: the object's, or the members of a source group.
std::vector<Record*> Candidates(Record* x) {
    // The members are copied into a vector and the result cells freed before the caller starts, so
    // attaching or detaching objects cannot disturb the list being walked.
    std::vector<Record*> out;
    if (x->tag != T_CLASSE) {
        if (Record* c = GetObjectCommonRecord(x)) out.push_back(c);
        return out;
    }
    ResultCell* members = GetGroupMembers(x);
    for (ResultCell* c = members; c != nullptr; c = c->next)
        out.push_back(static_cast<Record*>(c->value));
    // This frees the cells; the records they pointed to stay in use through the vector.
    FreeResultList(members);
    return out;
}

// The event is posted for the net that owns the member. The last argument is the object named in
// the call, so when a source group was passed, each member's event carries that group and not the
// member.
void PostMembershipEvent(CallFrame& f, Record* common, int code, Record* group, Record* x) {
    f.PostEvent(RecGetOwner(R_RESEAU_OBJAPP, common), code,
                {EventMarker(), EventObject(group), EventObject(x)});
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FInsertObjectInGroup(void* group, void* object) {
    RunExport(u"FInsertObjectInGroup", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.CheckRecord(T_CLASSE, group, FERR_NO_SUCH_GROUP);
        f.CheckObject(object, FERR_NO_SUCH_OBJECT);
        if (f.Rejected()) return;
        // Whatever the checking, only a live group and object are worked on.
        if (!IsRecordOfType(T_CLASSE, group) || IsObjectAbsent(object)) return;
        Record* g = static_cast<Record*>(group);
        Record* x = static_cast<Record*>(object);
        const bool source = x->tag == T_CLASSE;
        // These tests run one after another without returning, and Rejected is asked once at the
        // end. KindOf lets a source group be compared by the kind it holds.
        f.Check(RecGetInt(g, A_CLASSE_TYPECL) == KindOf(x), FERR_OBJECT_GROUP_TYPE);
        f.Check(RecGetInt(g, A_CLASSE_PREDEF) != 1, FERR_DEFAULT_GROUP);
        // Nodes, links and drawings may join a group. A source group passes this line whatever it
        // holds, and the next line then tests its kind.
        f.Check(source || IsMemberKind(x->tag), FERR_MEMBER_TYPE);
        f.Check(!source || IsMemberKind(KindOf(x)), FERR_MEMBER_TYPE);
        if (f.Rejected()) return;
        // A predefined group has no membership records to make.
        if (RecGetInt(g, A_CLASSE_PREDEF) == 1 || RecGetInt(g, A_CLASSE_TYPECL) != KindOf(x) ||
            !IsMemberKind(KindOf(x)))
            return;
        // The journal entry is made after the last test that can end the call and before the first
        // record changes, so a refused call leaves no entry.
        f.Journal({JournalObject(group), JournalObject(object)});
        for (Record* common : Candidates(x)) {
            if (IsBeingDeleted(common)) continue;
            // Insertion posts its event before the records change; removal posts after the detach.
            PostMembershipEvent(f, common, kObjectInsertedInGroup, g, x);
            // The function wants the specific record and finds the common one again itself. It
            // returns at once for an object already in the group, so a source group may overlap
            // the target without making duplicate memberships.
            InsertObjectInGroupRecords(GetObjectSpecificRecord(common), g);
        }
    });
}

extern "C" VESK_API void FRemoveObjectFromGroup(void* group, void* object) {
    RunExport(u"FRemoveObjectFromGroup", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_CLASSE, group, FERR_NO_SUCH_GROUP)) return;
        // The first half lets a pointer that is not a group pass, so that the predefined flag is
        // read just from a real group record. Such a pointer is turned away further down.
        if (!f.Check(!IsRecordOfType(T_CLASSE, group) ||
                         RecGetInt(static_cast<Record*>(group), A_CLASSE_PREDEF) != 1,
                     FERR_DEFAULT_GROUP))
            return;
        if (!f.CheckObject(object, FERR_NO_SUCH_OBJECT)) return;
        if (!IsRecordOfType(T_CLASSE, group) || IsObjectAbsent(object)) return;
        Record* g = static_cast<Record*>(group);
        Record* x = static_cast<Record*>(object);
        if (RecGetInt(g, A_CLASSE_PREDEF) == 1) return;
        // A source group has to match in kind only, since its members need not all be in the
        // target. A single object must itself be a member.
        if (x->tag == T_CLASSE)
            f.Check(RecGetInt(x, A_CLASSE_TYPECL) == RecGetInt(g, A_CLASSE_TYPECL),
                    FERR_GROUP_TYPE);
        else
            f.Check(IsObjectInGroup(x, g) == 1, FERR_NOT_IN_GROUP);
        if (f.Rejected()) return;
        f.Journal({JournalObject(group), JournalObject(object)});
        for (Record* common : Candidates(x)) {
            // Members of the source that are not in the target are passed over. If the source
            // holds A and B and the target holds B and C, only B is detached and one event is
            // posted.
            if (IsBeingDeleted(common) || !IsObjectInGroup(GetObjectSpecificRecord(common), g))
                continue;
            DetachObjectFromGroup(g, common);
            PostMembershipEvent(f, common, kObjectRemovedFromGroup, g, x);
        }
    });
}

extern "C" VESK_API FObjectList* FGetGroupMembers(void* group) {
    return RunExport<FObjectList*>(u"FGetGroupMembers", nullptr, [&](CallFrame& f) -> FObjectList* {
        if (!f.Enter()) return nullptr;
        f.CheckCurrentNet();
        f.Check(IsRecordOfType(T_CLASSE, group), FERR_NO_SUCH_GROUP);
        if (f.Rejected() || !IsRecordOfType(T_CLASSE, group)) return nullptr;
        Record* g = static_cast<Record*>(group);
        // A trunk group is listed across nets through GetGroupMembers, while other kinds are
        // limited to the current net.
        const bool trunk = RecGetInt(g, A_CLASSE_TYPECL) == kTrunkGroupKind;
        // Trunk links of every net; the axis, which has no parent, stays out.
        ResultCell* members = trunk ? GetGroupMembers(g) : GetGroupMembersInCurrentNet(g);
        ResultCell* out = nullptr;
        for (ResultCell* c = members; c != nullptr; c = c->next) {
            auto* common = static_cast<Record*>(c->value);
            if (IsBeingDeleted(common)) continue;
            if (trunk && RecGetOwner(R_OBJAPP_OBJAPP, common) == nullptr) continue;
            // Prepending reverses the order: members a, b, c leave this loop as c, b, a, and the
            // second pass below restores a, b, c. The callers get specific records, whereas the
            // source list holds common ones.
            out = PrependResult(GetObjectSpecificRecord(common), out);
        }
        FreeResultList(members);
        // Back to oldest first.
        ResultCell* ordered = nullptr;
        for (ResultCell* c = out; c != nullptr; c = c->next)
            ordered = PrependResult(c->value, ordered);
        // The two working chains are freed here, but the cells of the ordered chain pass to the
        // returned list and must not be. When nothing is left after filtering, the result is null,
        // not an empty list.
        FreeResultList(out);
        return WrapResultList(ordered);
    });
}

extern "C" VESK_API int FIsGroupMember(void* object, void* group) {
    return RunExport<int>(u"FIsGroupMember", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        f.Check(IsValidObjectHandle(object) == 1, FERR_NO_SUCH_OBJECT);
        f.Check(IsRecordOfType(T_CLASSE, group), FERR_NO_SUCH_GROUP);
        if (f.Rejected()) return 0;
        // The same conditions are tested again because Rejected alone does not guarantee them; the
        // reads below need a real object and a real group.
        if (IsValidObjectHandle(object) != 1 || !IsRecordOfType(T_CLASSE, group)) return 0;
        Record* x = static_cast<Record*>(object);
        Record* g = static_cast<Record*>(group);
        if (!f.Check(x->tag == RecGetInt(g, A_CLASSE_TYPECL), FERR_OBJECT_GROUP_TYPE)) return 0;
        // A predefined group of the object's kind answers 1 here although no membership record
        // exists.
        return IsObjectInGroup(x, g);
    });
}

extern "C" VESK_API FObjectList* FGetObjectGroups(void* object) {
    return RunExport<FObjectList*>(u"FGetObjectGroups", nullptr, [&](CallFrame& f) -> FObjectList* {
        if (!f.Enter()) return nullptr;
        if (!f.Check(IsValidObjectHandle(object) == 1, FERR_NO_SUCH_OBJECT)) return nullptr;
        const int type = RecRegisteredType(object);
        if (!f.Check(IsMemberKind(type), FERR_MEMBER_TYPE)) return nullptr;
        Record* common = GetObjectCommonRecord(static_cast<Record*>(object));
        // The list is built from membership records, so the predefined group of the object's kind
        // does not appear, even though FIsGroupMember answers 1 for it. An object without
        // memberships gives null.
        return common != nullptr ? WrapResultList(ListObjectGroups(common)) : nullptr;
    });
}

extern "C" VESK_API FObjectList* FGetObjectProperties(void* object) {
    return RunExport<FObjectList*>(
        u"FGetObjectProperties", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            // There is no test of the kind here, unlike in FGetObjectGroups: any valid object with
            // a common record may be asked.
            if (!f.Check(IsValidObjectHandle(object) == 1, FERR_NO_SUCH_OBJECT)) return nullptr;
            Record* common = GetObjectCommonRecord(static_cast<Record*>(object));
            if (common == nullptr) return nullptr;
            ResultCell* out = nullptr;
            // Values run newest first; prepending lists them oldest first.
            ForEachMember(R_OBJAPP_VALVAR, common, [&](Record* v) {
                // A value without a property is skipped. Properties are listed once per value,
                // with no search for repeats.
                if (Record* property = RecGetOwner(R_VARAPP_VALVAR, v))
                    out = PrependResult(property, out);
            });
            return WrapResultList(out);
        });
}
