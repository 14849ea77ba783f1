#include "store/object_index.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/growing_range.h"
#include "store/registry.h"
#include "store/relation.h"

namespace vesk {

namespace {

struct IndexShape {
    int type;       // NOEUD, ARC or CLASSE
    int field;      // PHASHNOM or PHASHNUM of that type; 0 where the key itself tells
    int common_rel; // relation from the common record to the record; 0: the record is its own
    bool by_name;
    int key_attr; // the key's attribute on the entry's common record
};

constexpr IndexShape kShapes[] = {
    {T_NOEUD, A_NOEUD_PHASHNOM, R_OBJAPP_NOEUD, true, A_OBJAPP_NOM},
    {T_NOEUD, A_NOEUD_PHASHNUM, R_OBJAPP_NOEUD, false, A_OBJAPP_NUM},
    {T_ARC, A_ARC_PHASHNOM, R_OBJAPP_ARC, true, A_OBJAPP_NOM},
    {T_ARC, A_ARC_PHASHNUM, R_OBJAPP_ARC, false, A_OBJAPP_NUM},
    {T_CLASSE, 0, 0, true, A_CLASSE_NOM},
};
constexpr std::size_t kIndexes = std::size(kShapes);

// Open addressing with linear probing. Every entry of a key lies between the key's home slot
// and the next empty slot, and a new entry goes to the first empty slot after its home, so the
// entries of one key keep their insertion order along the run. Removal shifts the following
// entries back (no tombstones), which keeps that order too.
//
// Insertions wait in a short queue and are placed together: each placement misses the cache
// at a random slot, and placed in one loop after their slots were fetched, the misses overlap
// instead of being paid one by one by each created object. Whatever reads the table or takes
// an entry out places the queue first.
constexpr std::size_t kQueueMax = 64;

//
// A table lives in an address range of its own and doubles in place (see growing_range.h).
struct Table {
    IndexEntry* slots = nullptr;
    std::size_t size = 0;  // a power of two
    std::size_t count = 0; // placed entries
    std::size_t queued = 0;
    IndexEntry queue[kQueueMax];
    GrowingRange range;
};

constexpr std::size_t kInitialSlots = 1024;
// Address space each table reserves: room to double in place up to 2^28 slots (some 170
// million entries); past that the table moves into a larger range.
constexpr std::size_t kReservedSlots = std::size_t{1} << 28;

// Grows past 5/8 full, which keeps runs within a line or two.
bool NeedsGrowth(const Table& t, std::size_t entries) {
    return entries * 8 > t.size * 5;
}

Table g_tables[kIndexes];

const IndexShape& ShapeOf(ObjectIndex index) {
    return kShapes[static_cast<int>(index)];
}
Table& TableOf(ObjectIndex index) {
    return g_tables[static_cast<int>(index)];
}

std::size_t Next(const Table& t, std::size_t i) {
    return (i + 1) & (t.size - 1);
}
// A slot's hash keeps 31 bits of the key's hash; the top bit tells that an entry further on in
// the run may have the same hash, so a lookup that meets a same-hash entry without it can
// stop there instead of reading the run to its end. Removal may leave the bit set with no
// such entry: that only costs a longer read.
constexpr std::uint32_t kHashBits = 0x7FFFFFFFU;
constexpr std::uint32_t kMoreWithHash = 0x80000000U;

std::size_t Home(const Table& t, std::uint32_t hash) {
    return (hash & kHashBits) & (t.size - 1);
}
bool SameHash(std::uint32_t a, std::uint32_t b) {
    return ((a ^ b) & kHashBits) == 0;
}

std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6BU;
    h ^= h >> 13;
    h *= 0xC2B2AE35U;
    h ^= h >> 16;
    return h;
}

// Numbers of one block of eight (4711 and 4712), and names that end in such numbers ("P17" and
// "P18", "P0017" and "P0018"), get neighbouring home slots, while blocks spread over the whole
// table: looking up or creating objects in the order they were numbered or named then reads a
// few slot lines instead of one line per key. Never 0, which marks an empty slot.
std::uint32_t BlockHash(std::uint32_t block, std::uint32_t position) {
    const std::uint32_t h = ((Mix(block) << 3) | (position & 7U)) & kHashBits;
    return h != 0 ? h : 8;
}

constexpr std::uint32_t kFnvBasis = 2166136261U;
constexpr std::uint32_t kFnvPrime = 16777619U;

// The published name hash puts similar names (a prefix and a counter) into few distinct sums,
// so the tables key on a hash over every unit instead. A trailing counter of up to nine digits
// is read as a number.
//
// One pass over the name: every name indexed or looked up is hashed, and a loop per part
// (length, counter, prefix) cost a mispredicted exit each. The hash before each of the last
// units is kept, so that the counter's units can be taken back out once the end is known.
std::uint32_t FullNameHash(const char16_t* name) {
    constexpr std::size_t kMaxDigits = 9;
    std::uint32_t before[16]; // the hash before unit i, at i % 16
    std::uint32_t h = kFnvBasis;
    std::size_t run = 0;       // trailing digits so far
    std::uint64_t counter = 0; // their value, exact while there are at most nine
    std::size_t length = 0;
    for (; name[length] != 0; ++length) {
        const char16_t c = name[length];
        before[length % 16] = h;
        h = (h ^ c) * kFnvPrime;
        const bool digit = c >= u'0' && c <= u'9';
        run = digit ? run + 1 : 0;
        counter = digit ? counter * 10 + static_cast<std::uint32_t>(c - u'0') : 0;
    }
    if (run == 0) return BlockHash(h, Mix(h ^ kFnvPrime));
    const std::size_t digits = std::min(run, kMaxDigits);
    if (run > kMaxDigits) {
        counter = 0;
        for (std::size_t i = length - digits; i < length; ++i)
            counter = counter * 10 + static_cast<std::uint32_t>(name[i] - u'0');
    }
    h = (before[(length - digits) % 16] ^ static_cast<std::uint32_t>(digits)) * kFnvPrime;
    const auto value = static_cast<std::uint32_t>(counter);
    return BlockHash(h ^ (value >> 3), value);
}

std::uint32_t FullNumberHash(std::int32_t number) {
    const auto n = static_cast<std::uint32_t>(number);
    return BlockHash(n >> 3, n);
}

// The first empty slot from slot i on, where an entry with the hash goes; the entries passed
// on the way with the same hash learn that one follows. Keys of a block fill a group of eight
// slots, so that a group taken pushes a whole block on and an insertion walks some ten slots
// on average before the table doubles: the walk tests four slots at a time where it can.
[[gnu::always_inline]] inline std::size_t FreeSlotFrom(IndexEntry* slots, std::size_t mask,
                                                       std::size_t i, std::uint32_t hash) {
    if (slots[i].hash == 0) return i;
#if defined(__SSE2__)
    static_assert(sizeof(IndexEntry) == 8 && offsetof(IndexEntry, hash) == 0);
    // Lanes 0 and 2 of a pair of slots hold their hashes, lanes 1 and 3 their common records.
    const __m128i hashLanes =
        _mm_set_epi32(0, static_cast<int>(kHashBits), 0, static_cast<int>(kHashBits));
    const auto key = static_cast<int>(hash & kHashBits); // never 0, unlike an empty slot's
    const __m128i keyLanes = _mm_set_epi32(-1, key, -1, key);
    const __m128i zero = _mm_setzero_si128();
    // Whether a slot of the pair is empty or has the hash (bits 0 and 2).
    const auto stops = [&](const IndexEntry* pair) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pair));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi32(v, zero),
                                         _mm_cmpeq_epi32(_mm_and_si128(v, hashLanes), keyLanes));
        return _mm_movemask_ps(_mm_castsi128_ps(hit));
    };
    // Four slots that neither end the run nor have the hash are passed at once, while they lie
    // before the table's end; the rest of the walk goes one slot at a time.
    while (i + 4 <= mask + 1 && ((stops(&slots[i]) | stops(&slots[i + 2]) << 4) & 0x55) == 0)
        i += 4;
    i &= mask; // the four passed last may have ended the table
#endif
    for (; slots[i].hash != 0; i = (i + 1) & mask)
        if (SameHash(slots[i].hash, hash)) slots[i].hash |= kMoreWithHash;
    return i;
}

// Places entries in their order, their home slots fetched first all together.
void PlaceAll(IndexEntry* slots, std::size_t size, const IndexEntry* entries, std::size_t n) {
    const std::size_t mask = size - 1;
    for (std::size_t k = 0; k < n; ++k)
        __builtin_prefetch(&slots[entries[k].hash & kHashBits & mask], 1);
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t hash = entries[k].hash;
        slots[FreeSlotFrom(slots, mask, hash & kHashBits & mask, hash)] = entries[k];
    }
}

// Doubles the slots where they lie; the upper half is new and empty. Each entry is taken out
// and placed again from its new home. The walk starts after an empty slot, so that each run is
// met from its start and the entries of one key keep their order. Until the walk wraps round,
// an entry lands at most the old size past its old slot, never past the table's end; after
// that, a run wrapping round to the start meets there only slots already walked.
void DoubleInPlace(Table& t) {
    const std::size_t old = t.size;
    const std::size_t mask = 2 * old - 1;
    IndexEntry* slots = t.slots;
    std::size_t start = 0;
    while (slots[start].hash != 0)
        ++start;
    for (std::size_t k = 1; k < old; ++k) {
        const std::size_t p = (start + k) & (old - 1);
        const IndexEntry e = slots[p];
        if (e.hash == 0) continue;
        slots[p] = IndexEntry{};
        slots[FreeSlotFrom(slots, mask, e.hash & kHashBits & mask, e.hash)] = e;
    }
    t.size = 2 * old;
}

// Moves the entries into a new range of `size` slots. Reinsertion starts after an empty slot so
// that each run is met from its start and the entries of one key keep their order.
void MoveTo(Table& t, std::size_t size) {
    GrowingRange range;
    if (!range.Reserve(size * sizeof(IndexEntry), kReservedSlots * sizeof(IndexEntry)) ||
        !range.Commit(size * sizeof(IndexEntry))) {
        range.Release();
        throw std::bad_alloc();
    }
    auto* slots = reinterpret_cast<IndexEntry*>(range.Base());
    if (t.count != 0) {
        std::size_t start = 0;
        while (t.slots[start].hash != 0)
            ++start;
        IndexEntry batch[kQueueMax];
        std::size_t n = 0;
        for (std::size_t k = 1; k <= t.size; ++k) {
            const IndexEntry& e = t.slots[(start + k) & (t.size - 1)];
            if (e.hash == 0) continue;
            batch[n++] = e;
            if (n == kQueueMax) {
                PlaceAll(slots, size, batch, n);
                n = 0;
            }
        }
        PlaceAll(slots, size, batch, n);
    }
    t.range.Release();
    t.range = range;
    t.slots = slots;
    t.size = size;
}

void Grow(Table& t) {
    const std::size_t size = t.size == 0 ? kInitialSlots : t.size * 2;
    if (t.size != 0 && t.range.Commit(size * sizeof(IndexEntry)))
        DoubleInPlace(t);
    else
        MoveTo(t, size);
}

// Places the queued insertions, growing the table first when they would fill it too much.
void PlaceQueue(Table& t) {
    if (t.queued == 0) return;
    while (t.size == 0 || NeedsGrowth(t, t.count + t.queued))
        Grow(t);
    PlaceAll(t.slots, t.size, t.queue, t.queued);
    t.count += t.queued;
    t.queued = 0;
}

// Empties slot i and moves back each following entry of the run whose home does not lie
// after the hole, so that no entry is ever separated from its home by an empty slot.
void EraseAt(Table& t, std::size_t i) {
    for (std::size_t j = Next(t, i); t.slots[j].hash != 0; j = Next(t, j)) {
        const std::size_t home = Home(t, t.slots[j].hash);
        const bool stays = i < j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays) continue;
        t.slots[i] = t.slots[j];
        i = j;
    }
    t.slots[i] = IndexEntry{};
    --t.count;
}

std::uint32_t MarkedHash(const Record* r, int field) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(RecGetPointer(r, field)));
}

// The hash the record is indexed under, 0 when it is not.
std::uint32_t IndexedHash(const IndexShape& shape, const Record* r) {
    if (shape.field != 0) return MarkedHash(r, shape.field);
    const char16_t* name = RecGetString(r, shape.key_attr);
    return name != nullptr && name[0] != 0 ? FullNameHash(name) : 0;
}

const Record* IndexCommonOf(const IndexShape& shape, const Record* r) {
    return shape.common_rel != 0 ? RecGetOwner(shape.common_rel, r) : r;
}

void Remove(ObjectIndex index, Record* r) {
    const IndexShape& shape = ShapeOf(index);
    assert(r != nullptr && r->tag == shape.type);
    Table& t = TableOf(index);
    // An empty index (as while the close destroys every record) has no entry to find, and the
    // key of a record without a mark need not be hashed to learn it.
    if (shape.field == 0 && t.count == 0 && t.queued == 0) return;
    const std::uint32_t hash = IndexedHash(shape, r);
    if (hash == 0) return;
    PlaceQueue(t);
    const Record* common = IndexCommonOf(shape, r);
    assert(common != nullptr && "an indexed record taken from its common record");
    const LinkWord word = EncodeLink(common);
    for (std::size_t i = Home(t, hash); t.size != 0 && t.slots[i].hash != 0; i = Next(t, i))
        if (t.slots[i].common == word) {
            EraseAt(t, i);
            break;
        }
    if (shape.field != 0) RecSetPointer(r, shape.field, nullptr);
}

void Insert(ObjectIndex index, std::uint32_t hash, Record* r) {
    const IndexShape& shape = ShapeOf(index);
    const Record* common = IndexCommonOf(shape, r);
    if (common == nullptr) return;
    Table& t = TableOf(index);
    if (t.queued == kQueueMax) PlaceQueue(t);
    t.queue[t.queued++] = {hash, EncodeLink(common)};
    if (shape.field != 0)
        RecSetPointer(r, shape.field, reinterpret_cast<void*>(std::uintptr_t{hash}));
}

void InsertName(ObjectIndex index, const char16_t* name, Record* r) {
    Remove(index, r);
    if (name == nullptr || name[0] == 0) return;
    Insert(index, FullNameHash(name), r);
}

void InsertNumber(ObjectIndex index, std::int32_t number, Record* r) {
    Remove(index, r);
    if (number == 0) return;
    Insert(index, FullNumberHash(number), r);
}

bool HasName(const IndexEntry& e, int attr, const char16_t* name) {
    const char16_t* own = RecGetString(e.Common(), attr);
    if (own == nullptr) return false;
    while (*own != 0 && *own == *name)
        ++own, ++name;
    return *own == *name;
}

ObjectIndex IndexHolding(const IndexEntry* entry) {
    for (std::size_t i = 0; i < kIndexes; ++i) {
        const Table& t = g_tables[i];
        if (t.size != 0 && entry >= t.slots && entry < t.slots + t.size)
            return static_cast<ObjectIndex>(i);
    }
    assert(false && "not a slot of an index");
    return ObjectIndex::NodeName;
}

// The last entry with the key in the run from the key's home up to `end` (exclusive; null for
// the whole run): the newest of them.
template <class Matches>
IndexEntry* LastInRun(Table& t, std::uint32_t hash, const IndexEntry* end, Matches matches) {
    IndexEntry* found = nullptr;
    for (std::size_t i = Home(t, hash); t.slots[i].hash != 0 && &t.slots[i] != end;
         i = Next(t, i)) {
        IndexEntry& e = t.slots[i];
        if (!SameHash(e.hash, hash)) continue;
        // The callers' filters read the common record next.
        __builtin_prefetch(e.Common());
        if (matches(e)) found = &e;
        if ((e.hash & kMoreWithHash) == 0) break;
    }
    return found;
}

void PrefetchRecord(const Record* r, int size) {
    const auto* bytes = reinterpret_cast<const std::byte*>(r);
    for (int offset = 0; offset < size; offset += 64)
        __builtin_prefetch(bytes + offset);
    __builtin_prefetch(bytes + size - 1);
}

// Whoever finds an object by its key nearly always works on it next (its state, its net, its
// links): its record and the rest of its common record are fetched now, so that those misses
// overlap with the caller's own work instead of coming one after another.
IndexEntry* PrefetchFound(ObjectIndex index, IndexEntry* e) {
    if (e == nullptr) return nullptr;
    const IndexShape& shape = ShapeOf(index);
    if (shape.common_rel == 0) {
        PrefetchRecord(e->Common(), g_types[shape.type].size);
        return e;
    }
    PrefetchRecord(e->Common(), g_types[T_OBJAPP].size);
    PrefetchRecord(e->Indexed(), g_types[shape.type].size);
    return e;
}

IndexEntry* NameIn(ObjectIndex index, std::uint32_t hash, const IndexEntry* end,
                   const char16_t* name) {
    const int attr = ShapeOf(index).key_attr;
    return LastInRun(TableOf(index), hash, end,
                     [&](const IndexEntry& e) { return HasName(e, attr, name); });
}

IndexEntry* NumberIn(ObjectIndex index, std::uint32_t hash, const IndexEntry* end,
                     std::int32_t number) {
    return LastInRun(TableOf(index), hash, end, [&](const IndexEntry& e) {
        return RecGetInt(e.Common(), A_OBJAPP_NUM) == number;
    });
}

} // namespace

int HashObjectName(const char16_t* text) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; text != nullptr && text[i] != 0; ++i)
        sum += std::uint32_t{text[i]} << (i % 32);
    const int rest = static_cast<std::int32_t>(sum) % 2000;
    return rest < 0 ? -rest : rest;
}

int HashObjectNumber(std::int32_t number) {
    std::int32_t sum = 0;
    while (number / 2000 != 0) {
        sum += number % 2000;
        number /= 2000;
    }
    sum += number;
    const int rest = sum % 2000;
    return rest < 0 ? -rest : rest;
}

void InsertNodeNameEntry(const char16_t* name, Record* node) {
    InsertName(ObjectIndex::NodeName, name, node);
}
void InsertNodeNumberEntry(std::int32_t number, Record* node) {
    InsertNumber(ObjectIndex::NodeNumber, number, node);
}
void InsertLinkNameEntry(const char16_t* name, Record* link) {
    InsertName(ObjectIndex::LinkName, name, link);
}
void InsertLinkNumberEntry(std::int32_t number, Record* link) {
    InsertNumber(ObjectIndex::LinkNumber, number, link);
}

void InsertGroupNameEntry(Record* group) {
    const std::uint32_t hash = IndexedHash(ShapeOf(ObjectIndex::GroupName), group);
    if (hash != 0) Insert(ObjectIndex::GroupName, hash, group);
}
void RemoveGroupNameEntry(Record* group) {
    Remove(ObjectIndex::GroupName, group);
}

void RemoveNodeNameEntry(Record* node) {
    Remove(ObjectIndex::NodeName, node);
}
void RemoveNodeNumberEntry(Record* node) {
    Remove(ObjectIndex::NodeNumber, node);
}
void RemoveLinkNameEntry(Record* link) {
    Remove(ObjectIndex::LinkName, link);
}
void RemoveLinkNumberEntry(Record* link) {
    Remove(ObjectIndex::LinkNumber, link);
}

IndexEntry* FindNameEntry(ObjectIndex index, const char16_t* name) {
    assert(ShapeOf(index).by_name);
    Table& t = TableOf(index);
    PlaceQueue(t);
    if (t.count == 0 || name == nullptr || name[0] == 0) return nullptr;
    return PrefetchFound(index, NameIn(index, FullNameHash(name), nullptr, name));
}

IndexEntry* NextNameEntry(const IndexEntry* entry, const char16_t* name) {
    assert(entry != nullptr);
    const ObjectIndex index = IndexHolding(entry);
    assert(ShapeOf(index).by_name);
    return NameIn(index, entry->hash & kHashBits, entry, name);
}

IndexEntry* FindNumberEntry(ObjectIndex index, std::int32_t number) {
    assert(!ShapeOf(index).by_name);
    Table& t = TableOf(index);
    PlaceQueue(t);
    if (t.count == 0 || number == 0) return nullptr;
    return PrefetchFound(index, NumberIn(index, FullNumberHash(number), nullptr, number));
}

IndexEntry* NextNumberEntry(const IndexEntry* entry, std::int32_t number) {
    assert(entry != nullptr);
    const ObjectIndex index = IndexHolding(entry);
    assert(!ShapeOf(index).by_name);
    return NumberIn(index, entry->hash & kHashBits, entry, number);
}

void ResetObjectIndexes() {
    for (std::size_t i = 0; i < kIndexes; ++i) {
        Table& t = g_tables[i];
        const int field = kShapes[i].field;
        if (field == 0) continue;
        PlaceQueue(t);
        for (std::size_t k = 0; k < t.size; ++k)
            if (t.slots[k].hash != 0) RecSetPointer(t.slots[k].Indexed(), field, nullptr);
    }
    DropObjectIndexes();
}

void DropObjectIndexes() {
    for (Table& t : g_tables) {
        t.range.Release();
        t.slots = nullptr;
        t.size = 0;
        t.count = 0;
        t.queued = 0;
    }
}

ObjectIndexStats GetObjectIndexStats(ObjectIndex index) {
    Table& t = TableOf(index);
    PlaceQueue(t);
    ObjectIndexStats s{t.count, t.size, t.size * sizeof(IndexEntry), 0, 0};
    for (std::size_t k = 0; k < t.size; ++k) {
        if (t.slots[k].hash == 0) continue;
        const std::size_t d = (k - Home(t, t.slots[k].hash)) & (t.size - 1);
        s.max_displacement = std::max(s.max_displacement, d);
        s.total_displacement += d;
    }
    return s;
}

} // namespace vesk
