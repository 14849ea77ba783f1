// FCreateFlag and FDeleteFlag: flags on one node or link, or a flag model assigned to a group
// (every member gets a flag, members that join later too).
#include <cstdarg>
#include <vector>

#include "graph/create/flag_create.h"
#include "graph/create/node_create.h"
#include "graph/delete/delete_cascades.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/pole_segment.h"
#include "graph/query/object_sets.h"
#include "graph/subnets/subnet_membership.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/result_list.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Puts flags on a node, a link or the members of a group, and removes them again. Each export
// checks its handles, journals the call and only then changes records. Creation on one object goes
// through FlagOnObject; creation on a group goes through AssignToGroup, which first stores an
// assignment record and then makes each member's flag from it. Both routes end by posting
// attribute events and joining the carrier's subnets. Deletion collects the flags first, deletes
// them, and for a group also removes an assignment.
constexpr int kFlagDeleted = 67;

// The rules hold a pointer to the accepted set, so both are static and built once, on the first
// call.
const AttrDecodeRules& FlagRules() {
    static const AttrCodeSet accepted =
        MakeAttrCodeSet({FLineColor, FLineStyle, FLineWidth, FDetectability, FVisibility,
                         FHighlighting, FPriority, FSelectability, FXYPosition});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// Narrower than the groups FDeleteFlag accepts, which may also be of kind T_HABILLAGE.
bool IsFlagCarrierGroup(const Record* group) {
    const int kind = RecGetInt(group, A_CLASSE_TYPECL);
    return kind == T_NOEUD || kind == T_ARC;
}

// The flag, its pole and the flag's ports join every subnet of the carrier.
void JoinCarrierSubnets(Record* objectCommon, Record* flagCommon) {
    ForEachSubnetOf(objectCommon, [&](Record* subnet) {
        // The returned list is not used here, and it is freed at once on each call.
        FreeResultList(AddObjectToSubnet(subnet, flagCommon));
        if (Record* pole = GetFlagPole(flagCommon))
            FreeResultList(AddObjectToSubnet(subnet, GetObjectCommonRecord(pole)));
        // Only children of type T_POINTOBJET are added; other objects bound to the flag are passed
        // over.
        ForEachMember(R_OBJAPP_OBJAPP, flagCommon, [&](Record* port) {
            if (RecGetInt(port, A_OBJAPP_TYPEAPP) == T_POINTOBJET)
                FreeResultList(AddObjectToSubnet(subnet, port));
        });
    });
}

void FlagOnObject(Record* model, int mode, Record* object, const AttrList& list) {
    // Without an accepted FXYPosition entry the flag hangs at the model's offset and x and y are
    // not read.
    int placement = kFlagByOffset;
    double x = 0, y = 0;
    for (const AttrEntry& e : list.entries)
        if (e.accepted && e.code == FXYPosition) {
            // There is no break, so when the position is given twice the last one counts.
            placement = kFlagAtPoint;
            x = e.values[0].d;
            y = e.values[1].d;
        }
    Record* flagCommon = CreateFlagOnObject(model, object, mode, placement, x, y, list);
    // The events are posted for the pole, not the flag, because the list's settings belong to the
    // pole.
    PostCreationAttributeEvents(GetFlagPole(flagCommon), list);
    JoinCarrierSubnets(GetObjectCommonRecord(object), flagCommon);
}

// The assignment is filled completely before any member gets its flag, because CreateAssignedFlag
// reads the pole's settings back from it. It starts from the default pole group, and the list then
// overrides single fields.
void AssignToGroup(Record* model, int mode, Record* group, const AttrList& list) {
    Record* pg = GetDefaultPoleGroup();
    Record* a = RecCreateASSDRAP(group, model);
    RecSetInt(a, A_ASSDRAP_MODEHAMPE, mode);
    RecSetInt(a, A_ASSDRAP_DETEC, RecGetInt(pg, A_CLASSE_DETEC));
    RecSetInt(a, A_ASSDRAP_VISIB, RecGetInt(pg, A_CLASSE_VISIB));
    RecSetInt(a, A_ASSDRAP_EVID, RecGetInt(pg, A_CLASSE_EVID));
    RecSetInt(a, A_ASSDRAP_PRIOR, RecGetInt(pg, A_CLASSE_PRIOR));
    RecSetInt(a, A_ASSDRAP_MASQUEETAT, RecGetInt(pg, A_CLASSE_MASQUEETAT) & kStateSelectable);
    // With -1 in the three line fields, SetPoleLineEffects adds no entry for them.
    RecSetInt(a, A_ASSDRAP_COULIG, -1);
    RecSetInt(a, A_ASSDRAP_TYPELIG, -1);
    RecSetDouble(a, A_ASSDRAP_EPAISLIG, -1.0);
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted) continue;
        switch (e.code) {
        case FLineColor:
            RecSetInt(a, A_ASSDRAP_COULIG, e.values[0].i);
            break;
        case FLineStyle:
            RecSetInt(a, A_ASSDRAP_TYPELIG, e.values[0].i);
            break;
        case FLineWidth:
            RecSetDouble(a, A_ASSDRAP_EPAISLIG, e.values[0].d);
            break;
        case FDetectability:
            RecSetInt(a, A_ASSDRAP_DETEC, e.values[0].i);
            break;
        case FVisibility:
            RecSetInt(a, A_ASSDRAP_VISIB, e.values[0].i);
            break;
        case FHighlighting:
            RecSetInt(a, A_ASSDRAP_EVID, e.values[0].i);
            break;
        case FPriority:
            RecSetInt(a, A_ASSDRAP_PRIOR, e.values[0].i);
            break;
        case FSelectability:
            // Only the value 1 sets the selectable bit; 0 or 2, for instance, both clear it.
            RecSetInt(a, A_ASSDRAP_MASQUEETAT, e.values[0].i == 1 ? kStateSelectable : 0);
            break;
        default:
            break;
        }
    }
    // The member list is a result list owned by this function, so the loop must run through to the
    // FreeResultList after it.
    ResultCell* members = GetGroupMembers(group);
    for (ResultCell* c = members; c != nullptr; c = c->next) {
        Record* common = static_cast<Record*>(c->value);
        if (IsBeingDeleted(common)) continue;
        Record* object = GetObjectSpecificRecord(common);
        // Members without a specific record, or of a kind that cannot carry a pole, are skipped
        // before BuildFlag relies on the tag.
        if (object == nullptr || (object->tag != T_NOEUD && object->tag != T_ARC)) continue;
        Record* flagCommon = CreateAssignedFlag(model, object, a);
        PostCreationAttributeEvents(GetFlagPole(flagCommon), list);
        JoinCarrierSubnets(common, flagCommon);
    }
    FreeResultList(members);
}

// The live flags bound to the object, of the model when one is given.
void CollectFlags(Record* common, Record* model, std::vector<Record*>& out) {
    // Collects the flags' specific records, which is the form the deletion calls are given. A null
    // model takes the live flags of each model.
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* child) {
        if (RecGetInt(child, A_OBJAPP_TYPEAPP) != T_DRAPEAU || IsBeingDeleted(child)) return;
        if (model != nullptr && GetFlagModel(child) != model) return;
        if (Record* flag = GetObjectSpecificRecord(child)) out.push_back(flag);
    });
}

// Besides nodes and links this admits T_HABILLAGE objects, which FCreateFlag does not take as
// targets.
bool IsFlagHolder(const Record* r) {
    return IsRecordOfType(T_NOEUD, r) || IsRecordOfType(T_ARC, r) || IsRecordOfType(T_HABILLAGE, r);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FCreateFlag(void* modelHandle, int mode, void* targetHandle, ...) {
    va_list args;
    va_start(args, targetHandle);
    // The variable arguments are decoded here because va_start must run in the function that
    // receives them. The body below sees only the finished list.
    const AttrList list = DecodeAttrListArgs(args, FlagRules());
    va_end(args);
    RunExport(u"FCreateFlag", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* model = static_cast<Record*>(modelHandle);
        Record* target = static_cast<Record*>(targetHandle);
        f.CheckRecord(T_CLASSE, model, FERR_NO_SUCH_FLAG_MODEL);
        // The mode is either kPoleShortest or kPoleStandard, and it is passed on unchanged to the
        // pole or the assignment.
        f.Check(mode == kPoleShortest || mode == kPoleStandard, FERR_BINDING_MODE);
        // The type of the target decides which check and which error apply. A handle that is none
        // of the three kinds is reported as neither object nor group.
        if (IsRecordOfType(T_NOEUD, target))
            f.CheckRecord(T_NOEUD, target, FERR_NO_SUCH_OBJECT);
        else if (IsRecordOfType(T_ARC, target))
            f.CheckRecord(T_ARC, target, FERR_NO_SUCH_OBJECT);
        else if (IsRecordOfType(T_CLASSE, target)) {
            if (f.CheckRecord(T_CLASSE, target, FERR_NO_SUCH_GROUP))
                f.Check(IsFlagCarrierGroup(target), FERR_NOT_NODE_OR_LINK_GROUP);
        } else
            f.Check(false, FERR_NO_SUCH_OBJECT_OR_GROUP);
        if (f.Rejected()) return;
        // Unchecked, only a flag model and a carrier of a fitting kind are worked on.
        if (!IsRecordOfType(T_CLASSE, model)) return;
        // Journalled after the checks and before the first change, so a rejected call leaves no
        // entry.
        f.Journal({JournalObject(model), JournalInt(mode), JournalObject(target)}, &list);
        if (IsRecordOfType(T_NOEUD, target) || IsRecordOfType(T_ARC, target))
            FlagOnObject(model, mode, target, list);
        else if (IsRecordOfType(T_CLASSE, target) && IsFlagCarrierGroup(target))
            AssignToGroup(model, mode, target, list);
    });
}

extern "C" VESK_API void FDeleteFlag(void* modelHandle, void* targetHandle) {
    RunExport(u"FDeleteFlag", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* model = static_cast<Record*>(modelHandle);
        Record* target = static_cast<Record*>(targetHandle);
        // A null model is allowed and means flags of whatever model.
        if (model != nullptr) f.CheckRecord(T_CLASSE, model, FERR_NO_SUCH_FLAG_MODEL);
        const bool group = IsRecordOfType(T_CLASSE, target);
        if (group) {
            if (f.CheckRecord(T_CLASSE, target, FERR_NO_SUCH_GROUP)) {
                const int kind = RecGetInt(target, A_CLASSE_TYPECL);
                f.Check(kind == T_NOEUD || kind == T_ARC || kind == T_HABILLAGE,
                        FERR_NOT_NODE_OR_LINK_GROUP);
            }
        } else if (IsFlagHolder(target)) {
            f.CheckObject(target, FERR_NO_SUCH_OBJECT);
        } else {
            f.Check(false, FERR_NO_SUCH_OBJECT_OR_GROUP);
        }
        if (f.Rejected()) return;
        // These two tests repeat the type checks for the case where checking is off and nothing
        // was rejected above.
        if (model != nullptr && !IsRecordOfType(T_CLASSE, model)) return;
        if (!group && !IsFlagHolder(target)) return;
        f.Journal({JournalObject(model), JournalObject(target)});

        // Flags are gathered from all members before the first is deleted, since deletion would
        // change the member chains being walked.
        std::vector<Record*> flags;
        if (group) {
            ResultCell* members = GetGroupMembers(target);
            for (ResultCell* c = members; c != nullptr; c = c->next)
                if (!IsBeingDeleted(static_cast<Record*>(c->value)))
                    CollectFlags(static_cast<Record*>(c->value), model, flags);
            FreeResultList(members);
        } else {
            CollectFlags(GetObjectCommonRecord(target), model, flags);
        }
        for (Record* flag : flags) {
            // With no event class enabled the flag is deleted directly. Otherwise the deletion
            // goes through NotifyObjectDeleted with the flag-deleted code.
            if (GetEventMask() == 0)
                DeleteFlagCascade(flag);
            else
                NotifyObjectDeleted(flag, kFlagDeleted);
        }
        // A single object has no assignment to remove, so only a group goes on.
        if (!group) return;
        Record* assignment = nullptr;
        ForEachMember(R_CLASSE_ASSDRAP_1, target, [&](Record* a) {
            // The first match is remembered and deleted after the walk, so the chain is not
            // changed while it is being followed.
            if (assignment == nullptr &&
                (model == nullptr || RecGetOwner(R_CLASSE_ASSDRAP_2, a) == model))
                assignment = a;
        });
        if (assignment != nullptr) RecDeleteASSDRAP(assignment);
    });
}
