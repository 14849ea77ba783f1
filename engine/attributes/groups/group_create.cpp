// FCreateGroup: a node, link or drawing group that outranks the older groups of its kind.
#include <cstdarg>

#include "attributes/groups/group_codes.h"
#include "attributes/groups/group_effects.h"
#include "graph/graphic_status_chain.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "graph/query/group_membership.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Walks all group records until the list returns to its head, counting those with this member
// type.
int GroupsOfType(int type) {
    int n = 0;
    Record* head = RecTypeHead(T_CLASSE);
    for (Record* g = RecFirstOfType(T_CLASSE); g != nullptr && g != head;
         g = RecNextOfType(T_CLASSE, g))
        if (RecGetInt(g, A_CLASSE_TYPECL) == type) ++n;
    return n;
}

// Gives the group a full set of starting values, which the caller's attribute pairs then
// overwrite.
Record* NewGroup(int type) {
    Record* defaults = GetDefaultGroupOfKind(type);
    // The count is taken before the new record exists, so the group does not count itself. With a
    // default priority of 0 and three groups of the type, the new one gets 3.
    const int priority =
        (defaults != nullptr ? RecGetInt(defaults, A_CLASSE_PRIOR) : 0) + GroupsOfType(type);
    Record* group = RecCreateCLASSE();
    RecSetInt(group, A_CLASSE_TYPECL, type);
    RecSetString(group, A_CLASSE_NOM, u"");
    RecSetInt(group, A_CLASSE_PREDEF, 0);
    RecSetInt(group, A_CLASSE_PRIOR, priority);
    RecSetInt(group, A_CLASSE_EVID, 0);
    RecSetInt(group, A_CLASSE_VISIB, 1);
    RecSetInt(group, A_CLASSE_DETEC, 1);
    RecSetInt(group, A_CLASSE_TYPEFLECHE, F_NO_ARROW);
    RecSetInt(group, A_CLASSE_VISILEG, 1);
    SetSelectable(group, 1);
    SetMovable(group, 1);
    // Link groups start as not resizable, and ApplyPair ignores FResizing for them, so a list
    // cannot change that.
    SetResizable(group, type == T_ARC ? 0 : 1);
    return group;
}

// Applies one pair of the list. Pairs run in list order, so a repeated code normally ends with its
// last value; for the symbol and the pattern model the first one stays.
void ApplyPair(CallFrame& f, Record* group, const AttrEntry& e, bool& symbolSeen) {
    const int type = RecGetInt(group, A_CLASSE_TYPECL);
    const bool link = type == T_ARC;
    if (!e.accepted) {
        // Reported whether or not checking is on.
        f.Report(FERR_NO_SUCH_ATTRIBUTE);
        // Only this pair is dropped; the loop in FCreateGroup goes on with the next.
        return;
    }
    const AttrListValue& v = e.values[0];
    if (IsGroupEffectCode(e.code)) {
        // Links skip geometric and frame codes silently, without an error.
        if (link && IsShapeEffectCode(e.code)) return;
        const int kind = GetAttributeValueKind(e.code) == 2 ? 2 : 1;
        EffectValue value;
        // A separator keeps its low 16 bits, one UTF-16 unit: 0x1002C becomes 0x002C, a comma.
        value.i = e.code == FSeparator ? (v.i & 0xFFFF) : v.i;
        value.d = kind == 2 ? v.d : 0.0;
        AddGroupEffect(group, nullptr, nullptr, e.code, kind, value);
        return;
    }
    switch (e.code) {
    case FSymbol:
        if (!symbolSeen) SetGroupSymbol(group, LoadSymbol(v.s != nullptr ? v.s : u""));
        // Set even when a pair was ignored, and shared across calls through the reference, so
        // later symbols are not loaded at all.
        symbolSeen = true;
        return;
    case FDetectability:
        RecSetInt(group, A_CLASSE_DETEC, v.i);
        return;
    case FVisibility:
        RecSetInt(group, A_CLASSE_VISIB, v.i);
        return;
    case FHighlighting:
        RecSetInt(group, A_CLASSE_EVID, v.i);
        return;
    case FPriority:
        RecSetInt(group, A_CLASSE_PRIOR, v.i);
        return;
    case FObjectNumber:
        RecSetInt(group, A_CLASSE_NUM, v.i);
        return;
    case FObjectName:
        RecSetString(group, A_CLASSE_NOM, v.s != nullptr ? v.s : u"");
        return;
    case FNotes:
        RecSetString(group, A_CLASSE_LIBELLE, v.s != nullptr ? v.s : u"");
        return;
    case FLegendVisibility:
        RecSetInt(group, A_CLASSE_VISILEG, v.i);
        return;
    case FPatternModel:
        // The type is tested first, so IsObjectAbsent sees only pattern model records. This
        // happens before the link test, so a bad model is reported for node and drawing groups
        // too.
        if (!IsRecordOfType(T_TYPEMOTIF, v.p) || IsObjectAbsent(v.p)) {
            f.Check(false, FERR_NO_SUCH_PATTERN_MODEL);
            return;
        }
        // Only link groups take a model, and only while they have none, so the group is never
        // inserted under a second owner.
        if (link && RecGetOwner(R_TYPEMOTIF_CLASSE, group) == nullptr)
            RecInsertMember(R_TYPEMOTIF_CLASSE, static_cast<Record*>(const_cast<void*>(v.p)),
                            group);
        return;
    case FArrowMode:
        if (link) RecSetInt(group, A_CLASSE_TYPEFLECHE, v.i);
        return;
    case FSelectability:
        SetSelectable(group, v.i);
        return;
    case FMobility:
        SetMovable(group, v.i);
        return;
    case FResizing:
        if (!link) SetResizable(group, v.i);
        return;
    default:
        return;
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

// Checks the kind, decodes and journals the list, then creates the group and applies the pairs. A
// pair that fails does not undo the group: it is still returned, with the other pairs applied.
extern "C" VESK_API void* FCreateGroup(int kind, ...) {
    va_list args;
    va_start(args, kind);
    void* result = RunExport<void*>(u"FCreateGroup", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        const int type = GroupMemberTypeOfKind(kind);
        if (!f.Check(type != 0, FERR_GROUP_TYPE)) return nullptr;
        AttrDecodeRules rules;
        // Decoding marks codes outside this set as not accepted, which ApplyPair then reports.
        rules.accepted = &GroupListCodes();
        const AttrList list = DecodeAttrListArgs(args, rules);
        f.Journal({JournalInt(kind)}, &list);
        // With checking off the kind is the caller's word.
        Record* group = NewGroup(type != 0 ? type : T_NOEUD);
        bool symbolSeen = false;
        for (std::size_t i = 0; i < list.entries.size(); ++i)
            ApplyPair(f, group, list.entries.data()[i], symbolSeen);
        return group;
    });
    va_end(args);
    return result;
}
