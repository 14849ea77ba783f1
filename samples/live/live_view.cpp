// The live window: the net and its legend, the tools, and what keys and the wheel do there.
#include <algorithm>
#include <cmath>

#include "legend_window.h"
#include "live.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace live {
namespace {

constexpr int kSelectAndMove = 0x2 | 0x8;
constexpr int kCreateNode = 0x80;
// Links join stations: straight from one station to another, never to a free end.
constexpr int kDrawLink = 0x200;
constexpr int kPan = 0x800000;
constexpr int kZoomIn = 0x1000000;
constexpr int kZoomOut = 0x2000000;
constexpr int kWhite = 9;

// What one wheel notch or one + key scales the world window by.
constexpr double kZoomStep = 0.8;

// The whole net with a margin.
constexpr double kLeft = -20, kRight = 30, kBottom = -18, kTop = 18;

void* g_space = nullptr;
vesk::win::WndProc g_engineProc = nullptr;
void (*g_closed)() = nullptr;
void (*g_redisplay)() = nullptr;

// The world window shown now: xmin, xmax, ymin, ymax.
bool ShownWindow(double box[4]) {
    static constexpr int kCodes[4] = {1201, 1200, 1203, 1202};
    for (int i = 0; i < 4; ++i) {
        FEventParameter v{};
        if (FGetSpaceAttribute(g_space, kCodes[i], &v) == 0) return false;
        box[i] = v.real;
    }
    return box[1] > box[0] && box[3] > box[2];
}

// The world window scaled by `factor` about the world point (cx, cy): the box keeps the shape
// of the one shown, so the point stays on the same pixel, and factors f then 1/f return the view.
void ZoomAboutPoint(double cx, double cy, double factor) {
    double w[4];
    if (!ShownWindow(w)) return;
    FZoomIn(g_space, cx + (w[0] - cx) * factor, cx + (w[1] - cx) * factor,
            cy + (w[2] - cy) * factor, cy + (w[3] - cy) * factor, 0);
}

// About the world point under the window pixel (px, py).
void ZoomAbout(int px, int py, double factor) {
    double cx, cy;
    FConvertPixelToPoint(g_space, px, py, &cx, &cy);
    if (FErrorCode == 0) ZoomAboutPoint(cx, cy, factor);
}

// About the centre of the view.
void ZoomAboutCentre(double factor) {
    double w[4];
    if (ShownWindow(w)) ZoomAboutPoint((w[0] + w[1]) / 2, (w[2] + w[3]) / 2, factor);
}

// The tool (or view change) a key asks for; false for other keys.
bool OnKey(std::uint32_t key, vesk::win::Hwnd hwnd) {
    static constexpr struct {
        std::uint32_t key;
        int tools;
    } kToolKeys[] = {{'S', kSelectAndMove}, {'N', kCreateNode}, {'L', kDrawLink},
                     {'P', kPan},           {'Z', kZoomIn},     {'O', kZoomOut}};
    for (const auto& k : kToolKeys)
        if (k.key == key) {
            FSetDefaultEventProcedure(g_space, k.tools);
            return true;
        }
    const bool ctrl = (vesk::win::GetKeyState(vesk::win::VK_CONTROL) & 0x8000) != 0;
    if (ctrl && key == 'Q') return vesk::win::PostMessage(hwnd, vesk::win::WM_CLOSE, 0, 0);
    switch (key) {
    case vesk::win::VK_ADD:
    case 0xBB: // the = and + key
        ZoomAboutCentre(kZoomStep);
        return true;
    case vesk::win::VK_SUBTRACT:
    case 0xBD:
        ZoomAboutCentre(1 / kZoomStep);
        return true;
    case vesk::win::VK_HOME:
        FZoomIn(g_space, kLeft, kRight, kBottom, kTop, 0);
        return true;
    default:
        return false;
    }
}

vesk::win::LResult ViewProc(vesk::win::Hwnd hwnd, std::uint32_t msg, vesk::win::WParam w,
                            vesk::win::LParam l) {
    using namespace vesk::win;
    const WndProc engine = g_engineProc;
    if (msg == WM_MOUSEWHEEL) {
        Point p{GetXLParam(l), GetYLParam(l)};
        ScreenToClient(hwnd, &p);
        const int notches = static_cast<std::int16_t>(HiWord(w));
        ZoomAbout(p.x, p.y, std::pow(kZoomStep, static_cast<double>(notches) / WHEEL_DELTA));
        return 0;
    }
    if (msg == WM_KEYDOWN) OnKey(static_cast<std::uint32_t>(w), hwnd);
    if (msg == WM_DESTROY && g_closed != nullptr) g_closed();
    return CallWindowProc(engine, hwnd, msg, w, l);
}

constexpr int kToolActions = 8192;
constexpr int kResizeCode = 1124;
constexpr int kKeepTopLeft = 34;

// What a tool changed (selection, moves, new nodes and links) is shown once the tool is done.
int Redisplay(FEventBlock* block, void*) {
    if ((block->action & kToolActions) != 0) g_redisplay();
    return 0;
}

// A new client size gets a backing of its size, the scale and the top-left corner kept, and is
// drawn whole: nothing of the old picture or the window's own background stays.
int Resize(FEventBlock* block, void*) {
    if (block->rectangle[2] <= 0 || block->rectangle[3] <= 0 || g_space == nullptr) return 0;
    FResizeSpace(g_space, kResizeCode, kKeepTopLeft, 0);
    FDisplayNet(nullptr, g_space, FDisplayMode, 1, 0);
    return 0;
}

} // namespace

void* ShowNet(int* window) {
    *window = FCreateWindow(0, FTitle, u"vesk sample net", FVeskWindow, 40, 40, 600, 900, 0);
    if (*window == 0) return nullptr;
    // The world box widened to the client's shape, so that the picture fills the window and a
    // resize that keeps the scale keeps filling it.
    vesk::win::Rect client;
    vesk::win::GetClientRect(vesk::win::Hwnd(FGetWindowHandle(*window)), &client);
    double left = kLeft, right = kRight, bottom = kBottom, top = kTop;
    if (client.right > 0 && client.bottom > 0) {
        const double perPixel =
            std::max((right - left) / client.right, (top - bottom) / client.bottom);
        const double cx = (left + right) / 2, cy = (bottom + top) / 2;
        left = cx - perPixel * client.right / 2, right = cx + perPixel * client.right / 2;
        bottom = cy - perPixel * client.bottom / 2, top = cy + perPixel * client.bottom / 2;
    }
    void* space = FCreateSpace(left, right, bottom, top, FObjectName, u"live", FWindowNumber,
                               *window, FBackgroundColor, kWhite, 0);
    if (space == nullptr) return nullptr;
    FAssociateNetWithSpace(FGetCurrentNet(), space);
    FDisplayNet(nullptr, space, FDisplayMode, 1, 0);
    FDisplayLegend(space, 1);
    if (void* legend = sample::LegendSpaceOf(space))
        sample::GrowToRows(FGetWindowAssociatedWithSpace(legend));
    FSetDefaultEventProcedure(space, kSelectAndMove);
    FEventParameter generation{};
    FGetVeskDefault(FVeskEventGeneration, &generation);
    FSetVeskDefault(FVeskEventGeneration,
                    generation.integer | kToolActions | F_EVENT_MOVED_OR_SIZED, 0);
    return space;
}

void RefreshLegend(void* space) {
    if (FIsLegendVisible(space) == 0) return;
    FDisplayLegend(space, 1);
    if (void* legend = sample::LegendSpaceOf(space))
        sample::GrowToRows(FGetWindowAssociatedWithSpace(legend));
}

void HandleViewInput(void* space, uint32_t hwnd, void (*closed)(), void (*redisplay)()) {
    g_space = space;
    g_closed = closed;
    g_redisplay = redisplay;
    FAddEventProcedure(space, F_EVENT_ENGINE_ACTION, 50, &Redisplay, nullptr);
    FAddEventProcedure(space, F_EVENT_MOVED_OR_SIZED, 50, &Resize, nullptr);
    g_engineProc = vesk::win::SetWindowProc(hwnd, &ViewProc);
}

} // namespace live
