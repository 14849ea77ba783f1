/*
 * Keeps a group's graphic effects as entries in a list owned by the group, identified by code,
 * symbol name and subsymbol name. Adding searches for the entry first and overwrites its value, so
 * setting an effect twice leaves one entry. Deleting takes down the effects hanging from an entry
 * before the entry itself.
 */
#include "attributes/group_effects.h"

#include <string_view>

#include "graph/context_services.h"
#include "graph/graphic_status_chain.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/store.h"

namespace vesk {
namespace {

std::u16string_view Name(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

// Null and empty names match, which is how the nulls from FindGroupEffect find entries stored with
// empty texts.
Record* FindEntry(Record* group, const char16_t* symbolName, const char16_t* subsymbolName,
                  int code) {
    for (Record* e = FirstMemberOrNull(R_CLASSE_EFFCLASSE, group); e != nullptr && e != group;
         e = RecNextMember(R_CLASSE_EFFCLASSE, e))
        if (RecGetInt(e, A_EFFCLASSE_TYPEEFF) == code &&
            Name(RecGetString(e, A_EFFCLASSE_NOMFIG)) == Name(symbolName) &&
            Name(RecGetString(e, A_EFFCLASSE_NOMSSFIG)) == Name(subsymbolName))
            return e;
    return nullptr;
}

} // namespace

Record* AddGroupEffect(Record* group, const char16_t* symbolName, const char16_t* subsymbolName,
                       int code, int kind, const EffectValue& value) {
    Record* entry = FindEntry(group, symbolName, subsymbolName, code);
    if (entry == nullptr) {
        entry = RecCreateEFFCLASSE(group);
        RecSetInt(entry, A_EFFCLASSE_TYPEEFF, code);
        RecSetString(entry, A_EFFCLASSE_NOMFIG, symbolName != nullptr ? symbolName : u"");
        RecSetString(entry, A_EFFCLASSE_NOMSSFIG, subsymbolName != nullptr ? subsymbolName : u"");
    }
    // The field not used by the kind is zeroed, so a reused entry keeps no stale value there.
    RecSetInt(entry, A_EFFCLASSE_VALINT, kind == 2 ? 0 : value.i);
    RecSetDouble(entry, A_EFFCLASSE_VALFLOAT, kind == 2 ? value.d : 0.0);
    return entry;
}

Record* FindGroupEffect(Record* group, int code) {
    return FindEntry(group, nullptr, nullptr, code);
}

void DeleteGroupEffect(Record* entry) {
    // Members are collected beforehand because the loop unlinks them from the relation.
    for (Record* e : CollectMembers(R_EFFCLASSE_EFFDIR, entry)) {
        if (e->tag == T_EFFDIR) {
            RecRemoveMember(R_EFFCLASSE_EFFDIR, entry, e);
            RemoveAppliedEffect(e);
        } else {
            RecRemoveMember(R_EFFCLASSE_EFFSSFIG, entry, e);
            DeleteSubsymbolEffectOfGraphic(e);
        }
    }
    RecDeleteEFFCLASSE(entry);
}

} // namespace vesk
