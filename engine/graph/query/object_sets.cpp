/*
 * Answers questions about sets of objects and the state of single ones: who belongs to a group,
 * whether an element can be shown, and where a new item goes in a symbol. The answers are read
 * from the owner and member relations between records, and the group queries add nothing but
 * result cells, which the caller has to free. Most functions work on common records, so CommonOf
 * first brings either form of an object to that one. Displayability builds on the subnet lookup
 * and on itself, as an element may depend on the things it is attached to.
 */
#include "graph/query/object_sets.h"

#include "graph/compaction/compaction.h"
#include "graph/object_record.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "store/type_order.h"

namespace vesk {
namespace {

// Items with codes from 640 to 665, both ends included, take up a place in a symbol but are not
// counted as drawable.
constexpr int kFirstAttributeItem = 640;
constexpr int kLastAttributeItem = 665;

bool IsLiveCommon(const Record* r) {
    return IsRecordOfType(T_OBJAPP, r);
}

Record* CommonOf(Record* r) {
    if (r == nullptr) return nullptr;
    return r->tag == T_OBJAPP ? r : GetObjectCommonRecord(r);
}

// A predefined group stands for every object of its kind, found through that kind's type list.
template <class Fn> void ForEachObjectOfKind(int kind, Fn fn) {
    // The kind is validated before it is used as an index into the type table. A kind that keeps
    // no list yields no objects.
    if (!IsValidType(kind) || g_types[kind].list == ListForm::None) return;
    for (Record* r = RecFirstOfType(kind); r != nullptr && r != g_types[kind].head;
         r = RecNextOfType(kind, r))
        if (Record* common = GetObjectCommonRecord(r)) fn(common);
}

// One owner in any of the three folding relations is enough to count the link as folded.
bool IsFoldedLink(Record* link) {
    return RecGetOwner(R_ARC_ARC_NODECOMP, link) != nullptr ||
           RecGetOwner(R_ARC_ARC_SUBNETCOMP, link) != nullptr ||
           RecGetOwner(R_ARC_ARC_FOLDED, link) != nullptr;
}

bool HeldByCompactionNode(Record* node) {
    return node != nullptr && RecGetOwner(R_NOEUD_NOEUD, node) != nullptr;
}

// The element a relater end or rerouter connection is, as a common record.
Record* RelaterEnd(Record* relater, int lead) {
    Record* owner = RecGetOwner(lead, relater);
    return CommonOf(owner);
}

} // namespace

int GetObjectIndexInType(const void* record) {
    // The pointer is looked up before it is treated as a record; an unregistered one gives 0.
    return RecRegisteredType(record) != 0 ? TypeOrderIndex(static_cast<const Record*>(record)) : 0;
}

Record* GetDuplicateOf(Record* object) {
    Record* common = CommonOf(object);
    if (common == nullptr) return nullptr;
    auto* copy = static_cast<Record*>(RecGetPointer(common, A_OBJAPP_DUPLIQUE));
    // The stored pointer may no longer lead to a registered record, so that is tested before its
    // tag is read.
    if (copy == nullptr || RecRegisteredType(copy) == 0) return nullptr;
    return copy->tag == T_OBJAPP ? GetObjectSpecificRecord(copy) : copy;
}

// Returns common records in the reverse of chain order. Null stands both for an empty group and
// for something that is not a group.
ResultCell* GetGroupMembers(Record* group) {
    if (!IsRecordOfType(T_CLASSE, group)) return nullptr;
    ResultCell* out = nullptr;
    if (RecGetInt(group, A_CLASSE_PREDEF) == 1) {
        ForEachObjectOfKind(RecGetInt(group, A_CLASSE_TYPECL),
                            [&](Record* common) { out = PrependResult(common, out); });
        return out;
    }
    for (Record* e = RecFirstMember(R_CLASSE_ELTCLASSE, group); e != nullptr && e != group;
         e = RecNextMember(R_CLASSE_ELTCLASSE, e))
        if (Record* common = RecGetOwner(R_OBJAPP_ELTCLASSE, e)) out = PrependResult(common, out);
    return out;
}

ResultCell* GetGroupMembersInCurrentNet(Record* group) {
    Record* net = GetCurrentNet();
    if (net == nullptr || !IsRecordOfType(T_CLASSE, group)) return nullptr;
    ResultCell* out = nullptr;
    if (RecGetInt(group, A_CLASSE_PREDEF) == 1) {
        const int kind = RecGetInt(group, A_CLASSE_TYPECL);
        // For a predefined group the net's own objects are walked and filtered by kind, which
        // keeps other nets out. An ordinary group is walked by its memberships instead, comparing
        // the net of each member.
        for (Record* c = RecFirstMember(R_RESEAU_OBJAPP, net); c != nullptr && c != net;
             c = RecNextMember(R_RESEAU_OBJAPP, c))
            if (RecGetInt(c, A_OBJAPP_TYPEAPP) == kind) out = PrependResult(c, out);
        return out;
    }
    for (Record* e = RecFirstMember(R_CLASSE_ELTCLASSE, group); e != nullptr && e != group;
         e = RecNextMember(R_CLASSE_ELTCLASSE, e)) {
        Record* common = RecGetOwner(R_OBJAPP_ELTCLASSE, e);
        if (common != nullptr && RecGetOwner(R_RESEAU_OBJAPP, common) == net)
            out = PrependResult(common, out);
    }
    return out;
}

// An object can lie in several subnets. The first subnet whose leading node is present decides,
// and a subnet with no node or an absent one is passed over. Null means no such node was found.
Record* FindSubnetCompactionNode(Record* object) {
    Record* common = CommonOf(object);
    if (!IsLiveCommon(common)) return nullptr;
    for (Record* m = RecFirstMember(R_OBJAPP_ELTSSRES, common); m != nullptr && m != common;
         m = RecNextMember(R_OBJAPP_ELTSSRES, m)) {
        Record* subnet = RecGetOwner(R_SOUSRESEAU_ELTSSRES, m);
        if (subnet == nullptr) continue;
        Record* node = RecFirstMember(R_SOUSRESEAU_NOEUD, subnet);
        if (node == nullptr || node == subnet) continue;
        if (!IsObjectAbsent(node)) return node;
    }
    return nullptr;
}

int IsElementDisplayable(Record* common) {
    // Each step may move on to the element the current one hangs on; a bound keeps a broken
    // chain from looping.
    for (int depth = 0; depth < 64; ++depth) {
        // Visibility is tested on each pass, so a hidden carrier hides what hangs on it. This line
        // also catches an element whose carrier was not found, since common is then null.
        if (!IsLiveCommon(common) || RecGetInt(common, A_OBJAPP_VISIB) == 0) return 0;
        Record* object = GetObjectSpecificRecord(common);
        if (object == nullptr) return 0;
        switch (object->tag) {
        case T_NOEUD:
            if (IsCompactedNode(object)) return 0;
            return FindSubnetCompactionNode(common) == nullptr ? 1 : 0;
        case T_ARC:
            // Besides its own folding, a link disappears when the node at either end is held by
            // another node.
            if (IsFoldedLink(object) ||
                HeldByCompactionNode(RecGetOwner(R_NOEUD_ARC_ORIG, object)) ||
                HeldByCompactionNode(RecGetOwner(R_NOEUD_ARC_EXT, object)))
                return 0;
            return FindSubnetCompactionNode(common) == nullptr ? 1 : 0;
        case T_MOTIF:
            // A pattern has no verdict of its own beyond visibility: the first pass tests the
            // pattern, and the second gives the answer for its link.
            common = CommonOf(RecGetOwner(R_ARC_MOTIF, object));
            continue;
        case T_HAMPE: {
            // A pole may stand on a node, a link or a drawing; the first owner found in that order
            // is followed.
            Record* on = RecGetOwner(R_NOEUD_HAMPE, object);
            if (on == nullptr) on = RecGetOwner(R_ARC_HAMPE, object);
            if (on == nullptr) on = RecGetOwner(R_HABILLAGE_HAMPE, object);
            common = CommonOf(on);
            continue;
        }
        case T_DRAPEAU:
        case T_POINTOBJET:
            // This relation leads straight to the parent's common record, so no conversion is
            // needed.
            common = RecGetOwner(R_OBJAPP_OBJAPP, common);
            continue;
        case T_INDIC: {
            Record* node = RecGetOwner(R_NOEUD_INDIC, object);
            Record* first = RecGetOwner(R_ARC_INDIC_1, object);
            Record* second = RecGetOwner(R_ARC_INDIC_2, object);
            // A rerouter needs its node and both links, each present and displayable. The
            // recursive calls count their depth from zero again.
            for (Record* part : {node, first, second})
                if (part == nullptr || IsElementDisplayable(CommonOf(part)) == 0) return 0;
            return FindSubnetCompactionNode(common) == nullptr ? 1 : 0;
        }
        case T_TRAITUNION: {
            // Both ends must exist and be displayable, as a relater has nothing to join otherwise.
            Record* a = RelaterEnd(object, R_NOEUD_TRAITUNION_1);
            Record* b = RelaterEnd(object, R_NOEUD_TRAITUNION_2);
            if (a == nullptr || b == nullptr || IsElementDisplayable(a) == 0 ||
                IsElementDisplayable(b) == 0)
                return 0;
            return FindSubnetCompactionNode(common) == nullptr ? 1 : 0;
        }
        default:
            return FindSubnetCompactionNode(common) == nullptr ? 1 : 0;
        }
    }
    // Reached when 64 steps brought no decision; the element then counts as not displayable.
    return 0;
}

// Turns a rank among drawable items into a position among all items, so the new item lands right
// after drawable number n - 1. A null symbol, or rank 1, gives position 1.
int FindDrawableItemPosition(Record* symbol, int n) {
    if (symbol == nullptr || n == 1) return 1;
    int position = 0;
    int drawable = 0;
    // In drawing order, oldest first; an index below 1 finds no item before it and appends.
    for (Record* item = RecLastMember(R_FIGURINE_ITEM, symbol); item != nullptr && item != symbol;
         item = RecPrevMember(R_FIGURINE_ITEM, item)) {
        ++position;
        const int code = RecGetInt(item, A_ITEM_CODE);
        if (code >= kFirstAttributeItem && code <= kLastAttributeItem) continue;
        // With a drawable, an attribute item and a drawable, n = 3 looks for the second drawable.
        // It is found at position 3, so the answer is 4; the attribute item raised the position
        // but not the drawable count.
        if (++drawable == n - 1) return position + 1;
    }
    return position + 1;
}

} // namespace vesk
