#include "layout/prefetch.h"

#include <initializer_list>

#include "store/registry.h"
#include "store/relation.h"

namespace vesk::layout {
namespace {

void Fetch(const Record* r) {
    if (r != nullptr) __builtin_prefetch(r);
}

// The first link of the node's chain, or null.
const Record* FirstLink(int rel, const Record* node) {
    const Record* l = RecFirstMember(rel, node);
    return l != node ? l : nullptr;
}

// A node or link is the only member of its common record's chain: its next is that record.
const Record* CommonOf(int rel, const Record* r) {
    return RecNextMember(rel, r);
}

} // namespace

void PrefetchLinkEnds(const void* link, int stage) {
    if (stage >= kLookahead) {
        Fetch(static_cast<const Record*>(link));
        return;
    }
    if (!IsRecordOfType(T_ARC, link)) return;
    const Record* l = static_cast<const Record*>(link);
    for (int rel : {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT}) {
        const Record* node = RecGetOwner(rel, l);
        if (node == nullptr) continue;
        Fetch(stage == kLookahead - 1 ? node : CommonOf(R_OBJAPP_NOEUD, node));
    }
}

void PrefetchOutgoing(const Record* node, int stage) {
    if (node == nullptr) return;
    if (stage >= kLookahead) {
        Fetch(node);
        return;
    }
    const Record* out = FirstLink(R_NOEUD_ARC_ORIG, node);
    if (out == nullptr) return;
    if (stage == kLookahead - 1) {
        Fetch(out);
        return;
    }
    Fetch(CommonOf(R_OBJAPP_ARC, out));
    Fetch(RecNextMember(R_NOEUD_ARC_ORIG, out));
}

void PrefetchForMove(const Record* node, int stage) {
    if (node == nullptr) return;
    if (stage >= kLookahead) {
        Fetch(node);
        return;
    }
    const Record* common = CommonOf(R_OBJAPP_NOEUD, node);
    const Record* in = FirstLink(R_NOEUD_ARC_EXT, node);
    const Record* out = FirstLink(R_NOEUD_ARC_ORIG, node);
    if (stage == kLookahead - 1) {
        Fetch(common);
        Fetch(in);
        Fetch(out);
        return;
    }
    if (common != nullptr && common->tag == T_OBJAPP)
        Fetch(RecFirstMember(R_OBJAPP_OBJGRAPH, common));
    if (in != nullptr) {
        Fetch(CommonOf(R_OBJAPP_ARC, in));
        Fetch(RecNextMember(R_NOEUD_ARC_EXT, in));
    }
    if (out != nullptr) {
        Fetch(CommonOf(R_OBJAPP_ARC, out));
        Fetch(RecNextMember(R_NOEUD_ARC_ORIG, out));
    }
}

} // namespace vesk::layout
