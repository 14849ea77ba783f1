// The four indexes that find nodes and links by name and by number across every net: node
// names, node numbers, link names, link numbers.
//
// Each indexed NOEUD or ARC holds its entry of each index in PHASHNOM / PHASHNUM. An empty
// name and the number 0 are not indexed. Several records may share a key; entries of one key
// are met newest first. Lookups return every candidate with the key; callers apply their own
// filters (current net, objects being deleted).
//
// HashObjectName and HashObjectNumber are the engine's published 2000-bucket hashes. The
// tables themselves grow with their content (a power of two of buckets, about one entry per
// bucket), so a lookup costs the same with ten thousand or a million objects.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/record.h"

namespace vesk {

enum class ObjectIndex : std::uint8_t { NodeName, NodeNumber, LinkName, LinkNumber };

// What a bucket head and an entry have in common: the next field. An entry's previous field
// refers to the previous entry or to its bucket head, so removal has no special case.
struct IndexLink {
    struct IndexEntry* next;
};

struct IndexEntry : IndexLink {
    IndexLink* prev;
    Record* record; // the NOEUD or ARC, not its common record
    Record* common; // its common record, which holds the key and outlives the entry
    // The common record's key at insertion, kept here so that a lookup reads no record: its
    // name text (owned by the common record, replaced only through the setters, which index
    // anew) or its number. Unset (keyed false) when the record had no common record yet.
    const char16_t* name;
    std::int32_t number;
    std::uint32_t hash; // full hash of the key, to skip other keys without reading text
    ObjectIndex index;
    bool keyed;
};

// Bucket 0..1999 of a zero-terminated UTF-16 text: the sum of each unit shifted left by its
// position modulo 32, wrapping in 32 bits, taken as signed; the absolute value of its
// remainder by 2000.
int HashObjectName(const char16_t* text);
// Bucket 0..1999 of a number: the absolute value of the remainder by 2000 of the sum of its
// signed base-2000 digits. A negative number lands where its absolute value does.
int HashObjectNumber(std::int32_t number);

// Indexes the record under the key and stores the entry in its PHASHNOM / PHASHNUM, replacing
// the entry it held. An empty name or the number 0 leaves the record unindexed (null).
IndexEntry* InsertNodeNameEntry(const char16_t* name, Record* node);
IndexEntry* InsertNodeNumberEntry(std::int32_t number, Record* node);
IndexEntry* InsertLinkNameEntry(const char16_t* name, Record* link);
IndexEntry* InsertLinkNumberEntry(std::int32_t number, Record* link);

// Unlink the entry from its index, free it and clear the record's field; null does nothing.
void FreeNodeNameEntry(IndexEntry* entry);
void FreeNodeNumberEntry(IndexEntry* entry);
void FreeLinkNameEntry(IndexEntry* entry);
void FreeLinkNumberEntry(IndexEntry* entry);

// The newest entry whose record's common record carries the key (names compared as exact code
// units), then the following ones; null at the end.
IndexEntry* FindNameEntry(ObjectIndex index, const char16_t* name);
IndexEntry* NextNameEntry(const IndexEntry* entry, const char16_t* name);
IndexEntry* FindNumberEntry(ObjectIndex index, std::int32_t number);
IndexEntry* NextNumberEntry(const IndexEntry* entry, std::int32_t number);

// Empties the four indexes, as the engine open does. Records still alive lose their entries.
void ResetObjectIndexes();

struct ObjectIndexStats {
    std::size_t entries;
    std::size_t buckets;
};
ObjectIndexStats GetObjectIndexStats(ObjectIndex index);

} // namespace vesk
