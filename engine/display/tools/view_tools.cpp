// The view tools: panning by dragging, zooming into a box or around a click, zooming out around
// a click or continuously while dragging away from the pressed point. Each keeps one gesture,
// engine-wide, and changes the view only through FZoomIn.
#include <cmath>
#include <cstdint>

#include "display/spaces/projection.h"
#include "display/tools/tool_conventions.h"
#include "display/tools/tool_preferences.h"
#include "display/tools/tools.h"
#include "store/record_attribute.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kStandardZoom = 2056;
constexpr double kDefaultZoomRate = 0.5;
// Pan steps come at most once in this many milliseconds of event time, and more than
// kPanInterval - 1 after the last one.
constexpr std::uint32_t kPanInterval = 121;
// Zoom-out factor per pixel dragged from the press.
constexpr double kZoomOutPerPixel = 0.02;

bool IsMove(const FEventBlock& b) {
    return b.kind == F_EVENT_MOUSE_MOVED;
}
bool IsPress(const FEventBlock& b) {
    return b.kind == F_EVENT_BUTTON_PRESSED;
}
bool IsRelease(const FEventBlock& b) {
    return b.kind == F_EVENT_BUTTON_RELEASED;
}
// The events after which a rubber band is drawn again or no longer wanted.
bool EndsOrRedrawsBand(const FEventBlock& b) {
    return IsPress(b) || IsRelease(b) || IsMove(b) || (b.kind & kToolAbortKinds) != 0;
}

// The zoom tools answer to the left button only, whatever the preferences say.
bool ZoomToolIgnores(const FEventBlock& b) {
    if (IsMove(b)) return b.space == nullptr || (b.state & HeldBitOfButton(kLeftButton)) == 0;
    if (IsPress(b)) return b.space == nullptr || b.button != kLeftButton;
    return false;
}

int ZoomModeOf(int bit) {
    return ToolPreferenceInt(bit, FZoomMode, kStandardZoom);
}

// A rate of zero or less would divide by zero or turn the view over: the default then.
double ZoomRateOf(int bit) {
    const double r = ToolPreferenceReal(bit, FZoomRate, kDefaultZoomRate);
    return r > 0 ? r : kDefaultZoomRate;
}

void ZoomTo(Record* space, const ViewBounds& v, int mode) {
    FZoomIn(space, v.left, v.right, v.bottom, v.top, FZoomMode, mode, 0);
}

// ---- PanViewTool ----

struct PanGesture {
    GestureAnchor anchor;
    bool dragging = false;
    bool moved = false;
    int pixelX = 0, pixelY = 0;
    std::uint32_t time = 0;
    ViewBounds view;
};
PanGesture g_pan;

void PanStep(const FEventBlock& b) {
    PanGesture& g = g_pan;
    if (!(g.dragging || g.moved) || !g.anchor.InSpace(b)) return;
    if (b.time - g.time < kPanInterval) return;
    if (b.pixelX == g.pixelX && b.pixelY == g.pixelY) return;
    const Record* window = SpaceWindowRecord(g.anchor.space);
    if (window == nullptr) return;
    const double a = RecGetDouble(window, A_NUMFEN_A), c = RecGetDouble(window, A_NUMFEN_C);
    if (a == 0 || c == 0) return;
    const double dx = (b.pixelX - g.pixelX) / a;
    // The y scale is negative: pixel rows grow downwards.
    const double dy = (g.pixelY - b.pixelY) / -c;
    g.view.left -= dx;
    g.view.right -= dx;
    g.view.bottom -= dy;
    g.view.top -= dy;
    FZoomIn(g.anchor.space, g.view.left, g.view.right, g.view.bottom, g.view.top, 0);
    g.pixelX = b.pixelX;
    g.pixelY = b.pixelY;
    g.time = b.time;
    if (g.dragging) {
        g.dragging = false;
        g.moved = true;
    }
}

// ---- ZoomInTool ----

struct ZoomInGesture {
    GestureAnchor anchor;
    bool started = false;
    Point corner;
    RubberBand box;
};
ZoomInGesture g_zoom_in;

void ZoomInRelease(const FEventBlock& b, bool boxWasDrawn) {
    ZoomInGesture& g = g_zoom_in;
    const bool counts = b.button == kLeftButton && g.started && g.anchor.InSpace(b);
    g.started = false;
    if (!counts) return;
    const int mode = ZoomModeOf(kZoomInBit);
    const Point p{b.x, b.y};
    // A release on the press's x or y spans no box: it counts as a click.
    if (boxWasDrawn && p.x != g.corner.x && p.y != g.corner.y) {
        FZoomIn(g.anchor.space, g.corner.x, p.x, g.corner.y, p.y, FZoomMode, mode, 0);
        return;
    }
    const double r = ZoomRateOf(kZoomInBit);
    const ViewBounds v = ReadViewBounds(g.anchor.space);
    ZoomTo(g.anchor.space,
           {p.x - (p.x - v.left) * r, p.x + (v.right - p.x) * r, p.y - (p.y - v.bottom) * r,
            p.y + (v.top - p.y) * r},
           mode);
}

// ---- ZoomOutTool ----

struct ZoomOutGesture {
    GestureAnchor anchor;
    bool started = false;
    bool moved = false;
    Point pressed;
    int pressX = 0, pressY = 0;
    int lastX = 0, lastY = 0;
    ViewBounds view;
    RubberBand line;
};
ZoomOutGesture g_zoom_out;

ViewBounds ScaledAround(Point c, const ViewBounds& v, double f) {
    return {c.x - (c.x - v.left) * f, c.x + (v.right - c.x) * f, c.y - (c.y - v.bottom) * f,
            c.y + (v.top - c.y) * f};
}

void ZoomOutMove(const FEventBlock& b) {
    ZoomOutGesture& g = g_zoom_out;
    if (!g.started || !g.anchor.InSpace(b)) return;
    if (b.pixelX == g.lastX && b.pixelY == g.lastY) return;
    g.lastX = b.pixelX;
    g.lastY = b.pixelY;
    const double f = 1.0 + kZoomOutPerPixel * std::hypot(b.pixelX - g.pressX, b.pixelY - g.pressY);
    ZoomTo(g.anchor.space, ScaledAround(g.pressed, g.view, f), ZoomModeOf(kZoomOutBit));
    // The line runs from the pressed point to the point now under the pointer.
    Point end{};
    FConvertPixelToPoint(g.anchor.space, b.pixelX, b.pixelY, &end.x, &end.y);
    const Point line[] = {g.pressed, end};
    g.line.Draw(g.anchor.space, line);
    g.moved = true;
}

void ZoomOutRelease(const FEventBlock& b) {
    ZoomOutGesture& g = g_zoom_out;
    const bool click = b.button == kLeftButton && g.started && !g.moved && g.anchor.InSpace(b);
    g.started = false;
    g.moved = false;
    if (!click) return;
    const double r = ZoomRateOf(kZoomOutBit);
    ZoomTo(g.anchor.space, ScaledAround({b.x, b.y}, g.view, 1.0 / r), ZoomModeOf(kZoomOutBit));
}

} // namespace

int PanViewTool(FEventBlock* block, void*) {
    const FEventBlock& b = *block;
    SetToolCursor(b, kPanCursor);
    PanGesture& g = g_pan;
    if (IsMove(b)) {
        if (g.anchor.Follows(b)) PanStep(b);
        return 0;
    }
    if (IsPress(b) || IsRelease(b)) {
        const int button = ToolMouseButton(kPanViewBit);
        if (b.space == nullptr || b.button != button) return 0;
        g.anchor.heldBit = HeldBitOfButton(button);
        if (IsPress(b)) {
            g.dragging = true;
            g.moved = false;
            g.anchor.Start(b);
            g.time = b.time;
            g.pixelX = b.pixelX;
            g.pixelY = b.pixelY;
            g.view = ReadViewBounds(b.space);
        } else {
            g.dragging = g.moved = false;
        }
        return 0;
    }
    if (g.anchor.Aborts(b)) g.dragging = g.moved = false;
    return 0;
}

int ZoomInTool(FEventBlock* block, void*) {
    const FEventBlock& b = *block;
    SetToolCursor(b, kZoomInCursor);
    ZoomInGesture& g = g_zoom_in;
    if (ZoomToolIgnores(b)) return 0;
    const bool boxWasDrawn = g.box.Drawn();
    if (EndsOrRedrawsBand(b)) g.box.Erase();
    if (IsPress(b)) {
        g.started = true;
        g.corner = {b.x, b.y};
        g.anchor.Start(b);
    } else if (IsMove(b)) {
        if (g.started && g.anchor.InSpace(b) && b.x != g.corner.x && b.y != g.corner.y)
            g.box.Draw(g.anchor.space, BoxOutline(g.corner, {b.x, b.y}));
    } else if (IsRelease(b)) {
        ZoomInRelease(b, boxWasDrawn);
    } else if (g.anchor.Aborts(b)) {
        g.started = false;
    }
    return 0;
}

int ZoomOutTool(FEventBlock* block, void*) {
    const FEventBlock& b = *block;
    SetToolCursor(b, kZoomOutCursor);
    ZoomOutGesture& g = g_zoom_out;
    if (ZoomToolIgnores(b)) return 0;
    if (EndsOrRedrawsBand(b)) g.line.Erase();
    if (IsPress(b)) {
        g.started = true;
        g.moved = false;
        g.pressed = {b.x, b.y};
        g.pressX = g.lastX = b.pixelX;
        g.pressY = g.lastY = b.pixelY;
        g.view = ReadViewBounds(b.space);
        g.anchor.Start(b);
    } else if (IsMove(b)) {
        ZoomOutMove(b);
    } else if (IsRelease(b)) {
        ZoomOutRelease(b);
    } else if (g.anchor.Aborts(b)) {
        g.started = g.moved = false;
    }
    return 0;
}

} // namespace vesk
