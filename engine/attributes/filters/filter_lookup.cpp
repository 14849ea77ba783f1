/*
 * Finds the entry of a filter that a value selects, through an index built on demand for the
 * filter. A find call first tries CurrentIndex, then tests the entry found against its record with
 * StillSelects, and rebuilds the index when either fails. The indexes sit in a file-wide map and
 * carry the g_generation they were built in, so NoteFilterEntriesChanged puts them all out of date
 * at once. Code that changes an entry in place has to call it, since comparing the chain's ends
 * does not show such a change.
 */
#include "attributes/filters/filter_lookup.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "graph/graphic_status_chain.h"
#include "store/registry.h"
#include "store/store.h"

namespace vesk {
namespace {

std::u16string_view Text(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

// The sorted pieces of the line that a filter's ranges cut it into: before each distinct bound,
// the bound itself, and after the last. Each piece holds the first range in list order that
// contains it.
template <class T> struct RangePieces {
    std::vector<T> bounds;
    std::vector<Record*> winners; // 2 * bounds.size() + 1

    // Odd places in winners are the bounds and even places the gaps. With bounds 10 and 20, the
    // value 10 gives i = 0 and place 1, 15 gives i = 1 and place 2, and 25 gives i = 2 and place
    // 4. CutRanges must have filled winners; it makes one piece even when there are no ranges.
    Record* Find(const T& v) const {
        const auto it = std::lower_bound(bounds.begin(), bounds.end(), v);
        const auto i = static_cast<std::size_t>(it - bounds.begin());
        if (it != bounds.end() && !(v < *it)) return winners[2 * i + 1];
        return winners[2 * i];
    }
};

template <class T> struct RangeSpan {
    T lower, upper;
    // The range's place in the list; the lowest wins an overlap.
    int rank;
    Record* entry;
};

// Ranges hold lower <= v <= upper, or lower <= v < upper when the upper bound is open.
template <class T> RangePieces<T> CutRanges(std::vector<RangeSpan<T>> spans, bool openUpper) {
    RangePieces<T> out;
    for (const auto& s : spans) {
        out.bounds.push_back(s.lower);
        out.bounds.push_back(s.upper);
    }
    std::sort(out.bounds.begin(), out.bounds.end());
    out.bounds.erase(std::unique(out.bounds.begin(), out.bounds.end(),
                                 [](const T& a, const T& b) { return !(a < b) && !(b < a); }),
                     out.bounds.end());
    const std::size_t pieces = 2 * out.bounds.size() + 1;
    auto pieceOfPoint = [&](const T& v) {
        return 2 * static_cast<std::size_t>(
                       std::lower_bound(out.bounds.begin(), out.bounds.end(), v) -
                       out.bounds.begin()) +
               1;
    };
    // Each range covers the pieces [first, last]; a sweep keeps the ranks of those covering.
    std::vector<std::vector<std::pair<int, Record*>>> starts(pieces + 1), ends(pieces + 1);
    // Take A from 0 to 10 and B from 5 to 20, listed in that order. The bounds are 0, 5, 10 and
    // 20, A covers pieces 1 to 5 and B pieces 3 to 7, so A wins 1 to 5 and B wins 6 and 7. With an
    // open upper bound A stops at piece 4, and the value 10 goes to B.
    for (const auto& s : spans) {
        if (s.upper < s.lower) continue;
        const std::size_t first = pieceOfPoint(s.lower);
        std::size_t last = pieceOfPoint(s.upper);
        if (openUpper) {
            // An empty range has to be left out: it would end at the very piece where it starts,
            // and since the sweep takes ends before starts it would stay active up to the last
            // piece.
            if (!(s.lower < s.upper)) continue;
            last -= 1;
        }
        starts[first].emplace_back(s.rank, s.entry);
        ends[last + 1].emplace_back(s.rank, s.entry);
    }
    out.winners.assign(pieces, nullptr);
    std::set<std::pair<int, Record*>> active;
    for (std::size_t p = 0; p < pieces; ++p) {
        for (const auto& e : ends[p])
            active.erase(e);
        for (const auto& e : starts[p])
            active.insert(e);
        // The set sorts by rank first, so its first element is the earliest range in the list.
        if (!active.empty()) out.winners[p] = active.begin()->second;
    }
    return out;
}

// 0.0 and -0.0 are equal as keys, so they must give the same hash.
struct DoubleKey {
    std::size_t operator()(double d) const { return std::hash<double>{}(d == 0 ? 0.0 : d); }
};

// The index of one filter for one value type; only the container for that type and kind of filter
// gets filled. The Record pointers are not owned.
struct FilterIndex {
    std::uint64_t generation = 0;
    int type = 0;
    // The chain's ends when built: entries put in at either end without notice show.
    Record* first = nullptr;
    Record* last = nullptr;
    std::unordered_map<std::int32_t, Record*> ints;
    std::unordered_map<double, Record*, DoubleKey> doubles;
    std::unordered_map<std::u16string, Record*> strings;
    RangePieces<std::int32_t> intRanges;
    RangePieces<double> doubleRanges;
    RangePieces<std::u16string> stringRanges;
};

// Starts above the 0 of a fresh FilterIndex, so that one not yet stamped does not count as
// current.
std::uint64_t g_generation = 1;
std::unordered_map<const Record*, std::unique_ptr<FilterIndex>> g_indexes;

FilterIndex& IndexOf(Record* filter) {
    auto& slot = g_indexes[filter];
    if (slot == nullptr) slot = std::make_unique<FilterIndex>();
    return *slot;
}

// The index of the filter, when it holds what the current entries give.
Record* ChainEnd(int rel, Record* filter, bool first) {
    Record* m = first ? RecFirstMember(rel, filter) : RecLastMember(rel, filter);
    return m == filter ? nullptr : m;
}

FilterIndex* CurrentIndex(Record* filter, int type, int rel) {
    auto it = g_indexes.find(filter);
    if (it == g_indexes.end()) return nullptr;
    FilterIndex& index = *it->second;
    const bool current = index.generation == g_generation && index.type == type &&
                         index.first == ChainEnd(rel, filter, true) &&
                         index.last == ChainEnd(rel, filter, false);
    return current ? &index : nullptr;
}

void Stamp(FilterIndex& index, Record* filter, int type, int rel) {
    index = FilterIndex{};
    index.generation = g_generation;
    index.type = type;
    index.first = ChainEnd(rel, filter, true);
    index.last = ChainEnd(rel, filter, false);
}

// A found entry that is gone or moved to another value means the index missed a change.
bool StillSelects(Record* entry, int entryType, int rel, Record* filter, int type,
                  const FilterValue& value) {
    // Finding no entry is taken as an answer, since there is no record to test. The record type is
    // tested first, before the other tests use the entry.
    return entry == nullptr ||
           (IsRecordOfType(entryType, entry) && RecGetOwner(rel, entry) == filter &&
            FilterEntrySelects(entry, type, value));
}

void ForgetStaleIndexes() {
    // Drops the indexes of earlier generations, so that the map does not keep filters that are no
    // longer looked up.
    std::erase_if(g_indexes, [](const auto& kv) { return kv.second->generation != g_generation; });
}

FilterIndex& BuildDiscreteIndex(Record* filter, int type) {
    ForgetStaleIndexes();
    FilterIndex& index = IndexOf(filter);
    Stamp(index, filter, type, R_VARCODEE_CODE);
    // List order: the first entry of a value wins.
    ForEachMember(R_VARCODEE_CODE, filter, [&](Record* c) {
        switch (type) {
        case kFilterInt:
            index.ints.try_emplace(RecGetInt(c, A_CODE_VALINT), c);
            break;
        case kFilterDouble: {
            const double d = RecGetDouble(c, A_CODE_VALFLOAT);
            // NaN equals nothing, itself included, so it could never be found as a key.
            if (d == d) index.doubles.try_emplace(d, c);
            break;
        }
        default:
            index.strings.try_emplace(std::u16string(Text(RecGetString(c, A_CODE_VALSTR))), c);
            break;
        }
    });
    return index;
}

FilterIndex& BuildBoundedIndex(Record* filter, int type) {
    // Goes before IndexOf, because it may erase this filter's own slot and a reference taken
    // earlier would dangle.
    ForgetStaleIndexes();
    FilterIndex& index = IndexOf(filter);
    Stamp(index, filter, type, R_VARBORNEE_PLAGE);
    std::vector<RangeSpan<std::int32_t>> ints;
    std::vector<RangeSpan<double>> doubles;
    std::vector<RangeSpan<std::u16string>> strings;
    int rank = 0;
    ForEachMember(R_VARBORNEE_PLAGE, filter, [&](Record* r) {
        switch (type) {
        case kFilterInt:
            ints.push_back({RecGetInt(r, A_PLAGE_INFINT), RecGetInt(r, A_PLAGE_SUPINT), rank, r});
            break;
        case kFilterDouble: {
            const double lo = RecGetDouble(r, A_PLAGE_INFFLOAT);
            const double hi = RecGetDouble(r, A_PLAGE_SUPFLOAT);
            // A NaN bound would break the ordering that the sort in CutRanges relies on. rank
            // still counts such a range, as only the order of ranks matters.
            if (lo == lo && hi == hi) doubles.push_back({lo, hi, rank, r});
            break;
        }
        default:
            strings.push_back({std::u16string(Text(RecGetString(r, A_PLAGE_INFSTR))),
                               std::u16string(Text(RecGetString(r, A_PLAGE_SUPSTR))), rank, r});
            break;
        }
        ++rank;
    });
    switch (type) {
    case kFilterInt:
        index.intRanges = CutRanges(std::move(ints), false);
        break;
    case kFilterDouble:
        // Doubles leave the upper bound open, so of the ranges 0 to 10 and 10 to 20 only the
        // second takes 10.0.
        index.doubleRanges = CutRanges(std::move(doubles), true);
        break;
    default:
        index.stringRanges = CutRanges(std::move(strings), false);
        break;
    }
    return index;
}

template <class Map, class Key> Record* Lookup(const Map& map, const Key& key) {
    const auto it = map.find(key);
    return it != map.end() ? it->second : nullptr;
}

} // namespace

FilterValue FilterValueOf(const Record* value) {
    FilterValue v;
    v.i = RecGetInt(value, A_VALVAR_VALINT);
    v.d = RecGetDouble(value, A_VALVAR_VALFLOAT);
    v.s = RecGetString(value, A_VALVAR_VALSTR);
    return v;
}

void NoteFilterEntriesChanged() {
    // Nothing is rebuilt here; each filter's index is made anew at its next lookup.
    ++g_generation;
}

void ForgetFilterIndexes() {
    ++g_generation;
    // Also drops the pointers to filters and entries, which a raised generation alone would leave
    // in the map.
    g_indexes.clear();
}

namespace {

Record* LookupCode(const FilterIndex& index, int type, const FilterValue& value) {
    switch (type) {
    case kFilterInt:
        return Lookup(index.ints, value.i);
    case kFilterDouble:
        return value.d == value.d ? Lookup(index.doubles, value.d) : nullptr;
    default:
        return Lookup(index.strings, std::u16string(Text(value.s)));
    }
}

Record* LookupRange(const FilterIndex& index, int type, const FilterValue& value) {
    switch (type) {
    case kFilterInt:
        return index.intRanges.Find(value.i);
    case kFilterDouble:
        return value.d == value.d ? index.doubleRanges.Find(value.d) : nullptr;
    default:
        return index.stringRanges.Find(std::u16string(Text(value.s)));
    }
}

} // namespace

Record* FindDiscreteFilterCode(Record* filter, int type, const FilterValue& value) {
    // Unknown types are turned away here because the lookups below would treat them as strings.
    if (filter == nullptr || type < kFilterInt || type > kFilterString) return nullptr;
    if (FilterIndex* index = CurrentIndex(filter, type, R_VARCODEE_CODE)) {
        Record* found = LookupCode(*index, type, value);
        if (StillSelects(found, T_CODE, R_VARCODEE_CODE, filter, type, value)) return found;
    }
    return LookupCode(BuildDiscreteIndex(filter, type), type, value);
}

Record* FindBoundedFilterRange(Record* filter, int type, const FilterValue& value) {
    if (filter == nullptr || type < kFilterInt || type > kFilterString) return nullptr;
    if (FilterIndex* index = CurrentIndex(filter, type, R_VARBORNEE_PLAGE)) {
        Record* found = LookupRange(*index, type, value);
        if (StillSelects(found, T_PLAGE, R_VARBORNEE_PLAGE, filter, type, value)) return found;
    }
    // The fresh index is read without another StillSelects, so one lookup rebuilds at most once.
    return LookupRange(BuildBoundedIndex(filter, type), type, value);
}

bool SameFilterValue(const FilterValue& a, const FilterValue& b, int type) {
    switch (type) {
    case kFilterInt:
        return a.i == b.i;
    case kFilterDouble:
        return a.d == b.d;
    default:
        return Text(a.s) == Text(b.s);
    }
}

// Answers from the entry's record, without an index, and treats an entry that is no T_CODE as a
// range. Its rules must match those of the indexes, with the upper bound open for doubles and
// closed otherwise. If they differed, StillSelects would turn down right answers and lookups would
// rebuild again and again.
bool FilterEntrySelects(const Record* entry, int type, const FilterValue& v) {
    if (entry->tag == T_CODE) {
        switch (type) {
        case kFilterInt:
            return RecGetInt(entry, A_CODE_VALINT) == v.i;
        case kFilterDouble:
            return RecGetDouble(entry, A_CODE_VALFLOAT) == v.d;
        case kFilterString:
            return Text(RecGetString(entry, A_CODE_VALSTR)) == Text(v.s);
        default:
            return false;
        }
    }
    switch (type) {
    case kFilterInt:
        return RecGetInt(entry, A_PLAGE_INFINT) <= v.i && v.i <= RecGetInt(entry, A_PLAGE_SUPINT);
    case kFilterDouble:
        return RecGetDouble(entry, A_PLAGE_INFFLOAT) <= v.d &&
               v.d < RecGetDouble(entry, A_PLAGE_SUPFLOAT);
    case kFilterString:
        return Text(RecGetString(entry, A_PLAGE_INFSTR)) <= Text(v.s) &&
               Text(v.s) <= Text(RecGetString(entry, A_PLAGE_SUPSTR));
    default:
        return false;
    }
}

} // namespace vesk
