// FGetGroupSubGraphicEffects and FUnsetSubsymbolGroupAttribute: the settings a node or drawing
// group gives the named subsymbols of its members' symbols.
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

#include "attributes/groups/group_effects.h"
#include "graph/context_services.h"
#include "graph/graphic_status_chain.h"
#include "graph/typed_value.h"
#include "store/attribute_codes.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Missing text reads as empty, so comparisons need no null test. The view only borrows the
// pointer, and as it spans the whole string its data() is null-terminated.
std::u16string_view TextOf(const Record* r, int attr) {
    const char16_t* s = RecGetString(r, attr);
    return s != nullptr ? s : u"";
}

// The group's handle and kind checks shared by both exports; null when refused.
Record* SubsymbolGroup(CallFrame& f, void* group) {
    if (!f.CheckRecord(T_CLASSE, group, FERR_NO_SUCH_GROUP)) return nullptr;
    // A second test of the record type, without a report of its own, so that the kind below is
    // read from nothing but a group record.
    if (!IsRecordOfType(T_CLASSE, group)) return nullptr;
    Record* g = static_cast<Record*>(group);
    const int kind = RecGetInt(g, A_CLASSE_TYPECL);
    // Links are excluded, as only nodes and drawings have subsymbols to address.
    if (!f.Check(kind == T_NOEUD || kind == T_HABILLAGE, FERR_GROUP_TYPE)) return nullptr;
    return g;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FGetGroupSubGraphicEffects(void* group, int* count,
                                                    FGraphicEffectEntry** entries) {
    // Both outputs are needed. They are reset before any check, so a refused call or a group
    // without such entries leaves a count of 0 and a null array.
    if (count == nullptr || entries == nullptr) return;
    *count = 0;
    *entries = nullptr;
    RunExport(u"FGetGroupSubGraphicEffects", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* g = SubsymbolGroup(f, group);
        if (g == nullptr) return;
        std::vector<Record*> effects;
        // Entries with an empty subsymbol name are settings for the element as a whole and are
        // left out.
        ForEachMember(R_CLASSE_EFFCLASSE, g, [&](Record* e) {
            if (!TextOf(e, A_EFFCLASSE_NOMSSFIG).empty()) effects.push_back(e);
        });
        if (effects.empty()) return;
        // The memory is zeroed because ReadGroupEffectValue writes nothing for kinds it does not
        // handle. The array passes to the caller through *entries.
        auto* array = static_cast<FGraphicEffectEntry*>(
            std::calloc(effects.size(), sizeof(FGraphicEffectEntry)));
        // Thrown before the outputs are written, so they still say "none" in that case.
        if (array == nullptr) throw std::bad_alloc();
        for (std::size_t i = 0; i < effects.size(); ++i) {
            const Record* e = effects[i];
            // The names are the pointers RecGetString gave, not copies made here, so the array
            // does not own its texts.
            array[i].symbolName = TextOf(e, A_EFFCLASSE_NOMFIG).data();
            array[i].subsymbolName = TextOf(e, A_EFFCLASSE_NOMSSFIG).data();
            array[i].code = RecGetInt(e, A_EFFCLASSE_TYPEEFF);
            ReadGroupEffectValue(e, array[i].value);
        }
        *entries = array;
        *count = static_cast<int>(effects.size());
    });
}

extern "C" VESK_API void FUnsetSubsymbolGroupAttribute(void* group, const FChar* symbol,
                                                       const FChar* subsymbol, int code) {
    // Without a subsymbol name the call ends before the frame is set up and leaves no journal
    // line. An empty symbol name is allowed and matches entries stored without one.
    if (symbol == nullptr || subsymbol == nullptr || subsymbol[0] == 0) return;
    RunExport(u"FUnsetSubsymbolGroupAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* g = SubsymbolGroup(f, group);
        if (g == nullptr) return;
        const std::u16string_view symbolName = symbol, subsymbolName = subsymbol;
        Record* found = nullptr;
        // The first match is enough, since AddGroupEffect keeps one entry per code and pair of
        // names.
        for (Record* e = RecFirstMember(R_CLASSE_EFFCLASSE, g); e != nullptr && e != g;
             e = RecNextMember(R_CLASSE_EFFCLASSE, e))
            if (RecGetInt(e, A_EFFCLASSE_TYPEEFF) == code &&
                TextOf(e, A_EFFCLASSE_NOMFIG) == symbolName &&
                TextOf(e, A_EFFCLASSE_NOMSSFIG) == subsymbolName) {
                found = e;
                break;
            }
        if (found != nullptr) {
            // The records that apply the entry to graphics are removed first, while the entry
            // still leads to them; the entry itself follows.
            ForEachMember(R_EFFCLASSE_EFFSSFIG, found, [](Record* entry) {
                if (entry->tag == T_EFFSSFIG) DeleteSubsymbolEffectOfGraphic(entry);
            });
            RecDeleteRecord(found);
        }
        // The line is written even when no entry matched.
        f.Journal({JournalObject(group), JournalString(symbol), JournalString(subsymbol),
                   JournalInt(code)});
    });
}
