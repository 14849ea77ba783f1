// FCreateCompactionNode and FDeleteCompactionNode.
#include <cstdarg>
#include <unordered_map>
#include <vector>

#include "graph/compaction/compaction.h"
#include "graph/compaction/compaction_attributes.h"
#include "graph/create/node_create.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/query/object_sets.h"
#include "graph/subnets/subnet_insert.h"
#include "graph/subnets/subnet_membership.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/list_registry.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kCompactionNodeCreated = 35;

Record* AsRecord(void* p) {
    return static_cast<Record*>(p);
}

// The checks of the listed nodes: each a live node of the net, not folded, not a subnet's
// compaction node, and none given twice. False when one fails (reported with checks on).
bool CheckFoldedNode(CallFrame& f, Record* n, Record* net) {
    // Check reports a failure, and the bare flag beside it refuses the node even when Check lets
    // the failure pass. The order matters: the owner and fold look-ups below run on a record
    // already known to be a live node.
    const bool node = IsRecordOfType(T_NOEUD, n) && !IsObjectAbsent(n);
    if (!f.Check(node, FERR_NO_SUCH_NODE) || !node) return false;
    const bool here = RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(n)) == net;
    if (!f.Check(here, FERR_NODES_IN_DIFFERENT_NETWORKS) || !here) return false;
    // IsCompactedNode sees a fold into a compaction node or a compaction link. A fold together
    // with the node's whole subnet shows only through FindSubnetCompactionNode, so both are asked.
    const bool free = !IsCompactedNode(n) && FindSubnetCompactionNode(n) == nullptr;
    if (!f.Check(free, FERR_NODE_ALREADY_COMPACTED) || !free) return false;
    // The owner here is the subnet the node stands for. An ordinary compaction node has none and
    // passes, so folds can nest.
    const bool plain = RecGetOwner(R_SOUSRESEAU_NOEUD, n) == nullptr;
    return f.Check(plain, FERR_COMPACTION_NODE_NOT_POSSIBLE) && plain;
}

// The listed nodes up to the first that fails its checks, then every node given twice.
bool CheckFoldedNodes(CallFrame& f, const std::vector<Record*>& nodes, Record* net) {
    bool valid = true;
    for (Record* n : nodes)
        if (!CheckFoldedNode(f, n, net)) {
            valid = false;
            break;
        }
    // Duplicates are counted over the whole list even when the loop above stopped early, so one
    // call can report both kinds of error.
    std::unordered_map<Record*, int> seen;
    for (Record* n : nodes)
        ++seen[n];
    bool distinct = true;
    // For the list A, B, A the count of A is 2 and the error is reported twice, once at each place
    // where A stands.
    for (Record* n : nodes)
        if (seen[n] > 1) {
            f.Check(false, FERR_NODES_TO_COMPACT_EQUAL);
            distinct = false;
        }
    return valid && distinct;
}

// A link of a folded node whose far end is folded into a compaction link.
bool ReachesCompactionLink(Record* compactionNode) {
    // ForEachMember is not stopped at the first hit, so "found ||" keeps it through the later
    // links. A link with a missing far end counts as not reaching one.
    bool found = false;
    ForEachMember(R_NOEUD_NOEUD, compactionNode, [&](Record* n) {
        ForEachMember(R_NOEUD_ARC_ORIG, n, [&](Record* l) {
            Record* e = RecGetOwner(R_NOEUD_ARC_EXT, l);
            found = found || (e != nullptr && RecGetOwner(R_ARC_NOEUD, e) != nullptr);
        });
        ForEachMember(R_NOEUD_ARC_EXT, n, [&](Record* l) {
            Record* o = RecGetOwner(R_NOEUD_ARC_ORIG, l);
            found = found || (o != nullptr && RecGetOwner(R_ARC_NOEUD, o) != nullptr);
        });
    });
    return found;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateCompactionNode(double x, double y, void* nodes, ...) {
    // The variable arguments are decoded here because va_start works only in the function that
    // declares them, not inside the lambda below.
    va_list args;
    va_start(args, nodes);
    const AttrList list = DecodeAttrListArgs(args, CompactionNodeListRules());
    va_end(args);
    return RunExport<void*>(u"FCreateCompactionNode", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        if (!f.CheckFinite({x, y})) return nullptr;
        const bool isList = IsObjectList(nodes);
        if (!f.Check(isList, FERR_NO_SUCH_LIST) || !isList) return nullptr;
        const auto* objects = static_cast<const FObjectList*>(nodes);
        // An empty list fails the first count check and a list of one the second. Neither returns
        // by itself: Rejected() is read after the net check too.
        f.Check(objects->count != 0, FERR_EMPTY_LIST);
        f.Check(objects->count != 1, FERR_ONE_NODE_TO_COMPACT);
        f.CheckCurrentNet();
        if (f.Rejected()) return nullptr;
        Record* net = GetCurrentNet();
        // Holds whatever the checks above let through: without a net or with fewer than two cells,
        // nothing is built.
        if (!IsRecordOfType(T_RESEAU, net) || objects->count < 2) return nullptr;
        std::vector<Record*> folded;
        for (const FListCell* c = objects->first; c != nullptr; c = c->next)
            folded.push_back(AsRecord(c->value));
        if (!CheckFoldedNodes(f, folded, net)) return nullptr;
        // Reached once the whole list has passed, so a refused call is not journalled and creates
        // no record.
        f.Journal({JournalDouble(x), JournalDouble(y), JournalList(objects)}, &list);

        Record* c = CreateCompactionNodeRecords(net, x, y);
        // Posted before the attributes are applied and the nodes folded, so it carries just the
        // new node, its position and the caller's list.
        f.PostEvent(net, kCompactionNodeCreated,
                    {EventObject(c), EventDouble(x), EventDouble(y),
                     EventList(const_cast<FObjectList*>(objects))});

        // The node part is applied at once; the link part has to wait until CompactNodeLinks has
        // given the node its links.
        const auto [nodePart, linkPart] = SplitAtLinkAttributes(list);
        ApplyCompactionNodePart(c, nodePart);
        // The nodes are attached before CompactNodeLinks runs, since that call is given the
        // compaction node alone and not the list.
        for (Record* n : folded) {
            RecInsertMember(R_NOEUD_NOEUD, c, n);
            SetObjectGraphicsVisible(GetObjectCommonRecord(n), 0);
        }
        CompactNodeLinks(c);
        ApplyCompactionLinkPart(f, ListNodeLinks(c), linkPart, c, &nodePart);
        return c;
    });
}

extern "C" VESK_API void FDeleteCompactionNode(void* node, ...) {
    va_list args;
    va_start(args, node);
    const AttrList list = DecodeAttrListArgs(args, CompactionLinkListRules());
    va_end(args);
    RunExport(u"FDeleteCompactionNode", [&](CallFrame& f) {
        if (!f.Enter() || !f.CheckRecord(T_NOEUD, node, FERR_NO_SUCH_NODE)) return;
        if (!IsRecordOfType(T_NOEUD, node) || IsObjectAbsent(node)) return;
        Record* c = AsRecord(node);
        // The test looks for nodes folded through R_NOEUD_NOEUD, so a node tied only to a subnet
        // is refused here.
        const bool folds = IsCompactionNode(c);
        if (!f.Check(folds, FERR_NOT_COMPACTION_NODE) || !folds) return;
        // Refuses, for example, when a folded node has a link to a node that is itself folded into
        // a compaction link.
        const bool expandable = !ReachesCompactionLink(c);
        if (!f.Check(expandable, FERR_EXPANDING) || !expandable) return;
        f.Journal({JournalObject(node)}, &list);
        // A named object, so that the node's own net stays current until the lambda ends; an
        // unnamed temporary would end on this line.
        const CurrentNetScope scope(RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(c)));
        ResultCell* links = ExpandCompactionNode(c);
        PostRepresentativeLinkEvents(links);
        ApplyAttributesToRepresentativeLinks(f, links, list);
    });
}
