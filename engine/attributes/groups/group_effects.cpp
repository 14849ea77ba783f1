/*
 * Keeps a group's effect entries on its R_CLASSE_EFFCLASSE chain and moves values between them and
 * the typed values that callers see. Adding and finding share one lookup, so a code with the same
 * two names gets its existing record back instead of a second one. Reading chooses the field by
 * the kind of the stored code. Deletion first takes apart the records that apply the entry to
 * graphics, and the entry goes last.
 */
#include "attributes/groups/group_effects.h"

#include <string_view>

#include "graph/context_services.h"
#include "graph/graphic_status_chain.h"
#include "graph/typed_value.h"
#include "store/attribute_codes.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/store.h"

namespace vesk {
namespace {

// A null name and an empty one compare equal through this, so FindEntry(group, nullptr, nullptr,
// code) matches entries stored with u"".
std::u16string_view Name(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

Record* FindEntry(Record* group, const char16_t* symbolName, const char16_t* subsymbolName,
                  int code) {
    // The chain of members can lead back to its owner, so the walk ends at the group itself as
    // well as at null.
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
    // Both fields are written on each call, because a reused entry would otherwise keep its former
    // value in the field that is no longer meant.
    RecSetInt(entry, A_EFFCLASSE_VALINT, kind == 2 ? 0 : value.i);
    RecSetDouble(entry, A_EFFCLASSE_VALFLOAT, kind == 2 ? value.d : 0.0);
    return entry;
}

Record* FindGroupEffect(Record* group, int code) {
    return FindEntry(group, nullptr, nullptr, code);
}

void ReadGroupEffectValue(const Record* entry, FEventParameter& value) {
    switch (GetAttributeValueKind(RecGetInt(entry, A_EFFCLASSE_TYPEEFF))) {
    case 1:
        SetTypedInt(value, RecGetInt(entry, A_EFFCLASSE_VALINT));
        return;
    case 2:
        SetTypedDouble(value, RecGetDouble(entry, A_EFFCLASSE_VALFLOAT));
        return;
    case 5:
        SetTypedCharacter(value,
                          static_cast<char16_t>(RecGetInt(entry, A_EFFCLASSE_VALINT) & 0xFFFF));
        return;
    default:
        return;
    }
}

void DeleteGroupEffect(Record* entry) {
    // The members are gathered before the loop, since each pass unlinks and removes one of them.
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
