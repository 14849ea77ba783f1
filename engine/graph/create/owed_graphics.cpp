#include "graph/create/owed_graphics.h"

#include <cassert>
#include <cstdint>
#include <vector>

#include "display/interaction/graphic_index.h"
#include "display/render/link_graphics.h"
#include "graph/create/block_list.h"
#include "graph/create/node_create.h"
#include "graph/graphic_status.h"
#include "graph/object_record.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/relation.h"

namespace vesk {
namespace {

// What the creation would have written into the graphic, beside what its object holds.
struct Owed {
    LinkWord common;
    LinkWord symbol;     // a node's symbol, 0 for none
    std::uint8_t status; // the status the creation gave
    bool link;           // a link's graphic, else a node's
    bool symbolOwed;     // the link's creation deferred its symbol
};

// In the order owed; an entry whose object went unmade has common 0. One block is kept once
// the graphics are made, so that a creation whose graphic is made at once after all (an
// attribute given with it) costs no allocation.
using OwedList = BlockList<Owed, 1024>;
OwedList g_owed;
// The symbols owed node graphics join, while they are few; past that any symbol counts.
std::vector<LinkWord> g_owedSymbols;
constexpr std::size_t kTrackedSymbols = 16;
bool g_owing = true;

void Settle(int rel, const Record* owner);
void RecordGoing(Record* r);

[[maybe_unused]] const bool g_installed =
    (g_makeOwedGraphics = &MakeOwedGraphics, g_settleOwedGraphics = &Settle,
     g_owedRecordGoing = &RecordGoing, true);

// While its graphic is owed, an object's chain of graphics is empty and its last-member field
// holds the entry's place plus one.
LinkWord& LastGraphicWord(const Record* common) {
    return FieldAt<LinkWord>(const_cast<Record*>(common), g_relations[R_OBJAPP_OBJGRAPH].last);
}
bool IsOwed(const Record* common) {
    return FieldAt<LinkWord>(common, g_relations[R_OBJAPP_OBJGRAPH].first) == 0 &&
           LastGraphicWord(common) != 0;
}

bool IsOwedSymbol(const Record* symbol) {
    if (g_owedSymbols.size() > kTrackedSymbols) return true;
    for (LinkWord w : g_owedSymbols)
        if (w == EncodeLink(symbol)) return true;
    return false;
}

// Reading or changing an object's own chain needs only its own graphic; the chains of a space
// or a symbol need them all, in order.
void Settle(int rel, const Record* owner) {
    if (rel == R_OBJAPP_OBJGRAPH && !IsOwed(owner)) return;
    MakeOwedGraphics();
}

void RecordGoing(Record* r) {
    switch (r->tag) {
    case T_OBJAPP:
        ForgetOwedGraphic(r);
        return;
    case T_FIGURINE:
        if (IsOwedSymbol(r)) MakeOwedGraphics();
        return;
    case T_ESPACE:
    case T_RESESP:
        MakeOwedGraphics();
        return;
    default:
        return;
    }
}

// The default space when it is the only space that shows the net and nothing has asked it
// about its graphics yet; else null.
Record* OwingSpace(Record* common) {
    if (!g_owing || !MayOweGraphics()) return nullptr;
    EndOwing();
    Record* space = GetDefaultSpace();
    Record* net = RecGetOwner(R_RESEAU_OBJAPP, common);
    if (space == nullptr || net == nullptr || HasGraphicIndex(space)) return nullptr;
    Record* a = RecFirstMember(R_RESEAU_RESESP, net);
    if (a == nullptr || a == net || RecNextMember(R_RESEAU_RESESP, a) != net) return nullptr;
    return RecGetOwner(R_ESPACE_RESESP, a) == space ? space : nullptr;
}

int CreationStatus(const Record* common) {
    return RecGetInt(common, A_OBJAPP_VISIB) == 1 ? kGraphicNew : kGraphicHiddenOffScreen;
}

bool Owe(Record* common, Record* symbol, bool link) {
    if (OwingSpace(common) == nullptr) return false;
    assert(!g_relations[R_OBJAPP_OBJGRAPH].rare &&
           RecFirstMember(R_OBJAPP_OBJGRAPH, common) == nullptr);
    g_owed.PushBack({EncodeLink(common), EncodeLink(symbol),
                     static_cast<std::uint8_t>(CreationStatus(common)), link, false});
    LastGraphicWord(common) = static_cast<LinkWord>(g_owed.Size());
    ++g_owedGraphicCount;
    if (symbol != nullptr && !IsOwedSymbol(symbol)) g_owedSymbols.push_back(EncodeLink(symbol));
    return true;
}

// The link graphic as the link's creation makes it, its symbol deferred where it was.
void MakeLinkGraphic(Record* common, int status, bool symbolOwed, Record* space) {
    Record* g = RecCreateOBJGRAPH(common, space);
    RecSetInt(g, A_OBJGRAPH_TYPEGRAPH, T_ARC);
    RecSetInt(g, A_OBJGRAPH_STATUT, status);
    RecSetDouble(g, A_OBJGRAPH_COEFCONTOUR, 1.0);
    if (symbolOwed && status != kGraphicObsolete)
        DeferLinkSymbol(GetObjectSpecificRecord(common), g);
}

} // namespace

bool OweNodeGraphic(Record* common, Record* symbol) {
    return Owe(common, symbol, false);
}

bool OweLinkGraphic(Record* common) {
    return Owe(common, nullptr, true);
}

bool OweLinkSymbol(Record* common) {
    if (g_owedGraphicCount == 0 || g_owed.Back().common != EncodeLink(common) ||
        !g_owed.Back().link)
        return false;
    g_owed.Back().symbolOwed = true;
    return true;
}

void ForgetOwedGraphic(Record* common) {
    if (g_owedGraphicCount == 0 || !IsOwed(common)) return;
    LinkWord& last = LastGraphicWord(common);
    g_owed[last - 1].common = 0;
    last = 0;
    if (--g_owedGraphicCount == 0) {
        g_owed.ClearKeepingOneBlock();
        g_owedSymbols.clear();
    }
}

bool IsGraphicOwed(const Record* common) {
    return g_owedGraphicCount != 0 && IsOwed(common);
}

void MakeOwedGraphics() {
    // Taken aside first: making them walks chains of graphics, which must find nothing owed.
    OwedList owed;
    owed.Swap(g_owed);
    g_owedSymbols.clear();
    g_owedGraphicCount = 0;
    Record* space = GetDefaultSpace();
    owed.ForEach([&](const Owed& o) {
        if (o.common == 0) return;
        Record* common = DecodeLink(o.common);
        LastGraphicWord(common) = 0;
        if (o.link)
            MakeLinkGraphic(common, o.status, o.symbolOwed, space);
        else
            CreateNodeGraphic(common, DecodeLink(o.symbol), o.status, space);
    });
    if (g_owed.Empty()) {
        owed.ClearKeepingOneBlock();
        g_owed.Swap(owed);
    }
}

void DropOwedGraphics() {
    g_owed.ForEach([](const Owed& o) {
        if (o.common != 0) LastGraphicWord(DecodeLink(o.common)) = 0;
    });
    g_owed.Release();
    g_owedSymbols.clear();
    g_owedGraphicCount = 0;
}

void SetGraphicsOwing(bool on) {
    g_owing = on;
}

std::size_t OwedGraphicsBytes() {
    return g_owed.Bytes();
}

} // namespace vesk
