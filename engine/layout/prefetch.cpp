#include "layout/prefetch.h"

#include <cstddef>
#include <initializer_list>

#include "store/registry.h"
#include "store/relation.h"

namespace vesk::layout {
namespace {

constexpr int kCacheLine = 64;

// Every cache line of a record of the type: the fields a step reads lie anywhere in it.
void Fetch(const Record* r, int type) {
    if (r == nullptr) return;
    const auto* p = reinterpret_cast<const std::byte*>(r);
    const int size = g_types[type].size;
    for (int at = 0; at < size; at += kCacheLine)
        __builtin_prefetch(p + at);
    __builtin_prefetch(p + size - 1);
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

void PrefetchLinkEnds(const void* link, int level) {
    if (level == 0) {
        Fetch(static_cast<const Record*>(link), T_ARC);
        return;
    }
    if (!IsRecordOfType(T_ARC, link)) return;
    const Record* l = static_cast<const Record*>(link);
    for (int rel : {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT}) {
        const Record* node = RecGetOwner(rel, l);
        if (node == nullptr) continue;
        if (level == 1)
            Fetch(node, T_NOEUD);
        else
            Fetch(CommonOf(R_OBJAPP_NOEUD, node), T_OBJAPP);
    }
}

void PrefetchLinkPath(const void* link, int level) {
    if (level < 3) {
        PrefetchLinkEnds(link, level);
        if (level == 1 && IsRecordOfType(T_ARC, link))
            Fetch(CommonOf(R_OBJAPP_ARC, static_cast<const Record*>(link)), T_OBJAPP);
        return;
    }
    if (!IsRecordOfType(T_ARC, link)) return;
    const Record* l = static_cast<const Record*>(link);
    for (int rel : {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT}) {
        const Record* node = RecGetOwner(rel, l);
        if (node == nullptr) continue;
        const Record* common = CommonOf(R_OBJAPP_NOEUD, node);
        if (common != nullptr && common->tag == T_OBJAPP)
            Fetch(RecFirstMember(R_OBJAPP_OBJGRAPH, common), T_OBJGRAPH);
    }
}

void PrefetchOutgoing(const Record* node, int level) {
    if (node == nullptr) return;
    if (level == 0) {
        Fetch(node, T_NOEUD);
        return;
    }
    const Record* out = FirstLink(R_NOEUD_ARC_ORIG, node);
    if (out == nullptr) return;
    if (level == 1) {
        Fetch(out, T_ARC);
        return;
    }
    Fetch(CommonOf(R_OBJAPP_ARC, out), T_OBJAPP);
    Fetch(RecNextMember(R_NOEUD_ARC_ORIG, out), T_ARC);
}

void PrefetchForMove(const Record* node, int level) {
    if (node == nullptr) return;
    if (level == 0) {
        Fetch(node, T_NOEUD);
        return;
    }
    const Record* common = CommonOf(R_OBJAPP_NOEUD, node);
    const Record* in = FirstLink(R_NOEUD_ARC_EXT, node);
    const Record* out = FirstLink(R_NOEUD_ARC_ORIG, node);
    if (level == 1) {
        Fetch(common, T_OBJAPP);
        Fetch(in, T_ARC);
        Fetch(out, T_ARC);
        return;
    }
    if (common != nullptr && common->tag == T_OBJAPP)
        Fetch(RecFirstMember(R_OBJAPP_OBJGRAPH, common), T_OBJGRAPH);
    if (in != nullptr) {
        Fetch(CommonOf(R_OBJAPP_ARC, in), T_OBJAPP);
        Fetch(RecNextMember(R_NOEUD_ARC_EXT, in), T_ARC);
    }
    if (out != nullptr) {
        Fetch(CommonOf(R_OBJAPP_ARC, out), T_OBJAPP);
        Fetch(RecNextMember(R_NOEUD_ARC_ORIG, out), T_ARC);
    }
}

} // namespace vesk::layout
