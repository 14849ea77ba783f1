#include "files/net/net_contents.h"

#include "files/net/net_writers.h"
#include "graph/create/trunk_links.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "store/object_state.h"
#include "store/type_list.h"

namespace vesk {

namespace {

bool HasSaveKey(Record* common, int keyType) {
    const char16_t* name = RecGetString(common, A_OBJAPP_NOM);
    return HasSaveIdentifier(name != nullptr ? name : u"", RecGetInt(common, A_OBJAPP_NUM),
                             keyType);
}

// The group kind of trunks.
constexpr int kTrunkClass = 7;

// What an object's memberships tell the save, found in one walk over them: whether it is in a
// group other than a trunk's (its membership lines), and the first trunk group it is in.
struct Memberships {
    bool own = false;
    Record* trunk = nullptr;
};

Memberships MembershipsOf(Record* common) {
    Memberships m;
    ForEachMember(R_OBJAPP_ELTCLASSE, common, [&](Record* member) {
        Record* group = RecGetOwner(R_CLASSE_ELTCLASSE, member);
        if (group == nullptr) return;
        if (RecGetInt(group, A_CLASSE_TYPECL) != kTrunkClass)
            m.own = true;
        else if (m.trunk == nullptr)
            m.trunk = group;
    });
    return m;
}

// Whether the graphic draws a symbol without a name that has items: a picture of its own.
bool DrawsPrivatePicture(Record* graphic) {
    Record* symbol = graphic != nullptr ? GraphicSymbol(graphic) : nullptr;
    if (symbol == nullptr) return false;
    const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
    return (name == nullptr || name[0] == 0) &&
           FirstMemberOrNull(R_FIGURINE_ITEM, symbol) != nullptr;
}

// What the sorting looks for beyond the lists, known for the whole net beforehand: most nets have
// no labels to write and no pictures of their own, and then no object's graphic is looked at.
struct SortLooks {
    bool checking;
    int keyType;
    bool labels;   // some property has label texts
    bool pictures; // some symbol is a picture without a name
    Record* space;
};

bool AnyPropertyLabelTexts() {
    Record* head = RecTypeHead(T_VARAPP);
    for (Record* p = RecFirstOfType(T_VARAPP); p != nullptr && p != head;
         p = RecNextOfType(T_VARAPP, p))
        if (FirstMemberOrNull(R_VARAPP_TEXTEVAR, p) != nullptr) return true;
    return false;
}

bool AnyPrivatePicture() {
    Record* head = RecTypeHead(T_FIGURINE);
    for (Record* symbol = RecFirstOfType(T_FIGURINE); symbol != nullptr && symbol != head;
         symbol = RecNextOfType(T_FIGURINE, symbol)) {
        const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
        if ((name == nullptr || name[0] == 0) &&
            FirstMemberOrNull(R_FIGURINE_ITEM, symbol) != nullptr)
            return true;
    }
    return false;
}

void SortObject(NetContents& c, Record* common, const SortLooks& s) {
    const bool keyed = !s.checking || HasSaveKey(common, s.keyType);
    Record* parent = RecGetOwner(R_OBJAPP_OBJAPP, common);
    const int kind = ObjectKind(common);
    const bool placed = kind == T_NOEUD || kind == T_ARC || kind == T_HABILLAGE;
    const Memberships groups = placed ? MembershipsOf(common) : Memberships{};
    if (groups.own) c.grouped.push_back(common);
    if (placed && FirstMemberOrNull(R_OBJAPP_VALVAR, common) != nullptr) c.valued.push_back(common);
    if ((kind == T_NOEUD || kind == T_HABILLAGE) &&
        FirstMemberOrNull(R_OBJAPP_OBJAPP, common) != nullptr)
        c.parents.push_back(common);
    Record* graphic = nullptr;
    if ((s.labels || s.pictures) && (placed || kind == T_DRAPEAU)) {
        graphic = FindObjectGraphic(common, s.space);
        if (s.labels && graphic != nullptr &&
            FirstMemberOrNull(R_OBJGRAPH_TEXTEGRAPH, graphic) != nullptr)
            c.labelled.push_back(common);
    }
    switch (kind) {
    case T_HABILLAGE:
        c.drawings.push_back(common);
        c.keylessDrawings |= !keyed;
        if (s.pictures && DrawsPrivatePicture(graphic)) c.drawingPictures.push_back(common);
        break;
    case T_NOEUD: {
        Record* node = GetObjectSpecificRecord(common);
        // A node standing for a subnet is made again by folding the subnet.
        if (RecGetOwner(R_SOUSRESEAU_NOEUD, node) != nullptr) break;
        if (FirstMemberOrNull(R_NOEUD_NOEUD, node) != nullptr) {
            c.compactions.push_back(common);
        } else if (ObjectKind(parent) == T_ARC) {
            c.nodesOnLinks.push_back(common);
            c.keylessNodesOnLinks |= !keyed;
        } else {
            c.nodes.push_back(common);
            c.keylessNodes |= !keyed;
            if (s.pictures && DrawsPrivatePicture(graphic)) c.nodePictures.push_back(common);
        }
        break;
    }
    case T_ARC: {
        Record* link = GetObjectSpecificRecord(common);
        if (FirstMemberOrNull(R_ARC_ARC_SUBNETCOMP, link) != nullptr) break;
        if (FirstCompactedLink(link) != nullptr) {
            c.chainLinks.push_back(common);
        } else if (FirstMemberOrNull(R_ARC_ARC_FOLDED, link) != nullptr ||
                   FirstMemberOrNull(R_ARC_NOEUD, link) != nullptr) {
            c.compactions.push_back(common);
        } else if (Record* trunk = groups.trunk) {
            // The axis stands for its trunk; a member without a parent is not written.
            if (parent == nullptr && GetTrunkAxis(trunk) == link && !IsBeingDeleted(trunk)) {
                c.trunks.push_back(trunk);
            } else if (parent != nullptr) {
                c.links.push_back(common);
                c.linksOnTrunk.push_back(true);
                c.keylessLinks |= !keyed;
            }
        } else if (parent != nullptr) {
            c.parallelLinks.push_back(common);
            c.keylessParallelLinks |= !keyed;
        } else if (RecGetOwner(R_TRONCON_ARC, link) != nullptr) {
            c.sublinks.push_back(common);
            c.keylessSublinks |= !keyed;
        } else {
            c.links.push_back(common);
            c.linksOnTrunk.push_back(false);
            c.keylessLinks |= !keyed;
        }
        break;
    }
    case T_POINTOBJET:
        c.ports.push_back(common);
        c.keylessPorts |= !keyed;
        break;
    case T_DRAPEAU:
        c.flags.push_back(common);
        if (s.pictures && DrawsPrivatePicture(graphic)) c.flagPictures.push_back(common);
        break;
    case T_TRAITUNION:
        c.relaters.push_back(common);
        c.keylessRelaters |= !keyed;
        break;
    case T_INDIC:
        c.rerouters.push_back(common);
        c.keylessRerouters |= !keyed;
        break;
    case T_MOTIF:
        c.patterns.push_back(common);
        break;
    default:
        break;
    }
}

} // namespace

void SortNetContents(NetContents& c, Record* net, const SortFor& s) {
    const SortLooks looks{s.checking, s.keyType, s.labels && AnyPropertyLabelTexts(),
                          AnyPrivatePicture(), s.space};
    const bool graphics = looks.labels || looks.pictures;
    ForEachObjectFetchedAhead(
        net,
        [&](Record* common) {
            // Every line asked for at once: what is read next depends on what the lines hold.
            FetchRecordOfType(GetObjectSpecificRecord(common), ObjectKind(common));
            if (s.checking) FetchName(common); // its key is checked
            if (Record* membership = FirstMemberOrNull(R_OBJAPP_ELTCLASSE, common))
                __builtin_prefetch(membership);
            if (graphics) FetchFirstGraphic(common);
        },
        [&](Record* common) { SortObject(c, common, looks); });
}

} // namespace vesk
