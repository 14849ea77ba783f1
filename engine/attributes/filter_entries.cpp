/*
 * Finds, counts and adds the entries of a property's discrete or bounded filter, and finds the
 * effects hanging on an entry. A property's filter is the first member of one relation, and its
 * tag tells the two kinds apart. Entries are numbered from 1 starting at the back of their chain,
 * so the front entry has the highest number, and lookups, index checks and insertions share that
 * numbering. Adding a range makes the filter if needed and then marks the lookup indexes as out of
 * date.
 */
#include "attributes/filter_entries.h"

#include <string>

#include "graph/graphic_status_chain.h"
#include "store/constructors.h"
#include "store/record_attribute.h"
#include "store/store.h"

namespace vesk {
namespace {

Record* FilterOfType(Record* property, int type) {
    // An empty chain may answer with null or with the owner itself, so both are excluded before
    // the tag is trusted to be a filter's.
    Record* f = RecFirstMember(R_VARAPP_VARDIR, property);
    return f != nullptr && f != property && f->tag == type ? f : nullptr;
}

int EntryRelation(const Record* filter) {
    // Anything that is not a discrete filter is taken as bounded, so callers must pass one of the
    // two.
    return filter->tag == T_VARCODEE ? R_VARCODEE_CODE : R_VARBORNEE_PLAGE;
}

// The entry after which a new entry numbered n goes in the chain (the front: null).
Record* PlaceOfNumber(Record* filter, int n) {
    const int count = CountFilterEntries(filter);
    // With the chain e3 e2 e1 and n = 2, the new entry goes behind e2: it becomes number 2 and e2
    // becomes 3. For n = 0 or 4 it goes to the front and becomes number 4.
    if (n < 1 || n > count) return nullptr;
    return FindFilterEntry(filter, n);
}

void SetText(Record* r, int attr, std::u16string_view text) {
    // A view need not end with a zero, while RecSetString takes a plain pointer, so a terminated
    // copy is made.
    const std::u16string copy(text);
    RecSetString(r, attr, copy.c_str());
}

} // namespace

Record* GetDiscreteFilter(Record* property) {
    return FilterOfType(property, T_VARCODEE);
}

Record* GetBoundedFilter(Record* property) {
    return FilterOfType(property, T_VARBORNEE);
}

int CountFilterEntries(Record* filter) {
    if (filter == nullptr) return 0;
    int count = 0;
    ForEachMember(EntryRelation(filter), filter, [&](Record*) { ++count; });
    return count;
}

Record* FindFilterEntry(Record* filter, int n) {
    if (filter == nullptr || n < 1) return nullptr;
    const int rel = EntryRelation(filter);
    Record* e = RecLastMember(rel, filter);
    for (int k = 1; e != nullptr && e != filter; ++k, e = RecPrevMember(rel, e))
        if (k == n) return e;
    return nullptr;
}

int IsValidDiscreteValueIndex(Record* property, int index) {
    // Index 0 is accepted even without a filter; with three entries, 0 to 3 are valid.
    return index >= 0 && index <= CountFilterEntries(GetDiscreteFilter(property)) ? 1 : 0;
}

int IsValidRangeIndex(Record* property, int index) {
    return index >= 0 && index <= CountFilterEntries(GetBoundedFilter(property)) ? 1 : 0;
}

Record* AddBoundedRange(Record* property, int type, int n, const char16_t* name,
                        const FilterValue& lower, const FilterValue& upper) {
    Record* filter = GetBoundedFilter(property);
    if (filter == nullptr) filter = RecCreateVARBORNEE(property);
    Record* entry = RecCreatePLAGEAfter(filter, PlaceOfNumber(filter, n));
    RecSetInt(entry, A_PLAGE_ETAT, 1);
    RecSetInt(entry, A_PLAGE_VISILEG, 1);
    RecSetString(entry, A_PLAGE_NOM, name != nullptr ? name : u"");
    if (type == kFilterInt) {
        RecSetInt(entry, A_PLAGE_INFINT, lower.i);
        RecSetInt(entry, A_PLAGE_SUPINT, upper.i);
    } else if (type == kFilterDouble) {
        RecSetDouble(entry, A_PLAGE_INFFLOAT, lower.d);
        RecSetDouble(entry, A_PLAGE_SUPFLOAT, upper.d);
    } else if (type == kFilterString) {
        SetText(entry, A_PLAGE_INFSTR, lower.s);
        SetText(entry, A_PLAGE_SUPSTR, upper.s);
    }
    // Without this, a lookup could still answer from an index built before the range existed.
    NoteFilterEntriesChanged();
    return entry;
}

Record* FindFilterValueEffect(Record* entry, Record* legend, int code, const char16_t* symbolName,
                              const char16_t* subsymbolName) {
    // Null and empty names count as the same. The legend is compared as it is, so a null legend
    // matches only an effect that hangs on none.
    auto text = [](const char16_t* s) {
        return s != nullptr ? std::u16string_view(s) : std::u16string_view();
    };
    const int rel = entry->tag == T_CODE ? R_CODE_EFFVAR : R_PLAGE_EFFVAR;
    Record* found = nullptr;
    ForEachMember(rel, entry, [&](Record* f) {
        if (found == nullptr && RecGetInt(f, A_EFFVAR_TYPEEFF) == code &&
            RecGetOwner(R_LEGENDE_EFFVAR, f) == legend &&
            text(RecGetString(f, A_EFFVAR_NOMFIG)) == text(symbolName) &&
            text(RecGetString(f, A_EFFVAR_NOMSSFIG)) == text(subsymbolName))
            found = f;
    });
    return found;
}

} // namespace vesk
