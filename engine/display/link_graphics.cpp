/*
 * Gathers what a link's drawing needs from the store: a symbol record for its graphic, the points
 * of its path in a space, and a status change on the graphics that depend on it. The path is
 * rebuilt on each call from the end nodes' graphics and the link's own points. Marking follows the
 * link's relations to the objects hanging on it, then to their graphics in the same space.
 */
#include "display/link_graphics.h"

#include <optional>

#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "store/constructors.h"
#include "store/store.h"

namespace vesk {

namespace {

// The drawing itself comes with the link geometry; until then the graphic gets an empty
// symbol of its own, which keeps the one-symbol-per-graphic ownership true.
void AttachNewSymbol(Record* graphic) {
    Record* symbol = RecCreateFIGURINE();
    RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, graphic);
}

void MarkModified(Record* common, Record* space) {
    if (common == nullptr) return;
    Record* g = FindObjectGraphic(common, space);
    // A graphic in another status, such as new, keeps it; this also makes a second call for the
    // same object harmless.
    if (g != nullptr && RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicDisplayed)
        RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
}

std::optional<Point> EndPoint(Record* node, Record* space, int portAttr, int xAttr, int yAttr,
                              Record* link) {
    if (node == nullptr) return std::nullopt;
    Point p;
    if (Record* g = FindObjectGraphic(GetObjectCommonRecord(node), space))
        p = {RecGetDouble(g, A_OBJGRAPH_NEWX), RecGetDouble(g, A_OBJGRAPH_NEWY)};
    // With port -1 the link's own coordinates are an offset from the node's graphic: a node at
    // (100, 50) with offset (10, -5) gives (110, 45).
    if (RecGetInt(link, portAttr) == -1) {
        p.x += RecGetDouble(link, xAttr);
        p.y += RecGetDouble(link, yAttr);
    }
    return p;
}

} // namespace

void BuildLinkSymbol(Record*, Record*, Record*, Record* graphic) {
    AttachNewSymbol(graphic);
}

void BuildLinkPatternSymbol(Record*, Record*, Record* graphic) {
    AttachNewSymbol(graphic);
}

std::vector<Point> BuildLinkPolyline(Record* link, Record* space) {
    std::vector<Point> points;
    // An end without a node adds no point, so a link with one node and no link points yields a
    // single point; callers must check the size.
    if (auto p = EndPoint(RecGetOwner(R_NOEUD_ARC_ORIG, link), space, A_ARC_PORIG, A_ARC_XORIG,
                          A_ARC_YORIG, link))
        points.push_back(*p);
    // The chain runs from the last link point to the first.
    for (Record* q = RecLastMember(R_ARC_POINTARC, link); q != nullptr && q != link;
         q = RecPrevMember(R_ARC_POINTARC, q))
        points.push_back({RecGetDouble(q, A_POINTARC_X), RecGetDouble(q, A_POINTARC_Y)});
    if (auto p = EndPoint(RecGetOwner(R_NOEUD_ARC_EXT, link), space, A_ARC_PEXT, A_ARC_XEXT,
                          A_ARC_YEXT, link))
        points.push_back(*p);
    return points;
}

void MarkDependantGraphicsModified(Record* link, Record* space) {
    ForEachMember(R_ARC_MOTIF, link,
                  [&](Record* m) { MarkModified(GetObjectCommonRecord(m), space); });
    for (int rel : {R_ARC_INDIC_1, R_ARC_INDIC_2})
        ForEachMember(rel, link, [&](Record* r) { MarkModified(GetObjectCommonRecord(r), space); });
    // This relation hangs on the link's common record and its members are common records already,
    // so they are passed on without conversion.
    ForEachMember(R_OBJAPP_OBJAPP, GetObjectCommonRecord(link),
                  [&](Record* bound) { MarkModified(bound, space); });
    for (int rel : {R_ARC_TRAITUNION_1, R_ARC_TRAITUNION_2})
        ForEachMember(rel, link, [&](Record* r) { MarkModified(GetObjectCommonRecord(r), space); });
}

} // namespace vesk
