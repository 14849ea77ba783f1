// Folding nodes into a compaction node and dissolving it again.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "graph/compaction/compaction.h"
#include "graph/create/link_create.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "graph/subnets/subnet_membership.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr int kCompactionNodeDissolved = 66;

Record* NetOf(Record* object) {
    return RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(object));
}

Record* Hidden(Record* link) {
    SetObjectGraphicsVisible(GetObjectCommonRecord(link), 0);
    return link;
}

void Show(Record* object) {
    SetObjectGraphicsVisible(GetObjectCommonRecord(object), 1);
}

bool IsLinkOf(Record* link, Record* node) {
    return link != nullptr && (RecGetOwner(R_NOEUD_ARC_ORIG, link) == node ||
                               RecGetOwner(R_NOEUD_ARC_EXT, link) == node);
}

void LeaveRepresentative(Record* link) {
    if (Record* rep = RecGetOwner(R_ARC_ARC_NODECOMP, link))
        RecRemoveMember(R_ARC_ARC_NODECOMP, rep, link);
}

// A link of a node, seen from that node: the node at its other end and the way it runs.
struct NodeLink {
    Record* link;
    Record* far;
    bool leaving;
};

std::vector<NodeLink> LinksOf(Record* node) {
    std::vector<NodeLink> out;
    ForEachMember(R_NOEUD_ARC_ORIG, node, [&](Record* l) {
        out.push_back({l, RecGetOwner(R_NOEUD_ARC_EXT, l), true});
    });
    ForEachMember(R_NOEUD_ARC_EXT, node, [&](Record* l) {
        out.push_back({l, RecGetOwner(R_NOEUD_ARC_ORIG, l), false});
    });
    return out;
}

// The folded nodes, oldest first.
std::vector<Record*> FoldedNodes(Record* compactionNode) {
    std::vector<Record*> nodes;
    ForEachMember(R_NOEUD_NOEUD, compactionNode, [&](Record* n) { nodes.push_back(n); });
    std::ranges::reverse(nodes);
    return nodes;
}

// A new link in the current net between the node and the compaction node in the direction of
// the link it stands for.
Record* RepresentBetween(const NodeLink& l, Record* node, Record* compactionNode) {
    Record* rep = l.leaving ? CreateDefaultLink(node, compactionNode)
                            : CreateDefaultLink(compactionNode, node);
    RecInsertMember(R_ARC_ARC_NODECOMP, rep, l.link);
    return rep;
}

// The compaction node is folded nowhere: its nodes come back to the top level.
ResultCell* ExpandToTop(Record* c, const std::vector<Record*>& folded, ResultCell* out) {
    const std::unordered_set<Record*> fold(folded.begin(), folded.end());
    auto inFold = [&](Record* n) { return fold.contains(n); };
    for (Record* n : folded) {
        RecRemoveMember(R_NOEUD_NOEUD, c, n);
        Show(n);
    }
    for (Record* n : folded)
        for (const NodeLink& l : LinksOf(n)) {
            if (RecGetOwner(R_ARC_ARC_FOLDED, l.link) != nullptr) continue;
            Record* rep = RecGetOwner(R_ARC_ARC_NODECOMP, l.link);
            if (l.far == nullptr || inFold(l.far) || rep == nullptr) {
                if (IsLinkOf(rep, c)) LeaveRepresentative(l.link);
                Show(l.link);
                continue;
            }
            Record* c2 = RecGetOwner(R_NOEUD_NOEUD, l.far);
            if (c2 == nullptr) {
                // The far end is shown as itself, or is a compaction node that its own
                // representative link leads to.
                if (!IsLinkOf(rep, c)) continue;
                LeaveRepresentative(l.link);
                Show(l.link);
                Hidden(rep);
            } else if (inFold(c2)) {
                Show(rep);
            } else if (!IsCompactedNode(c2) && IsLinkOf(rep, c)) {
                LeaveRepresentative(l.link);
                Record* now = RepresentBetween(l, n, c2);
                Show(now);
                out = PrependResult(now, out);
            }
        }
    return out;
}

// The representative that stands for the link above the dissolving compaction node's level.
Record* OuterRepresentative(Record* rep, Record* c) {
    for (int depth = 0; rep != nullptr && depth < 64; ++depth) {
        if (!IsLinkOf(rep, c)) return rep;
        rep = RecGetOwner(R_ARC_ARC_NODECOMP, rep);
    }
    return nullptr;
}

// The compaction node is folded into another one: its nodes move there, and the links that
// its representative links stood for are represented at that level.
ResultCell* ExpandIntoNode(Record* c, Record* outer, const std::vector<Record*>& folded,
                           ResultCell* out) {
    for (Record* n : folded)
        for (const NodeLink& l : LinksOf(n)) {
            Record* rep = RecGetOwner(R_ARC_ARC_NODECOMP, l.link);
            Hidden(l.link);
            if (l.far == nullptr || RecGetOwner(R_NOEUD_NOEUD, l.far) == c || !IsLinkOf(rep, c))
                continue;
            Record* above = OuterRepresentative(rep, c);
            LeaveRepresentative(l.link);
            Record* c2 = RecGetOwner(R_NOEUD_NOEUD, l.far);
            if (c2 == outer) continue; // both ends end up in the outer fold
            Record* standIn = l.link;
            if (c2 != nullptr) {
                standIn = Hidden(RepresentBetween(l, n, c2));
                out = PrependResult(standIn, out);
            }
            if (above != nullptr) RecInsertMember(R_ARC_ARC_NODECOMP, above, standIn);
        }
    for (Record* n : folded) {
        RecRemoveMember(R_NOEUD_NOEUD, c, n);
        RecInsertMember(R_NOEUD_NOEUD, outer, n);
    }
    RecRemoveMember(R_NOEUD_NOEUD, outer, c);
    return out;
}

// The compaction node is folded into a compaction link: its nodes and all their links fold
// into that link instead, so that unfolding the link gives every one of them back.
void ExpandIntoLink(Record* c, Record* k, const std::vector<Record*>& folded) {
    for (Record* n : folded) {
        RecRemoveMember(R_NOEUD_NOEUD, c, n);
        RecInsertMember(R_ARC_NOEUD, k, n);
    }
    for (Record* n : folded)
        for (const NodeLink& l : LinksOf(n)) {
            if (IsLinkOf(RecGetOwner(R_ARC_ARC_NODECOMP, l.link), c)) LeaveRepresentative(l.link);
            Hidden(l.link);
            if (RecGetOwner(R_ARC_ARC_FOLDED, l.link) == nullptr)
                RecInsertMember(R_ARC_ARC_FOLDED, k, l.link);
        }
    RecRemoveMember(R_ARC_NOEUD, k, c);
}

// The compaction node's own links stand for nothing once it goes; a representative above one
// of them that is left standing for nothing goes too.
void ReleaseOwnLinks(Record* c) {
    for (const NodeLink& l : LinksOf(c)) {
        while (Record* member = FirstMemberOrNull(R_ARC_ARC_NODECOMP, l.link)) {
            RecRemoveMember(R_ARC_ARC_NODECOMP, l.link, member);
            Show(member);
        }
        Record* above = RecGetOwner(R_ARC_ARC_NODECOMP, l.link);
        if (above == nullptr || IsLinkOf(above, c)) continue;
        RecRemoveMember(R_ARC_ARC_NODECOMP, above, l.link);
        if (FirstMemberOrNull(R_ARC_ARC_NODECOMP, above) != nullptr) continue;
        if (GetEventMask() == 0)
            DeleteLinkCascade(above);
        else
            NotifyObjectDeleted(above, 68);
    }
}

} // namespace

Record* CreateRepresentativeLink(Record* from, Record* to, Record* link) {
    // Made beside the link it stands for, whatever net the caller has made current.
    const CurrentNetScope scope(NetOf(link));
    Record* rep = CreateDefaultLink(from, to);
    RecInsertMember(R_ARC_ARC_NODECOMP, rep, link);
    Hidden(link);
    Show(rep);
    return rep;
}

void CompactNodeLinks(Record* compactionNode) {
    for (Record* n : FoldedNodes(compactionNode))
        for (const NodeLink& l : LinksOf(n)) {
            if (l.far == nullptr || RecGetOwner(R_NOEUD_NOEUD, l.far) == compactionNode)
                Hidden(l.link);
            else if (!IsCompactedNode(l.far) && FindSubnetCompactionNode(l.far) == nullptr)
                l.leaving ? CreateRepresentativeLink(compactionNode, l.far, l.link)
                          : CreateRepresentativeLink(l.far, compactionNode, l.link);
        }
}

ResultCell* ExpandCompactionNode(Record* compactionNode) {
    const CurrentNetScope scope(NetOf(compactionNode));
    const std::vector<Record*> folded = FoldedNodes(compactionNode);
    ResultCell* out = nullptr;
    if (Record* outer = RecGetOwner(R_NOEUD_NOEUD, compactionNode))
        out = ExpandIntoNode(compactionNode, outer, folded, out);
    else if (Record* k = RecGetOwner(R_ARC_NOEUD, compactionNode))
        ExpandIntoLink(compactionNode, k, folded);
    else
        out = ExpandToTop(compactionNode, folded, out);
    ReleaseOwnLinks(compactionNode);
    if (GetEventMask() != 0)
        NotifyObjectDeleted(compactionNode, kCompactionNodeDissolved);
    else
        DeleteNodeRecords(compactionNode);
    return out;
}

} // namespace vesk
