// Record layout computed at compile time from the schema tables.
//
// A record is the int32 tag, the attributes in number order at their natural alignment
// (int 4 bytes, double 8, string and pointer 8; a 4-byte attribute takes the gap an earlier
// alignment left, if any), then its link fields, each a 32-bit word
// (an offset in the record range, see record.h): for each
// relation the type owns, its first-member then last-member field; for each relation it is a
// member of, its next, previous and owner fields; last the type-list next and previous fields.
// A field shared by a group stands once, at the group's first relation. Members of one mixed
// chain get padding so that their member fields sit at the same offsets in every member type;
// a later relation of the member alone whose fields fit in that padding goes there.
//
// The owner fields and member fields of relations that most records never use
// (IsRareOwnerRelation, IsRareMemberRelation) live in a rare-fields block made on first need
// (see rare_block.h); the record keeps one link word to it, placed before its other link
// fields.
#pragma once

#include <initializer_list>

#include "store/schema_source.h"

namespace vesk::schema_layout {

struct RelationSlots {
    int first, last, next, prev, owner;
};

struct Layout {
    int size[kTypeCount + 1];
    int rare_link[kTypeCount + 1];  // the record's link to its rare-fields block, 0 for none
    int rare_bytes[kTypeCount + 1]; // size of that block
    int list_next[kTypeCount + 1];
    int list_prev[kTypeCount + 1];
    int first_attribute[kTypeCount + 1];
    int attribute_count[kTypeCount + 1];
    int attribute_offset[kAttributeCount + 1];
    RelationSlots relation[kRelationCount];
};

constexpr int AlignUp(int offset, int alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

constexpr int Width(ValueKind kind) {
    return kind == kInt ? 4 : 8;
}

// Pointer attributes that only ever hold a 32-bit value (the key hashes of the name and number
// indexes) keep 4 bytes: every node and link carries two.
constexpr bool IsNarrowPointer(int attr) {
    return attr == A_NOEUD_PHASHNOM || attr == A_NOEUD_PHASHNUM || attr == A_ARC_PHASHNOM ||
           attr == A_ARC_PHASHNUM;
}

// Relations whose owner fields sit in the owner's rare-fields block: what a plain graphic,
// object, node or link of a large net does without (effects, labels, variables, subnets,
// compaction, flags, poles, bundles, patterns).
constexpr bool IsRareOwnerRelation(int rel) {
    switch (rel) {
    case R_OBJGRAPH_EFFDIR:
    case R_OBJGRAPH_EFFSSFIG:
    case R_OBJGRAPH_TEXTEGRAPH:
    case R_OBJGRAPH_SELECTGRAPH:
    case R_OBJAPP_ELTSSRES:
    case R_OBJAPP_OBJSSRES:
    case R_OBJAPP_OBJAPP:
    case R_OBJAPP_ELTCLASSE:
    case R_OBJAPP_VALVAR:
    case R_OBJAPP_TEXTEVAR:
    case R_OBJAPP_EFFOBJAPP:
    case R_OBJAPP_HIERARCHIE:
    case R_OBJAPP_UDATA:
    case R_NOEUD_INDIC:
    case R_NOEUD_HAMPE:
    case R_NOEUD_NOEUD:
    case R_NOEUD_FAISCEAU_ORIG:
    case R_NOEUD_FAISCEAU_EXT:
    case R_NOEUD_TRAITUNION_1:
    case R_NOEUD_TRAITUNION_2:
    case R_ARC_ARC_NODECOMP:
    case R_ARC_ARC_SUBNETCOMP:
    case R_ARC_ARC_FOLDED:
    case R_ARC_NOEUD:
    case R_ARC_INDIC_1:
    case R_ARC_INDIC_2:
    case R_ARC_HAMPE:
    case R_ARC_MOTIF:
    case R_ARC_TRONCON:
    case R_ARC_TRAITUNION_1:
    case R_ARC_TRAITUNION_2:
        return true;
    default:
        return false;
    }
}

// Relations whose member fields sit in the member's rare-fields block: what ties a node or
// link to subnets, compaction and sections, or an object to its carrier; and an effect entry's
// symbol or pattern model, which few of a graphic's many entries have.
constexpr bool IsRareMemberRelation(int rel) {
    switch (rel) {
    case R_SOUSRESEAU_NOEUD:
    case R_OBJAPP_OBJAPP:
    case R_NOEUD_NOEUD:
    case R_ARC_ARC_NODECOMP:
    case R_ARC_ARC_SUBNETCOMP:
    case R_ARC_ARC_FOLDED:
    case R_ARC_NOEUD:
    case R_TRONCON_ARC:
    case R_FIGURINE_EFFDIR:
    case R_TYPEMOTIF_EFFDIR:
        return true;
    default:
        return false;
    }
}

// A rare-fields block keeps its first 8 bytes for the allocator's free-list link.
inline constexpr int kRareFirstField = 8;

// Bytes an attribute takes in its record.
constexpr int StoredWidth(int attr) {
    return IsNarrowPointer(attr) ? 4 : Width(schema_source::kAttributes[attr].kind);
}

// Link fields placed one after another from `at` on, each only when present (0 otherwise), in
// the record or in its rare-fields block alike.
struct SlotField {
    int& offset;
    bool present;
};
constexpr void PlaceSlots(int& at, std::initializer_list<SlotField> fields) {
    for (const SlotField& f : fields) {
        f.offset = f.present ? at : 0;
        if (f.present) at += 4; // a link word
    }
}

// An owner's first (and last) member fields; a member's next, previous and owner fields.
constexpr void PlaceOwnerSlots(RelationSlots& s, const schema_source::RelationRow& row, int& at) {
    PlaceSlots(at, {{s.first, true}, {s.last, row.doubly_linked}});
}
constexpr void PlaceMemberSlots(RelationSlots& s, const schema_source::RelationRow& row, int& at) {
    PlaceSlots(at, {{s.next, true}, {s.prev, row.doubly_linked}, {s.owner, row.owner_stored}});
}

// Bytes of a member's next, previous and owner fields.
constexpr int MemberSlotBytes(const schema_source::RelationRow& row) {
    return 4 * (1 + (row.doubly_linked ? 1 : 0) + (row.owner_stored ? 1 : 0));
}

constexpr Layout ComputeLayout() {
    using namespace schema_source;
    constexpr int kLink = 4; // a link word
    Layout out{};
    // Offset that the member fields of each mixed chain group must reach; grows until stable.
    int chain_target[kRelationCount] = {};
    for (bool changed = true; changed;) {
        changed = false;
        for (int t = 1; t <= kTypeCount; ++t) {
            int off = 4;
            int gap = 0; // a 4-byte gap left by aligning an 8-byte attribute, 0 for none
            out.first_attribute[t] = 0;
            out.attribute_count[t] = 0;
            for (int a = 1; a <= kAttributeCount; ++a) {
                if (kAttributes[a].type != t) continue;
                if (out.attribute_count[t]++ == 0) out.first_attribute[t] = a;
                const int w = StoredWidth(a);
                if (w == 4 && gap != 0) {
                    out.attribute_offset[a] = gap;
                    gap = 0;
                    continue;
                }
                if (AlignUp(off, w) != off) gap = off;
                off = AlignUp(off, w);
                out.attribute_offset[a] = off;
                off += w;
            }
            off = AlignUp(off, kLink);
            out.rare_link[t] = 0;
            for (int r = 0; r < kRelationCount; ++r)
                if (((kRelations[r].owner == t && IsRareOwnerRelation(r)) ||
                     (kRelations[r].member == t && IsRareMemberRelation(r))) &&
                    out.rare_link[t] == 0) {
                    out.rare_link[t] = off;
                    off += kLink;
                }
            int rare_off = kRareFirstField;
            for (int r = 0; r < kRelationCount; ++r) {
                const RelationRow& row = kRelations[r];
                if (row.owner != t) continue;
                if (IsRareOwnerRelation(r)) {
                    PlaceOwnerSlots(out.relation[r], row, rare_off);
                    continue;
                }
                bool owner_shared =
                    row.sharing == Sharing::OwnerOne || row.sharing == Sharing::OwnerChain;
                RelationSlots& s = out.relation[r];
                if (owner_shared && row.group != r) {
                    s.first = out.relation[row.group].first;
                    s.last = out.relation[row.group].last;
                    continue;
                }
                PlaceOwnerSlots(s, row, off);
            }
            bool placed[kRelationCount] = {};
            for (int r = 0; r < kRelationCount; ++r) {
                const RelationRow& row = kRelations[r];
                if (row.member != t || placed[r]) continue;
                RelationSlots& s = out.relation[r];
                if (IsRareMemberRelation(r)) {
                    PlaceMemberSlots(s, row, rare_off);
                    continue;
                }
                if (row.sharing == Sharing::Member && row.group != r) {
                    s.next = out.relation[row.group].next;
                    s.prev = out.relation[row.group].prev;
                    s.owner = out.relation[row.group].owner;
                    continue;
                }
                if (row.sharing == Sharing::OwnerChain && off < chain_target[row.group]) {
                    // The padding before a mixed chain's fields takes the later fields of
                    // relations of this member alone that fit in it.
                    for (int later = r + 1; later < kRelationCount; ++later) {
                        const RelationRow& l = kRelations[later];
                        if (l.member != t || placed[later] || l.sharing != Sharing::None ||
                            IsRareMemberRelation(later))
                            continue;
                        if (off + MemberSlotBytes(l) > chain_target[row.group]) continue;
                        PlaceMemberSlots(out.relation[later], l, off);
                        placed[later] = true;
                    }
                    off = chain_target[row.group];
                }
                PlaceMemberSlots(s, row, off);
            }
            out.list_next[t] = out.list_prev[t] = 0;
            if (kTypes[t].list != ListForm::None) {
                out.list_next[t] = off;
                off += kLink;
                if (kTypes[t].list == ListForm::Double) {
                    out.list_prev[t] = off;
                    off += kLink;
                }
            }
            // Records stay 8-byte aligned and hold the allocator's free-list link when freed.
            out.size[t] = off < 16 ? 16 : AlignUp(off, 8);
            out.rare_bytes[t] = out.rare_link[t] == 0 ? 0 : AlignUp(rare_off, 8);
        }
        for (int r = 0; r < kRelationCount; ++r) {
            const RelationRow& row = kRelations[r];
            if (row.sharing != Sharing::OwnerChain) continue;
            if (out.relation[r].next > chain_target[row.group]) {
                chain_target[row.group] = out.relation[r].next;
                changed = true;
            }
        }
    }
    return out;
}

inline constexpr Layout kLayout = ComputeLayout();

} // namespace vesk::schema_layout
