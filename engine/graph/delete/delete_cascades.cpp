// The delete cascades. A cascade takes the graphics off the object, deletes what cannot live
// without it, takes it out of every relation that would otherwise point at a dead record, and
// only then runs its destructor.
#include "graph/delete/delete_cascades.h"

#include <algorithm>
#include <vector>

#include "display/render/link_graphics.h"
#include "graph/create/owed_graphics.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/store.h"

namespace vesk {
namespace {

void DropObsoleteGraphics(Record* common) {
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [common](Record* g) {
        if (GetGraphicStatus(g) == kGraphicObsolete) RecRemoveMember(R_OBJAPP_OBJGRAPH, common, g);
    });
}

// Nodes, flags, drawings: their symbols are shared. A graphic on screen stays in its space to
// be erased; one never drawn goes with the object.
void ReleaseSharedSymbolGraphics(Record* common) {
    ForgetOwedGraphic(common);
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [](Record* g) {
        if (!IsGraphicNeverDrawn(g)) RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicObsolete);
    });
    DropObsoleteGraphics(common);
}

// Links, patterns, rerouters, relaters and poles: each graphic has a symbol of its own, which
// would be left behind by a never-drawn graphic going with the object.
void ReleaseOwnSymbolGraphics(Record* common) {
    ForgetOwedGraphic(common);
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [](Record* g) {
        if (IsGraphicNeverDrawn(g)) {
            if (Record* symbol = BuiltGraphicSymbol(g)) RecDeleteFIGURINE(symbol);
        } else {
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicObsolete);
        }
    });
    DropObsoleteGraphics(common);
}

// A port's graphics share one symbol, which goes when none of them was ever drawn and nothing
// else draws with it.
void ReleasePortGraphics(Record* common) {
    Record* first = FirstMemberOrNull(R_OBJAPP_OBJGRAPH, common);
    bool allNeverDrawn = first != nullptr;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        if (!IsGraphicNeverDrawn(g)) {
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicObsolete);
            allNeverDrawn = false;
        }
    });
    if (allNeverDrawn) {
        Record* symbol = GraphicSymbol(first);
        bool onlyThisPort = symbol != nullptr;
        if (symbol != nullptr)
            ForEachMember(R_FIGURINE_OBJGRAPH, symbol, [&](Record* g) {
                if (RecGetOwner(R_OBJAPP_OBJGRAPH, g) != common) onlyThisPort = false;
            });
        if (onlyThisPort) RecDeleteFIGURINE(symbol);
    }
    DropObsoleteGraphics(common);
}

// Sub-objects of a common record (relation 21) of one kind, oldest first.
std::vector<Record*> AttachedOfKind(Record* common, int kind) {
    std::vector<Record*> out;
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* sub) {
        if (RecGetInt(sub, A_OBJAPP_TYPEAPP) == kind)
            if (Record* specific = GetObjectSpecificRecord(sub)) out.push_back(specific);
    });
    std::ranges::reverse(out);
    return out;
}

template <class Cascade> void DeleteEveryMember(int rel, Record* owner, Cascade cascade) {
    while (Record* member = FirstMemberOrNull(rel, owner))
        cascade(member);
}

void DeleteTrunksOf(Record* node, int rel) {
    while (Record* trunk = FirstMemberOrNull(rel, node)) {
        if (Record* group = RecGetOwner(R_CLASSE_FAISCEAU, trunk))
            DeleteTrunkGroup(group);
        else
            RecDeleteFAISCEAU(trunk);
    }
}

// The compaction node of the node at the link's other end, or of no node.
bool LeavesCompaction(Record* link, int farRel, Record* compaction) {
    Record* far = RecGetOwner(farRel, link);
    return far != nullptr && RecGetOwner(R_NOEUD_NOEUD, far) != compaction;
}

void DeleteOneLink(Record* link) {
    Record* common = GetObjectCommonRecord(link);
    // Never drawn, an owed graphic would only go with the link: its points need not reach it.
    ForgetOwedGraphic(common);

    const std::vector<Record*> nodes = AttachedOfKind(common, T_NOEUD);
    const std::vector<Record*> flags = AttachedOfKind(common, T_DRAPEAU);
    const std::vector<Record*> ports = AttachedOfKind(common, T_POINTOBJET);
    for (Record* flag : flags)
        DeleteFlagCascade(flag);
    for (Record* port : ports)
        DeletePortCascade(port);
    for (Record* node : nodes)
        DeleteNodeRecords(node);

    while (Record* point = FirstMemberOrNull(R_ARC_POINTARC, link))
        RemoveLinkPoint(point);
    ReleaseOwnSymbolGraphics(common);

    DeleteEveryMember(R_ARC_MOTIF, link, DeletePatternCascade);
    DeleteEveryMember(R_ARC_INDIC_1, link, DeleteRerouterCascade);
    DeleteEveryMember(R_ARC_INDIC_2, link, DeleteRerouterCascade);
    DeleteEveryMember(R_ARC_TRAITUNION_1, link, DeleteRelaterCascade);
    DeleteEveryMember(R_ARC_TRAITUNION_2, link, DeleteRelaterCascade);

    // The section goes; its other sublinks stay, out of it.
    if (Record* section = RecGetOwner(R_TRONCON_ARC, link)) RecDeleteTRONCON(section);

    if (Record* rep = RecGetOwner(R_ARC_ARC_NODECOMP, link)) DeleteLinkCascade(rep);
    if (Record* rep = RecGetOwner(R_ARC_ARC_SUBNETCOMP, link)) DeleteLinkCascade(rep);
}

} // namespace

void DeleteNodeRecords(Record* node) {
    Record* common = GetObjectCommonRecord(node);
    const std::vector<Record*> ports = AttachedOfKind(common, T_POINTOBJET);
    const std::vector<Record*> flags = AttachedOfKind(common, T_DRAPEAU);

    ReleaseSharedSymbolGraphics(common);
    DeleteTrunksOf(node, R_NOEUD_FAISCEAU_ORIG);
    DeleteTrunksOf(node, R_NOEUD_FAISCEAU_EXT);
    DeleteEveryMember(R_NOEUD_ARC_ORIG, node, DeleteLinkCascade);
    DeleteEveryMember(R_NOEUD_ARC_EXT, node, DeleteLinkCascade);
    DeleteEveryMember(R_NOEUD_TRAITUNION_1, node, DeleteRelaterCascade);
    DeleteEveryMember(R_NOEUD_TRAITUNION_2, node, DeleteRelaterCascade);

    // Nodes and drawings bound to the node stay and lose their parent with its common record.
    RecDeleteNOEUD(node);
    for (Record* port : ports)
        DeletePortCascade(port);
    for (Record* flag : flags)
        DeleteFlagCascade(flag);
}

void DeleteNodeCascade(Record* node) {
    Record* compaction = RecGetOwner(R_NOEUD_NOEUD, node);
    if (compaction == nullptr) {
        DeleteNodeRecords(node);
        return;
    }
    const bool onlyMember = RecFirstMember(R_NOEUD_NOEUD, compaction) == node &&
                            RecNextMember(R_NOEUD_NOEUD, node) == compaction;
    if (onlyMember) {
        FreeResultList(ExpandCompactionNode(compaction));
        DeleteNodeRecords(node);
        return;
    }
    // Representatives of the links that leave the compaction node stand for nothing else.
    std::vector<Record*> reps;
    ForEachMember(R_NOEUD_ARC_ORIG, node, [&](Record* link) {
        if (LeavesCompaction(link, R_NOEUD_ARC_EXT, compaction))
            if (Record* rep = RecGetOwner(R_ARC_ARC_NODECOMP, link)) reps.push_back(rep);
    });
    ForEachMember(R_NOEUD_ARC_EXT, node, [&](Record* link) {
        if (LeavesCompaction(link, R_NOEUD_ARC_ORIG, compaction))
            if (Record* rep = RecGetOwner(R_ARC_ARC_NODECOMP, link)) reps.push_back(rep);
    });
    for (Record* rep : reps)
        if (RecRegisteredType(rep) == T_ARC) DeleteLinkCascade(rep);
    DeleteNodeRecords(node);
}

void DeleteLinkCascade(Record* link) {
    while (link != nullptr) {
        DeleteOneLink(link);
        // A compaction link that has nothing folded into it any more goes too.
        Record* folding = RecGetOwner(R_ARC_ARC_FOLDED, link);
        RecDeleteARC(link);
        link = folding != nullptr && FirstMemberOrNull(R_ARC_ARC_FOLDED, folding) == nullptr
                   ? folding
                   : nullptr;
    }
}

void DeleteCompactionLinkCascade(Record* link) {
    std::vector<Record*> links;
    std::vector<Record*> nodes;
    ForEachMember(R_ARC_ARC_FOLDED, link, [&](Record* l) { links.push_back(l); });
    ForEachMember(R_ARC_NOEUD, link, [&](Record* n) { nodes.push_back(n); });

    Record* parent = RecGetOwner(R_ARC_ARC_FOLDED, link);
    if (parent != nullptr) {
        // Handed over before the link goes: a compaction link left with nothing folded into it
        // is deleted with its last folded link, and this one may be the parent's last.
        for (Record* l : links) {
            RecRemoveMember(R_ARC_ARC_FOLDED, link, l);
            RecInsertMember(R_ARC_ARC_FOLDED, parent, l);
        }
        for (Record* n : nodes) {
            RecRemoveMember(R_ARC_NOEUD, link, n);
            RecInsertMember(R_ARC_NOEUD, parent, n);
        }
    } else {
        Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, link);
        Record* extremity = RecGetOwner(R_NOEUD_ARC_EXT, link);
        Record* a = origin != nullptr ? RecGetOwner(R_NOEUD_NOEUD, origin) : nullptr;
        Record* b = extremity != nullptr ? RecGetOwner(R_NOEUD_NOEUD, extremity) : nullptr;
        if (a == nullptr && b == nullptr) {
            for (Record* l : links) {
                RecRemoveMember(R_ARC_ARC_FOLDED, link, l);
                SetObjectGraphicsVisible(GetObjectCommonRecord(l), 1);
            }
            for (Record* n : nodes) {
                RecRemoveMember(R_ARC_NOEUD, link, n);
                SetObjectGraphicsVisible(GetObjectCommonRecord(n), 1);
            }
        } else if (a != nullptr && a == b) {
            for (Record* l : links)
                RecRemoveMember(R_ARC_ARC_FOLDED, link, l);
            for (Record* n : nodes) {
                RecRemoveMember(R_ARC_NOEUD, link, n);
                RecInsertMember(R_NOEUD_NOEUD, a, n);
            }
        } else {
            for (Record* n : nodes) {
                RecRemoveMember(R_ARC_NOEUD, link, n);
                SetObjectGraphicsVisible(GetObjectCommonRecord(n), 1);
            }
            for (Record* l : links) {
                RecRemoveMember(R_ARC_ARC_FOLDED, link, l);
                Record* lo = RecGetOwner(R_NOEUD_ARC_ORIG, l);
                Record* le = RecGetOwner(R_NOEUD_ARC_EXT, l);
                Record* ca = lo != nullptr ? RecGetOwner(R_NOEUD_NOEUD, lo) : nullptr;
                Record* cb = le != nullptr ? RecGetOwner(R_NOEUD_NOEUD, le) : nullptr;
                Record* rep = nullptr;
                if (ca == nullptr && cb == nullptr)
                    SetObjectGraphicsVisible(GetObjectCommonRecord(l), 1);
                else if (ca != nullptr)
                    rep = CreateRepresentativeLink(ca, le, l);
                else
                    rep = CreateRepresentativeLink(lo, cb, l);
                if (rep == nullptr) continue;
                Record* repCommon = GetObjectCommonRecord(rep);
                Record* ro = RecGetOwner(R_NOEUD_ARC_ORIG, rep);
                Record* re = RecGetOwner(R_NOEUD_ARC_EXT, rep);
                ForEachMember(R_OBJAPP_OBJGRAPH, repCommon, [&](Record* g) {
                    if (Record* symbol = BuiltGraphicSymbol(g)) RecDeleteFIGURINE(symbol);
                    BuildLinkSymbol(rep, ro, re, g);
                });
            }
        }
    }

    if (GetEventMask() == 0)
        DeleteLinkCascade(link);
    else
        NotifyObjectDeleted(link, 65);
}

void DeleteFlagCascade(Record* flag) {
    Record* common = GetObjectCommonRecord(flag);
    ReleaseSharedSymbolGraphics(common);
    if (Record* pole = FirstMemberOrNull(R_DRAPEAU_HAMPE, flag))
        ReleaseOwnSymbolGraphics(GetObjectCommonRecord(pole));
    for (Record* port : AttachedOfKind(common, T_POINTOBJET))
        DeletePortCascade(port);
    std::vector<Record*> relaters;
    for (int rel : {R_DRAPEAU_TRAITUNION_1, R_DRAPEAU_TRAITUNION_2})
        ForEachMember(rel, flag, [&](Record* r) { relaters.push_back(r); });
    for (auto r = relaters.rbegin(); r != relaters.rend(); ++r)
        DeleteRelaterCascade(*r);
    RecDeleteDRAPEAU(flag);
}

void DeleteDrawingCascade(Record* drawing) {
    Record* common = GetObjectCommonRecord(drawing);
    Record* last = RecLastMember(R_OBJAPP_OBJGRAPH, common);
    Record* symbol = last != nullptr && last != common ? GraphicSymbol(last) : nullptr;
    ReleaseSharedSymbolGraphics(common);
    DeleteEveryMember(R_HABILLAGE_TRAITUNION_1, drawing, DeleteRelaterCascade);
    DeleteEveryMember(R_HABILLAGE_TRAITUNION_2, drawing, DeleteRelaterCascade);
    const std::vector<Record*> ports = AttachedOfKind(common, T_POINTOBJET);
    RecDeleteHABILLAGE(drawing);
    if (symbol != nullptr && IsSymbolDisposable(symbol)) RecDeleteFIGURINE(symbol);
    for (Record* port : ports)
        DeletePortCascade(port);
}

void DeletePortCascade(Record* port) {
    ReleasePortGraphics(GetObjectCommonRecord(port));
    RecDeletePOINTOBJET(port);
}

void DeletePatternCascade(Record* pattern) {
    ReleaseOwnSymbolGraphics(GetObjectCommonRecord(pattern));
    RecDeleteMOTIF(pattern);
}

void DeleteRerouterCascade(Record* rerouter) {
    ReleaseOwnSymbolGraphics(GetObjectCommonRecord(rerouter));
    RecDeleteINDIC(rerouter);
}

void DeleteRelaterCascade(Record* relater) {
    ReleaseOwnSymbolGraphics(GetObjectCommonRecord(relater));
    RecDeleteTRAITUNION(relater);
}

void DeleteTrunkGroup(Record* group) {
    while (Record* membership = FirstMemberOrNull(R_CLASSE_ELTCLASSE, group)) {
        Record* link = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_ELTCLASSE, membership));
        if (link != nullptr && link->tag == T_ARC)
            DeleteLinkCascade(link);
        else
            RecDeleteELTCLASSE(membership); // a trunk holds links only
    }
    RecDeleteCLASSE(group);
}

void DeleteFlagModel(Record* model) {
    while (Record* membership = FirstMemberOrNull(R_CLASSE_ELTCLASSE, model)) {
        Record* flag = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_ELTCLASSE, membership));
        if (flag != nullptr && flag->tag == T_DRAPEAU)
            DeleteFlagCascade(flag);
        else
            RecDeleteELTCLASSE(membership); // a flag model holds flags only
    }
    RecDeleteCLASSE(model);
}

void DeleteNetCascade(Record* net) {
    ReleaseNetDisplayData(net);
    // Objects of other nets associated with this one lose the association.
    while (Record* h = FirstMemberOrNull(R_RESEAU_HIERARCHIE, net))
        RecDeleteHIERARCHIE(h);
    if (GetCurrentNet() == net) SetCurrentNet(nullptr);
    RecDeleteRESEAU(net);
}

void DeleteSubnetCascade(Record* subnet) {
    ForEachMember(R_SOUSRESEAU_ELTSSRES, subnet, [subnet](Record* membership) {
        if (Record* common = RecGetOwner(R_OBJAPP_ELTSSRES, membership))
            ReleaseSubnetElementGraphics(subnet, common);
    });
    RecDeleteSOUSRESEAU(subnet);
}

void DeleteRasterImageRecord(Record* image) {
    // The image's destructor frees its bitmap through the display code's release routine.
    RecDeleteIMAGE(image);
}

} // namespace vesk
