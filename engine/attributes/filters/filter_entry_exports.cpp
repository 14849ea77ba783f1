// What both filter kinds answer alike: how many entries, the effects of one, and removing some.
#include <cstdlib>
#include <string_view>

#include "attributes/filters/filter_effects.h"
#include "attributes/filters/filter_entries.h"
#include "graph/context_services.h"
#include "graph/graphic_status_chain.h"
#include "graph/open/predefined.h"
#include "store/attribute_codes.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The property's discrete or bounded filter, or null.
Record* EntryFilter(Record* property) {
    // The mode decides, not which filter records exist. In other modes the null result makes the
    // callers count 0 entries and find none.
    switch (RecGetInt(property, A_VARAPP_MODEVAR)) {
    case F_DISCRETE:
        return GetDiscreteFilter(property);
    case F_BOUNDED:
        return GetBoundedFilter(property);
    default:
        return nullptr;
    }
}

// Gives null for a record that fails the check, is not a property or is marked absent; the exports
// then return their empty result.
Record* LiveProperty(CallFrame& f, void* property) {
    if (!f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY)) return nullptr;
    if (!IsRecordOfType(T_VARAPP, property) || IsObjectAbsent(property)) return nullptr;
    return static_cast<Record*>(property);
}

const FChar* TextOrEmpty(const char16_t* s) {
    return s != nullptr ? s : u"";
}

// Expects a zeroed structure, since just the value field that fits the effect's kind is written.
// The texts are the pointers the store returned, not copies made here.
void Describe(Record* effect, FFilterGraphicEffect& out) {
    const int code = RecGetInt(effect, A_EFFVAR_TYPEEFF);
    out.symbolName = TextOrEmpty(RecGetString(effect, A_EFFVAR_NOMFIG));
    out.subsymbolName = TextOrEmpty(RecGetString(effect, A_EFFVAR_NOMSSFIG));
    out.code = code;
    switch (GetAttributeValueKind(code)) {
    case 1:
        out.kind = 1;
        out.integer = RecGetInt(effect, A_EFFVAR_VALINT);
        break;
    case 2:
        out.kind = 2;
        out.real = RecGetDouble(effect, A_EFFVAR_VALFLOAT);
        break;
    case 5:
        out.kind = 5;
        // Character values are kept in VALINT, and the low 16 bits are handed out: a stored -1
        // comes back as 65535.
        out.character = static_cast<std::uint16_t>(RecGetInt(effect, A_EFFVAR_VALINT));
        break;
    case FSymbol:
        // The kind is set even when no symbol is joined to the effect; the symbol name then stays
        // null from the zeroed structure, unlike the two names above, which become empty texts.
        out.kind = 3;
        if (Record* symbol = RecGetOwner(R_FIGURINE_EFFVAR, effect))
            out.symbol = TextOrEmpty(RecGetString(symbol, A_FIGURINE_NOM));
        break;
    case FPatternModel:
        out.kind = 4;
        out.patternModel = RecGetOwner(R_TYPEMOTIF_EFFVAR, effect);
        break;
    default:
        break;
    }
    Record* legend = RecGetOwner(R_LEGENDE_EFFVAR, effect);
    // Reports the default legend as null, the same convention AddFilterValueEffect accepts, so a
    // legend read here can be passed back when adding an effect.
    out.legend = legend != GetDefaultLegend() ? legend : nullptr;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FGetNumberOfFilters(void* property) {
    return RunExport<int>(u"FGetNumberOfFilters", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        Record* p = LiveProperty(f, property);
        return p != nullptr ? CountFilterEntries(EntryFilter(p)) : 0;
    });
}

extern "C" VESK_API void FGetFilterGraphicEffects(void* property, int n, int* count,
                                                  FFilterGraphicEffect** effects) {
    // Cleared before anything can fail, so that each early return and the allocation failure below
    // leave 0 and null with the caller.
    if (count != nullptr) *count = 0;
    if (effects != nullptr) *effects = nullptr;
    RunExport(u"FGetFilterGraphicEffects", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* p = LiveProperty(f, property);
        if (p == nullptr || count == nullptr || effects == nullptr) return;
        Record* entry = FindFilterEntry(EntryFilter(p), n);
        if (entry == nullptr) return;
        // Gathered into a list first because the array needs its size beforehand and is filled
        // backwards: with three effects, out[0] describes list[2], the oldest.
        const auto list = CollectMembers(EffectRelationOf(entry), entry);
        if (list.empty()) return;
        // One zeroed block holds all the structures, as Describe requires. It passes to the caller
        // through the output pointer, and nothing here keeps or frees it.
        auto* out = static_cast<FFilterGraphicEffect*>(
            std::calloc(list.size(), sizeof(FFilterGraphicEffect)));
        if (out == nullptr) throw std::bad_alloc();
        // The chain runs newest first; the entry's effect order is the order they were given.
        for (std::size_t i = 0; i < list.size(); ++i)
            Describe(list[list.size() - 1 - i], out[i]);
        *count = static_cast<int>(list.size());
        *effects = out;
    });
}

extern "C" VESK_API void FUnsetFilterAttribute(void* property, int n, int code,
                                               const FChar* subsymbolName) {
    RunExport(u"FUnsetFilterAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* p = LiveProperty(f, property);
        if (p == nullptr) return;
        Record* entry = FindFilterEntry(EntryFilter(p), n);
        if (entry == nullptr) return;
        // A null name becomes empty and so matches the effects without a subsymbol name; it does
        // not act as a wildcard.
        const std::u16string_view sub(TextOrEmpty(subsymbolName));
        // Walks a collected list, not the chain itself, because deleting an effect while following
        // its links would break the walk. Legend and symbol name are not compared, so matching
        // effects go in every legend.
        for (Record* effect : CollectMembers(EffectRelationOf(entry), entry))
            if (RecGetInt(effect, A_EFFVAR_TYPEEFF) == code &&
                std::u16string_view(TextOrEmpty(RecGetString(effect, A_EFFVAR_NOMSSFIG))) == sub)
                DeleteFilterEffect(effect);
    });
}
