/*
 * Switches the graphics of an element, and of what hangs on it, between shown and hidden by
 * rewriting their status. SetObjectGraphicsVisible starts a recursion on the common record. Each
 * step changes that record's own graphics, then goes on to its sub-objects, to the relations
 * listed for its kind and, for a link, to its sublinks. A depth count travels along to end the
 * descent.
 */
#include <array>

#include "graph/compaction/compaction.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "store/store.h"

namespace vesk {
namespace {

// Modified becomes Hidden, and ShownStatus turns Hidden into Displayed, so a hidden and reshown
// graphic comes back as Displayed. New goes through HiddenOffScreen and returns as New. Other
// statuses pass unchanged, so hiding twice is harmless.
int HiddenStatus(int status) {
    switch (status) {
    case kGraphicDisplayed:
    case kGraphicModified:
    case kGraphicRefreshed:
        return kGraphicHidden;
    case kGraphicNew:
        return kGraphicHiddenOffScreen;
    default:
        return status;
    }
}

int ShownStatus(int status) {
    switch (status) {
    case kGraphicHidden:
        return kGraphicDisplayed;
    case kGraphicHiddenOffScreen:
        return kGraphicNew;
    default:
        return status;
    }
}

// What hangs on an element of each kind through its own relations (flags and ports come
// through the common record).
struct Dependants {
    int tag;
    // Rows with fewer than five relations are filled with zeros, which the loop in SetVisible
    // skips.
    std::array<int, 5> relations;
};
constexpr Dependants kDependants[] = {
    {T_NOEUD, {R_NOEUD_TRAITUNION_1, R_NOEUD_TRAITUNION_2}},
    {T_ARC, {R_ARC_MOTIF, R_ARC_INDIC_1, R_ARC_INDIC_2, R_ARC_TRAITUNION_1, R_ARC_TRAITUNION_2}},
    {T_DRAPEAU, {R_DRAPEAU_HAMPE, R_DRAPEAU_TRAITUNION_1, R_DRAPEAU_TRAITUNION_2}},
    {T_HABILLAGE, {R_HABILLAGE_TRAITUNION_1, R_HABILLAGE_TRAITUNION_2}},
};

void SetVisible(Record* common, int visible, int depth) {
    // A bound keeps a broken chain of sublinks from looping.
    if (common == nullptr || depth > 64) return;
    // Applies to showing alone. An element that may not be displayed also stops the descent, so
    // what hangs on it is not shown through it.
    if (visible == 1 && IsElementDisplayable(common) == 0) return;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [visible](Record* g) {
        const int s = GetGraphicStatus(g);
        RecSetInt(g, A_OBJGRAPH_STATUT, visible == 1 ? ShownStatus(s) : HiddenStatus(s));
    });
    Record* object = GetObjectSpecificRecord(common);
    if (object == nullptr) return;
    const int next = depth + 1;
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* sub) {
        const int kind = RecGetInt(sub, A_OBJAPP_TYPEAPP);
        if (kind == T_DRAPEAU || kind == T_POINTOBJET || (object->tag == T_ARC && kind == T_NOEUD))
            SetVisible(sub, visible, next);
    });
    for (const Dependants& d : kDependants) {
        if (d.tag != object->tag) continue;
        for (int rel : d.relations)
            if (rel != 0)
                ForEachMember(rel, object, [&](Record* m) {
                    SetVisible(GetObjectCommonRecord(m), visible, next);
                });
    }
    // A link's sublinks: the first link of each of its sections.
    if (object->tag == T_ARC)
        ForEachMember(R_ARC_TRONCON, object, [&](Record* section) {
            Record* sublink = FirstMemberOrNull(R_TRONCON_ARC, section);
            // A section whose first link is the link itself would send the walk back to where it
            // stands.
            if (sublink != nullptr && sublink != object)
                SetVisible(GetObjectCommonRecord(sublink), visible, next);
        });
}

} // namespace

void SetObjectGraphicsVisible(Record* common, int visible) {
    SetVisible(common, visible, 0);
}

} // namespace vesk
