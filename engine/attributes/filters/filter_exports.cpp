// The discrete and bounded filter exports: twins over one family description each.
#include <cstdarg>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/filters/filter_effects.h"
#include "attributes/filters/filter_entries.h"
#include "attributes/filters/filter_family.h"
#include "attributes/filters/filter_lists.h"
#include "graph/context_services.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/query/group_membership.h"
#include "graph/query/object_list.h"
#include "graph/query/object_sets.h"
#include "graph/typed_value.h"
#include "store/attribute_codes.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/record_attribute.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Equal values pass, and a null string counts as empty. A NaN on either side of a double pair
// gives false, so CheckAddList refuses such bounds.
bool NotAbove(const FilterValue& a, const FilterValue& b, int type) {
    switch (type) {
    case kFilterInt:
        return a.i <= b.i;
    case kFilterDouble:
        return a.d <= b.d;
    default:
        return std::u16string_view(a.s != nullptr ? a.s : u"") <=
               std::u16string_view(b.s != nullptr ? b.s : u"");
    }
}

// Writes the one field that belongs to the value type and leaves the other two as they were. A
// type outside the three writes nothing.
void SetValueFields(Record* entry, int intAttr, int doubleAttr, int stringAttr, int type,
                    const FilterValue& v) {
    if (type == kFilterInt) RecSetInt(entry, intAttr, v.i);
    if (type == kFilterDouble) RecSetDouble(entry, doubleAttr, v.d);
    if (type == kFilterString) RecSetString(entry, stringAttr, v.s != nullptr ? v.s : u"");
}

void SetEntryText(Record* entry, int attr, const char16_t* text) {
    RecSetString(entry, attr, text != nullptr ? text : u"");
}

// The checks of an add list before anything changes.
bool CheckAddList(CallFrame& f, const FilterFamily& family, Record* property, int n,
                  const AttrList& list) {
    // The Check calls below stand left of &&, so a later one still runs after an earlier failure
    // and the whole list is gone through.
    const int type = PropertyValueType(property);
    Record* filter = FilterOfFamily(property, family);
    const std::span<const AttrEntry> entries(list.entries.data(), list.entries.size());
    std::vector<FilterValue> values;
    bool ok = true;
    // ReadListedEffect moves i past the prefix and the effect code after it, which is why the loop
    // header has no increment.
    for (std::size_t i = 0; i < entries.size();) {
        const AttrEntry& e = entries[i];
        if (IsEffectPrefix(e.code) && e.accepted) {
            ok = CheckListedEffect(f, ReadListedEffect(entries, i)) && ok;
            continue;
        }
        ++i;
        if (!e.accepted) continue;
        if (family.mode == F_DISCRETE && e.code == FDiscreteFilter) {
            const FilterValue v = ListedValue(e.values[1], type);
            // A value must be new both to the filter and to the list itself, since nothing of the
            // list is stored yet. With the values 3, 7, 3 the third finds 3 in values and is
            // refused, even if the filter holds none of them.
            bool equal = FindDiscreteFilterCode(filter, type, v) != nullptr;
            for (const FilterValue& w : values)
                equal = equal || SameFilterValue(v, w, type);
            values.push_back(v);
            ok = f.Check(!equal, FERR_DISCRETE_FILTERS_EQUAL) && ok;
        } else if (family.mode == F_BOUNDED && e.code == FBoundedFilter) {
            const bool ordered =
                NotAbove(ListedValue(e.values[1], type), ListedValue(e.values[2], type), type);
            ok = f.Check(ordered, FERR_BOUNDS) && ok;
        }
    }
    // With 4 entries n may be 1 to 5, 5 being the number after the last.
    const int count = CountFilterEntries(filter);
    return f.Check(n >= 1 && n <= count + 1, family.numberError) && ok;
}

// Adds the listed entries at n, n + 1 and so on: with n = 2, three entries are asked for at 2, 3
// and 4. An effect or a note belongs to the entry listed before it, which last holds; ahead of the
// first entry such codes are read and dropped. When checking is on, the whole list is checked
// before the journal and the first change.
void AddEntries(const FilterFamily& family, std::u16string_view name, void* property, int n,
                va_list args) {
    RunExport(name, [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* p = CheckFilterProperty(f, property, family);
        if (p == nullptr) return;
        // The value type must be known before the arguments are read, because it decides the C
        // type taken from args for values and bounds.
        const int type = PropertyValueType(p);
        const AttrList list = DecodeFilterList(args, type);
        if (f.Checking() && !CheckAddList(f, family, p, n, list)) return;
        f.Journal({JournalObject(property), JournalInt(n)}, &list);
        // Taken before the first entry goes in, because Reselect needs the entry that each value
        // selected until now in order to withdraw it.
        const std::vector<ValueSelection> before = SelectionsOf(p);
        const std::span<const AttrEntry> entries(list.entries.data(), list.entries.size());
        std::vector<Record*> added;
        Record* last = nullptr;
        int position = n;
        for (std::size_t i = 0; i < entries.size();) {
            const AttrEntry& e = entries[i];
            if (IsEffectPrefix(e.code) && e.accepted) {
                const ListedEffect effect = ReadListedEffect(entries, i);
                // A handle that is no legend never joins a chain, checked or not.
                if (last != nullptr && GetAttributeValueKind(effect.code) != 0 &&
                    (!effect.legendGiven || IsRecordOfType(T_LEGENDE, effect.legend)))
                    PutListedEffect(last, effect);
                continue;
            }
            ++i;
            if (!e.accepted) continue;
            if (family.mode == F_DISCRETE && e.code == FDiscreteFilter) {
                last = AddDiscreteValue(p, type, position++, e.values[0].s,
                                        ListedValue(e.values[1], type));
                added.push_back(last);
            } else if (family.mode == F_BOUNDED && e.code == FBoundedFilter) {
                last =
                    AddBoundedRange(p, type, position++, e.values[0].s,
                                    ListedValue(e.values[1], type), ListedValue(e.values[2], type));
                added.push_back(last);
            } else if (e.code == FNotes && last != nullptr) {
                SetEntryText(last, family.libelle, e.values[0].s);
            }
        }
        // Runs once, after the effects are on the entries, so that the objects are given complete
        // entries.
        Reselect(p, before, added);
    });
}

// Number 0 passes CheckEntryNumber with no entry: the call is journaled and deletes nothing. The
// entry's tag picks the deletion, since codes and ranges are different record types.
void DeleteEntry(const FilterFamily& family, std::u16string_view name, void* property, int n) {
    RunExport(name, [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* p = CheckFilterProperty(f, property, family);
        if (p == nullptr) return;
        Record* entry = nullptr;
        if (!CheckEntryNumber(f, p, family, n, entry)) return;
        f.Journal({JournalObject(property), JournalInt(n)});
        if (entry == nullptr) return;
        if (entry->tag == T_CODE)
            DeleteDiscreteValue(entry);
        else
            DeleteRange(entry);
    });
}

void EnableEntry(const FilterFamily& family, std::u16string_view name, void* property, int n,
                 bool enabled) {
    RunExport(name, [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* p = CheckFilterProperty(f, property, family);
        if (p == nullptr) return;
        Record* entry = nullptr;
        if (!CheckEntryNumber(f, p, family, n, entry)) return;
        f.Journal({JournalObject(property), JournalInt(n)});
        // No Reselect follows: SetEntryEnabled switches the effects itself and leaves the entry's
        // value and number alone.
        if (entry != nullptr) SetEntryEnabled(p, entry, family, enabled);
    });
}

// Applies the list to one entry code by code, without the check pass that AddEntries makes ahead.
// The objects are brought up to date once, after the loop, if reapply says that a value, a bound
// or an effect was set.
void SetEntryAttributes(const FilterFamily& family, std::u16string_view name, void* property, int n,
                        va_list args) {
    RunExport(name, [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* p = CheckFilterProperty(f, property, family);
        if (p == nullptr) return;
        Record* entry = nullptr;
        if (!CheckEntryNumber(f, p, family, n, entry)) return;
        const int type = PropertyValueType(p);
        const AttrList list = DecodeFilterList(args, type);
        if (entry == nullptr) return;
        const std::vector<ValueSelection> before = SelectionsOf(p);
        const std::span<const AttrEntry> entries(list.entries.data(), list.entries.size());
        const bool discrete = entry->tag == T_CODE;
        bool reapply = false;
        for (std::size_t i = 0; i < entries.size();) {
            const AttrEntry& e = entries[i];
            if (IsEffectPrefix(e.code) && e.accepted) {
                const ListedEffect effect = ReadListedEffect(entries, i);
                if (effect.legendGiven && !IsRecordOfType(T_LEGENDE, effect.legend)) {
                    if (f.Checking()) {
                        // Leaves the loop but not the function, so values and effects set earlier
                        // in the list still reach the objects below.
                        f.Report(FERR_NO_SUCH_LEGEND);
                        break;
                    }
                    continue;
                }
                if (!CheckListedEffect(f, effect) || GetAttributeValueKind(effect.code) == 0)
                    continue;
                PutListedEffect(entry, effect);
                reapply = true;
                continue;
            }
            ++i;
            if (!e.accepted) {
                if (f.Checking()) {
                    f.Report(FERR_NO_SUCH_ATTRIBUTE);
                    return;
                }
                continue;
            }
            const FilterValue v = ListedValue(e.values[0], type);
            switch (e.code) {
            case kFilterValueCode:
                // A value code does nothing to a range, and the bound codes below do nothing to a
                // discrete code; neither case is reported, and reapply follows the same split.
                if (discrete)
                    SetValueFields(entry, A_CODE_VALINT, A_CODE_VALFLOAT, A_CODE_VALSTR, type, v);
                reapply = reapply || discrete;
                break;
            case kFilterLowerCode:
                if (!discrete)
                    SetValueFields(entry, A_PLAGE_INFINT, A_PLAGE_INFFLOAT, A_PLAGE_INFSTR, type,
                                   v);
                reapply = reapply || !discrete;
                break;
            case kFilterUpperCode:
                if (!discrete)
                    SetValueFields(entry, A_PLAGE_SUPINT, A_PLAGE_SUPFLOAT, A_PLAGE_SUPSTR, type,
                                   v);
                reapply = reapply || !discrete;
                break;
            case kFilterStateCode:
                // States other than 0 and 1 are ignored. reapply stays as it is, because
                // SetEntryEnabled switches the effects itself.
                if (e.values[0].i == 1 || e.values[0].i == 0)
                    SetEntryEnabled(p, entry, family, e.values[0].i == 1);
                break;
            case FObjectName:
                // Name, note and legend visibility are fields that FilterEntrySelects does not
                // look at, so they leave reapply alone.
                SetEntryText(entry, family.nom, e.values[0].s);
                break;
            case FNotes:
                SetEntryText(entry, family.libelle, e.values[0].s);
                break;
            case FLegendVisibility:
                RecSetInt(entry, family.visileg, e.values[0].i);
                break;
            default:
                if (f.Checking()) {
                    f.Report(FERR_NO_SUCH_ATTRIBUTE);
                    return;
                }
                break;
            }
        }
        if (reapply) {
            // Has to come before Reselect. A value changed in place leaves the chain's ends alone,
            // so an index built earlier would still count as current: after 5 becomes 8, a lookup
            // of 8 would still find nothing. The entry is passed as touched because a value that
            // goes on selecting it must also get its new effects.
            NoteFilterEntriesChanged();
            Reselect(p, before, {entry});
        }
        // Written last, so that a call rejected on the way is not journaled.
        if (!f.Rejected()) f.Journal({JournalObject(property), JournalInt(n)}, &list);
    });
}

} // namespace
} // namespace vesk

using namespace vesk;

// Each entry in the list is FDiscreteFilter with a name and a value, the value being read by the
// property's type.
extern "C" VESK_API void FAddDiscreteFilter(void* property, int n, ...) {
    va_list args;
    va_start(args, n);
    AddEntries(DiscreteFamily(), u"FAddDiscreteFilter", property, n, args);
    va_end(args);
}

// An entry here is FBoundedFilter with a name, a lower and an upper bound. The upper bound itself
// belongs to the range for integers and strings, but not for doubles.
extern "C" VESK_API void FAddBoundedFilter(void* property, int n, ...) {
    va_list args;
    va_start(args, n);
    AddEntries(BoundedFamily(), u"FAddBoundedFilter", property, n, args);
    va_end(args);
}

extern "C" VESK_API void FDeleteDiscreteFilter(void* property, int n) {
    DeleteEntry(DiscreteFamily(), u"FDeleteDiscreteFilter", property, n);
}

extern "C" VESK_API void FDeleteBoundedFilter(void* property, int n) {
    DeleteEntry(BoundedFamily(), u"FDeleteBoundedFilter", property, n);
}

extern "C" VESK_API void FEnableDiscreteFilter(void* property, int n) {
    EnableEntry(DiscreteFamily(), u"FEnableDiscreteFilter", property, n, true);
}

extern "C" VESK_API void FEnableBoundedFilter(void* property, int n) {
    EnableEntry(BoundedFamily(), u"FEnableBoundedFilter", property, n, true);
}

// The entry stays in the filter with its value, number and effects; its state becomes 0.
extern "C" VESK_API void FDisableDiscreteFilter(void* property, int n) {
    EnableEntry(DiscreteFamily(), u"FDisableDiscreteFilter", property, n, false);
}

extern "C" VESK_API void FDisableBoundedFilter(void* property, int n) {
    EnableEntry(BoundedFamily(), u"FDisableBoundedFilter", property, n, false);
}

extern "C" VESK_API void FSetDiscreteFilterAttribute(void* property, int n, ...) {
    va_list args;
    va_start(args, n);
    SetEntryAttributes(DiscreteFamily(), u"FSetDiscreteFilterAttribute", property, n, args);
    va_end(args);
}

// The bounds can be set one at a time: 1061 writes the lower, 1062 the upper, and the other keeps
// its value.
extern "C" VESK_API void FSetBoundedFilterAttribute(void* property, int n, ...) {
    va_list args;
    va_start(args, n);
    SetEntryAttributes(BoundedFamily(), u"FSetBoundedFilterAttribute", property, n, args);
    va_end(args);
}
