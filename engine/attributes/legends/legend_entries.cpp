/*
 * Builds the tree of legend rows for one space by walking the graphics shown there and grouping
 * them under the dominant group of their element. The first graphic of a group creates its entry
 * and, once for that group, the property entries below it. For each visible property the values
 * held by shown elements are gathered and sorted, and the discrete codes or ranges of its filter
 * are then counted by binary search in those sorted lists. Filter entries that match nothing are
 * dropped, so the rows follow what the space shows rather than what the filters define.
 */
#include "attributes/legends/legend_entries.h"

#include <algorithm>
#include <unordered_map>

#include "attributes/filters/filter_entries.h"
#include "attributes/filters/filter_family.h"
#include "attributes/properties/properties.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/group_membership.h"
#include "platform/text/format.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Status 4 drops a graphic from the group walk in CollectLegendEntries. Statuses 2 and 5 are
// tested only in CountValues, so such a graphic still adds to its group's count but not to any
// value count.
constexpr int kStatusSuperseded = 4;
constexpr int kStatusOffScreen = 2;
constexpr int kStatusOffScreenHidden = 5;

std::u16string TextOf(const Record* r, int attr) {
    const char16_t* s = RecGetString(r, attr);
    return s != nullptr ? std::u16string(s) : std::u16string();
}

// The limit counts UTF-16 units, not characters; a text of exactly 127 units is kept whole.
std::u16string Cut(std::u16string text) {
    if (text.size() > kLegendTextLength) text.resize(kLegendTextLength);
    return text;
}

// The values of a property held by elements shown in the space, sorted for counting by value
// or by range.
struct CountedValues {
    std::vector<std::int32_t> ints;
    std::vector<double> reals;
    std::vector<std::u16string> strings;
    int total = 0;
};

// The property's own value chain is walked, without a look at the element's dominant group or
// record type. A property's count therefore need not equal the count of the group it is listed
// under.
CountedValues CountValues(Record* property, const Record* space, int type) {
    CountedValues c;
    ForEachMember(R_VARAPP_VALVAR, property, [&](Record* value) {
        const Record* common = RecGetOwner(R_OBJAPP_VALVAR, value);
        if (common == nullptr || IsBeingDeleted(common)) return;
        const Record* graphic = FindObjectGraphic(common, space);
        if (graphic == nullptr) return;
        const int status = RecGetInt(graphic, A_OBJGRAPH_STATUT);
        if (status == kStatusOffScreen || status == kStatusOffScreenHidden) return;
        // The total rises for a value of any type, while at most one of the three lists is filled.
        // For a textual property this total is the count of its row.
        ++c.total;
        if (type == kPropertyInt)
            c.ints.push_back(RecGetInt(value, A_VALVAR_VALINT));
        else if (type == kPropertyDouble)
            c.reals.push_back(RecGetDouble(value, A_VALVAR_VALFLOAT));
        else if (type == kPropertyString)
            c.strings.push_back(TextOf(value, A_VALVAR_VALSTR));
    });
    // CountBetween searches by halves and gives wrong counts on unsorted lists, so the sort must
    // come after the last push.
    std::sort(c.ints.begin(), c.ints.end());
    std::sort(c.reals.begin(), c.reals.end());
    std::sort(c.strings.begin(), c.strings.end());
    return c;
}

// How many of the sorted values lie in [low, high] (or [low, high) when open).
template <class T>
int CountBetween(const std::vector<T>& v, const T& low, const T& high, bool open) {
    // With the values 1, 2, 2, 5 and the bounds 2 and 5, first stands at index 1 and last at the
    // end, giving 3. With open set, last stops before the 5 and the result is 2. The search for
    // last starts at first, so a low bound above the high one gives 0.
    const auto first = std::lower_bound(v.begin(), v.end(), low);
    const auto last =
        open ? std::lower_bound(first, v.end(), high) : std::upper_bound(first, v.end(), high);
    return last > first ? static_cast<int>(last - first) : 0;
}

// The entries of a filter from number 1 upward: the chain walked from its tail.
template <class Fn> void ForEachEntryUpward(int rel, Record* filter, Fn fn) {
    if (filter == nullptr) return;
    // Either a null or the filter itself ends the walk, so a chain whose links lead back to its
    // owner stops there. This order matches GetFilterValueIndex, where the tail is number 1.
    for (Record* e = RecLastMember(rel, filter); e != nullptr && e != filter;
         e = RecPrevMember(rel, e))
        fn(e);
}

LegendEntry ValueEntry(Record* group, Record* property, Record* entry, int nameAttr) {
    LegendEntry e;
    e.group = group;
    e.property = property;
    e.filterEntry = entry;
    e.name = TextOf(entry, nameAttr);
    return e;
}

// The property's type decides which value field of the code is read and which sorted list is
// searched. With any other type the count stays 0 and the entry is dropped at the end.
LegendEntries CollectDiscreteValueEntries(Record* group, Record* property,
                                          const CountedValues& counted) {
    LegendEntries out;
    const int type = PropertyValueType(property);
    ForEachEntryUpward(R_VARCODEE_CODE, GetDiscreteFilter(property), [&](Record* c) {
        if (c->tag != T_CODE || RecGetInt(c, A_CODE_VISILEG) != 1) return;
        LegendEntry e = ValueEntry(group, property, c, A_CODE_NOM);
        const std::u16string label = TextOf(c, A_CODE_LIBELLE);
        if (type == kPropertyInt) {
            e.valueKind = 1;
            e.integer = RecGetInt(c, A_CODE_VALINT);
            e.text = label.empty() ? text::Format(u"%d", e.integer) : label;
            // Equal bounds with the closed form count the values equal to the code: among 1, 2, 2,
            // 5 the code 2 gives 2.
            e.count = CountBetween(counted.ints, e.integer, e.integer, false);
        } else if (type == kPropertyDouble) {
            e.valueKind = 2;
            e.real = RecGetDouble(c, A_CODE_VALFLOAT);
            // The text shows three decimals but the count compares the full double, so a code of
            // 0.5 does not count a value of 0.5001 although both would read 0.500.
            e.text = label.empty() ? text::Format(u"%.3f", e.real) : label;
            e.count = CountBetween(counted.reals, e.real, e.real, false);
        } else if (type == kPropertyString) {
            e.valueKind = 3;
            e.string = TextOf(c, A_CODE_VALSTR);
            e.text = label.empty() ? e.string : label;
            e.count = CountBetween(counted.strings, e.string, e.string, false);
        }
        e.text = Cut(std::move(e.text));
        if (e.count > 0) out.push_back(std::move(e));
    });
    return out;
}

// Only the lower bound is kept in the entry's value field; the upper one serves the count and,
// when the range has no label, the text. Integer and string ranges include both bounds, so a value
// on a bound shared by two of them is counted in both.
LegendEntries CollectRangeEntries(Record* group, Record* property, const CountedValues& counted) {
    LegendEntries out;
    const int type = PropertyValueType(property);
    ForEachEntryUpward(R_VARBORNEE_PLAGE, GetBoundedFilter(property), [&](Record* r) {
        if (r->tag != T_PLAGE || RecGetInt(r, A_PLAGE_VISILEG) != 1) return;
        LegendEntry e = ValueEntry(group, property, r, A_PLAGE_NOM);
        const std::u16string label = TextOf(r, A_PLAGE_LIBELLE);
        if (type == kPropertyInt) {
            e.valueKind = 1;
            e.integer = RecGetInt(r, A_PLAGE_INFINT);
            const std::int32_t high = RecGetInt(r, A_PLAGE_SUPINT);
            e.text = label.empty() ? text::Format(u"%d  ->  %d", e.integer, high) : label;
            e.count = CountBetween(counted.ints, e.integer, high, false);
        } else if (type == kPropertyDouble) {
            e.valueKind = 2;
            e.real = RecGetDouble(r, A_PLAGE_INFFLOAT);
            const double high = RecGetDouble(r, A_PLAGE_SUPFLOAT);
            e.text = label.empty() ? text::Format(u"%.3f  ->  %.3f", e.real, high) : label;
            // The upper bound of a real range is not in it.
            e.count = CountBetween(counted.reals, e.real, high, true);
        } else if (type == kPropertyString) {
            e.valueKind = 3;
            e.string = TextOf(r, A_PLAGE_INFSTR);
            const std::u16string high = TextOf(r, A_PLAGE_SUPSTR);
            e.text = label.empty() ? text::Format(u"%s  ->  %s", e.string, high) : label;
            // Strings compare by code unit, so a range from "a" to "b" counts "apple" and "b" but
            // not "bar", which sorts after "b".
            e.count = CountBetween(counted.strings, e.string, high, false);
        }
        e.text = Cut(std::move(e.text));
        if (e.count > 0) out.push_back(std::move(e));
    });
    return out;
}

LegendEntries CollectPropertyEntries(Record* space, Record* group) {
    LegendEntries out;
    // The chain runs newest first, the order the rows show the properties in.
    ForEachMember(R_CLASSE_VARAPP, group, [&](Record* p) {
        if (IsBeingDeleted(p) || RecGetInt(p, A_VARAPP_VISILEG) != 1) return;
        const int kind = RecGetInt(p, A_VARAPP_MODEVAR);
        if (kind != F_DISCRETE && kind != F_BOUNDED && kind != F_TEXTUAL) return;
        LegendEntry e;
        e.group = group;
        e.property = p;
        e.name = TextOf(p, A_VARAPP_NOM);
        e.text = Cut(TextOf(p, A_VARAPP_LIBELLE));
        const CountedValues counted = CountValues(p, space, PropertyValueType(p));
        e.count = counted.total;
        if (kind == F_DISCRETE) e.children = CollectDiscreteValueEntries(group, p, counted);
        if (kind == F_BOUNDED) e.children = CollectRangeEntries(group, p, counted);
        // A discrete or bounded property needs at least one filter entry in use to be listed. A
        // textual one is kept even with a count of 0, and CountLegendEntries then gives it no row.
        if (kind != F_TEXTUAL && e.children.empty()) return;
        out.push_back(std::move(e));
    });
    return out;
}

} // namespace

LegendEntries CollectLegendEntries(Record* space, int recordType) {
    LegendEntries out;
    std::unordered_map<const Record*, std::size_t> index;
    ForEachMember(R_ESPACE_OBJGRAPH, space, [&](Record* graphic) {
        if (RecGetInt(graphic, A_OBJGRAPH_STATUT) == kStatusSuperseded) return;
        Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
        if (common == nullptr || RecGetInt(common, A_OBJAPP_TYPEAPP) != recordType ||
            IsBeingDeleted(common))
            return;
        Record* group = GetDominantGroup(common);
        if (group == nullptr || RecGetInt(group, A_CLASSE_VISILEG) != 1) return;
        // The map holds positions in out, not pointers, because out may move its entries as it
        // grows. The position given is that of the entry pushed just below when the group is new.
        auto [it, added] = index.try_emplace(group, out.size());
        if (added) {
            LegendEntry e;
            e.group = group;
            e.name = TextOf(group, A_CLASSE_NOM);
            e.text = Cut(TextOf(group, A_CLASSE_LIBELLE));
            e.children = CollectPropertyEntries(space, group);
            out.push_back(std::move(e));
        }
        // A new entry starts at 0, so the graphic that created it is counted here like the later
        // ones.
        ++out[it->second].count;
    });
    // Highest priority first; groups of equal priority in the order they were met.
    std::stable_sort(out.begin(), out.end(), [](const LegendEntry& a, const LegendEntry& b) {
        return RecGetInt(a.group, A_CLASSE_PRIOR) > RecGetInt(b.group, A_CLASSE_PRIOR);
    });
    return out;
}

int CountLegendEntries(const LegendEntries& entries) {
    int n = 0;
    // An entry with a count of 0 hides its children too. A group of count 3 with one property of
    // two used values and one textual property of count 0 gives 1 + (1 + 2) + 0 = 4 rows.
    for (const LegendEntry& e : entries)
        if (e.count > 0) n += 1 + CountLegendEntries(e.children);
    return n;
}

int GetFilterValueIndex(const Record* entry) {
    int rel = 0;
    if (IsRecordOfType(T_CODE, entry))
        rel = R_VARCODEE_CODE;
    else if (IsRecordOfType(T_PLAGE, entry))
        rel = R_VARBORNEE_PLAGE;
    else
        return 0;
    const Record* filter = RecGetOwner(rel, entry);
    // Counts the members after the entry, plus itself: in a chain A, B, C the number of C is 1 and
    // that of A is 3. Adding an entry at the head leaves the other numbers as they are.
    int n = 1;
    for (Record* e = RecNextMember(rel, entry); e != nullptr && e != filter;
         e = RecNextMember(rel, e))
        ++n;
    return n;
}

} // namespace vesk
