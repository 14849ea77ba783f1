// What is folded into what: the internal tests and the query exports.
#include "graph/compaction/compaction.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

Record* AsRecord(void* p) {
    return static_cast<Record*>(p);
}

// Expects a node or a link, which its caller has checked. A node qualifies when it folds nodes or
// stands for a subnet, a link when at least one of the four relations has a member. Members are
// not tested for being absent, unlike in FGetCompactedObjects.
bool IsCompactionObject(Record* object) {
    if (object->tag == T_NOEUD)
        return IsCompactionNode(object) || RecGetOwner(R_SOUSRESEAU_NOEUD, object) != nullptr;
    for (int rel : {R_ARC_ARC_NODECOMP, R_ARC_ARC_SUBNETCOMP, R_ARC_ARC_FOLDED, R_ARC_NOEUD})
        if (FirstMemberOrNull(rel, object) != nullptr) return true;
    return false;
}

// Prepends the live members of the chain, newest first, so that they come out oldest first.
ResultCell* PrependLiveMembers(int rel, Record* owner, ResultCell* out) {
    ForEachMember(rel, owner, [&](Record* m) {
        if (!IsObjectAbsent(m)) out = PrependResult(m, out);
    });
    return out;
}

} // namespace

// Looks one level up, at a fold into a compaction node or a compaction link. Folding with a whole
// subnet is not seen here, so callers that care also ask FindSubnetCompactionNode.
bool IsCompactedNode(const Record* node) {
    return RecGetOwner(R_NOEUD_NOEUD, node) != nullptr || RecGetOwner(R_ARC_NOEUD, node) != nullptr;
}

// A node that stands for a subnet holds its subnet through R_SOUSRESEAU_NOEUD instead, and that
// relation is not looked at here.
bool IsCompactionNode(Record* node) {
    return FirstMemberOrNull(R_NOEUD_NOEUD, node) != nullptr;
}

// Answers 1 when a listed node folds others, not when it is folded itself. A null list gives 0,
// and the cell values must be node records.
int IsAnyNodeCompacted(const ResultCell* nodes) {
    for (const ResultCell* c = nodes; c != nullptr; c = c->next)
        if (IsCompactionNode(static_cast<Record*>(c->value))) return 1;
    return 0;
}

// For a node this is the compaction node or link that owns it. For a link, a representative link
// comes first, then the compaction link, and last the node that swallowed both of its ends.
Record* GetCompactingObject(Record* object) {
    if (object == nullptr) return nullptr;
    if (object->tag == T_NOEUD) {
        if (Record* c = RecGetOwner(R_NOEUD_NOEUD, object)) return c;
        return RecGetOwner(R_ARC_NOEUD, object);
    }
    if (object->tag != T_ARC) return nullptr;
    if (Record* r = RecGetOwner(R_ARC_ARC_NODECOMP, object)) return r;
    if (Record* k = RecGetOwner(R_ARC_ARC_FOLDED, object)) return k;
    Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, object);
    Record* extremity = RecGetOwner(R_NOEUD_ARC_EXT, object);
    Record* a = origin != nullptr ? RecGetOwner(R_NOEUD_NOEUD, origin) : nullptr;
    Record* b = extremity != nullptr ? RecGetOwner(R_NOEUD_NOEUD, extremity) : nullptr;
    // With both ends folded into c the link lies inside c and the answer is c. With ends in c and
    // d, or with one end free, it is null. A link with a single end goes by that end alone.
    if (origin != nullptr && extremity != nullptr) return a == b ? a : nullptr;
    return origin != nullptr ? a : b;
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FIsCompactionObject(void* object) {
    return RunExport<int>(u"FIsCompactionObject", 0, [&](CallFrame& f) -> int {
        if (!f.Enter() || !f.CheckObject(object, FERR_NO_SUCH_OBJECT)) return 0;
        if (IsValidObjectHandle(object) == 0) return 0;
        Record* r = AsRecord(object);
        const bool nodeOrLink = r->tag == T_NOEUD || r->tag == T_ARC;
        if (!f.Check(nodeOrLink, FERR_MEMBER_TYPE) || !nodeOrLink) return 0;
        return IsCompactionObject(r) ? 1 : 0;
    });
}

extern "C" VESK_API FObjectList* FGetCompactedObjects(void* object) {
    return RunExport<FObjectList*>(
        u"FGetCompactedObjects", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            const bool nodeOrLink =
                IsRecordOfType(T_NOEUD, object) || IsRecordOfType(T_ARC, object);
            if (!f.Check(nodeOrLink, FERR_NO_SUCH_OBJECT) || !nodeOrLink) return nullptr;
            Record* r = AsRecord(object);
            if (r->tag == T_NOEUD)
                return WrapResultList(PrependLiveMembers(R_NOEUD_NOEUD, r, nullptr));
            // A link can hold both folded nodes and folded links. The links are prepended second,
            // so they stand ahead of the nodes in the chain that is wrapped.
            ResultCell* out = PrependLiveMembers(R_ARC_NOEUD, r, nullptr);
            return WrapResultList(PrependLiveMembers(R_ARC_ARC_FOLDED, r, out));
        });
}

extern "C" VESK_API void* FGetCompactedLink(void* link) {
    return RunExport<void*>(u"FGetCompactedLink", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        const bool isLink = IsRecordOfType(T_ARC, link);
        if (!f.Check(isLink, FERR_NO_SUCH_LINK) || !isLink) return nullptr;
        // Looks at the first folded link alone, and gives null when that one is absent.
        Record* first = FirstMemberOrNull(R_ARC_ARC_FOLDED, AsRecord(link));
        return first != nullptr && !IsObjectAbsent(first) ? first : nullptr;
    });
}

extern "C" VESK_API void* FGetCompactionLink(void* link) {
    return RunExport<void*>(u"FGetCompactionLink", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        const bool isLink = IsRecordOfType(T_ARC, link);
        if (!f.Check(isLink, FERR_NO_SUCH_LINK) || !isLink) return nullptr;
        // The same relation as in FGetCompactedLink, read from the folded link up to the link that
        // folds it.
        Record* owner = RecGetOwner(R_ARC_ARC_FOLDED, AsRecord(link));
        return owner != nullptr && !IsObjectAbsent(owner) ? owner : nullptr;
    });
}
