/*
 * Undoes the display side of objects as they are deleted and answers questions about symbols and
 * ports. ReleaseNetDisplayData and ReleaseSubnetElementGraphics both pass each graphic they drop
 * to ReleaseGraphic, which either deletes it or marks it obsolete. A drawing's symbol can go only
 * after its graphics have been released, so the symbols are gathered first and tested with
 * IsSymbolDisposable at the end. SpreadTrunkLinks works the other way: it keeps the links, writes
 * new offsets into their records and then rebuilds their graphics. IsValidPointNumber checks a
 * number against a link's point count or against the items CountSymbolPoints finds in a symbol.
 */
#include "graph/delete/delete_services.h"
#include "graph/create/owed_graphics.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "display/render/graphic_object.h"
#include "display/render/link_graphics.h"
#include "display/spaces/spaces.h"
#include "graph/create/link_create.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/open/symbols_default.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/store.h"

namespace vesk {
namespace {

// A graphic never drawn goes at once; one on screen stays in its space to be erased.
void ReleaseGraphic(Record* common, Record* graphic) {
    // This test must come before any status change, because the status written below would hide
    // whether the graphic had ever been drawn.
    if (IsGraphicNeverDrawn(graphic)) {
        DeleteGraphicObject(graphic);
        return;
    }
    // Only the tie to the object is cut here. The graphic keeps its link to its space and to its
    // symbol, so it can still be found and erased with the right look.
    RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicObsolete);
    RecRemoveMember(R_OBJAPP_OBJGRAPH, common, graphic);
}

int CountSymbolPoints(Record* symbol, int code) {
    int count = 0;
    // The walk ends at null or on coming back to the symbol that owns the chain; an empty chain
    // gives 0.
    for (Record* item = RecFirstMember(R_FIGURINE_ITEM, symbol); item != nullptr && item != symbol;
         item = RecNextMember(R_FIGURINE_ITEM, item))
        if (RecGetInt(item, A_ITEM_CODE) == code) ++count;
    return count;
}

} // namespace

int IsSymbolDisposable(Record* symbol) {
    if (symbol == nullptr || symbol == GetEngineDefaultSymbol()) return 0;
    // One member in one of these relations is enough to keep the symbol. A graphic left obsolete
    // by ReleaseGraphic still counts, since its link to the symbol is not removed there.
    for (int rel : {R_FIGURINE_OBJGRAPH, R_FIGURINE_CLASSE, R_FIGURINE_EFFVAR, R_FIGURINE_EFFDIR,
                    R_FIGURINE_TYPEMOTIF, R_FIGURINE_SOUSFIG})
        if (FirstMemberOrNull(rel, symbol) != nullptr) return 0;
    const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
    // A null name is read as empty, so a nameless symbol passes both name tests and is disposable
    // when nothing uses it.
    const std::u16string_view text = name != nullptr ? name : u"";
    if (text.starts_with(u"#") || text == kArrowSymbolName) return 0;
    return 1;
}

void SpreadTrunkLinks(Record* trunkGroup) {
    Record* trunk = FirstMemberOrNull(R_CLASSE_FAISCEAU, trunkGroup);
    if (trunk == nullptr) return;
    // Both settings are read from the first trunk of the group and serve for all of its links.
    const double distance = RecGetDouble(trunk, A_FAISCEAU_DELTA1);
    const double shift = RecGetDouble(trunk, A_FAISCEAU_DELTA2);
    Record* net = GetCurrentNet();

    // Trunk links are the members bound to the axis, oldest membership first.
    std::vector<Record*> links;
    for (Record* m = RecLastMember(R_CLASSE_ELTCLASSE, trunkGroup); m != nullptr && m != trunkGroup;
         m = RecPrevMember(R_CLASSE_ELTCLASSE, m)) {
        Record* common = RecGetOwner(R_OBJAPP_ELTCLASSE, m);
        // A member whose record has no owning object record is not bound to the axis and takes no
        // place; one of another net is left out below as well.
        if (common == nullptr || RecGetOwner(R_OBJAPP_OBJAPP, common) == nullptr) continue;
        if (IsBeingDeleted(common) || RecGetOwner(R_RESEAU_OBJAPP, common) != net) continue;
        links.push_back(common);
    }
    // With an odd number of links the first one lies on the axis itself, at offset 0 and without
    // the shift. The others form pairs on both sides of it.
    const bool odd = links.size() % 2 == 1;
    for (std::size_t i = 0; i < links.size(); ++i) {
        double x = 0;
        double y = shift;
        if (odd && i == 0) {
            y = 0;
        } else {
            const std::size_t k = odd ? i - 1 : i; // 0, 1, 2, ... off the axis
            // The integer division gives both links of a pair the same step. With distance 10 and
            // four links, k runs 0, 1, 2, 3 and x becomes 10, -10, 20, -20. With three links the
            // first gets 0 and the others 10 and -10.
            const double step = static_cast<double>(k / 2 + 1) * distance;
            x = k % 2 == 0 ? step : -step;
        }
        RecSetDouble(links[i], A_OBJAPP_X, x);
        RecSetDouble(links[i], A_OBJAPP_Y, y);
    }
    // Rebuilding waits for a second loop so that every link already has its new offsets when the
    // first graphic is made.
    for (Record* common : links)
        RebuildLinkInEverySpace(GetObjectSpecificRecord(common));
}

void ReleaseNetDisplayData(Record* net) {
    ForEachMember(R_RESEAU_OBJAPP, net, [](Record* common) {
        Record* node = GetObjectSpecificRecord(common);
        if (node == nullptr || node->tag != T_NOEUD) return;
        // The first trunk is fetched afresh on each pass instead of stepping along the chain, as
        // the deletion removes the member the walk would stand on. The loop ends only if each pass
        // takes that trunk out of the relation.
        while (Record* trunk = FirstMemberOrNull(R_NOEUD_FAISCEAU_ORIG, node)) {
            if (Record* group = RecGetOwner(R_CLASSE_FAISCEAU, trunk))
                DeleteTrunkGroup(group);
            else
                RecDeleteFAISCEAU(trunk);
        }
    });
    // A drawing's symbol is its own: it goes with the last graphic that drew it.
    std::vector<Record*> drawingSymbols;
    ForEachMember(R_RESEAU_OBJAPP, net, [&](Record* common) {
        const bool drawing = RecGetInt(common, A_OBJAPP_TYPEAPP) == T_HABILLAGE;
        // Never drawn, an owed graphic would be deleted here: it goes unmade.
        ForgetOwedGraphic(common);
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            // The symbol is read before the release, which may delete the graphic outright.
            if (drawing)
                if (Record* symbol = BuiltGraphicSymbol(g)) drawingSymbols.push_back(symbol);
            ReleaseGraphic(common, g);
        });
    });
    // Several graphics can share one symbol, so duplicates are dropped; otherwise the loop below
    // would test and delete the same record twice.
    std::sort(drawingSymbols.begin(), drawingSymbols.end());
    drawingSymbols.erase(std::unique(drawingSymbols.begin(), drawingSymbols.end()),
                         drawingSymbols.end());
    // A symbol still tied to a graphic waiting to be erased fails this test and survives.
    for (Record* symbol : drawingSymbols)
        if (IsSymbolDisposable(symbol)) RecDeleteFIGURINE(symbol);
}

void ReleaseSubnetElementGraphics(Record* subnet, Record* common) {
    Record* net = RecGetOwner(R_RESEAU_SOUSRESEAU, subnet);
    for (Record* a = RecFirstMember(R_SOUSRESEAU_SSRESESP, subnet); a != nullptr && a != subnet;
         a = RecNextMember(R_SOUSRESEAU_SSRESESP, a)) {
        Record* space = RecGetOwner(R_ESPACE_SSRESESP, a);
        // The graphic stays where the space also shows the whole net, since the object is still
        // visible there. A subnet without a net skips that test.
        if (space == nullptr || (net != nullptr && SpaceShowsNet(space, net))) continue;
        if (IsElementInShownSubnet(space, subnet, common)) continue;
        if (Record* g = FindObjectGraphic(common, space)) ReleaseGraphic(common, g);
    }
}

Record* FindObjectPort(Record* common, int kind, int number) {
    for (Record* sub = RecFirstMember(R_OBJAPP_OBJAPP, common); sub != nullptr && sub != common;
         sub = RecNextMember(R_OBJAPP_OBJAPP, sub)) {
        // The object's sub-objects may be of other types, so the type is tested before the
        // specific record is read as a port.
        if (RecGetInt(sub, A_OBJAPP_TYPEAPP) != T_POINTOBJET) continue;
        Record* port = GetObjectSpecificRecord(sub);
        if (port != nullptr && RecGetInt(port, A_POINTOBJET_NUM) == number &&
            RecGetInt(port, A_POINTOBJET_TYPEPOINT) == kind)
            return port;
    }
    return nullptr;
}

int IsValidPointNumber(Record* common, int kind, int number) {
    // Number 0 is accepted for every kind except link points and 3000, before the object or even
    // the kind is looked at.
    if (number == 0) return kind != kLinkPointKind && kind != 3000 ? 1 : 0;
    if (kind == kLinkPointKind) {
        Record* link = GetObjectSpecificRecord(common);
        if (link == nullptr || link->tag != T_ARC) return 0;
        // Link points count from 1: a link with 4 points accepts 1 to 4.
        return number >= 1 && number <= RecGetInt(link, A_ARC_NBPOINTS) ? 1 : 0;
    }
    // Each port kind is matched to the item code that stands for it in the symbol. Kind 2028 with
    // number 3 is valid when the symbol holds at least three items of code 906.
    int code = 0;
    switch (kind) {
    case 2026:
        code = 901;
        break;
    case 2027:
        code = 902;
        break;
    case 2028:
        code = 906;
        break;
    case 3000:
        code = 951;
        break;
    default:
        return 0;
    }
    Record* graphic = FindObjectGraphic(common, GetDefaultSpace());
    Record* symbol = graphic != nullptr ? GraphicSymbol(graphic) : nullptr;
    // Without a graphic in the default space, or without a symbol on it, there is nothing to count
    // and no number other than 0 is valid.
    if (symbol == nullptr) return 0;
    return number >= 1 && number <= CountSymbolPoints(symbol, code) ? 1 : 0;
}

} // namespace vesk
