// Creating and deleting spaces.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <vector>

#include "display/devices/device_dispatch.h"
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "display/interaction/selection.h"
#include "display/interaction/space_redraw.h"
#include "display/render/graphic_object.h"
#include "display/spaces/spaces.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/predefined.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/error_report.h"
#include "store/event_dispatch.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Both objects are static because the rules hold a pointer to the accepted set, which must live as
// long as they do. They are built on the first call and shared after that.
const AttrDecodeRules& SpaceRules() {
    static const AttrCodeSet accepted =
        MakeAttrCodeSet({FSymbolScaling, FLabelScaling, FWindowNumber, FSpaceProjection,
                         FBackgroundColor, FObjectNumber, FObjectName, FNotes});
    static const AttrDecodeRules rules{.accepted = &accepted, .extra = kSpaceExtraCodes};
    return rules;
}

// The default space's procedures follow every new space, in the same order.
void InheritDefaultProcedures(Record* space) {
    Record* source = GetDefaultSpace();
    // Without a default space there is nothing to inherit, and the new space stays as it was
    // created.
    if (source == nullptr) return;
    RecSetPointer(space, A_ESPACE_MASQUETRAITDEF, RecGetPointer(source, A_ESPACE_MASQUETRAITDEF));
    std::vector<Record*> procedures;
    // The procedures are gathered first, so the walk over the source's chain has ended before any
    // registration makes new records.
    ForEachMember(R_ESPACE_TRAITEMENT, source, [&](Record* p) { procedures.push_back(p); });
    // Each registration goes after those of its priority, so the source's order is kept.
    for (Record* p : procedures)
        RegisterEventProcedure(
            space, RecGetInt(p, A_TRAITEMENT_MASQUEEVT), RecGetInt(p, A_TRAITEMENT_PRIORITE),
            reinterpret_cast<FEventProcedure>(RecGetPointer(p, A_TRAITEMENT_FONCTION)),
            RecGetPointer(p, A_TRAITEMENT_PARAM));
}

// Each pass reads the first image again, because deleting it takes it off the chain. The symbol
// must be looked up before the image goes, since the image is the way to it. With two images of
// one symbol, the first pass still finds a user and keeps the symbol; the second finds none and
// deletes it if it is disposable.
void DeleteVectorImages(Record* space) {
    while (Record* image = FirstMemberOrNull(R_ESPACE_FONDPLAN, space)) {
        Record* symbol = RecGetOwner(R_FIGURINE_FONDPLAN, image);
        RecDeleteRecord(image);
        if (symbol != nullptr && FirstMemberOrNull(R_FIGURINE_FONDPLAN, symbol) == nullptr &&
            IsSymbolDisposable(symbol))
            RecDeleteRecord(symbol);
    }
}

} // namespace

SpaceRect SpaceExtent(const Record* space) {
    return {RecGetDouble(space, A_ESPACE_XMIN), RecGetDouble(space, A_ESPACE_XMAX),
            RecGetDouble(space, A_ESPACE_YMIN), RecGetDouble(space, A_ESPACE_YMAX)};
}

// Absolute values let an extent run in either direction. For an extent of 0 to 200 by 0 to 100
// shown whole, precision is 0.01 * 100 = 1 and dimension is 200. Zooming in to 50 by 25 lowers the
// precision to 0.25 but leaves the dimension at 200. A space without a slot is measured by its
// extent alone.
void UpdateSpacePrecision(Record* space) {
    const SpaceSlot* slot = SlotOfSpace(space);
    const SpaceRect extent = SpaceExtent(space);
    const SpaceRect shown = slot != nullptr ? slot->window : extent;
    RecSetDouble(space, A_ESPACE_PRECISION,
                 0.01 * std::min(std::abs(shown[1] - shown[0]), std::abs(shown[3] - shown[2])));
    RecSetDouble(space, A_ESPACE_DIMENSION,
                 std::max(std::abs(extent[1] - extent[0]), std::abs(extent[3] - extent[2])));
}

// The smaller of the two scalings is taken, so the symbol keeps within the ratio in both
// directions. With an extent of 1000 by 500, a ratio of 0.1 and a symbol of 20 by 20, the
// candidates are 5 and 2.5, and 2.5 is stored. On false, the output is left unwritten, so callers
// must test the result before reading it.
bool SymbolScalingForRatio(const SpaceRect& extent, double ratio, double* scaling) {
    Record* group = GetDefaultNodeGroup();
    Record* symbol = group != nullptr ? RecGetOwner(R_FIGURINE_CLASSE, group) : nullptr;
    if (symbol == nullptr) return false;
    const double w = RecGetDouble(symbol, A_FIGURINE_XMAX) - RecGetDouble(symbol, A_FIGURINE_XMIN);
    const double h = RecGetDouble(symbol, A_FIGURINE_YMAX) - RecGetDouble(symbol, A_FIGURINE_YMIN);
    // A symbol without extent gives no ratio.
    if (w == 0 || h == 0) return false;
    *scaling = std::min((extent[1] - extent[0]) * ratio / w, (extent[3] - extent[2]) * ratio / h);
    return true;
}

// The result tells whether the code belongs to this group, not whether the space changed: a null
// name still gives true.
bool ApplySharedSpaceEntry(Record* space, const AttrEntry& e) {
    const AttrListValue& v = e.values[0];
    switch (e.code) {
    case FObjectNumber:
        RecSetInt(space, A_ESPACE_NUM, v.i);
        return true;
    case FObjectName:
        // A null text names nothing: the space keeps the text it has.
        if (v.s != nullptr) RecSetString(space, A_ESPACE_NOM, v.s);
        return true;
    case FNotes:
        if (v.s != nullptr) RecSetString(space, A_ESPACE_LIBELLE, v.s);
        return true;
    case kSymbolPaperScale:
        RecSetDouble(space, A_ESPACE_ECHELLEPAPIERFIG, v.d);
        return true;
    case kLabelPaperScale:
        RecSetDouble(space, A_ESPACE_ECHELLEPAPIERTEXTE, v.d);
        return true;
    case kPaperScale:
        RecSetDouble(space, A_ESPACE_ECHELLEPAPIER, v.d);
        return true;
    default:
        return false;
    }
}

// The number is stored as given, so the caller has to test it with IsWindowNumber first, as
// FCreateSpace does.
Record* BindSpaceToWindow(Record* space, int number) {
    Record* record = RecCreateNUMFEN(space);
    RecSetInt(record, A_NUMFEN_NUM, number);
    RecSetInt(record, A_NUMFEN_SSWIN, 0);
    return record;
}

// The backing is released first, while the record it is found through still exists.
void UnbindWindowRecord(Record* windowRecord) {
    ReleaseWindowBacking(windowRecord);
    RecDeleteRecord(windowRecord);
}

void RedrawWholeSpace(Record* space) {
    BeginDeviceDrawing(space);
    MarkSpaceForRedraw(space);
    RedrawSpaceContents(space);
    EndDeviceDrawing(space);
}

// The space record goes last, because every step before it reads the space: its chains of images,
// graphics and windows, and its slot number. The loops fetch the first member anew each time,
// since the one they held has just been deleted.
void DeleteSpaceRecord(Record* space) {
    ForgetSelectionSpace(space);
    while (Record* image = FirstMemberOrNull(R_ESPACE_IMAGE, space))
        RecDeleteRecord(image);
    while (Record* graphic = FirstMemberOrNull(R_ESPACE_OBJGRAPH, space))
        DeleteGraphicObject(graphic);
    DeleteVectorImages(space);
    // A number outside 1 to 99 is ignored, so a space that holds no slot passes through here too.
    FreeSpaceSlot(RecGetInt(space, A_ESPACE_NUMTRANS));
    ForEachMember(R_ESPACE_NUMFEN, space, [](Record* w) { ReleaseWindowBacking(w); });
    RecDeleteRecord(space);
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateSpace(double xmin, double xmax, double ymin, double ymax, ...) {
    va_list args;
    va_start(args, ymax);
    // The variable arguments can only be started in the variadic function itself, so they are
    // decoded before the lambda runs.
    const AttrList list = DecodeAttrListArgs(args, SpaceRules());
    va_end(args);
    return RunExport<void*>(u"FCreateSpace", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        if (!f.CheckFinite({xmin, xmax, ymin, ymax})) return nullptr;
        // The call is journalled once its numbers are known to be finite, but before the extent
        // and window numbers are checked.
        f.Journal(
            {JournalDouble(xmin), JournalDouble(xmax), JournalDouble(ymin), JournalDouble(ymax)},
            &list);
        f.Check(xmin != xmax && ymin != ymax, FERR_USER_COORDINATES);
        for (const AttrEntry& e : list.entries)
            if (e.accepted && e.code == FWindowNumber)
                f.Check(IsWindowNumber(e.values[0].i), FERR_WINDOW_NUMBER);
        // A world without width or height can never be projected.
        if (f.Rejected() || xmin == xmax || ymin == ymax || !IsEngineOpen()) return nullptr;
        // The slot is taken before any record is made, so a full table returns null with nothing
        // to undo.
        const int slotNumber = TakeSpaceSlot();
        if (slotNumber == 0) return nullptr;
        SpaceSlot& slot = *GetSpaceSlot(slotNumber);
        const SpaceRect extent{xmin, xmax, ymin, ymax};

        Record* space = RecCreateESPACE();
        // Defaults are written before the list is read, so that accepted entries overwrite them.
        RecSetDouble(space, A_ESPACE_TAILLEFIG, DefaultDouble(FSymbolScaling));
        RecSetDouble(space, A_ESPACE_TAILLETEXTE, 1.0);
        RecSetDouble(space, A_ESPACE_ZOOML, 1.0);
        RecSetDouble(space, A_ESPACE_ZOOMP, 1.0);
        RecSetInt(space, A_ESPACE_ZOOME, 0);
        RecSetString(space, A_ESPACE_NOM, u"");
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) continue;
            const AttrListValue& v = e.values[0];
            switch (e.code) {
            case FSymbolScaling:
                RecSetDouble(space, A_ESPACE_TAILLEFIG, v.d);
                break;
            case FLabelScaling:
                RecSetDouble(space, A_ESPACE_TAILLETEXTE, v.d);
                break;
            case kSymbolRatio:
                // When no scaling can be worked out, the symbol scaling already stored stays. This
                // entry and FSymbolScaling write the same field, so the later one in the list
                // wins.
                if (double s; SymbolScalingForRatio(extent, v.d, &s))
                    RecSetDouble(space, A_ESPACE_TAILLEFIG, s);
                break;
            case FWindowNumber:
                if (IsWindowNumber(v.i)) BindSpaceToWindow(space, v.i);
                break;
            case FSpaceProjection:
                slot.viewport = {v.d, e.values[1].d, e.values[2].d, e.values[3].d};
                break;
            case FBackgroundColor:
                slot.background = v.i;
                break;
            default:
                ApplySharedSpaceEntry(space, e);
                break;
            }
        }
        // TakeSpaceSlot cleared the slot, so its window is all 0 until this line.
        // UpdateSpacePrecision finds the slot through NUMTRANS and would turn those zeros into a
        // precision of 0, so the window, the slot number and the extent must all be set before it
        // is called.
        slot.window = extent;
        RecSetInt(space, A_ESPACE_NUMTRANS, slotNumber);
        RecSetDouble(space, A_ESPACE_XMIN, xmin);
        RecSetDouble(space, A_ESPACE_XMAX, xmax);
        RecSetDouble(space, A_ESPACE_YMIN, ymin);
        RecSetDouble(space, A_ESPACE_YMAX, ymax);
        UpdateSpacePrecision(space);
        InheritDefaultProcedures(space);
        return space;
    });
}

extern "C" VESK_API int FDeleteSpace(void* space) {
    return RunExport<int>(u"FDeleteSpace", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return 0;
        // The default space holds the master graphics that MakeGraphicCopy copies into other
        // spaces, so it cannot be deleted by this call.
        if (!f.Check(space != GetDefaultSpace(), FERR_DEFAULT_SPACE)) return 0;
        f.Journal({JournalObject(space)});
        // Both conditions are tested again on their own, so the cast and the deletion do not rest
        // on the answers of the checks above.
        if (!IsRecordOfType(T_ESPACE, space) || space == GetDefaultSpace()) return 0;
        DeleteSpaceRecord(static_cast<Record*>(space));
        return 1;
    });
}
