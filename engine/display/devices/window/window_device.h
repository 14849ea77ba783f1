// The window device: spaces drawn into off-screen backings through GDI and copied to their
// windows (only the refresh rectangle once drawn), or recorded into an enhanced metafile, or
// drawn on the printer's context.
#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string_view>

#include "display/devices/device_dispatch.h"
#include "display/devices/window/window_table.h"
#include "display/text_extent.h"
#include "platform/gdi/types.h"
#include "platform/win/types.h"
#include "store/attr_list.h"
#include "store/record.h"

namespace vesk {

// Palette, memory context, point buffers and tables at engine open; released at close.
void InitDisplayDevices();
void CloseDisplayDevices();

gdi::HPALETTE GetEnginePalette();
// Brings the palette entry (-1: every entry) in line with the colour table.
void SyncWindowPalette(int index);

// Kind flags of PrepareDrawingContext.
inline constexpr int kLinePen = 1;
inline constexpr int kTextContext = 2;
inline constexpr int kFillBrush = 4;
inline constexpr int kOnWindow = 8;
inline constexpr int kMarkerPen = 16;
inline constexpr int kMarkPen = 32;
inline constexpr int kLabelText = 64;

struct DrawingContext {
    gdi::HDC dc = 0;
    win::Hwnd window = 0; // set for a context on the window itself
    gdi::HGDIOBJ oldPen = 0, oldBrush = 0, oldFont = 0, oldBitmap = 0, oldPalette = 0;
    gdi::HGDIOBJ pen = 0, brush = 0, font = 0;
    gdi::COLORREF oldTextColor = 0;
    bool memory = false;
    bool held = false; // the memory context kept prepared: releasing it only frees the bitmap
    explicit operator bool() const { return dc != 0; }
};

// The context a window-number record draws on, with the pen, brush or font of the kind; none
// when nothing is to be drawn (a record that is not the printed or recorded window, text too
// small to read).
DrawingContext PrepareDrawingContext(const Record* numfen, int kind);
void ReleaseDrawingContext(const Record* numfen, DrawingContext& dc);
// Gives the memory context back its own selections after held drawing calls; the kept pens
// and brushes stay. Called at the end of drawing and before other drawing on the memory
// context selects its own.
void DropHeldContext();
// Drops the held context and deletes the kept pens and brushes.
void ReleaseKeptObjects();

// Flags of WorldToPixels.
inline constexpr int kCullForMetafile = 1;
inline constexpr int kWindowCoordinates = 8;
// Converts world points with the record's projection (or the device transform of a metafile
// being recorded); returns the number of pixel points written.
int WorldToPixels(const Record* numfen, std::span<const Point> world, gdi::Point* out, int flags);
// Room for at least that many pixel points in the shared buffer, which only grows.
gdi::Point* ReservePointBuffer(std::size_t count);

// Adds a backing pixel to the refresh rectangle; 1 when the whole backing is now to be
// repainted, else 0.
int AddRefreshPoint(const Record* numfen, int x, int y);
void FlushRefreshRectangle(const Record* numfen);

// Makes the backing of a window-number record: a screen-compatible bitmap at (left, top) of
// the client area, filled with the colour when it is 0 or more; SSWIN takes its entry.
void CreateWindowBacking(Record* numfen, int left, int top, int width, int height, int color);
const Backing* GetWindowBacking(const Record* numfen);
void FillWindowBacking(Record* numfen, int color);
void ClearSpaceBackground(Record* space);
// Fills backing pixels (right and bottom excluded) with the colour and adds them to what the
// window is refreshed from.
void ClearBackingArea(Record* numfen, const gdi::Rect& area, int color);
// Cuts every drawing on the backings to the area until it is called with null.
void SetPassClip(const gdi::Rect* area);
void ReleaseWindowBacking(Record* numfen);
void ReleaseSpaceDisplay(Record* space);
// Frees the backing of an adopted window without filling or repainting it.
void ReleaseAdoptedWindowBacking(Record* numfen);
void RefreshEngineWindow(int number, int color);
void DestroyEngineWindow(int number);

// Projects the space onto its window and makes its backing when it has none.
void BeginWindowDrawing(Record* space);

// The space being drawn and its window-number record.
Record* GetCurrentDrawingSpace();
void SetCurrentDrawingSpace(Record* space);
const Record* CurrentWindowRecord();
// Hundredths of a millimetre (metafile) or tenths (printer) per screen pixel; 1.0 on the screen.
double GetDeviceScaleFactor();
bool IsPrintingOrRecording();

// The window implementations of the dispatch layer.
bool WindowCreateDeviceWindow(const DeviceWindowRequest& request);
void WindowEndDrawing(Record* space);
void WindowDrawPolyline(const Record* item, const PlacementTransform& t);
void WindowDrawPointChainPolyline(const Record* item, const PlacementTransform& t);
void WindowDrawMarkers(const Record* item, const PlacementTransform& t);
void WindowDrawPolygon(const Record* item, const PlacementTransform& t);
void WindowDrawRectangle(const Record* item, const PlacementTransform& t);
void WindowDrawCircle(const Record* item, const PlacementTransform& t);
void WindowDrawOpenArc(const Record* item, const PlacementTransform& t);
void WindowDrawClosedArc(const Record* item, const PlacementTransform& t);
void WindowDrawPointMarker(int kind, const Record* point, const PlacementTransform& t);
void WindowDrawWindowPolygon(const Point* points, int count, const PlacementTransform& t);
void WindowDrawSelectionHandles(int mode, int count, const Point* points);
void WindowExtendRefreshArea(double x1, double y1, double x2, double y2);
void WindowDrawTextItem(const Record* item, const PlacementTransform& t);
void WindowDrawLabelText(const Record* label, const PlacementTransform& t);

// The window setters: each stores its word of the current block and the GDI setting made from
// it.
void WindowSetLineColor(int index);
void WindowSetLineStyle(int style);
void WindowSetLineWidth(double width);
void WindowSetMarkerColor(int index);
void WindowSetFillColor(int index);
void WindowSetFillStyle(int style);
void WindowSetHatchIndex(int index);
void WindowSetTextOrientation(double x, double y, const PlacementTransform& t);
void WindowSetMarkColor(int index);

// The box of a text drawn with the attributes of the block and the placement, relative to its
// anchor in the world units of the space (or scaled from 14 pixels without one): the corners
// (xmin, ymin), (xmax, ymin), (xmax, ymax), (xmin, ymax), turned by the placed orientation
// for the rotating precisions. The current attributes are not touched.
std::array<TextCorner, 4> GetTextExtent(std::u16string_view text, const Record* space,
                                        const PlacementTransform& t,
                                        const GraphicAttributes& block);

// The four special points of symbols, each drawn with its own marker when its display is on.
enum PointMarkerKind { kAttachPoint, kConnectionPoint, kPolePoint, kIntermediatePoint };
struct PointMarkerSettings {
    int type = 1;
    int color = 0;
    bool shown = false;
    double size = 1.0;
};
PointMarkerSettings& GetPointMarkerSettings(int kind);

// Rubber lines of the tools: a grey exclusive-or pen on the window itself; drawing the same
// polyline twice restores the window.
void DrawXorPolyline(Record* space, int style, std::span<const Point> points);

// Starts recording the space's window into an enhanced metafile (in memory without a file).
// False when no recording started: the window has no visible area or the file cannot be made.
bool BeginMetafile(Record* space, int number, const std::filesystem::path& file, double x1,
                   double y1, double x2, double y2);
// Ends the recording: without a file the clipboard takes the metafile; when the clipboard
// cannot be opened the metafile is deleted and the clipboard left as it was. False then.
bool CopyMetafileToClipboard(Record* space, const std::filesystem::path& file);

// Timer 1 of the space's window (of the hidden window without a space): a count of 0 stops
// it, any other count starts it with the interval (0xFFFFFFFF: for ever).
void SetWindowTimer(Record* space, std::uint32_t interval, std::uint32_t count);
inline constexpr std::uintptr_t kEngineTimerId = 1;
inline constexpr std::uint32_t kTimerForEver = 0xFFFFFFFFu;
// A tick of timer 1 of the window of that reference number: counted down, and the timer
// stopped at 0.
void CountTimerTick(win::Hwnd hwnd, int number);

// Adapts the space to its window's new client size: code 1124 with a mode (32, 34, 12, 14 or
// 2094 keep that corner or the centre of the world window), 1125 without one. The list has
// passed the checks of FResizeSpace.
void ResizeDeviceWindow(Record* space, const AttrList& list);

// The window-number record of a window whose backing holds the client pixel (bounds
// inclusive; (-1, -1) takes the window's first), and its space with the window's number (-1
// for a window that is not an engine window).
Record* FindWindowRecordAtPoint(win::Hwnd hwnd, int x, int y);
Record* FindSpaceAtWindowPoint(win::Hwnd hwnd, int x, int y, int* number);
// A client pixel of the first space's window as a pixel of the second's; unchanged when either
// has no window.
void MapWindowPointBetweenSpaces(Record* from, Record* to, int* x, int* y);
void GetDeviceScreenSize(int* width, int* height);
int GetWindowBackgroundColor(int number);

// The paint handling of an engine window (-1: not in the window table, only validated).
void PaintEngineWindow(win::Hwnd hwnd, int number, bool nonClient);

// Whether the net is drawn with smooth edges: then what is drawn over in the background colour
// leaves a trace of its edges, and a change is drawn over a cleared backing instead.
bool WindowDrawsSmooth();

// Test hook: drawing that would go to the memory context goes to this context instead
// (0: back to the memory context).
void SetWindowDeviceTestContext(gdi::HDC dc);

} // namespace vesk
