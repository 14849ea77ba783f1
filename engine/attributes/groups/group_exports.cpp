// FDissolveGroup, FGetGroupAttribute and FGetGroupProperties.
#include "attributes/groups/group_codes.h"
#include "attributes/groups/group_effects.h"
#include "graph/delete/clear_context.h"
#include "graph/graphic_status_chain.h"
#include "graph/open/predefined.h"
#include "graph/query/dissolve_group.h"
#include "graph/query/object_list.h"
#include "graph/typed_value.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/result_list.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The code under which ReadGroupAttribute answers with the group's public kind. It must stay
// between 1000 and 1233, because FGetGroupAttribute passes no other code on.
constexpr int kGroupKindCode = 1172;

bool IsPlainGroupType(int type) {
    return type == T_NOEUD || type == T_ARC || type == T_HABILLAGE;
}

// Whatever is neither node nor link comes out as a drawing, so the type must have passed
// IsPlainGroupType first, as it has in FGetGroupAttribute.
int PublicKind(int type) {
    switch (type) {
    case T_NOEUD:
        return F_NODE_TYPE;
    case T_ARC:
        return F_LINK_TYPE;
    default:
        return F_DRAWING_TYPE;
    }
}

const char16_t* OrEmpty(const char16_t* s) {
    return s != nullptr ? s : u"";
}

// Fills the value of a code a group answers; false for any other code.
bool ReadGroupAttribute(Record* group, int code, FEventParameter& value) {
    const int type = RecGetInt(group, A_CLASSE_TYPECL);
    if (IsGroupEffectCode(code)) {
        // A group without an entry for the code still counts as answering it: the value then stays
        // as FGetGroupAttribute cleared it, and no error follows.
        if (Record* e = FindGroupEffect(group, code)) ReadGroupEffectValue(e, value);
        return true;
    }
    switch (code) {
    case FSymbol:
        // A group with no symbol, or with the one named "NULL", leaves the value cleared. A symbol
        // whose name is null gives an empty string instead.
        if (Record* s = GetGroupSymbol(group)) {
            const char16_t* name = RecGetString(s, A_FIGURINE_NOM);
            if (name == nullptr || std::u16string_view(name) != u"NULL")
                SetTypedString(value, OrEmpty(name));
        }
        return true;
    case FDetectability:
        SetTypedInt(value, RecGetInt(group, A_CLASSE_DETEC));
        return true;
    case FVisibility:
        SetTypedInt(value, RecGetInt(group, A_CLASSE_VISIB));
        return true;
    case FHighlighting:
        SetTypedInt(value, RecGetInt(group, A_CLASSE_EVID));
        return true;
    case FPriority:
        SetTypedInt(value, RecGetInt(group, A_CLASSE_PRIOR));
        return true;
    case FObjectNumber:
        SetTypedInt(value, RecGetInt(group, A_CLASSE_NUM));
        return true;
    case FLegendVisibility:
        SetTypedInt(value, RecGetInt(group, A_CLASSE_VISILEG));
        return true;
    case FObjectName:
        SetTypedString(value, OrEmpty(RecGetString(group, A_CLASSE_NOM)));
        return true;
    case FNotes:
        SetTypedString(value, OrEmpty(RecGetString(group, A_CLASSE_LIBELLE)));
        return true;
    case FPatternModel:
        // Asked of a node or drawing group, the code is still a known one, so the call succeeds
        // with a cleared value. For a link group without a model the kind is 4 and the object
        // null.
        if (type == T_ARC) {
            value.kind = 4;
            value.object = RecGetOwner(R_TYPEMOTIF_CLASSE, group);
        }
        return true;
    case FArrowMode:
        if (type == T_ARC) SetTypedInt(value, RecGetInt(group, A_CLASSE_TYPEFLECHE));
        return true;
    case kGroupKindCode:
        SetTypedInt(value, PublicKind(type));
        return true;
    case FSelectability:
        SetTypedInt(value, IsSelectable(group));
        return true;
    case FMobility:
        SetTypedInt(value, IsMovable(group));
        return true;
    case FResizing:
        // Link groups have no resizing setting, so their value stays cleared, in line with Set and
        // Unset refusing this code for them.
        if (type != T_ARC) SetTypedInt(value, IsResizable(group));
        return true;
    default:
        return false;
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FDissolveGroup(void* group) {
    RunExport(u"FDissolveGroup", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_CLASSE, group, FERR_NO_SUCH_GROUP)) return;
        Record* g = static_cast<Record*>(group);
        // Default groups and groups of other kinds are turned away here only while checking is on.
        if (f.Checking()) {
            if (!f.Check(RecGetInt(g, A_CLASSE_PREDEF) == 0, FERR_DEFAULT_GROUP)) return;
            if (!f.Check(IsPlainGroupType(RecGetInt(g, A_CLASSE_TYPECL)), FERR_GROUP_TYPE)) return;
        }
        // Journalled while the group still exists, since the line names it by its handle.
        f.Journal({JournalObject(group)});
        // Each pass deletes a property, so the loop runs over a list collected beforehand. The
        // property's own records are cleared before the property itself is deleted.
        for (Record* property : CollectMembers(R_CLASSE_VARAPP, g)) {
            ClearPropertyRecords(property);
            RecDeleteVARAPP(property);
        }
        // Members are dealt with while the group record is still there; its own deletion has to
        // come last.
        DissolveGroupMembers(g);
        DeleteOrNotify(g, [](Record* r) { RecDeleteCLASSE(r); });
    });
}

extern "C" VESK_API int FGetGroupAttribute(void* group, int code, FEventParameter* value) {
    // Without a place for the answer nothing is done at all. Otherwise the value is cleared before
    // any check, so a refused call never leaves the caller's old contents in it.
    if (value == nullptr) return 0;
    ClearTypedValue(*value);
    return RunExport<int>(u"FGetGroupAttribute", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.CheckRecord(T_CLASSE, group, FERR_NO_SUCH_GROUP)) return 0;
        Record* g = static_cast<Record*>(group);
        if (!f.Check(IsPlainGroupType(RecGetInt(g, A_CLASSE_TYPECL)), FERR_GROUP_TYPE)) return 0;
        // The range test comes first and short-circuits: 999 or 1234 is unknown without the group
        // being read.
        const bool known = code >= 1000 && code <= 1233 && ReadGroupAttribute(g, code, *value);
        // With checking off, an unknown code also returns 1, with the value left cleared. With
        // checking on it is reported and returns 0.
        if (known || !f.Checking()) return 1;
        f.Report(FERR_NO_SUCH_ATTRIBUTE);
        return 0;
    });
}

extern "C" VESK_API FObjectList* FGetGroupProperties(void* group) {
    return RunExport<FObjectList*>(
        u"FGetGroupProperties", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            if (!f.CheckRecord(T_CLASSE, group, FERR_NO_SUCH_GROUP)) return nullptr;
            f.Journal({JournalObject(group)});
            // Newest first: the reverse of the order in which they were made.
            ResultCell* list = nullptr;
            // Prepending turns the order round: a chain c, b, a is gathered here as a, b, c.
            ForEachMember(R_CLASSE_VARAPP, static_cast<Record*>(group),
                          [&](Record* p) { list = PrependResult(p, list); });
            // The second pass prepends again and so restores the chain's order: a, b, c becomes c,
            // b, a.
            ResultCell* reversed = nullptr;
            for (ResultCell* c = list; c != nullptr; c = c->next)
                reversed = PrependResult(c->value, reversed);
            // Only the intermediate cells are released here; the reversed list has cells of its
            // own and goes to the caller.
            FreeResultList(list);
            // A group without properties yields null, not an empty list.
            return reversed != nullptr ? WrapResultList(reversed) : nullptr;
        });
}
