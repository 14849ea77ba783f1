// FCloseVesk.
#include "graph/open/engine_close.h"

#include <cstdlib>
#include <initializer_list>

#include "attributes/filters/filter_lookup.h"
#include "display/colour_table.h"
#include "display/devices/window/window_device.h"
#include "display/spaces/space_display.h"
#include "graph/create/owed_graphics.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "platform/gdi/text.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/engine_window.h"
#include "store/error_files.h"
#include "store/event.h"
#include "store/object_index.h"
#include "store/type_list.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

void DeleteAllOfType(int type) {
    while (Record* r = RecFirstOfType(type))
        RecDeleteRecord(r);
}

// Nets take their objects (and a link its points) with them; then spaces, groups, properties,
// legends, symbols and pattern models. Whatever is still on a type list after that belongs to
// no one any more, and nothing of this session may outlive it.
void DeleteAllRecords() {
    for (int type : {T_RESEAU, T_ESPACE, T_CLASSE, T_VARAPP, T_LEGENDE, T_FIGURINE, T_TYPEMOTIF})
        DeleteAllOfType(type);
    for (int type = 1; type <= kTypeCount; ++type)
        if (g_types[type].list != ListForm::None) DeleteAllOfType(type);
}

// Set by an exit handler registered after everything the first open made: a close after it
// may find that gone.
bool g_process_ending = false;

void SetFlag(int code, int value) {
    const DefaultRow& row = *FindDefaultRow(code);
    DefaultValue v = DefaultValueOf(row);
    v.i[0] = value;
    StoreDefaultValue(row, v);
}

} // namespace

void ReleaseEngine() {
    // Every object goes: the graphics still owed to it need not be made first.
    DropOwedGraphics();
    CloseErrorStreams();

    // Every backing goes before the records that name it, every window of the session with it.
    if (g_types[T_ESPACE].head != nullptr)
        for (Record* space = RecFirstOfType(T_ESPACE);
             space != nullptr && space != g_types[T_ESPACE].head;
             space = RecNextOfType(T_ESPACE, space))
            ReleaseSpaceDisplay(space);
    for (int number = 1; number < kMaxEngineWindows; ++number)
        DestroyEngineWindow(number);
    SetActiveEngineWindow(-1);
    CloseDisplayDevices();
    CloseSpaceDisplay();
    // Destroying the hidden window drops the engine messages still queued for it, so that no
    // event of this session reaches the next one.
    CloseEngineWindowClass();
    ResetColorTable();
    // The fonts loaded to measure texts go with the session.
    gdi::ReleaseFontResources();

    DeleteAllEvents();
    SetCurrentNet(nullptr);
    SetDefaultSpace(nullptr);
    // The schema is built by the open; before it there is no record to delete. Every indexed
    // record goes, so the indexes are emptied first rather than entry by entry.
    DropObjectIndexes();
    if (g_types[T_RESEAU].head != nullptr) DeleteAllRecords();

    ResetObjectIndexes();
    ForgetSymbolNames();
    ForgetFilterIndexes();
    ForgetPredefinedRecords();
    SetDefaultSymbolQuery(nullptr);

    SetFlag(1073, 1);
    SetFlag(1074, 1);
    SetEngineOpen(false);
}

void WatchProcessEnd() {
    static const bool watched = std::atexit([] { g_process_ending = true; }) == 0;
    (void)watched;
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FCloseVesk() {
    RunExport(u"FCloseVesk", [](CallFrame& f) {
        f.Journal({});
        if (!f.Enter()) return;
        // With argument checking off a closed engine is not tested for: there is nothing left
        // to release, but the close still turns checking and the journal back on.
        if (!IsEngineOpen()) {
            SetFlag(1073, 1);
            SetFlag(1074, 1);
            return;
        }
        if (g_process_ending) {
            // The rest goes with the process.
            CloseErrorStreams();
            SetEngineOpen(false);
            return;
        }
        ReleaseEngine();
    });
}
