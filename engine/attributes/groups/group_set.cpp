// FSetGroupAttribute and FUnsetGroupAttribute: one attribute of a group, passed on to its
// members.
#include <cstdarg>

#include "attributes/entries/attribute_pair.h"
#include "attributes/groups/group_codes.h"
#include "attributes/groups/group_effects.h"
#include "attributes/groups/group_members.h"
#include "graph/context_services.h"
#include "graph/create/link_create.h"
#include "graph/delete/delete_cascades.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "graph/query/group_membership.h"
#include "graph/query/propagate.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

bool IsPlainGroupType(int type) {
    return type == T_NOEUD || type == T_ARC || type == T_HABILLAGE;
}

// The range is tested before the subtraction is used as a bit index, because test() throws for a
// position outside the set. The first code maps to bit 0.
bool Known(int code) {
    return code >= kFirstAttrCode && code <= kLastAttrCode &&
           GroupListCodes().test(static_cast<std::size_t>(code - kFirstAttrCode));
}

void ChangeArrowMode(Record* group, const std::vector<Record*>& members, int mode) {
    // For the default link group the mode is also stored as the engine's default. This stands
    // before the comparison below, so it happens even when the group already has that mode.
    if (group == GetDefaultLinkGroup())
        if (const DefaultRow* row = FindDefaultRow(1079)) {
            DefaultValue v;
            v.i[0] = mode;
            StoreDefaultValue(*row, v);
        }
    // An unchanged mode ends here and spares the rebuilding of each member link.
    if (RecGetInt(group, A_CLASSE_TYPEFLECHE) == mode) return;
    RecSetInt(group, A_CLASSE_TYPEFLECHE, mode);
    for (Record* common : members) {
        Record* link = GetObjectSpecificRecord(common);
        if (link == nullptr || link->tag != T_ARC) continue;
        // The link's field is written before the rebuild, which has to see the new mode. There is
        // no test for an own value: each live member link takes the group's mode.
        RecSetInt(link, A_ARC_TYPEFLECHE, mode);
        RebuildLinkInEverySpace(link);
    }
}

// Members take the group's effect entries again, ranked anew.
void ReapplyEffects(Record* group, Record* common) {
    // Only entries that name no subsymbol are applied again; those for a named subsymbol are
    // skipped.
    ForEachMember(R_CLASSE_EFFCLASSE, group, [&](Record* e) {
        const char16_t* sub = RecGetString(e, A_EFFCLASSE_NOMSSFIG);
        if (sub == nullptr || *sub == 0) ApplyGroupEffectToObject(common, e);
    });
}

void TakeSymbolAgain(Record* group, Record* common) {
    const int type = RecGetInt(common, A_OBJAPP_TYPEAPP);
    // A drawing is looked at again only if its group has a symbol, because GiveMemberSymbolInForce
    // would otherwise create a new empty one for a drawing that shows none.
    if (type == T_NOEUD || (type == T_HABILLAGE && GetGroupSymbol(group) != nullptr))
        GiveMemberSymbolInForce(common);
}

// 0 when done, else the error of the code.
int Set(Record* group, int code, const AttrListValue& v) {
    const int type = RecGetInt(group, A_CLASSE_TYPECL);
    const bool link = type == T_ARC;
    // Number, name and notes concern the group record alone, so for them the members are not
    // gathered.
    const std::vector<Record*> members =
        code == FObjectNumber || code == FObjectName || code == FNotes ? std::vector<Record*>{}
                                                                       : LiveGroupMembers(group);
    if (IsGroupEffectCode(code)) {
        // Shape effects have no meaning for links. The refusal comes before anything is stored, so
        // the group stays unchanged.
        if (link && IsShapeEffectCode(code)) return FERR_GROUP_ATTRIBUTE;
        // Every kind but double is stored as an integer, characters included, which is the split
        // AddGroupEffect expects.
        const int kind = GetAttributeValueKind(code) == 2 ? 2 : 1;
        EffectValue value;
        // A separator is one 16-bit character, so higher bits are dropped: 0x1002C is stored as
        // 0x002C.
        value.i = code == FSeparator ? (v.i & 0xFFFF) : v.i;
        value.d = kind == 2 ? v.d : 0.0;
        SetGroupEffectOnMembers(group, members, code, kind, value);
        return 0;
    }
    switch (code) {
    case FSymbol:
        if (link) return FERR_GROUP_ATTRIBUTE;
        // The group must have its new symbol before the loop, because the members then look up the
        // symbol in force instead of being handed this one. A null name is taken as an empty one.
        SetGroupSymbol(group, LoadSymbol(v.s != nullptr ? v.s : u""));
        for (Record* common : members)
            GiveMemberSymbolInForce(common);
        return 0;
    case FDetectability:
    case FVisibility:
    case FHighlighting:
        SetGroupBehaviourOnMembers(group, members, code, v.i);
        return 0;
    case FPriority:
        // A new priority can change which group prevails for a member. Once it is stored, the
        // symbol and the effect entries are therefore worked out again for each member, even for
        // one that keeps a priority of its own.
        RecSetInt(group, A_CLASSE_PRIOR, v.i);
        for (Record* common : members) {
            if (GetOwnAttributeValue(common, FPriority) == -1) PropagatePriority(common, v.i);
            TakeSymbolAgain(group, common);
            ReapplyEffects(group, common);
        }
        return 0;
    case FPatternModel:
        // The model is checked before the kind of group, so a bad model given to a node group is
        // reported as a missing pattern model and not as an unsuitable attribute.
        if (!IsRecordOfType(T_TYPEMOTIF, v.p) || IsObjectAbsent(v.p))
            return FERR_NO_SUCH_PATTERN_MODEL;
        if (!link) return FERR_GROUP_ATTRIBUTE;
        // The value carries a const pointer, while linking the group to the model needs a writable
        // record. The check above has established that it is a pattern model.
        ChangePatternModel(group, members, static_cast<Record*>(const_cast<void*>(v.p)));
        return 0;
    case FArrowMode:
        if (!link) return FERR_GROUP_ATTRIBUTE;
        ChangeArrowMode(group, members, v.i);
        return 0;
    case FObjectNumber:
        RecSetInt(group, A_CLASSE_NUM, v.i);
        return 0;
    case FObjectName:
        RecSetString(group, A_CLASSE_NOM, v.s != nullptr ? v.s : u"");
        return 0;
    case FNotes:
        RecSetString(group, A_CLASSE_LIBELLE, v.s != nullptr ? v.s : u"");
        return 0;
    case FLegendVisibility:
        RecSetInt(group, A_CLASSE_VISILEG, v.i);
        return 0;
    case FResizing:
    case FSelectability:
    case FMobility:
        // Three codes share this branch, but only resizing is refused for links.
        if (code == FResizing && link) return FERR_GROUP_ATTRIBUTE;
        SetGroupStateBitOnMembers(group, members, code, v.i);
        return 0;
    default:
        return FERR_NO_SUCH_ATTRIBUTE;
    }
}

int Unset(Record* group, int code) {
    const int type = RecGetInt(group, A_CLASSE_TYPECL);
    const bool link = type == T_ARC;
    const std::vector<Record*> members =
        code == FObjectNumber || code == FObjectName || code == FNotes ? std::vector<Record*>{}
                                                                       : LiveGroupMembers(group);
    // True when this group is the one that prevails for the member. Unset gives fallback values
    // only to such members, so that it does not overwrite what another group gives them.
    auto dominated = [&](Record* common) { return GetDominantGroup(common) == group; };
    if (IsGroupEffectCode(code)) {
        // Deleting the entry also withdraws it from the graphics, so no loop over the members is
        // needed. A group without the entry counts as done, not as an error.
        if (Record* entry = FindGroupEffect(group, code)) DeleteGroupEffect(entry);
        // Dependent patterns took the line colour that has just gone, so they are recoloured after
        // the deletion.
        if (code == FLineColor && link)
            for (Record* common : members)
                RecolourSlavePatterns(common);
        return 0;
    }
    switch (code) {
    case FSymbol:
        if (link) return FERR_GROUP_ATTRIBUTE;
        // The default node group falls back to the symbol named "NULL", any other group to none.
        // As in Set, this comes before the members look up their symbol in force.
        SetGroupSymbol(group, group == GetDefaultNodeGroup() ? FindSymbolByName(u"NULL") : nullptr);
        for (Record* common : members)
            GiveMemberSymbolInForce(common);
        return 0;
    case FDetectability:
    case FVisibility:
    case FHighlighting: {
        // Without a setting, a group is visible and detectable (1) but not highlighted (0).
        const int value = code == FHighlighting ? 0 : 1;
        RecSetInt(group, GroupBehaviourField(code), value);
        for (Record* common : members)
            if (dominated(common) && GetOwnAttributeValue(common, code) == -1 &&
                GetEffectAttributeValue(common, code) == -1)
                PropagateBehaviour(common, code, value);
        return 0;
    }
    case FPriority: {
        Record* defaults = GetDefaultGroupOfKind(type);
        // The fallback lies one above the default group of the same kind: a default priority of 4
        // gives 5, and with no default group the result is 0 + 1 = 1.
        const int value = (defaults != nullptr ? RecGetInt(defaults, A_CLASSE_PRIOR) : 0) + 1;
        RecSetInt(group, A_CLASSE_PRIOR, value);
        for (Record* common : members) {
            // The test covers only the priority itself; the symbol is looked up again for every
            // member, since the group's rank has changed for all of them.
            if (dominated(common) && GetOwnAttributeValue(common, FPriority) == -1)
                PropagatePriority(common, value);
            TakeSymbolAgain(group, common);
        }
        return 0;
    }
    case FPatternModel:
        if (!link) return FERR_GROUP_ATTRIBUTE;
        // A null model only takes the old patterns away; nothing is placed in their stead.
        ChangePatternModel(group, members, nullptr);
        return 0;
    case FArrowMode:
        if (!link) return FERR_GROUP_ATTRIBUTE;
        ChangeArrowMode(group, members, F_NO_ARROW);
        return 0;
    case FObjectNumber:
        RecSetInt(group, A_CLASSE_NUM, 0);
        return 0;
    case FObjectName:
        RecSetString(group, A_CLASSE_NOM, u"");
        return 0;
    case FNotes:
        RecSetString(group, A_CLASSE_LIBELLE, u"");
        return 0;
    case FSelectability:
    case FMobility:
    case FResizing:
        // Unset means allowed: the bit is set again on the group, then on the members it dominates
        // that have no own value.
        SetStateBit(group, code, 1);
        for (Record* common : members)
            if (dominated(common) && GetOwnAttributeValue(common, code) == -1)
                SetStateBit(common, code, 1);
        return 0;
    default:
        return FERR_NO_SUCH_ATTRIBUTE;
    }
}

// The handle and kind checks of both exports; null when refused.
Record* CheckedGroup(CallFrame& f, void* group) {
    if (!f.Enter()) return nullptr;
    if (!f.CheckRecord(T_CLASSE, group, FERR_NO_SUCH_GROUP)) return nullptr;
    Record* g = static_cast<Record*>(group);
    // The kind is read only once the handle has passed as a group record.
    if (!f.Check(IsPlainGroupType(RecGetInt(g, A_CLASSE_TYPECL)), FERR_GROUP_TYPE)) return nullptr;
    return g;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FSetGroupAttribute(void* group, int code, ...) {
    va_list args;
    va_start(args, code);
    // A code the group does not know takes no value word.
    AttrListValue value{};
    // Arguments after the ellipsis can be fetched only in this function, so the value is read
    // before the lambda runs. The code decides which type is fetched; for an unknown one the value
    // stays zero.
    if (Known(code)) value = ReadAttributeValue(code, args);
    va_end(args);
    RunExport(u"FSetGroupAttribute", [&](CallFrame& f) {
        Record* g = CheckedGroup(f, group);
        if (g == nullptr) return;
        // The unknown code is reported here, after the group's checks, so a bad handle is reported
        // first.
        const int error = Known(code) ? Set(g, code, value) : FERR_NO_SUCH_ATTRIBUTE;
        if (error != 0) {
            f.Check(false, error);
            return;
        }
        // Only a change that went through reaches the journal; both refusals return above.
        const AttrList list = OneAttributePair(code, value);
        f.Journal({JournalObject(group)}, &list);
    });
}

extern "C" VESK_API void FUnsetGroupAttribute(void* group, int code) {
    RunExport(u"FUnsetGroupAttribute", [&](CallFrame& f) {
        Record* g = CheckedGroup(f, group);
        if (g == nullptr) return;
        // Legend visibility is the one code that can be set but not unset, and it is refused like
        // an unknown one.
        const int error =
            Known(code) && code != FLegendVisibility ? Unset(g, code) : FERR_NO_SUCH_ATTRIBUTE;
        if (error != 0) {
            f.Check(false, error);
            return;
        }
        f.Journal({JournalObject(group), JournalInt(code)});
    });
}
