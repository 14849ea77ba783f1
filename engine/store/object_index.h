// The indexes that find nodes and links by name and by number across every net (node names,
// node numbers, link names, link numbers) and groups (CLASSE records of every kind) by name.
//
// Each indexed NOEUD or ARC records in PHASHNOM / PHASHNUM that it is indexed (the field holds
// the key's hash, never 0). A group has no such field: its entry always follows its NOM, which
// only RecSetString writes and which keeps the entry right. An empty name and the number 0 are
// not indexed. Several records
// may share a key; entries of one key are met newest first. Lookups return every candidate
// with the key; callers apply their own filters (current net, objects being deleted).
//
// HashObjectName and HashObjectNumber are the engine's published 2000-bucket hashes. The
// tables themselves are open-addressed arrays that grow with their content, so a lookup costs
// the same with ten thousand or a million objects, and usually reads one slot and the common
// record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/record.h"

namespace vesk {

enum class ObjectIndex : std::uint8_t { NodeName, NodeNumber, LinkName, LinkNumber, GroupName };

// A slot of an index table, valid until the index changes. Entries of one key sit in one run
// of slots, oldest first. A slot holds the common record, which holds the key and leads to
// the indexed record in one field, as a link word (see record.h): 8 bytes a slot.
struct IndexEntry {
    std::uint32_t hash; // hash of the key (31 bits and a flag); 0 marks an empty slot
    LinkWord common;    // the common record of the indexed NOEUD or ARC; the group itself

    Record* Common() const { return DecodeLink(common); }
    // The NOEUD or ARC (not for the group index, whose Common() is the group).
    Record* Indexed() const { return RecFirstMember(R_OBJAPP_NOEUD, Common()); }
};
static_assert(sizeof(IndexEntry) == 8);

// Bucket 0..1999 of a zero-terminated UTF-16 text: the sum of each unit shifted left by its
// position modulo 32, wrapping in 32 bits, taken as signed; the absolute value of its
// remainder by 2000.
int HashObjectName(const char16_t* text);
// Bucket 0..1999 of a number: the absolute value of the remainder by 2000 of the sum of its
// signed base-2000 digits. A negative number lands where its absolute value does.
int HashObjectNumber(std::int32_t number);

// Indexes the record under the key and marks its PHASHNOM / PHASHNUM, replacing the entry it
// had. An empty name or the number 0 leaves the record unindexed (the field null), and so does
// a record without a common record, which would hold the key.
void InsertNodeNameEntry(const char16_t* name, Record* node);
void InsertNodeNumberEntry(std::int32_t number, Record* node);
void InsertLinkNameEntry(const char16_t* name, Record* link);
void InsertLinkNumberEntry(std::int32_t number, Record* link);

// Indexes the group under its NOM as it stands now, as the newest entry of the key; an empty or
// unset name leaves it unindexed. The group must have no entry: RecSetString takes the old one
// out before it writes the name and puts the new one in after.
void InsertGroupNameEntry(Record* group);
// Takes the group's entry out, found by its NOM as it stands now; no entry is no change.
void RemoveGroupNameEntry(Record* group);

// Take the record out of the index and clear its field; an unindexed record is left alone.
// The record must still have its common record (a common record being destroyed takes its
// specific record's entries out before it lets the record go).
void RemoveNodeNameEntry(Record* node);
void RemoveNodeNumberEntry(Record* node);
void RemoveLinkNameEntry(Record* link);
void RemoveLinkNumberEntry(Record* link);

// The newest entry whose record's common record carries the key (names compared as exact code
// units), then the following ones; null at the end.
IndexEntry* FindNameEntry(ObjectIndex index, const char16_t* name);
IndexEntry* NextNameEntry(const IndexEntry* entry, const char16_t* name);
IndexEntry* FindNumberEntry(ObjectIndex index, std::int32_t number);
IndexEntry* NextNumberEntry(const IndexEntry* entry, std::int32_t number);

// Empties the indexes, as the engine open does. Records still alive lose their entries.
void ResetObjectIndexes();

// Empties the indexes without touching the records, for a close that destroys every
// indexed record next: destroying them then costs no look-up in the index.
void DropObjectIndexes();

struct ObjectIndexStats {
    std::size_t entries;
    std::size_t slots;              // a power of two, 0 before the first insertion
    std::size_t bytes;              // the slot array
    std::size_t max_displacement;   // farthest any entry sits from its home slot
    std::size_t total_displacement; // summed over the entries
};
ObjectIndexStats GetObjectIndexStats(ObjectIndex index);

} // namespace vesk
