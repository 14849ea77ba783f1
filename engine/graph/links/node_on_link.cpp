// FCreateNodeOnLink, and nodes placed on links following their link when it is redrawn.
#include <cstdarg>
#include <unordered_set>

#include "display/render/link_positions.h"
#include "graph/create/node_create.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/links/nodes_on_links.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "graph/query/object_sets.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Creates a node bound to a link at a position along it, and puts such nodes back on the path when
// the link is redrawn. Creation stores the position and placing mode on the node, takes its
// coordinates from a link graphic, and ties its common record to the link's through
// R_OBJAPP_OBJAPP. PlaceNodesOnLinkGraphic later walks that same relation and recomputes each
// point from the stored position and mode. A moved node has its dependants rebuilt, which can lead
// back to the same link, so g_placing is shared by all nested calls.
constexpr int kNodeCreated = 40;

Record* AsRecord(const void* p) {
    return static_cast<Record*>(const_cast<void*>(p));
}

// Links whose nodes are being put back on them: a node on a link that ends at a node on the
// first link must not send the rebuild round for ever.
std::unordered_set<const Record*> g_placing;

} // namespace

// The insert into g_placing stands last in the test, so a return for a missing common record or
// space leaves no entry behind. The loop must leave a node with continue and not return: without
// the erase at the end, the link would be skipped at every later redraw.
void PlaceNodesOnLinkGraphic(Record* link, Record* linkGraphic) {
    Record* common = GetObjectCommonRecord(link);
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, linkGraphic);
    if (common == nullptr || space == nullptr || !g_placing.insert(link).second) return;
    // Only the default space writes the object's own coordinates; in another space just the
    // graphic shown there is moved.
    const bool master = space == GetDefaultSpace();
    // Collected before any work, so that the chain is not being walked while dependants are
    // rebuilt. Other objects bound to the link, such as flags, are left out.
    std::vector<Record*> nodes;
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* bound) {
        if (RecGetInt(bound, A_OBJAPP_TYPEAPP) == T_NOEUD) nodes.push_back(bound);
    });
    for (Record* nodeCommon : nodes) {
        Record* node = GetObjectSpecificRecord(nodeCommon);
        Record* g = FindObjectGraphic(nodeCommon, space);
        if (node == nullptr || g == nullptr) continue;
        Point at;
        PlaceNodeOnLink(linkGraphic, RecGetDouble(node, A_NOEUD_POSITIONARC),
                        RecGetInt(node, A_NOEUD_ASSERVISSEMENT), nullptr, &at);
        if (master) {
            RecSetDouble(nodeCommon, A_OBJAPP_X, at.x);
            RecSetDouble(nodeCommon, A_OBJAPP_Y, at.y);
        }
        // An exact comparison is enough: an unmoved link gives the same point again, and the node
        // then costs neither a status change nor a rebuild.
        if (RecGetDouble(g, A_OBJGRAPH_NEWX) == at.x && RecGetDouble(g, A_OBJGRAPH_NEWY) == at.y)
            continue;
        RecSetDouble(g, A_OBJGRAPH_NEWX, at.x);
        RecSetDouble(g, A_OBJGRAPH_NEWY, at.y);
        // A graphic in another state keeps it, so a status that already awaits handling is not
        // overwritten.
        if (GetGraphicStatus(g) == kGraphicDisplayed)
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
        // Here the work can nest. If link B ends at a node on link A, and A ends at a node on B,
        // placing on A rebuilds B, and B comes back to A, where the failed insert ends the round.
        RebuildNodeDependants(g);
    }
    g_placing.erase(link);
}

void GiveNodeSymbol(Record* nodeCommon, const char16_t* name) {
    Record* symbol = LoadSymbol(name);
    // Each graphic leaves its old symbol's chain before it joins the new one, as it belongs to one
    // symbol at a time. The direct effect set afterwards records the same choice on the object.
    ForEachMember(R_OBJAPP_OBJGRAPH, nodeCommon, [&](Record* g) {
        if (Record* old = GraphicSymbol(g)) RecRemoveMember(R_FIGURINE_OBJGRAPH, old, g);
        RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, g);
    });
    EffectValue value;
    value.record = symbol;
    SetObjectGraphicEffect(nodeCommon, FSymbol, kEffectRecord, value);
}

void CopyDirectEffects(Record* source, Record* target) {
    // Walked from last to first because each new entry goes ahead of the target's others: source
    // entries a, b, c are copied as c, b, a and end up as a, b, c.
    for (Record* e = RecLastMember(R_OBJGRAPH_EFFDIR, source); e != nullptr && e != source;
         e = RecPrevMember(R_OBJGRAPH_EFFDIR, e)) {
        const int state = RecGetInt(e, A_EFFDIR_ETAT);
        if (RecGetOwner(R_EFFCLASSE_EFFDIR, e) != nullptr ||
            RecGetOwner(R_EFFVAR_EFFDIR, e) != nullptr || state == kEntryPendingRemoval)
            continue;
        Record* copy = RecCreateEFFDIR(target);
        const int code = RecGetInt(e, A_EFFDIR_TYPEEFF);
        RecSetInt(copy, A_EFFDIR_TYPEEFF, code);
        RecSetInt(copy, A_EFFDIR_VALINT, RecGetInt(e, A_EFFDIR_VALINT));
        RecSetDouble(copy, A_EFFDIR_VALFLOAT, RecGetDouble(e, A_EFFDIR_VALFLOAT));
        // The copy starts out settled: an entry still pending on the source is in force on the
        // copy, and a pending withdrawal is already withdrawn. Other states carry over unchanged.
        RecSetInt(copy, A_EFFDIR_ETAT,
                  state == kEntryPending           ? kEntryInForce
                  : state == kEntryPendingWithdraw ? kEntryWithdrawn
                                                   : state);
        // The symbol, like the pattern model below, hangs on the entry through a relation and not
        // a value field, so copying the values alone would lose it.
        if (code == FSymbol)
            if (Record* symbol = RecGetOwner(R_FIGURINE_EFFDIR, e))
                RecInsertMember(R_FIGURINE_EFFDIR, symbol, copy);
        if (code == FPatternModel)
            if (Record* model = RecGetOwner(R_TYPEMOTIF_EFFDIR, e))
                RecInsertMember(R_TYPEMOTIF_EFFDIR, model, copy);
    }
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateNodeOnLink(void* linkHandle, double position, int mode, ...) {
    static const AttrDecodeRules rules{.accepted = &NodeCreationCodes()};
    va_list args;
    va_start(args, mode);
    // Decoded before RunExport because the variable arguments can be read only in this function,
    // between va_start and va_end.
    const AttrList list = DecodeAttrListArgs(args, rules);
    va_end(args);
    return RunExport<void*>(u"FCreateNodeOnLink", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        if (!f.CheckFinite({position})) return nullptr;
        if (!f.CheckRecord(T_ARC, linkHandle, FERR_NO_SUCH_LINK)) return nullptr;
        if (f.Checking()) {
            // A placing mode other than the two leaves the node on no link: refused as well.
            const bool relative = mode == F_RELATIVE;
            // With F_RELATIVE, 0.25 passes and 1.5 raises FERR_RATIO; with F_ABSOLUTE no range is
            // tested.
            f.Check((relative && position >= 0 && position <= 1) || mode == F_ABSOLUTE, FERR_RATIO);
        }
        if (f.Rejected()) return nullptr;
        f.Journal({JournalObject(linkHandle), JournalDouble(position), JournalInt(mode)}, &list);
        // Repeated because the mode test above runs only while checking is on. It follows the
        // journal entry, so a call dropped here has still been recorded.
        if (!IsRecordOfType(T_ARC, linkHandle) || (mode != F_RELATIVE && mode != F_ABSOLUTE))
            return nullptr;
        Record* link = AsRecord(linkHandle);
        Record* linkCommon = GetObjectCommonRecord(link);
        Record* net = RecGetOwner(R_RESEAU_OBJAPP, linkCommon);
        Record* group = GetDefaultNodeGroup();

        // Created at 0, 0; the real coordinates are written below, before the event that reports
        // them and before the graphics are created.
        Record* node = CreateNodeRecords(net, 0, 0, group);
        Record* common = GetObjectCommonRecord(node);
        SetMovable(common, 0);
        RecSetInt(node, A_NOEUD_ASSERVISSEMENT, mode);
        RecSetDouble(node, A_NOEUD_POSITIONARC, position);
        // The master graphic gives the place; a link not shown in the default space takes it
        // from its first graphic.
        Record* lg = FindObjectGraphic(linkCommon, GetDefaultSpace());
        if (lg == nullptr) lg = FirstMemberOrNull(R_OBJAPP_OBJGRAPH, linkCommon);
        Point at;
        if (lg != nullptr) PlaceNodeOnLink(lg, position, mode, nullptr, &at);
        RecSetDouble(common, A_OBJAPP_X, at.x);
        RecSetDouble(common, A_OBJAPP_Y, at.y);
        f.PostEvent(net, kNodeCreated, {EventObject(node), EventDouble(at.x), EventDouble(at.y)});

        CreateObjectGraphics(common, GetGroupSymbol(group));
        ApplyGroupEffects(group, common);
        // This binding is what lets PlaceNodesOnLinkGraphic find the node when the link is
        // redrawn.
        RecInsertMember(R_OBJAPP_OBJAPP, linkCommon, common);
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted || e.code == FMobility) continue; // never movable by itself
            // The graphics already carry the group's symbol at this point, so the new one has to
            // replace it on each of them.
            if (e.code == FSymbol) {
                GiveNodeSymbol(common, e.values[0].s);
                continue;
            }
            ApplyCreationEntry(common, e);
        }
        // A node on a folded link is folded where the link is; a link not shown as itself does
        // not show the nodes on it either.
        Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, link);
        Record* extremity = RecGetOwner(R_NOEUD_ARC_EXT, link);
        Record* compactionNode = origin != nullptr ? RecGetOwner(R_NOEUD_NOEUD, origin) : nullptr;
        // Both ends must be folded into the same node. With the origin in C and the extremity in
        // D, or in none, the link is not inside either and the node is not folded with it.
        if (extremity == nullptr || RecGetOwner(R_NOEUD_NOEUD, extremity) != compactionNode)
            compactionNode = nullptr;
        // The cases exclude each other in this order: a link folded into another link wins over
        // one folded inside a node, and plain hiding comes last.
        if (Record* compactionLink = RecGetOwner(R_ARC_ARC_FOLDED, link)) {
            SetNewObjectGraphicsVisible(common, false);
            RecInsertMember(R_ARC_NOEUD, compactionLink, node);
        } else if (compactionNode != nullptr) {
            SetNewObjectGraphicsVisible(common, false);
            RecInsertMember(R_NOEUD_NOEUD, compactionNode, node);
        } else if (IsElementDisplayable(linkCommon) == 0) {
            SetNewObjectGraphicsVisible(common, false);
        }
        return node;
    });
}
