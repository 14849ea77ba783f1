#include "layout/prefetch.h"

#include <cstddef>
#include <initializer_list>

#include "store/object_state.h"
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

// The first graphic of an object, from its common record (already fetched).
void FetchFirstGraphic(const Record* common) {
    if (common != nullptr && common->tag == T_OBJAPP)
        Fetch(RecFirstMember(R_OBJAPP_OBJGRAPH, common), T_OBJGRAPH);
}

// Calls fn(node) for the end nodes of a link record (already fetched); nothing for null.
template <class Fn> void ForEachEnd(const Record* link, Fn&& fn) {
    if (link == nullptr) return;
    for (int rel : {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT})
        if (const Record* node = RecGetOwner(rel, link)) fn(node);
}

// Levels 1 and 2 of a link's ends, for a link record or null.
void PrefetchEndsOf(const Record* link, int level) {
    ForEachEnd(link, [&](const Record* node) {
        if (level == 1)
            Fetch(node, T_NOEUD);
        else
            Fetch(CommonOfCore(R_OBJAPP_NOEUD, node), T_OBJAPP);
    });
}

} // namespace

void PrefetchLinkEnds(const void* item, const Record* link, int level) {
    if (level == 0)
        Fetch(static_cast<const Record*>(item), T_ARC);
    else
        PrefetchEndsOf(link, level);
}

void PrefetchLinkPath(const void* item, const Record* link, int level) {
    if (level < 3) {
        PrefetchLinkEnds(item, link, level);
        if (level == 1 && link != nullptr) Fetch(CommonOfCore(R_OBJAPP_ARC, link), T_OBJAPP);
    } else {
        ForEachEnd(link, [](const Record* node) {
            FetchFirstGraphic(CommonOfCore(R_OBJAPP_NOEUD, node));
        });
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
    Fetch(CommonOfCore(R_OBJAPP_ARC, out), T_OBJAPP);
    Fetch(RecNextMember(R_NOEUD_ARC_ORIG, out), T_ARC);
}

void PrefetchForMove(const Record* node, int level) {
    if (node == nullptr) return;
    if (level == 0) {
        Fetch(node, T_NOEUD);
        return;
    }
    const Record* common = CommonOfCore(R_OBJAPP_NOEUD, node);
    const Record* in = FirstLink(R_NOEUD_ARC_EXT, node);
    const Record* out = FirstLink(R_NOEUD_ARC_ORIG, node);
    if (level == 1) {
        Fetch(common, T_OBJAPP);
        Fetch(in, T_ARC);
        Fetch(out, T_ARC);
        return;
    }
    FetchFirstGraphic(common);
    if (in != nullptr) {
        Fetch(CommonOfCore(R_OBJAPP_ARC, in), T_OBJAPP);
        Fetch(RecNextMember(R_NOEUD_ARC_EXT, in), T_ARC);
    }
    if (out != nullptr) {
        Fetch(CommonOfCore(R_OBJAPP_ARC, out), T_OBJAPP);
        Fetch(RecNextMember(R_NOEUD_ARC_ORIG, out), T_ARC);
    }
}

} // namespace vesk::layout
