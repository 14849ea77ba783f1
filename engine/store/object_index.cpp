#include "store/object_index.h"

#include <sys/mman.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

// Arrays of a huge page or more are mapped on their own and asked for transparent huge pages:
// at a million entries a lookup would otherwise pay a page walk beside each cache miss. The
// memory comes zeroed either way.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t MappedBytes(std::size_t bytes) {
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

void* AllocZeroed(std::size_t bytes) {
    if (bytes < kHugePage) {
        void* p = std::calloc(1, bytes);
        if (p == nullptr) throw std::bad_alloc();
        return p;
    }
    const std::size_t size = MappedBytes(bytes);
    void* raw =
        mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    // Keep only a huge-page-aligned run of the mapping.
    auto* base = static_cast<std::byte*>(raw);
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    const std::size_t head = ((address + kHugePage - 1) & ~(kHugePage - 1)) - address;
    if (head != 0) munmap(base, head);
    if (kHugePage - head != 0) munmap(base + head + size, kHugePage - head);
    madvise(base + head, size, MADV_HUGEPAGE);
    return base + head;
}

void FreeZeroed(void* p, std::size_t bytes) {
    if (p == nullptr) return;
    if (bytes < kHugePage)
        std::free(p);
    else
        munmap(p, MappedBytes(bytes));
}

// Bucket heads, a power of two of them, allocated at the first insertion.
struct Table {
    IndexLink* buckets = nullptr;
    std::size_t size = 0;
    std::size_t count = 0;
};

constexpr std::size_t kInitialBuckets = 2048;

Table g_tables[4];

// Entries come from blocks of a pool: no allocator header per entry and no call into malloc
// per insertion. Blocks grow geometrically so that a small engine stays small and a big one
// sits on few huge pages. Freed entries are reused first; ResetObjectIndexes frees the
// blocks once no entry is left.
constexpr std::size_t kFirstBlockEntries = 1024;
constexpr std::size_t kLastBlockEntries = std::size_t{1} << 16;
struct Block {
    IndexEntry* entries;
    std::size_t capacity;
};
std::vector<Block> g_blocks;
std::size_t g_block_used = 0;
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
        if (g_blocks.empty() || g_block_used == g_blocks.back().capacity) {
            const std::size_t capacity =
                g_blocks.empty() ? kFirstBlockEntries
                                 : std::min(g_blocks.back().capacity * 2, kLastBlockEntries);
            g_blocks.reserve(g_blocks.size() + 1);
            g_blocks.push_back(
                {static_cast<IndexEntry*>(AllocZeroed(capacity * sizeof(IndexEntry))), capacity});
            g_block_used = 0;
        }
        e = new (&g_blocks.back().entries[g_block_used++]) IndexEntry{};
        return e;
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
    for (const Block& block : g_blocks) {
#ifdef VESK_INDEX_ASAN
        ASAN_UNPOISON_MEMORY_REGION(block.entries, sizeof(IndexEntry) * block.capacity);
#endif
        FreeZeroed(block.entries, sizeof(IndexEntry) * block.capacity);
    }
    g_blocks.clear();
    g_block_used = 0;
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
    return t.buckets[hash & (t.size - 1)];
}

// Doubles the buckets. Each old chain is walked from its tail and its entries pushed at the
// heads of the new chains, so entries of one key keep their newest-first order.
void Grow(Table& t) {
    const std::size_t size = t.size == 0 ? kInitialBuckets : t.size * 2;
    auto* buckets = static_cast<IndexLink*>(AllocZeroed(size * sizeof(IndexLink)));
    for (std::size_t i = 0; i < t.size; ++i) {
        IndexLink* head = &t.buckets[i];
        IndexEntry* tail = head->next;
        if (tail == nullptr) continue;
        while (tail->next != nullptr)
            tail = tail->next;
        for (IndexLink* at = tail; at != head;) {
            auto* e = static_cast<IndexEntry*>(at);
            at = e->prev;
            IndexLink& to = buckets[e->hash & (size - 1)];
            e->next = to.next;
            e->prev = &to;
            if (to.next != nullptr) to.next->prev = e;
            to.next = e;
        }
    }
    FreeZeroed(t.buckets, t.size * sizeof(IndexLink));
    t.buckets = buckets;
    t.size = size;
}

IndexEntry* Insert(ObjectIndex index, std::uint32_t hash, Record* r) {
    Table& t = TableOf(index);
    if (t.count + 1 > t.size) Grow(t);
    IndexLink& head = BucketOf(t, hash);
    const IndexShape& shape = ShapeOf(index);
    IndexEntry* e = NewEntry();
    e->record = r;
    e->common = RecGetOwner(shape.common_rel, r);
    if (e->common != nullptr) {
        e->keyed = true;
        if (shape.by_name)
            e->name = RecGetString(e->common, A_OBJAPP_NOM);
        else
            e->number = RecGetInt(e->common, A_OBJAPP_NUM);
    }
    e->hash = hash;
    e->index = index;
    e->next = head.next;
    e->prev = &head;
    if (head.next != nullptr) head.next->prev = e;
    head.next = e;
    ++t.count;
    RecSetPointer(r, shape.field, e);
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

bool SameText(const char16_t* own, const char16_t* name) {
    while (*own != 0 && *own == *name)
        ++own, ++name;
    return *own == *name;
}

// The inline key answers without reading a record; the common record is fetched meanwhile,
// since the callers' filters read it next.
IndexEntry* NameFrom(IndexEntry* e, std::uint32_t hash, const char16_t* name) {
    for (; e != nullptr; e = e->next) {
        if (e->hash != hash) continue;
        if (!e->keyed) {
            if (HasName(e, name)) return e;
            continue;
        }
        assert(e->name == RecGetString(e->common, A_OBJAPP_NOM) && "renamed past the setters");
        __builtin_prefetch(e->common);
        if (e->name != nullptr && SameText(e->name, name)) return e;
    }
    return nullptr;
}

IndexEntry* NumberFrom(IndexEntry* e, std::uint32_t hash, std::int32_t number) {
    for (; e != nullptr; e = e->next) {
        if (e->hash != hash) continue;
        if (!e->keyed) {
            if (HasNumber(e, number)) return e;
            continue;
        }
        assert(e->number == RecGetInt(e->common, A_OBJAPP_NUM) && "renumbered past the setters");
        if (e->number == number) return e;
    }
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
        Table& t = g_tables[i];
        for (std::size_t b = 0; b < t.size; ++b) {
            for (IndexEntry* e = t.buckets[b].next; e != nullptr;) {
                IndexEntry* next = e->next;
                // A record that outlived the last close must not keep a freed entry.
                if (RecRegisteredType(e->record) == shape.type &&
                    RecGetPointer(e->record, shape.field) == e)
                    RecSetPointer(e->record, shape.field, nullptr);
                DeleteEntry(e);
                e = next;
            }
        }
        FreeZeroed(t.buckets, t.size * sizeof(IndexLink));
        t = Table{};
    }
    ReleaseEntryBlocks();
}

ObjectIndexStats GetObjectIndexStats(ObjectIndex index) {
    const Table& t = TableOf(index);
    return {t.count, t.size};
}

} // namespace vesk
