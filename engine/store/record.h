// Records and their fields: the tag, typed attribute accessors and link-field accessors.
// The accessors check in debug builds that the attribute or relation fits the record's type.
//
// A link field holds a 32-bit word: the record's offset in the record range in 8-byte units,
// 0 for none. LinkAt reads and writes it as a record pointer.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "store/record_arena.h"
#include "store/schema.h"

namespace vesk {

// A record is a zero-filled block laid out by the schema; its handle is its address.
struct Record {
    std::int32_t tag;
};

template <class T> inline T& FieldAt(Record* r, int offset) {
    return *reinterpret_cast<T*>(reinterpret_cast<std::byte*>(r) + offset);
}
template <class T> inline const T& FieldAt(const Record* r, int offset) {
    return *reinterpret_cast<const T*>(reinterpret_cast<const std::byte*>(r) + offset);
}

using LinkWord = std::uint32_t;

inline Record* DecodeLink(LinkWord word) {
    return word == 0 ? nullptr
                     : reinterpret_cast<Record*>(arena::g_base + std::size_t{word} * arena::kUnit);
}
inline LinkWord EncodeLink(const Record* r) {
    if (r == nullptr) return 0;
    assert(arena::Contains(r) && "a record outside the record range");
    const auto offset =
        static_cast<std::size_t>(reinterpret_cast<const std::byte*>(r) - arena::g_base);
    assert(offset % arena::kUnit == 0 && offset != 0);
    return static_cast<LinkWord>(offset / arena::kUnit);
}

// A link field read and written as a record pointer.
class LinkRef {
  public:
    explicit LinkRef(LinkWord* word) : word_(word) {}
    LinkRef(const LinkRef&) = default;
    operator Record*() const { return DecodeLink(*word_); }
    Record* operator->() const { return DecodeLink(*word_); }
    LinkRef& operator=(Record* r) {
        *word_ = EncodeLink(r);
        return *this;
    }
    LinkRef& operator=(const LinkRef& other) {
        *word_ = *other.word_;
        return *this;
    }

  private:
    LinkWord* word_;
};

inline LinkRef LinkAt(Record* r, int offset) {
    return LinkRef(&FieldAt<LinkWord>(r, offset));
}
inline Record* LinkAt(const Record* r, int offset) {
    return DecodeLink(FieldAt<LinkWord>(r, offset));
}

// Rare-fields blocks: the link fields of relations that most records of a type never use,
// kept out of the record so that every record is smaller. A record links to its block, made
// when one of those fields is first set and freed with the record; without a block every such
// field reads as empty.
inline Record* RareBlockOf(const Record* r) {
    assert(g_types[r->tag].rare_link != 0);
    return LinkAt(r, g_types[r->tag].rare_link);
}
// The record's block, made (zero-filled) if it has none.
Record* TakeRareBlock(Record* r);

// A link field kept in the record, or in its rare-fields block when `rare` says so.
inline Record* FieldLink(const Record* r, bool rare, int offset) {
    if (!rare) return LinkAt(r, offset);
    const Record* block = RareBlockOf(r);
    return block != nullptr ? LinkAt(block, offset) : nullptr;
}
inline void SetFieldLink(Record* r, bool rare, int offset, Record* value) {
    if (!rare) {
        LinkAt(r, offset) = value;
        return;
    }
    Record* block = RareBlockOf(r);
    if (block == nullptr) {
        if (value == nullptr) return; // already empty
        block = TakeRareBlock(r);
    }
    LinkAt(block, offset) = value;
}
// An owner field (first or last member) of a relation, wherever the schema keeps it.
inline Record* OwnerLink(const Record* owner, const RelationInfo& info, int offset) {
    return FieldLink(owner, info.rare, offset);
}
inline void SetOwnerLink(Record* owner, const RelationInfo& info, int offset, Record* value) {
    SetFieldLink(owner, info.rare, offset, value);
}
// A member field (next, previous or owner) of a relation, wherever the schema keeps it.
inline Record* MemberLink(const Record* member, const RelationInfo& info, int offset) {
    return FieldLink(member, info.member_rare, offset);
}
inline void SetMemberLink(Record* member, const RelationInfo& info, int offset, Record* value) {
    SetFieldLink(member, info.member_rare, offset, value);
}

// Whether a record with this tag may sit in a chain of the relation: its member type, or any
// member type of a chain that mixes types.
inline bool RelationAcceptsMember(int rel, int tag) {
    const RelationInfo& info = g_relations[rel];
    if (tag == info.member_type) return true;
    if (info.sharing != Sharing::OwnerChain) return false;
    for (int r = info.group; r < kRelationCount && g_relations[r].group == info.group; ++r)
        if (g_relations[r].member_type == tag) return true;
    return false;
}

inline bool AttributeFits(const Record* r, int attr, ValueKind kind) {
    return r != nullptr && IsValidAttribute(attr) && g_attributes[attr].type == r->tag &&
           g_attributes[attr].kind == kind;
}

inline const AttributeInfo& CheckedAttribute([[maybe_unused]] const Record* r, int attr,
                                             [[maybe_unused]] ValueKind kind) {
    assert(AttributeFits(r, attr, kind));
    return g_attributes[attr];
}

// Notices to the display's index of graphics: a graphic object made, its status or bounds
// written, or about to go. Installed by the display; null until then.
using GraphicNotice = void (*)(Record* graphic);
struct GraphicWatch {
    GraphicNotice added = nullptr;
    GraphicNotice changed = nullptr;
    GraphicNotice removed = nullptr;
};
inline GraphicWatch g_graphicWatch;
// Moves whenever the watch hears of a graphic (made, deleted, or its box or status written),
// whether anything listens or not: two equal readings tell that no graphic changed between them.
inline std::uint64_t g_graphicChanges = 0;

inline constexpr bool IsWatchedGraphicAttribute(int attr) {
    return attr == A_OBJGRAPH_STATUT || (attr >= A_OBJGRAPH_XMIN && attr <= A_OBJGRAPH_YMAX);
}
inline void NoteGraphicWritten(Record* r) {
    ++g_graphicChanges;
    if (g_graphicWatch.changed != nullptr) g_graphicWatch.changed(r);
}
// For code that writes a field by its offset (undo logs): tells the watch about a graphic.
inline void NoteRecordWritten(Record* r) {
    if (r->tag == T_OBJGRAPH) NoteGraphicWritten(r);
}

// Notice that a space's scale (symbol size, zooms, precision) is about to change, or with a
// null space that a default every space's drawing reads is: what was owed to be built from the
// old scale must be built before it goes. Installed by the graph; null until then.
using ScaleNotice = void (*)(Record* space);
inline ScaleNotice g_scaleChanging = nullptr;

inline constexpr bool IsSpaceScaleAttribute(int attr) {
    return attr == A_ESPACE_TAILLEFIG || attr == A_ESPACE_ZOOMP || attr == A_ESPACE_ZOOML ||
           attr == A_ESPACE_PRECISION;
}

inline std::int32_t RecGetInt(const Record* r, int attr) {
    return FieldAt<std::int32_t>(r, CheckedAttribute(r, attr, kInt).offset);
}
inline void RecSetInt(Record* r, int attr, std::int32_t value) {
    FieldAt<std::int32_t>(r, CheckedAttribute(r, attr, kInt).offset) = value;
    if (IsWatchedGraphicAttribute(attr)) NoteGraphicWritten(r);
}
inline double RecGetDouble(const Record* r, int attr) {
    return FieldAt<double>(r, CheckedAttribute(r, attr, kDouble).offset);
}
inline void RecSetDouble(Record* r, int attr, double value) {
    double& field = FieldAt<double>(r, CheckedAttribute(r, attr, kDouble).offset);
    if (IsSpaceScaleAttribute(attr) && g_scaleChanging != nullptr && field != value)
        g_scaleChanging(r);
    field = value;
    if (IsWatchedGraphicAttribute(attr)) NoteGraphicWritten(r);
}
// The same for a space's scale field without the notice: for a caller that gave the notice for
// this space itself and knows that nothing was made owed since (see ScaleWrites in the zooms).
inline void RecSetDoubleUnnoticed(Record* r, int attr, double value) {
    FieldAt<double>(r, CheckedAttribute(r, attr, kDouble).offset) = value;
}
// Null until set; the record owns the text.
inline const char16_t* RecGetString(const Record* r, int attr) {
    return FieldAt<char16_t*>(r, CheckedAttribute(r, attr, kString).offset);
}
inline void* RecGetPointer(const Record* r, int attr) {
    const AttributeInfo& info = CheckedAttribute(r, attr, kPointer);
    if (info.width == 4)
        return reinterpret_cast<void*>(std::uintptr_t{FieldAt<std::uint32_t>(r, info.offset)});
    return FieldAt<void*>(r, info.offset);
}
// A narrow pointer attribute takes only values that fit 32 bits.
inline void RecSetPointer(Record* r, int attr, void* value) {
    const AttributeInfo& info = CheckedAttribute(r, attr, kPointer);
    if (info.width == 4) {
        const auto bits = reinterpret_cast<std::uintptr_t>(value);
        assert(bits <= UINT32_MAX && "a narrow pointer attribute holds 32 bits");
        FieldAt<std::uint32_t>(r, info.offset) = static_cast<std::uint32_t>(bits);
        return;
    }
    FieldAt<void*>(r, info.offset) = value;
}

// Graphics owed to a space: an object made while nothing has looked at its net's only space
// gets its graphic there later, all owed ones at once and in the order they were owed, before
// anything reads or changes a chain that would hold one (see graph/create/owed_graphics.h).
// The graph installs the routines; the count is the number owed.
inline std::size_t g_owedGraphicCount = 0;
// Makes every owed graphic.
using OwedGraphicsMaker = void (*)();
inline OwedGraphicsMaker g_makeOwedGraphics = nullptr;
// Before the chain of graphics of the relation and owner is read or changed.
using OwedGraphicsSettler = void (*)(int rel, const Record* owner);
inline OwedGraphicsSettler g_settleOwedGraphics = nullptr;
// Before a record goes.
using OwedGraphicsGoing = void (*)(Record* r);
inline OwedGraphicsGoing g_owedRecordGoing = nullptr;

inline constexpr bool IsGraphicChain(int rel) {
    return rel == R_OBJAPP_OBJGRAPH || rel == R_ESPACE_OBJGRAPH || rel == R_FIGURINE_OBJGRAPH;
}
inline void SettleOwedGraphics(int rel, const Record* owner) {
    if (IsGraphicChain(rel) && g_owedGraphicCount != 0) [[unlikely]]
        g_settleOwedGraphics(rel, owner);
}

// Link fields of relations. A chain runs from the owner's first member along the next fields
// and ends back at the owner.
inline Record* RecFirstMember(int rel, const Record* owner) {
    assert(IsValidRelation(rel) && owner && owner->tag == g_relations[rel].owner_type);
    SettleOwedGraphics(rel, owner);
    return OwnerLink(owner, g_relations[rel], g_relations[rel].first);
}
inline Record* RecLastMember(int rel, const Record* owner) {
    assert(IsValidRelation(rel) && owner && owner->tag == g_relations[rel].owner_type);
    assert(g_relations[rel].doubly_linked);
    SettleOwedGraphics(rel, owner);
    return OwnerLink(owner, g_relations[rel], g_relations[rel].last);
}
inline Record* RecNextMember(int rel, const Record* member) {
    assert(IsValidRelation(rel) && member && RelationAcceptsMember(rel, member->tag));
    return MemberLink(member, g_relations[rel], g_relations[rel].next);
}
inline Record* RecPrevMember(int rel, const Record* member) {
    assert(IsValidRelation(rel) && member && RelationAcceptsMember(rel, member->tag));
    assert(g_relations[rel].doubly_linked);
    return MemberLink(member, g_relations[rel], g_relations[rel].prev);
}

// Type lists run from the head record along the next fields and end back at the head.
inline Record* RecTypeHead(int type) {
    assert(IsValidType(type) && g_types[type].head);
    return g_types[type].head;
}
inline Record* RecNextOfType(int type, const Record* r) {
    assert(IsValidType(type) && g_types[type].list != ListForm::None && r && r->tag == type);
    return LinkAt(r, g_types[type].list_next);
}
inline Record* RecPrevOfType(int type, const Record* r) {
    assert(IsValidType(type) && g_types[type].list == ListForm::Double && r && r->tag == type);
    return LinkAt(r, g_types[type].list_prev);
}

} // namespace vesk
