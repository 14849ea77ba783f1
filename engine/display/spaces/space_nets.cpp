// Showing nets and subnets in spaces: the association records and the graphic objects that
// every shown element gets in the space, made from its master in the default space.
#include <iterator>
#include <vector>

#include "display/render/graphic_object.h"
#include "display/spaces/spaces.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/query/object_sets.h"
#include "graph/subnets/subnet_membership.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The exact comparison works because FCreateSpace stores the default value unchanged when no
// scaling is given. After a change of scaling, even a tiny difference counts as another scaling.
bool SameScalingAsDefault(const Record* space) {
    return RecGetDouble(space, A_ESPACE_TAILLEFIG) == DefaultDouble(FSymbolScaling);
}

bool SharesMasterSymbol(int kind) {
    return kind == T_NOEUD || kind == T_DRAPEAU || kind == T_HABILLAGE || kind == T_POINTOBJET;
}

// The copy of the element's master in the space: nodes, flags, drawings and ports share the
// master's symbol; the kinds whose symbol is built per graphic get a placeholder that their
// rebuild replaces. Null when the element has no master or already has a graphic there.
Record* MakeGraphicCopy(Record* common, Record* space) {
    Record* object = GetObjectSpecificRecord(common);
    Record* master = FindObjectGraphic(common, GetDefaultSpace());
    // Returning null for an element that already has a graphic lets callers collect only the
    // copies made in this call, and keeps an element from getting two graphics when it is shown
    // both by its net and by a subnet.
    if (object == nullptr || master == nullptr || FindObjectGraphic(common, space) != nullptr)
        return nullptr;
    Record* copy = CreateGraphicObject(master, space, kGraphicCopyFull);
    // Either hidden state of the master, or an element that may not be displayed, starts the copy
    // as hidden off screen. The master's own status is left alone.
    const int status = GetGraphicStatus(master);
    if (status == kGraphicHidden || status == kGraphicHiddenOffScreen ||
        !IsElementDisplayable(common))
        RecSetInt(copy, A_OBJGRAPH_STATUT, kGraphicHiddenOffScreen);
    // The symbol is shared by linking the copy to the same symbol record. If the master has none,
    // the copy stays without one.
    if (SharesMasterSymbol(object->tag)) {
        if (Record* symbol = GraphicSymbol(master))
            RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, copy);
    } else {
        RecInsertMember(R_FIGURINE_OBJGRAPH, RecCreateFIGURINE(), copy);
    }
    return copy;
}

// The kinds whose symbol is built per graphic, with their rebuild, in the order their symbols
// are made: what a link's symbol depends on first.
struct BuiltPerGraphic {
    int kind;
    void (*rebuild)(Record* object, Record* space);
};
// A row's position is also its bucket number in FinishGraphics, so moving a row changes the order
// of rebuilding. The number of buckets follows from the table, and a new kind needs only a row
// here.
constexpr BuiltPerGraphic kBuildOrder[] = {{T_MOTIF, &RebuildPatternGraphic},
                                           {T_ARC, &RebuildLinkGraphics},
                                           {T_INDIC, &RebuildRerouterGraphic},
                                           {T_TRAITUNION, &RebuildRelaterGraphic},
                                           {T_HAMPE, &RebuildPoleGraphic}};
constexpr std::size_t kBuildKinds = std::size(kBuildOrder);

// A kind outside the table gives kBuildKinds, which is no valid index; a caller must test for it
// unless it knows that the kind is listed.
std::size_t BuildOrder(int kind) {
    for (std::size_t i = 0; i < kBuildKinds; ++i)
        if (kBuildOrder[i].kind == kind) return i;
    return kBuildKinds;
}

// After the copies of a set of elements are made: the symbols built per graphic, by kind in
// build order, and, at another symbol scaling, the labels and flag places.
void FinishGraphics(const std::vector<Record*>& commons, Record* space) {
    // All copies of the set must exist before this runs, since a rebuild may need the graphic of
    // another element. For a link L1, a pattern P and a link L2, the buckets are {P} and {L1, L2},
    // and the rebuilds run P, L2, L1.
    std::vector<Record*> byOrder[kBuildKinds];
    const bool sameScaling = SameScalingAsDefault(space);
    for (Record* common : commons) {
        Record* object = GetObjectSpecificRecord(common);
        if (object == nullptr) continue;
        if (const std::size_t order = BuildOrder(object->tag); order < kBuildKinds)
            byOrder[order].push_back(object);
        // The element was put in its bucket before this test, so symbols built per graphic are
        // rebuilt at the default scaling too.
        if (sameScaling) continue;
        Record* g = FindObjectGraphic(common, space);
        if (g == nullptr) continue;
        if (object->tag == T_NOEUD || object->tag == T_HABILLAGE) UpdateGraphicLabels(g);
        if (object->tag == T_DRAPEAU) {
            // The flag is placed before its labels are updated.
            UpdateFlagPosition(object, space);
            UpdateGraphicLabels(g);
        }
    }
    // Buckets go in table order, but the elements within one go last to first.
    for (std::size_t order = 0; order < kBuildKinds; ++order)
        for (auto it = byOrder[order].rbegin(); it != byOrder[order].rend(); ++it)
            kBuildOrder[order].rebuild(*it, space);
}

// A graphic not yet on screen goes at once; one on screen stays to be erased.
void ReleaseGraphicInSpace(Record* common, Record* space) {
    Record* g = FindObjectGraphic(common, space);
    if (g == nullptr) return;
    if (IsGraphicNeverDrawn(g))
        DeleteGraphicObject(g);
    else
        RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicObsolete);
}

// The search runs along the chain of the net or subnet, not that of the space, and compares the
// space at the other end of each association. It ends at null or on coming back to the owner.
Record* FindAssociation(int spaceRel, const Record* space, int ownerRel, const Record* owner) {
    for (Record* a = RecFirstMember(ownerRel, owner); a != nullptr && a != owner;
         a = RecNextMember(ownerRel, a))
        if (RecGetOwner(spaceRel, a) == space) return a;
    return nullptr;
}

// The elements are gathered before the function is called on them, so it may create or delete
// records without disturbing the walk. Memberships that lead to no element are skipped.
template <class Fn> void ForEachSubnetElement(Record* subnet, Fn fn) {
    std::vector<Record*> commons;
    ForEachMember(R_SOUSRESEAU_ELTSSRES, subnet, [&](Record* m) {
        if (Record* common = RecGetOwner(R_OBJAPP_ELTSSRES, m)) commons.push_back(common);
    });
    for (Record* common : commons)
        fn(common);
}

bool IsLiveNet(const void* net) {
    return IsRecordOfType(T_RESEAU, net) && !IsBeingDeleted(static_cast<const Record*>(net));
}

bool IsLiveSubnet(const void* subnet) {
    return IsRecordOfType(T_SOUSRESEAU, subnet) &&
           !IsBeingDeleted(static_cast<const Record*>(subnet));
}

// The checks of the association exports, then the journal line: 901 for the space, 201 (205)
// for the net (subnet), then `stateCode` unless the space shows it as `wantShown` says. True
// when the work may go on.
bool CheckAssociation(CallFrame& f, void* owner, void* space, bool subnet, bool wantShown,
                      int stateCode) {
    if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return false;
    const bool live = subnet ? IsLiveSubnet(owner) : IsLiveNet(owner);
    if (!f.Check(live, subnet ? FERR_NO_SUCH_SUBNETWORK : FERR_NO_SUCH_NETWORK)) return false;
    // Validity is worked out again from the records themselves, because the association lookup
    // below may only run on a live owner and a real space.
    const bool valid = live && IsRecordOfType(T_ESPACE, space);
    const Record* s = static_cast<Record*>(space);
    const Record* o = static_cast<Record*>(owner);
    const bool shows = valid && (subnet ? SpaceShowsSubnet(s, o) : SpaceShowsNet(s, o));
    // With invalid records the question of what is shown has no meaning, so this check passes and
    // the return value below refuses instead. Dissociating a net that the space does not show has
    // wantShown true and shows false, so stateCode is raised and nothing is journalled.
    if (!f.Check(!valid || shows == wantShown, stateCode)) return false;
    f.Journal({JournalObject(owner), JournalObject(space)});
    return valid && shows == wantShown;
}

} // namespace

bool SpaceShowsNet(const Record* space, const Record* net) {
    return FindAssociation(R_ESPACE_RESESP, space, R_RESEAU_RESESP, net) != nullptr;
}

bool SpaceShowsSubnet(const Record* space, const Record* subnet) {
    return FindAssociation(R_ESPACE_SSRESESP, space, R_SOUSRESEAU_SSRESESP, subnet) != nullptr;
}

void BuildElementGraphic(Record* /*netOrSubnet*/, Record* element, Record* space) {
    // The element may be passed as its common record or as its specific one; the copy is made from
    // the common record. If it already has a graphic in the space, nothing is rebuilt.
    Record* common = element->tag == T_OBJAPP ? element : GetObjectCommonRecord(element);
    if (common == nullptr || MakeGraphicCopy(common, space) == nullptr) return;
    FinishGraphics({common}, space);
}

// The element must be its common record, since the walk follows that record's memberships. A null
// subnet excludes none. For an element of subnets A and B, both shown, asking about A gives 1
// because of B; if it belongs to A alone, the answer is 0.
int IsElementInShownSubnet(Record* space, Record* subnet, Record* element) {
    for (Record* m = RecFirstMember(R_OBJAPP_ELTSSRES, element); m != nullptr && m != element;
         m = RecNextMember(R_OBJAPP_ELTSSRES, m)) {
        Record* other = RecGetOwner(R_SOUSRESEAU_ELTSSRES, m);
        if (other != nullptr && other != subnet && SpaceShowsSubnet(space, other)) return 1;
    }
    return 0;
}

// The result is 1 in every case, even when nothing was rebuilt, so it tells the caller nothing
// about the element.
int RebuildScaledGraphics(Record* element, Record* space) {
    Record* object = GetObjectSpecificRecord(element);
    if (object == nullptr) return 1;
    // A sublink is rebuilt with the link that owns it; patterns and rerouters with their link.
    const int kind = object->tag;
    if (kind == T_ARC && RecGetOwner(R_OBJAPP_OBJAPP, element) != nullptr) return 1;
    // These three kinds are all in the build table, so the index needs no test.
    if (kind == T_ARC || kind == T_HAMPE || kind == T_TRAITUNION)
        kBuildOrder[BuildOrder(kind)].rebuild(object, space);
    return 1;
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FAssociateNetWithSpace(void* net, void* space) {
    RunExport(u"FAssociateNetWithSpace", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!CheckAssociation(f, net, space, false, false, FERR_NETWORK_SPACE_ASSOCIATED)) return;
        Record* s = static_cast<Record*>(space);
        Record* n = static_cast<Record*>(net);
        RecCreateRESESP(n, s);
        std::vector<Record*> made;
        // Elements already shown through one of the net's subnets keep their graphic and are left
        // out of the finishing step.
        ForEachMember(R_RESEAU_OBJAPP, n, [&](Record* common) {
            if (MakeGraphicCopy(common, s) != nullptr) made.push_back(common);
        });
        FinishGraphics(made, s);
    });
}

extern "C" VESK_API void FDissociateNetFromSpace(void* net, void* space) {
    RunExport(u"FDissociateNetFromSpace", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!CheckAssociation(f, net, space, false, true, FERR_NETWORK_SPACE_NOT_ASSOCIATED))
            return;
        Record* s = static_cast<Record*>(space);
        Record* n = static_cast<Record*>(net);
        Record* association = FindAssociation(R_ESPACE_RESESP, s, R_RESEAU_RESESP, n);
        if (association == nullptr) return;
        ForEachMember(R_RESEAU_OBJAPP, n, [&](Record* common) {
            // An element that a subnet shown in this space still needs keeps its graphic; the null
            // argument means that no subnet is left out of that question.
            if (!IsElementInShownSubnet(s, nullptr, common)) ReleaseGraphicInSpace(common, s);
        });
        RecDeleteRecord(association);
    });
}

extern "C" VESK_API void FAssociateSubnetWithSpace(void* subnet, void* space) {
    RunExport(u"FAssociateSubnetWithSpace", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!CheckAssociation(f, subnet, space, true, false, FERR_SUBNETWORK_SPACE_ASSOCIATED))
            return;
        Record* s = static_cast<Record*>(space);
        Record* sub = static_cast<Record*>(subnet);
        RecCreateSSRESESP(sub, s);
        Record* net = RecGetOwner(R_RESEAU_SOUSRESEAU, sub);
        // When the net is shown, its elements already have their graphics here, so the association
        // alone is recorded. It is made before this test so that the subnet counts as shown in
        // both cases.
        if (net != nullptr && SpaceShowsNet(s, net)) return;
        std::vector<Record*> made;
        ForEachSubnetElement(sub, [&](Record* common) {
            if (MakeGraphicCopy(common, s) != nullptr) made.push_back(common);
        });
        FinishGraphics(made, s);
        // The compaction node is handled apart from the subnet's elements. If it already got a
        // graphic here, the call does nothing.
        if (Record* node = GetSubnetCompactionNode(sub)) BuildElementGraphic(sub, node, s);
    });
}

extern "C" VESK_API void FDissociateSubnetFromSpace(void* subnet, void* space) {
    RunExport(u"FDissociateSubnetFromSpace", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!CheckAssociation(f, subnet, space, true, true, FERR_SUBNETWORK_SPACE_NOT_ASSOCIATED))
            return;
        Record* s = static_cast<Record*>(space);
        Record* sub = static_cast<Record*>(subnet);
        Record* association = FindAssociation(R_ESPACE_SSRESESP, s, R_SOUSRESEAU_SSRESESP, sub);
        if (association == nullptr) return;
        Record* net = RecGetOwner(R_RESEAU_SOUSRESEAU, sub);
        // While the net is still shown, the graphics are needed for it, and only the association
        // is dropped.
        if (net == nullptr || !SpaceShowsNet(s, net)) {
            ForEachSubnetElement(sub, [&](Record* common) {
                // The subnet's own association still exists at this point, so it is passed as the
                // one to leave out. Otherwise each element would count as still shown by the very
                // subnet being removed, and no graphic would be released.
                if (!IsElementInShownSubnet(s, sub, common)) ReleaseGraphicInSpace(common, s);
            });
            if (Record* node = GetSubnetCompactionNode(sub)) {
                Record* common = GetObjectCommonRecord(node);
                if (common != nullptr && !IsElementInShownSubnet(s, sub, common))
                    ReleaseGraphicInSpace(common, s);
            }
        }
        // The association goes last.
        RecDeleteRecord(association);
    });
}
