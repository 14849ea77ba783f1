#include "store/object_index.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VESK_INDEX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESK_INDEX_ASAN 1
#endif
#endif
#ifdef VESK_INDEX_ASAN
#include <sanitizer/asan_interface.h>
#endif

#include "store/registry.h"
#include "store/relation.h"

namespace vesk {

namespace {

struct IndexShape {
    int type;       // NOEUD or ARC
    int field;      // PHASHNOM or PHASHNUM of that type
    int common_rel; // relation from the common record to the record
    bool by_name;
};

constexpr IndexShape kShapes[] = {
    {T_NOEUD, A_NOEUD_PHASHNOM, R_OBJAPP_NOEUD, true},
    {T_NOEUD, A_NOEUD_PHASHNUM, R_OBJAPP_NOEUD, false},
    {T_ARC, A_ARC_PHASHNOM, R_OBJAPP_ARC, true},
    {T_ARC, A_ARC_PHASHNUM, R_OBJAPP_ARC, false},
};

// Bucket heads, a power of two of them, allocated at the first insertion.
struct Table {
    std::vector<IndexLink> buckets;
    std::size_t count = 0;
};

constexpr std::size_t kInitialBuckets = 2048;

Table g_tables[4];

// Entries come from blocks of a fixed-size pool: no allocator header per entry and no call
// into malloc per insertion. Freed entries are reused first; ResetObjectIndexes frees the
// blocks once no entry is left.
constexpr std::size_t kEntriesPerBlock = 1024;
std::vector<std::unique_ptr<IndexEntry[]>> g_blocks;
std::size_t g_block_used = kEntriesPerBlock;
IndexEntry* g_free_entries = nullptr; // linked through next

IndexEntry* NewEntry() {
    IndexEntry* e;
    if (g_free_entries != nullptr) {
        e = g_free_entries;
#ifdef VESK_INDEX_ASAN
        ASAN_UNPOISON_MEMORY_REGION(e, sizeof(IndexEntry));
#endif
        g_free_entries = e->next;
    } else {
        if (g_block_used == kEntriesPerBlock) {
            g_blocks.push_back(std::make_unique_for_overwrite<IndexEntry[]>(kEntriesPerBlock));
            g_block_used = 0;
        }
        e = &g_blocks.back()[g_block_used++];
    }
    *e = IndexEntry{};
    return e;
}

void DeleteEntry(IndexEntry* e) {
    e->next = g_free_entries;
    g_free_entries = e;
#ifdef VESK_INDEX_ASAN
    // Only the free-list link stays addressable.
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<std::byte*>(e) + sizeof(IndexLink),
                              sizeof(IndexEntry) - sizeof(IndexLink));
#endif
}

void ReleaseEntryBlocks() {
#ifdef VESK_INDEX_ASAN
    for (auto& block : g_blocks)
        ASAN_UNPOISON_MEMORY_REGION(block.get(), sizeof(IndexEntry) * kEntriesPerBlock);
#endif
    g_blocks.clear();
    g_block_used = kEntriesPerBlock;
    g_free_entries = nullptr;
}

const IndexShape& ShapeOf(ObjectIndex index) {
    return kShapes[static_cast<int>(index)];
}
Table& TableOf(ObjectIndex index) {
    return g_tables[static_cast<int>(index)];
}

// Spreads every input bit over the low bits that pick the bucket.
std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6BU;
    h ^= h >> 13;
    h *= 0xC2B2AE35U;
    h ^= h >> 16;
    return h;
}

// The published name hash puts similar names (a prefix and a counter) into few distinct sums,
// so the tables key on a hash over every unit instead.
std::uint32_t FullNameHash(const char16_t* name) {
    std::uint32_t h = 2166136261U;
    for (; *name != 0; ++name) {
        h ^= *name;
        h *= 16777619U;
    }
    return Mix(h);
}

std::uint32_t FullNumberHash(std::int32_t number) {
    return Mix(static_cast<std::uint32_t>(number));
}

IndexLink& BucketOf(Table& t, std::uint32_t hash) {
    return t.buckets[hash & (t.buckets.size() - 1)];
}

// Doubles the buckets. Each old chain is walked from its head and appended at the tails of
// the new chains, so entries of one key keep their newest-first order.
void Grow(Table& t) {
    std::vector<IndexLink> old = std::move(t.buckets);
    t.buckets.assign(old.empty() ? kInitialBuckets : old.size() * 2, IndexLink{nullptr});
    std::vector<IndexLink*> tails(t.buckets.size());
    for (std::size_t i = 0; i < t.buckets.size(); ++i)
        tails[i] = &t.buckets[i];
    for (IndexLink& head : old) {
        for (IndexEntry* e = head.next; e != nullptr;) {
            IndexEntry* next = e->next;
            IndexLink*& tail = tails[e->hash & (t.buckets.size() - 1)];
            e->next = nullptr;
            e->prev = tail;
            tail->next = e;
            tail = e;
            e = next;
        }
    }
}

IndexEntry* Insert(ObjectIndex index, std::uint32_t hash, Record* r) {
    Table& t = TableOf(index);
    if (t.count + 1 > t.buckets.size()) Grow(t);
    IndexLink& head = BucketOf(t, hash);
    IndexEntry* e = NewEntry();
    e->record = r;
    e->common = RecGetOwner(ShapeOf(index).common_rel, r);
    e->hash = hash;
    e->index = index;
    e->next = head.next;
    e->prev = &head;
    if (head.next != nullptr) head.next->prev = e;
    head.next = e;
    ++t.count;
    RecSetPointer(r, ShapeOf(index).field, e);
    return e;
}

void FreeEntry([[maybe_unused]] ObjectIndex expected, IndexEntry* e) {
    if (e == nullptr) return;
    assert(e->index == expected);
    const IndexShape& shape = ShapeOf(e->index);
    e->prev->next = e->next;
    if (e->next != nullptr) e->next->prev = e->prev;
    --TableOf(e->index).count;
    assert(RecGetPointer(e->record, shape.field) == e);
    RecSetPointer(e->record, shape.field, nullptr);
    DeleteEntry(e);
}

void PrepareInsert(ObjectIndex index, Record* r) {
    const IndexShape& shape = ShapeOf(index);
    assert(r != nullptr && r->tag == shape.type);
    FreeEntry(index, static_cast<IndexEntry*>(RecGetPointer(r, shape.field)));
}

IndexEntry* InsertName(ObjectIndex index, const char16_t* name, Record* r) {
    PrepareInsert(index, r);
    if (name == nullptr || name[0] == 0) return nullptr;
    return Insert(index, FullNameHash(name), r);
}

IndexEntry* InsertNumber(ObjectIndex index, std::int32_t number, Record* r) {
    PrepareInsert(index, r);
    if (number == 0) return nullptr;
    return Insert(index, FullNumberHash(number), r);
}

// A specific record keeps its common record for life, so the entry remembers it and a lookup
// reads one record less. A record indexed before it had a common record is looked up anew.
const Record* CommonRecordOf(const IndexEntry* e) {
    assert(e->common == nullptr ||
           RecGetOwner(ShapeOf(e->index).common_rel, e->record) == e->common);
    return e->common != nullptr ? e->common : RecGetOwner(ShapeOf(e->index).common_rel, e->record);
}

bool HasName(const IndexEntry* e, const char16_t* name) {
    const Record* common = CommonRecordOf(e);
    const char16_t* own = common != nullptr ? RecGetString(common, A_OBJAPP_NOM) : nullptr;
    if (own == nullptr) return false;
    while (*own != 0 && *own == *name)
        ++own, ++name;
    return *own == *name;
}

bool HasNumber(const IndexEntry* e, std::int32_t number) {
    const Record* common = CommonRecordOf(e);
    return common != nullptr && RecGetInt(common, A_OBJAPP_NUM) == number;
}

IndexEntry* NameFrom(IndexEntry* e, std::uint32_t hash, const char16_t* name) {
    for (; e != nullptr; e = e->next)
        if (e->hash == hash && HasName(e, name)) return e;
    return nullptr;
}

IndexEntry* NumberFrom(IndexEntry* e, std::uint32_t hash, std::int32_t number) {
    for (; e != nullptr; e = e->next)
        if (e->hash == hash && HasNumber(e, number)) return e;
    return nullptr;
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

IndexEntry* InsertNodeNameEntry(const char16_t* name, Record* node) {
    return InsertName(ObjectIndex::NodeName, name, node);
}
IndexEntry* InsertNodeNumberEntry(std::int32_t number, Record* node) {
    return InsertNumber(ObjectIndex::NodeNumber, number, node);
}
IndexEntry* InsertLinkNameEntry(const char16_t* name, Record* link) {
    return InsertName(ObjectIndex::LinkName, name, link);
}
IndexEntry* InsertLinkNumberEntry(std::int32_t number, Record* link) {
    return InsertNumber(ObjectIndex::LinkNumber, number, link);
}

void FreeNodeNameEntry(IndexEntry* entry) {
    FreeEntry(ObjectIndex::NodeName, entry);
}
void FreeNodeNumberEntry(IndexEntry* entry) {
    FreeEntry(ObjectIndex::NodeNumber, entry);
}
void FreeLinkNameEntry(IndexEntry* entry) {
    FreeEntry(ObjectIndex::LinkName, entry);
}
void FreeLinkNumberEntry(IndexEntry* entry) {
    FreeEntry(ObjectIndex::LinkNumber, entry);
}

IndexEntry* FindNameEntry(ObjectIndex index, const char16_t* name) {
    assert(ShapeOf(index).by_name);
    Table& t = TableOf(index);
    if (t.count == 0 || name == nullptr || name[0] == 0) return nullptr;
    const std::uint32_t hash = FullNameHash(name);
    return NameFrom(BucketOf(t, hash).next, hash, name);
}

IndexEntry* NextNameEntry(const IndexEntry* entry, const char16_t* name) {
    assert(entry != nullptr && ShapeOf(entry->index).by_name);
    return NameFrom(entry->next, entry->hash, name);
}

IndexEntry* FindNumberEntry(ObjectIndex index, std::int32_t number) {
    assert(!ShapeOf(index).by_name);
    Table& t = TableOf(index);
    if (t.count == 0 || number == 0) return nullptr;
    const std::uint32_t hash = FullNumberHash(number);
    return NumberFrom(BucketOf(t, hash).next, hash, number);
}

IndexEntry* NextNumberEntry(const IndexEntry* entry, std::int32_t number) {
    assert(entry != nullptr && !ShapeOf(entry->index).by_name);
    return NumberFrom(entry->next, entry->hash, number);
}

void ResetObjectIndexes() {
    for (int i = 0; i < 4; ++i) {
        const IndexShape& shape = kShapes[i];
        for (IndexLink& head : g_tables[i].buckets) {
            for (IndexEntry* e = head.next; e != nullptr;) {
                IndexEntry* next = e->next;
                // A record that outlived the last close must not keep a freed entry.
                if (RecRegisteredType(e->record) == shape.type &&
                    RecGetPointer(e->record, shape.field) == e)
                    RecSetPointer(e->record, shape.field, nullptr);
                DeleteEntry(e);
                e = next;
            }
        }
        g_tables[i] = Table{};
    }
    ReleaseEntryBlocks();
}

ObjectIndexStats GetObjectIndexStats(ObjectIndex index) {
    const Table& t = TableOf(index);
    return {t.count, t.buckets.size()};
}

} // namespace vesk
