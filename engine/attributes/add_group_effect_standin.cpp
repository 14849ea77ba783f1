/*
 * Keeps a single effect entry per combination of code, symbol name and subsymbol name in a group.
 * The names and code are written only on creation, while the value is rewritten on every call.
 */
#include <string_view>

#include "attributes/add_group_effect.h"
#include "graph/graphic_status_chain.h"
#include "store/constructors.h"
#include "store/record_attribute.h"
#include "store/store.h"

namespace vesk {
namespace {

std::u16string_view NameOf(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

} // namespace

Record* AddGroupEffect(Record* group, const char16_t* symbolName, const char16_t* subsymbolName,
                       int code, int kind, int intValue, double doubleValue) {
    Record* effect = nullptr;
    // The walk has no early stop, so the null test on effect is what keeps the first match.
    ForEachMember(R_CLASSE_EFFCLASSE, group, [&](Record* e) {
        if (effect == nullptr && RecGetInt(e, A_EFFCLASSE_TYPEEFF) == code &&
            NameOf(RecGetString(e, A_EFFCLASSE_NOMFIG)) == NameOf(symbolName) &&
            NameOf(RecGetString(e, A_EFFCLASSE_NOMSSFIG)) == NameOf(subsymbolName))
            effect = e;
    });
    if (effect == nullptr) {
        effect = RecCreateEFFCLASSE(group);
        RecSetInt(effect, A_EFFCLASSE_TYPEEFF, code);
        RecSetString(effect, A_EFFCLASSE_NOMFIG, symbolName != nullptr ? symbolName : u"");
        RecSetString(effect, A_EFFCLASSE_NOMSSFIG, subsymbolName != nullptr ? subsymbolName : u"");
    }
    // Both fields are written whatever the kind, so a reused entry keeps no stale value: kind 2
    // with 0.5 stores 0 and 0.5.
    RecSetInt(effect, A_EFFCLASSE_VALINT, kind == 2 ? 0 : intValue);
    RecSetDouble(effect, A_EFFCLASSE_VALFLOAT, kind == 2 ? doubleValue : 0);
    return effect;
}

} // namespace vesk
