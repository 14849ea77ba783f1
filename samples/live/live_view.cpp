// The live window: the net and its legend, the tools, and what keys and the wheel do there.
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
constexpr int kDrawLink = 0x100;
constexpr int kPan = 0x800000;
constexpr int kZoomIn = 0x1000000;
constexpr int kZoomOut = 0x2000000;
constexpr int kWhite = 9;

// The whole net with a margin.
constexpr double kLeft = -20, kRight = 30, kBottom = -18, kTop = 18;

void* g_space = nullptr;
vesk::win::WndProc g_engineProc = nullptr;
void (*g_closed)() = nullptr;
void (*g_redisplay)() = nullptr;

// The view scaled by `factor` about the window pixel (px, py), which stays where it is.
void ZoomAbout(int px, int py, double factor) {
    vesk::win::Rect client;
    if (!vesk::win::GetClientRect(
            vesk::win::Hwnd(FGetWindowHandle(FGetWindowAssociatedWithSpace(g_space))), &client))
        return;
    double x0, y0, x1, y1, cx, cy;
    FConvertPixelToPoint(g_space, 0, client.bottom, &x0, &y0);
    FConvertPixelToPoint(g_space, client.right, 0, &x1, &y1);
    FConvertPixelToPoint(g_space, px, py, &cx, &cy);
    FZoomIn(g_space, cx - (cx - x0) * factor, cx + (x1 - cx) * factor, cy - (cy - y0) * factor,
            cy + (y1 - cy) * factor, 0);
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
    vesk::win::Rect client;
    vesk::win::GetClientRect(hwnd, &client);
    switch (key) {
    case vesk::win::VK_ADD:
    case 0xBB: // the = and + key
        ZoomAbout(client.right / 2, client.bottom / 2, 0.8);
        return true;
    case vesk::win::VK_SUBTRACT:
    case 0xBD:
        ZoomAbout(client.right / 2, client.bottom / 2, 1.25);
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
        ZoomAbout(p.x, p.y, std::pow(0.8, static_cast<double>(notches) / WHEEL_DELTA));
        return 0;
    }
    if (msg == WM_KEYDOWN) OnKey(static_cast<std::uint32_t>(w), hwnd);
    if (msg == WM_DESTROY && g_closed != nullptr) g_closed();
    return CallWindowProc(engine, hwnd, msg, w, l);
}

constexpr int kToolActions = 8192;

// What a tool changed (selection, moves, new nodes and links) is shown once the tool is done.
int Redisplay(FEventBlock* block, void*) {
    if ((block->action & kToolActions) != 0) g_redisplay();
    return 0;
}

} // namespace

void* ShowNet(int* window) {
    *window = FCreateWindow(0, FTitle, u"vesk sample net", FVeskWindow, 40, 40, 600, 900, 0);
    if (*window == 0) return nullptr;
    void* space = FCreateSpace(kLeft, kRight, kBottom, kTop, FObjectName, u"live", FWindowNumber,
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
    FSetVeskDefault(FVeskEventGeneration, generation.integer | kToolActions, 0);
    return space;
}

void HandleViewInput(void* space, uint32_t hwnd, void (*closed)(), void (*redisplay)()) {
    g_space = space;
    g_closed = closed;
    g_redisplay = redisplay;
    FAddEventProcedure(space, F_EVENT_ENGINE_ACTION, 50, &Redisplay, nullptr);
    g_engineProc = vesk::win::SetWindowProc(hwnd, &ViewProc);
}

} // namespace live
