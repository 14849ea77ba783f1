// FCreateDrawing, FDeleteDrawing, FMoveDrawing and FResizeObjectBoundary.
#include <cstdarg>

#include "graph/create/node_create.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "graph/query/object_sets.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kDrawingCreated = 42;
constexpr int kDrawingDeleted = 71;
constexpr int kDrawingMoved = 519;
constexpr int kBoundaryResized = 1040;

const AttrDecodeRules& DrawingRules() {
    // Both tables are static: they are built on the first call, and the rules keep a pointer to
    // the accepted set, which must therefore outlive the call.
    static const AttrCodeSet accepted = MakeAttrCodeSet(
        {FLineColor,      FLineStyle,      FMarkerColor,    FMarkerStyle,      FFillColor,
         FFillStyle,      FHatchIndex,     FTextColor,      FTextFont,         FTextPrecision,
         FTextAlignment,  FTextPath,       FSymmetry,       FFrameVisibility,  FFrameFillColor,
         FFrameLineColor, FFrameFillStyle, FFrameLineStyle, FFrameHatchIndex,  FSeparator,
         FLineWidth,      FMarkerSize,     FTextSize,       FTextAngle,        FCharExpansion,
         FCharSpacing,    FRotation,       FXYScaling,      FInterlineSpacing, FFrameLineWidth,
         FXScaling,       FYScaling,       FSymbol,         FDetectability,    FVisibility,
         FHighlighting,   FPriority,       FObjectNumber,   FObjectName,       FSelectability,
         FMobility,       FResizing});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// The name of the first symbol entry; null when the list names none.
const char16_t* SymbolNameOf(const AttrList& list) {
    // A symbol entry with a null string yields an empty name, which keeps it apart from a list
    // with no symbol entry at all.
    for (const AttrEntry& e : list.entries)
        if (e.accepted && e.code == FSymbol) return e.values[0].s != nullptr ? e.values[0].s : u"";
    return nullptr;
}

// A loaded symbol is shared as it is; otherwise the drawing gets an empty one of its own,
// carrying the name when one was given.
Record* DrawingSymbol(const char16_t* name) {
    const bool named = name != nullptr && name[0] != 0;
    if (named) {
        Record* loaded = LoadSymbol(name);
        // Getting the engine's default symbol back counts as not found. The drawing then receives
        // a new empty symbol bearing the requested name, and the shared default is never tied to
        // it.
        if (loaded != nullptr && loaded != GetEngineDefaultSymbol()) return loaded;
    }
    Record* symbol = RecCreateFIGURINE();
    RecSetString(symbol, A_FIGURINE_NOM, named ? name : u"");
    return symbol;
}

bool IsBoundaryKind(int kind) {
    return kind == T_NOEUD || kind == T_DRAPEAU || kind == T_HABILLAGE;
}

// Stores the coefficient on each graphic of the object, then rebuilds what depends on it for nodes
// and flags. A drawing's graphic only takes the new value.
void ResizeBoundary(Record* common, double coefficient) {
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        RecSetDouble(g, A_OBJGRAPH_COEFCONTOUR, coefficient);
        const int type = RecGetInt(g, A_OBJGRAPH_TYPEGRAPH);
        if (type == T_NOEUD)
            RebuildNodeDependants(g);
        else if (type == T_DRAPEAU)
            RebuildFlagDependants(g);
    });
}

} // namespace
} // namespace vesk

using namespace vesk;

// Builds the object record, its drawing record and its graphics, applies the attribute list, and
// ties the symbol last. Returns null when the call is refused.
extern "C" VESK_API void* FCreateDrawing(double x, double y, ...) {
    va_list args;
    va_start(args, y);
    // The variable arguments are decoded here because va_start works only in the variadic function
    // itself, not in the lambda.
    const AttrList list = DecodeAttrListArgs(args, DrawingRules());
    va_end(args);
    return RunExport<void*>(u"FCreateDrawing", nullptr, [&](CallFrame& f) -> void* {
        f.Enter();
        f.CheckCurrentNet();
        if (f.Rejected() || !f.CheckFinite({x, y})) return nullptr;
        f.Journal({JournalDouble(x), JournalDouble(y)}, &list);
        Record* net = GetCurrentNet();
        // Tested again whatever CheckCurrentNet found, since the record created below needs an
        // existing net as its owner.
        if (!IsEngineOpen() || !IsRecordOfType(T_RESEAU, net)) return nullptr;

        Record* common = RecCreateOBJAPP(net);
        RecSetDouble(common, A_OBJAPP_X, x);
        RecSetDouble(common, A_OBJAPP_Y, y);
        RecSetInt(common, A_OBJAPP_TYPEAPP, T_HABILLAGE);
        // The default group's settings go in before the list is applied, so an attribute given by
        // the caller overrides the default.
        CopyGroupSettings(common, GetDefaultDrawingGroup());
        Record* drawing = RecCreateHABILLAGE(common);
        CreateObjectGraphics(common, nullptr);
        // The graphics must exist by now, as entries are applied to the object once it is
        // complete.
        for (const AttrEntry& e : list.entries)
            ApplyCreationEntry(common, e);

        const char16_t* name = SymbolNameOf(list);
        // The creation event carries the symbol only when a non-empty name was given. It is posted
        // before the symbol is loaded, so it reports the requested name even if no such symbol is
        // found.
        if (name != nullptr && name[0] != 0)
            f.PostEvent(net, kDrawingCreated,
                        {EventObject(drawing), EventDouble(x), EventDouble(y), EventInt(FSymbol),
                         EventString(name)});
        else
            f.PostEvent(net, kDrawingCreated,
                        {EventObject(drawing), EventDouble(x), EventDouble(y)});

        Record* symbol = DrawingSymbol(name);
        // Visibility is read only now because the list may have changed it. A hidden drawing
        // starts off screen instead of waiting to be drawn.
        const int status =
            RecGetInt(common, A_OBJAPP_VISIB) == 1 ? kGraphicNew : kGraphicHiddenOffScreen;
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, g);
            RecSetInt(g, A_OBJGRAPH_STATUT, status);
        });
        // These events follow the creation event, so a receiver knows the drawing before it hears
        // of its attributes.
        PostCreationAttributeEvents(drawing, list);
        return drawing;
    });
}

extern "C" VESK_API void FDeleteDrawing(void* drawing) {
    RunExport(u"FDeleteDrawing", [&](CallFrame& f) {
        f.Enter();
        f.CheckRecord(T_HABILLAGE, drawing, FERR_NO_SUCH_DRAWING);
        if (f.Rejected()) return;
        f.Journal({JournalObject(drawing)});
        // The handle is tested once more before the cast; a drawing already absent is passed over
        // without an error.
        if (!IsRecordOfType(T_HABILLAGE, drawing) || IsObjectAbsent(drawing)) return;
        Record* d = static_cast<Record*>(drawing);
        // Just one path runs: with some event enabled the deletion goes through the notification,
        // otherwise the cascade is called directly.
        if (GetEventMask() != 0)
            NotifyObjectDeleted(d, kDrawingDeleted);
        else
            DeleteDrawingCascade(d);
    });
}

extern "C" VESK_API void FMoveDrawing(void* drawing, double x, double y, ...) {
    va_list args;
    va_start(args, y);
    const AttrList list = DecodeAttrListArgs(args, MoveModeRules());
    va_end(args);
    RunExport(u"FMoveDrawing", [&](CallFrame& f) {
        f.Enter();
        f.CheckRecord(T_HABILLAGE, drawing, FERR_NO_SUCH_DRAWING);
        if (f.Rejected() || !f.CheckFinite({x, y})) return;
        const int mode = LeadingMoveMode(list, F_RELATIVE);
        f.Journal({JournalObject(drawing), JournalDouble(x), JournalDouble(y)}, &list);
        if (!IsRecordOfType(T_HABILLAGE, drawing) || IsObjectAbsent(drawing)) return;
        Record* d = static_cast<Record*>(drawing);
        Record* common = GetObjectCommonRecord(d);
        // Whatever is not F_ABSOLUTE counts as relative. For a drawing at x = 100, a given x of
        // 130 means dx = 30 in absolute mode and dx = 130 in relative mode.
        const bool absolute = mode == F_ABSOLUTE;
        const double dx = absolute ? x - RecGetDouble(common, A_OBJAPP_X) : x;
        const double dy = absolute ? y - RecGetDouble(common, A_OBJAPP_Y) : y;

        // The session is opened before the object is registered and moved, and the event is queued
        // before the commit. Keep this order when adding steps.
        MoveSession session;
        AddMovedObject(common);
        MoveDrawingGraphic(common, dx, dy);
        // The event reports x and y as the caller gave them, together with the mode, not the
        // computed shift.
        QueueMoveEvent(GetObjectNetForEvents(d), kDrawingMoved,
                       {EventMarker(), EventObject(d), EventDouble(x), EventDouble(y),
                        EventInt(FMoveMode), EventInt(mode)});
        session.Commit();
    });
}

extern "C" VESK_API void FResizeObjectBoundary(void* object, double coefficient) {
    // A null object is ignored without an error or a journal entry.
    if (object == nullptr) return;
    RunExport(u"FResizeObjectBoundary", [&](CallFrame& f) {
        f.Journal({JournalObject(object), JournalDouble(coefficient)});
        f.Enter();
        const bool group = IsRecordOfType(T_CLASSE, object);
        if (group)
            f.CheckRecord(T_CLASSE, object, FERR_NO_SUCH_OBJECT_OR_GROUP);
        else
            f.CheckObject(object, FERR_NO_SUCH_OBJECT_OR_GROUP);
        if (f.Rejected() || !f.CheckFinite({coefficient})) return;
        Record* r = static_cast<Record*>(object);
        // A group is judged by the type of object it holds, a single object by its own record tag.
        const int kind = group ? RecGetInt(r, A_CLASSE_TYPECL) : r->tag;
        if (!f.Check(IsBoundaryKind(kind), FERR_OBJECT_TYPE)) return;
        if (!IsBoundaryKind(kind) || IsObjectAbsent(object)) return;

        // A single object is wrapped in a list of one, so the loop below serves both cases.
        ResultCell* members =
            group ? GetGroupMembers(r) : MakeResultList({GetObjectCommonRecord(r)});
        for (ResultCell* c = members; c != nullptr; c = c->next) {
            Record* common = static_cast<Record*>(c->value);
            Record* specific = GetObjectSpecificRecord(common);
            // Members are tested one by one; an absent one is skipped without stopping the rest of
            // the group.
            if (specific == nullptr || !IsBoundaryKind(specific->tag) || IsObjectAbsent(specific))
                continue;
            ResizeBoundary(common, coefficient);
            // One event is posted for each object resized, even when the call named a group.
            f.PostEvent(GetObjectNetForEvents(specific), kBoundaryResized,
                        {EventMarker(), EventObject(specific), EventDouble(coefficient)});
        }
        // The list belongs to this function and is freed here. The early returns above come before
        // it is made.
        FreeResultList(members);
    });
}
