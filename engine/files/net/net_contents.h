// A net's objects sorted for its save: a list per pass that writes them, and the short lists of
// objects that the passes over every object (memberships, property values, labels, bound
// objects, private pictures) have something to write for, all found in one walk.
#pragma once

#include <cstddef>
#include <vector>

#include "files/net/record_run.h"
#include "files/text/saved_files.h"
#include "graph/create/owed_graphics.h"
#include "graph/object_record.h"
#include "store/object_state.h"
#include "store/record.h"
#include "store/store.h"

namespace vesk {

// The object type of a common record (A_OBJAPP_TYPEAPP); 0 for none.
inline int ObjectKind(const Record* common) {
    return common != nullptr ? RecGetInt(common, A_OBJAPP_TYPEAPP) : 0;
}

// What the sorting needs to know of the save.
struct SortFor {
    bool checking = false; // keys checked
    int keyType = kKeyTypeName;
    bool labels = false;     // label sections written
    Record* space = nullptr; // the default space
};

// The net's objects sorted by the pass that writes them, each list in creation order. The
// passes over every object (memberships, property values, labels, bound objects, private
// pictures) get only the objects that have something for them, found while sorting: one walk
// over the records of a large net instead of one per pass.
struct NetContents {
    NetContents() = default;
    NetContents(const NetContents&) = delete;
    NetContents& operator=(const NetContents&) = delete;

    RunBlockPool pool;
    RecordRun drawings{pool}, nodes{pool}, links{pool}, parallelLinks{pool}, nodesOnLinks{pool},
        sublinks{pool}, ports{pool};
    RecordRun flags{pool}, relaters{pool}, rerouters{pool}, patterns{pool};
    // Compaction nodes and links, and the links the engine made while folding nodes.
    RecordRun compactions{pool}, chainLinks{pool};
    // Trunk groups, in the order their axes were made.
    RecordRun trunks{pool};
    // For each of the links, whether it was made on a trunk.
    std::vector<bool> linksOnTrunk;
    // Nodes, links and drawings in a group of their own (not a default group), or with property
    // values; nodes and drawings with objects bound to them; objects with labels in the default
    // space.
    RecordRun grouped{pool}, valued{pool}, parents{pool}, labelled{pool};
    // Drawings, listed nodes and flags that draw a picture without a name.
    RecordRun drawingPictures{pool}, nodePictures{pool}, flagPictures{pool};
    // Lists holding an object without the identifier the key type needs.
    bool keylessNodes = false, keylessLinks = false, keylessParallelLinks = false,
         keylessNodesOnLinks = false, keylessSublinks = false, keylessDrawings = false,
         keylessPorts = false, keylessRelaters = false, keylessRerouters = false;
};

// Sorts the net's objects (those not being deleted) into c, in creation order.
void SortNetContents(NetContents& c, Record* net, const SortFor& s);

// Asks for every cache line of a record of the type, without reading the record: a large net's
// records are cold, and reading one to learn its size would wait for it there and then.
inline void FetchRecordOfType(const Record* r, int type) {
    if (r == nullptr || !IsValidType(type)) return;
    const auto* bytes = reinterpret_cast<const char*>(r);
    const int size = g_types[type].size;
    for (int at = 0; at < size; at += 64)
        __builtin_prefetch(bytes + at);
    __builtin_prefetch(bytes + size - 1);
}

// The net's objects (those not being deleted) in creation order: each is handed to `visit` a
// few objects after `fetch` asked for its lines, so that its records arrive while others are
// handled. The chain runs newest first, so it is walked from its tail.
template <typename Fetch, typename Visit>
void ForEachObjectFetchedAhead(Record* net, Fetch fetch, Visit visit) {
    constexpr std::size_t kAhead = 8;
    Record* ring[kAhead] = {};
    std::size_t walked = 0, visited = 0;
    for (Record* common = RecLastMember(R_RESEAU_OBJAPP, net); common != nullptr && common != net;
         common = RecPrevMember(R_RESEAU_OBJAPP, common)) {
        FetchRecordOfType(common, T_OBJAPP);
        if (IsBeingDeleted(common)) continue;
        if (walked - visited == kAhead) visit(ring[visited++ % kAhead]);
        ring[walked++ % kAhead] = common;
        fetch(common);
    }
    while (visited < walked)
        visit(ring[visited++ % kAhead]);
}

// The first graphic of an object whose common record is in the cache.
inline void FetchFirstGraphic(const Record* common) {
    if (IsGraphicOwed(common)) return; // asking for it would make every owed graphic
    Record* g = RecFirstMember(R_OBJAPP_OBJGRAPH, common);
    if (g != common) FetchRecordOfType(g, T_OBJGRAPH);
}

// Asks for the first cache line of an object's name; the common record is in the cache.
inline void FetchName(const Record* common) {
    if (const char16_t* name = RecGetString(common, A_OBJAPP_NOM)) __builtin_prefetch(name);
}

// Calls write(object, index) for each node or link of the list, with the records the writing reads
// fetched some steps ahead in levels, each reading only what the level before fetched: the
// common record; its specific record, first graphic and name; a link's end nodes; their common
// records; their names. Ends are looked for only in a list of links.
template <bool kLinks, class Write> void WriteFetched(const RecordRun& objects, Write write) {
    constexpr std::size_t kGap = 4;
    constexpr int kSpecific = kLinks ? T_ARC : T_NOEUD;
    const std::size_t n = objects.size();
    // The link of the object at, or null; its common and link records are in the cache.
    const auto linkAt = [&](std::size_t at) -> Record* {
        if (!kLinks) return nullptr;
        Record* link = at < n ? GetObjectSpecificRecord(objects[at]) : nullptr;
        return link != nullptr && link->tag == T_ARC ? link : nullptr;
    };
    constexpr int kEnds[] = {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT};
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 5 * kGap < n) FetchRecordOfType(objects[i + 5 * kGap], T_OBJAPP);
        if (i + 4 * kGap < n) {
            Record* common = objects[i + 4 * kGap];
            FetchRecordOfType(GetObjectSpecificRecord(common), kSpecific);
            FetchFirstGraphic(common);
            FetchName(common);
        }
        if (Record* link = linkAt(i + 3 * kGap))
            for (int rel : kEnds)
                FetchRecordOfType(RecGetOwner(rel, link), T_NOEUD);
        if (Record* link = linkAt(i + 2 * kGap))
            for (int rel : kEnds)
                if (Record* node = RecGetOwner(rel, link))
                    FetchRecordOfType(GetObjectCommonRecord(node), T_OBJAPP);
        if (Record* link = linkAt(i + kGap))
            for (int rel : kEnds)
                if (Record* node = RecGetOwner(rel, link)) FetchName(GetObjectCommonRecord(node));
        write(objects[i], i);
    }
}

} // namespace vesk
