// FCreateNode and the helpers that give new point objects their graphics and flags.
#include "graph/create/node_create.h"

#include <cstdarg>
#include <vector>

#include "display/render/link_graphics.h"
#include "graph/create/owed_graphics.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Creates nodes and holds the helpers that give point objects their settings, graphics and
// effects. The common record is the shared state: position, type, visibility and state bits are
// written there first, and graphics are then filled from it. FCreateNode therefore makes the
// records, then the graphics, and only then applies the list's entries, the group's effects and
// the group's flags. The attribute events close the sequence.
constexpr int kNodeCreated = 40;

// The spaces that show the net: the owners of its space associations, in chain order.
template <class Fn> void ForEachSpaceOfNet(Record* net, Fn fn) {
    // The chain may lead back to its owner, so the walk ends at the net as well as at null. The
    // next association is read after fn returns, so fn must leave the current one in the chain.
    for (Record* a = RecFirstMember(R_RESEAU_RESESP, net); a != nullptr && a != net;
         a = RecNextMember(R_RESEAU_RESESP, a))
        if (Record* space = RecGetOwner(R_ESPACE_RESESP, a)) fn(space);
}

} // namespace

// Built on the first call and kept for good; FCreateNode stores its address in static rules, so
// the set must never become a temporary.
const AttrCodeSet& NodeCreationCodes() {
    static const AttrCodeSet codes = MakeAttrCodeSet(
        {FLineColor,      FLineStyle,      FMarkerColor,    FMarkerStyle,     FFillColor,
         FFillStyle,      FHatchIndex,     FTextColor,      FTextFont,        FTextPrecision,
         FTextAlignment,  FTextPath,       FSymmetry,       FFrameVisibility, FFrameFillColor,
         FFrameLineColor, FFrameFillStyle, FFrameLineStyle, FFrameHatchIndex, FLineWidth,
         FMarkerSize,     FTextSize,       FTextAngle,      FCharExpansion,   FCharSpacing,
         FRotation,       FXYScaling,      FFrameLineWidth, FXScaling,        FYScaling,
         FSymbol,         FDetectability,  FVisibility,     FHighlighting,    FPriority,
         FObjectNumber,   FObjectName,     FSelectability,  FMobility,        FResizing});
    return codes;
}

void CopyGroupSettings(Record* common, Record* group) {
    RecSetInt(common, A_OBJAPP_VISIB, RecGetInt(group, A_CLASSE_VISIB));
    RecSetInt(common, A_OBJAPP_DETEC, RecGetInt(group, A_CLASSE_DETEC));
    RecSetInt(common, A_OBJAPP_EVID, RecGetInt(group, A_CLASSE_EVID));
    RecSetInt(common, A_OBJAPP_PRIOR, RecGetInt(group, A_CLASSE_PRIOR));
    // Only the bits in kStateBits come from the group, and the whole mask is overwritten, which
    // suits a new record without state of its own.
    RecSetInt(common, A_OBJAPP_MASQUEETAT, RecGetInt(group, A_CLASSE_MASQUEETAT) & kStateBits);
}

Record* CreateNodeRecords(Record* net, double x, double y, Record* group) {
    Record* common = RecCreateOBJAPP(net);
    RecSetDouble(common, A_OBJAPP_X, x);
    RecSetDouble(common, A_OBJAPP_Y, y);
    // Must be set before any graphic is made: CreateNodeGraphic copies it into the graphic's own
    // type.
    RecSetInt(common, A_OBJAPP_TYPEAPP, T_NOEUD);
    CopyGroupSettings(common, group);
    return RecCreateNOEUD(common);
}

void ApplyCreationEntry(Record* common, const AttrEntry& e) {
    if (!e.accepted) return;
    switch (e.code) {
    case FSymbol:
        // FCreateNode has dealt with the symbol before it runs the entries; without this case it
        // would reach the default branch as an ordinary effect.
        return;
    case FDetectability:
    case FHighlighting:
    case FPriority:
    case FVisibility:
        ApplyObjectDisplayAttribute(common, e.code, e.values[0].i);
        SetOwnAttributeEntry(common, e.code, e.values[0].i);
        return;
    case FObjectNumber:
        // Indexed for nodes only.
        SetNodeNumber(common, e.values[0].i);
        return;
    case FObjectName:
        SetNodeName(common, e.values[0].s);
        return;
    case FSelectability:
    case FMobility:
    case FResizing:
        ApplyStateBitEntry(common, e.code, e.values[0].i);
        return;
    default:
        ApplyGraphicEffectEntry(common, e);
        return;
    }
}
void CreateObjectGraphics(Record* common, Record* symbol) {
    Record* net = RecGetOwner(R_RESEAU_OBJAPP, common);
    if (net == nullptr) return;
    // Exactly 1 counts as visible; 0 or any other value gives the hidden status. In FCreateNode
    // this is still the group's setting, since an FVisibility entry is applied later.
    const int status =
        RecGetInt(common, A_OBJAPP_VISIB) == 1 ? kGraphicNew : kGraphicHiddenOffScreen;
    ForEachSpaceOfNet(net,
                      [&](Record* space) { CreateNodeGraphic(common, symbol, status, space); });
}

void CreateNodeGraphic(Record* common, Record* symbol, int status, Record* space) {
    const double x = RecGetDouble(common, A_OBJAPP_X);
    const double y = RecGetDouble(common, A_OBJAPP_Y);
    Record* g = RecCreateOBJGRAPH(common, space);
    // A null symbol is allowed: the graphic is still made, but belongs to no symbol.
    if (symbol != nullptr) RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, g);
    RecSetDouble(g, A_OBJGRAPH_X, x);
    RecSetDouble(g, A_OBJGRAPH_Y, y);
    // Both position pairs start at the object's point: a node at (3, 4) gets X and NEWX 3, Y and
    // NEWY 4.
    RecSetDouble(g, A_OBJGRAPH_NEWX, x);
    RecSetDouble(g, A_OBJGRAPH_NEWY, y);
    RecSetInt(g, A_OBJGRAPH_TYPEGRAPH, RecGetInt(common, A_OBJAPP_TYPEAPP));
    RecSetInt(g, A_OBJGRAPH_STATUT, status);
    RecSetDouble(g, A_OBJGRAPH_COEFCONTOUR, 1.0);
}

void ApplyGroupEffects(Record* group, Record* common) {
    if (group == nullptr) return;
    // Chain order; an effect may not remove itself, but collect first all the same.
    std::vector<Record*> effects;
    ForEachMember(R_CLASSE_EFFCLASSE, group, [&](Record* e) { effects.push_back(e); });
    for (Record* e : effects)
        ApplyGroupEffectToObject(common, e);
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateNode(double x, double y, ...) {
    va_list args;
    va_start(args, y);
    static const AttrDecodeRules rules{.accepted = &NodeCreationCodes()};
    const AttrList list = DecodeAttrListArgs(args, rules);
    va_end(args);
    return RunExport<void*>(u"FCreateNode", nullptr, [&](CallFrame& f) -> void* {
        // Journaled ahead of the checks, so a call that they reject is journaled too.
        f.Journal({JournalDouble(x), JournalDouble(y)}, &list);
        f.Enter();
        f.CheckCurrentNet();
        // Both tests come before the first record is made, so a refused call leaves nothing to
        // undo.
        if (f.Rejected() || !f.CheckFinite({x, y})) return nullptr;
        Record* net = GetCurrentNet();
        // Nothing to create in without an engine and a net, checks or not (the checks above
        // have made sure of both when they ran).
        if (!f.Checking() && (!IsEngineOpen() || !IsRecordOfType(T_RESEAU, net))) return nullptr;
        Record* group = GetDefaultNodeGroup();

        Record* node = CreateNodeRecords(net, x, y, group);
        // Graphics, entries and effects work on the common record, while events, flags and the
        // caller get the node record.
        Record* common = GetObjectCommonRecord(node);
        f.PostEvent(net, kNodeCreated, {EventObject(node), EventDouble(x), EventDouble(y)});

        // The first symbol of the list draws the node; later ones are ignored.
        const AttrEntry* symbolEntry = nullptr;
        for (const AttrEntry& e : list.entries)
            if (e.accepted && e.code == FSymbol) {
                // The pointer stays good because the list is const and outlives its use. With
                // symbols A and then B in the list, A is kept and ApplyCreationEntry skips both.
                symbolEntry = &e;
                break;
            }
        if (symbolEntry != nullptr) {
            // Its symbol is set on the graphic next: made at once.
            Record* symbol = LoadSymbol(symbolEntry->values[0].s);
            CreateObjectGraphics(common, symbol);
            EffectValue value;
            value.record = symbol;
            SetObjectGraphicEffect(common, FSymbol, kEffectRecord, value);
        } else if (Record* symbol = GetGroupSymbol(group); !OweNodeGraphic(common, symbol)) {
            // Reached only when OweNodeGraphic returns false; when it returns true, no graphic is
            // made here.
            CreateObjectGraphics(common, symbol);
        }

        // List order decides between repeated codes: of two FPriority entries the later is applied
        // last, unlike the symbol, where the first one counts.
        for (const AttrEntry& e : list.entries)
            ApplyCreationEntry(common, e);
        // Runs after the list, so the object's own entries are already in place when the group's
        // effects arrive.
        ApplyGroupEffects(group, common);
        CreateAssignedFlagsOfGroup(group, node);
        PostCreationAttributeEvents(node, list);
        return node;
    });
}
