/*
 * Owns the single state object that the window device draws from, and builds and tears down the
 * GDI objects in it. Opening first closes whatever was there, then makes the palette from the
 * colour table, creates the memory context and applies the default attributes. The palette is a
 * copy of the colour table, so a colour change reaches it only through a sync. Colours go out as
 * palette indices except on the printer and metafile contexts, which get red, green and blue.
 */
#include "display/devices/window/window_state.h"

#include <array>

#include "display/colour_table.h"
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "graph/graphic_status_chain.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/objects.h"
#include "store/engine_window.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr std::size_t kInitialPointBuffer = 1024;

std::array<PointMarkerSettings, 4> g_point_markers{};

gdi::PaletteEntry PaletteEntryOf(int index) {
    const ColorEntry* c = GetColorEntry(index);
    return {c->red, c->green, c->blue, 0};
}

} // namespace

WindowDeviceState& WindowDevice() {
    static WindowDeviceState state;
    return state;
}

gdi::HPALETTE GetEnginePalette() {
    return WindowDevice().palette;
}

// An index within the table updates that one entry; an index outside it, such as -1, copies the
// whole table again. Before the palette exists there is nothing to update.
void SyncWindowPalette(int index) {
    const gdi::HPALETTE palette = WindowDevice().palette;
    if (palette == 0) return;
    if (index >= 0 && index < kColorCount) {
        const gdi::PaletteEntry entry = PaletteEntryOf(index);
        gdi::SetPaletteEntries(palette, index, std::span(&entry, 1));
        return;
    }
    std::array<gdi::PaletteEntry, kColorCount> entries;
    for (int i = 0; i < kColorCount; ++i)
        entries[static_cast<std::size_t>(i)] = PaletteEntryOf(i);
    gdi::SetPaletteEntries(palette, 0, entries);
}

bool IsRgbTarget(gdi::HDC dc) {
    const WindowDeviceState& s = WindowDevice();
    // The printer and metafile contexts are 0 while unused, so a null context would match them
    // without the first test.
    return dc != 0 && (dc == s.printerDc || dc == s.metafileDc);
}

gdi::COLORREF DeviceColor(int index, gdi::HDC target) {
    if (!IsRgbTarget(target)) return gdi::PALETTEINDEX(index);
    const ColorEntry* c = GetColorEntry(index);
    return c != nullptr ? gdi::RGB(c->red, c->green, c->blue) : gdi::RGB(0, 0, 0);
}

void InitDisplayDevices() {
    InitEngineWindowClass();
    // Closing first frees the objects of an earlier opening, whose handles would otherwise be
    // overwritten below.
    CloseDisplayDevices();
    WindowDeviceState& s = WindowDevice();
    ResetGraphicAttributes();
    ResetWindowTables();
    std::array<gdi::PaletteEntry, kColorCount> entries;
    for (int i = 0; i < kColorCount; ++i)
        entries[static_cast<std::size_t>(i)] = PaletteEntryOf(i);
    s.palette = gdi::CreatePalette(entries);
    s.pixels.resize(kInitialPointBuffer);
    s.memoryDc = gdi::CreateCompatibleDC(gdi::GetScreenDC());
    // The net is drawn with smooth edges; a tool's XOR feedback stays hard-edged on its own.
    gdi::SetSmoothing(s.memoryDc, true);
    g_point_markers.fill(PointMarkerSettings{});
    // The pens and brushes start from the default attributes, as the block does.
    SetGraphicState(DefaultGraphicAttributes(), nullptr);
    WindowSetMarkColor(DefaultGraphicAttributes().markColor);
}

void CloseDisplayDevices() {
    WindowDeviceState& s = WindowDevice();
    // The kept pens and brushes go first, while the memory context and the map of their handles
    // still exist. The palette follows the context because GDI does not delete a palette that is
    // still selected.
    ReleaseKeptObjects();
    if (s.memoryDc != 0) gdi::DeleteDC(s.memoryDc);
    if (s.palette != 0) gdi::DeleteObject(s.palette);
    if (s.passClip != 0) gdi::DeleteObject(s.passClip);
    if (s.metafileDc != 0) gdi::DeleteEnhMetaFile(gdi::CloseEnhMetaFile(s.metafileDc));
    // The test context is not made here, so it is carried across the reset and a new opening still
    // uses it.
    const gdi::HDC test = s.testDc;
    s = WindowDeviceState{};
    s.testDc = test;
    ResetWindowTables();
}

// The buffer grows here and is not shrunk, so the pointer holds only until a larger request moves
// the storage.
gdi::Point* ReservePointBuffer(std::size_t count) {
    std::vector<gdi::Point>& buffer = WindowDevice().pixels;
    if (buffer.size() < count) buffer.resize(count);
    return buffer.data();
}

Record* GetCurrentDrawingSpace() {
    return WindowDevice().currentSpace;
}

void SetCurrentDrawingSpace(Record* space) {
    WindowDevice().currentSpace = space;
}

const Record* CurrentWindowRecord() {
    Record* space = WindowDevice().currentSpace;
    return space != nullptr ? FirstMemberOrNull(R_ESPACE_NUMFEN, space) : nullptr;
}

double GetDeviceScaleFactor() {
    return WindowDevice().scale;
}

bool IsPrintingOrRecording() {
    const WindowDeviceState& s = WindowDevice();
    return s.printerDc != 0 || s.metafileMode;
}

PointMarkerSettings& GetPointMarkerSettings(int kind) {
    // The mask folds any kind onto the four entries: 5 uses entry 1 and -1 uses entry 3.
    return g_point_markers[static_cast<std::size_t>(kind & 3)];
}

bool WindowDrawsSmooth() {
    const WindowDeviceState& s = WindowDevice();
    const gdi::HDC dc = s.testDc != 0 ? s.testDc : s.memoryDc;
    return dc != 0 && gdi::GetSmoothing(dc);
}

void SetWindowDeviceTestContext(gdi::HDC dc) {
    DropHeldContext();
    WindowDevice().testDc = dc;
}

} // namespace vesk
