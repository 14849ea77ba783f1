// The compaction sections of the net file: compaction nodes and links with the nodes they fold,
// and the links the engine made while folding, named by the chain of links folded into them.
#include <vector>

#include "files/net/net_writers.h"
#include "graph/create/link_create.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "store/store.h"

namespace vesk {

namespace {

// The members of a chain that runs newest first, oldest first.
std::vector<Record*> Members(int rel, Record* owner) {
    // ForEachMember hands over the newest member first, so the list is filled in that order and
    // then copied backwards: members made as A, B, C are visited as C, B, A and returned as A, B,
    // C.
    std::vector<Record*> items;
    ForEachMember(rel, owner, [&](Record* r) { items.push_back(r); });
    return {items.rbegin(), items.rend()};
}

void WriteKey(NetOut& out, Record* specific) {
    Record* common = GetObjectCommonRecord(specific);
    out.Key(RecGetString(common, A_OBJAPP_NOM), RecGetInt(common, A_OBJAPP_NUM));
}

void WriteNodeList(NetOut& out, const std::vector<Record*>& nodes) {
    out.Text(u"\tBEGIN_LIST\n");
    for (Record* node : nodes) {
        out.Text(u"\t\t\t");
        WriteKey(out, node);
        out.Text(u"\n");
    }
    out.Text(u"\tEND_LIST\n");
}

} // namespace

// Null means that the link folds no other link. WriteFlagReference relies on this to tell when a
// link must be named by its chain.
Record* FirstCompactedLink(Record* link) {
    return FirstMemberOrNull(R_ARC_ARC_NODECOMP, link);
}

// The link must fold at least one other, because the first key is written before any test for
// null. If L folds M and M folds N, the text is LINK (M, N); L's own key is left out. No line end
// is written, so the caller adds it.
void WriteCompactedLinkChain(NetOut& out, Record* link) {
    Record* level = FirstCompactedLink(link);
    out.Text(u"\tFCompactedLink\tLINK (");
    WriteKey(out, level);
    // Each pass goes one level down and stops at a link that folds nothing.
    while ((level = FirstCompactedLink(level)) != nullptr) {
        out.Text(u", ");
        WriteKey(out, level);
    }
    out.Text(u")");
}

void WriteCompactionNodeSection(NetOut& out, Record* node) {
    Record* common = GetObjectCommonRecord(node);
    out.Text(u"BEGIN_COMPACTION_NODE\n");
    WritePosition(out, common);
    WriteNodeList(out, Members(R_NOEUD_NOEUD, node));
    WriteObjectTail(out, common);
    out.Text(u"END_COMPACTION_NODE\n\n");
}

void WriteCompactionLinkSection(NetOut& out, Record* link) {
    Record* common = GetObjectCommonRecord(link);
    out.Text(u"BEGIN_COMPACTION_LINK\n\tFOriginNode\tNODE (");
    WriteKey(out, RecGetOwner(R_NOEUD_ARC_ORIG, link));
    out.Text(u")\n\tFExtremityNode\tNODE (");
    WriteKey(out, RecGetOwner(R_NOEUD_ARC_EXT, link));
    out.Text(u")\n");
    WriteNodeList(out, Members(R_ARC_NOEUD, link));
    WriteObjectKey(out, common);
    WriteObjectStates(out, common);
    WriteGraphicAttributes(out, common);
    const int arrow = RecGetInt(link, A_ARC_TYPEFLECHE);
    // The line is left out when the arrow equals the engine default.
    if (arrow != DefaultInt(kLinkArrowModeDefault)) WriteArrowMode(out, arrow);
    out.Text(u"END_COMPACTION_LINK\n\n");
}

void WriteCompactionNodeLinkSection(NetOut& out, Record* link) {
    Record* common = GetObjectCommonRecord(link);
    out.Text(u"BEGIN_COMPACTION_NODE_LINK\n");
    WriteCompactedLinkChain(out, link);
    // Ends the line that WriteCompactedLinkChain left open.
    out.Text(u"\n");
    WriteObjectKey(out, common);
    WriteLinkPoints(out, link);
    WriteObjectStates(out, common);
    WriteGraphicAttributes(out, common);
    out.Text(u"END_COMPACTION_NODE_LINK\n\n");
}

} // namespace vesk
