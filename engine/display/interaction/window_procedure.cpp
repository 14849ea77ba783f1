// The window procedure of every engine window: the hidden window, the engine's own windows and
// adopted host windows. It paints, scrolls, counts timer ticks, closes, keeps a tool's cursor
// and turns each message into an event for the event procedures.
#include <new>
#include <vector>

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "display/interaction/window_events.h"
#include "display/spaces/spaces.h"
#include "graph/graphic_status_chain.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "store/call_frame.h"
#include "store/engine_window.h"
#include "store/event_dispatch.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The spaces shown in the window of that number, taken aside before any is deleted.
std::vector<Record*> SpacesOfWindow(int number) {
    std::vector<Record*> spaces;
    Record* head = RecTypeHead(T_ESPACE);
    for (Record* s = RecFirstOfType(T_ESPACE); s != nullptr && s != head;
         s = RecNextOfType(T_ESPACE, s)) {
        bool shown = false;
        ForEachMember(R_ESPACE_NUMFEN, s, [&](Record* numfen) {
            shown = shown || RecGetInt(numfen, A_NUMFEN_NUM) == number;
        });
        if (shown) spaces.push_back(s);
    }
    return spaces;
}

// Builds and dispatches the message's event; the engine message always, so that deletion
// notices are carried out and older events go even while no procedure exists.
void DispatchMessageEvent(std::uint32_t message, win::Hwnd hwnd, win::WParam w, win::LParam l,
                          const win::Rect* paint) {
    if (message != GetEngineMessageNumber() && GetEventProcedureCount() == 0) return;
    FEventBlock block;
    AnalyseWindowMessage(&block, message, hwnd, w, l);
    if (paint != nullptr && block.kind == F_EVENT_PAINTED) {
        block.rectangle[0] = paint->left;
        block.rectangle[1] = paint->top;
        block.rectangle[2] = paint->right - paint->left + 1;
        block.rectangle[3] = paint->bottom - paint->top + 1;
    }
    if (block.kind != 0) DispatchEngineEvent(&block);
}

// A close request goes to the procedures of each space the window shows (to the engine-wide
// ones when it shows none), so that whoever holds a view learns that it closes.
void DispatchCloseEvent(int number, win::Hwnd hwnd, win::WParam w, win::LParam l) {
    if (GetEventProcedureCount() == 0) return;
    FEventBlock block;
    AnalyseWindowMessage(&block, win::WM_CLOSE, hwnd, w, l);
    const std::vector<Record*> spaces = SpacesOfWindow(number);
    if (spaces.empty()) DispatchEngineEvent(&block);
    for (Record* space : spaces) {
        if (!IsRecordOfType(T_ESPACE, space)) continue;
        FEventBlock own = block;
        own.space = space;
        own.window = number;
        DispatchEngineEvent(&own);
    }
}

// Closing one of the engine's own windows: its spaces' procedures learn of it first, then the
// spaces go, then the default procedure destroys the window.
win::LResult CloseOwnWindow(int number, win::Hwnd hwnd, win::WParam w, win::LParam l) {
    DispatchCloseEvent(number, hwnd, w, l);
    for (Record* space : SpacesOfWindow(number))
        if (IsRecordOfType(T_ESPACE, space)) DeleteSpaceRecord(space);
    SetEngineWindowHandle(number, 0);
    return win::CallWindowProc(GetSavedWindowProc(number), hwnd, win::WM_CLOSE, w, l);
}

} // namespace

win::LResult EngineWindowProcedure(win::Hwnd hwnd, std::uint32_t message, win::WParam w,
                                   win::LParam l) {
    const int number = GetEngineWindowNumber(hwnd);
    WindowEntry* entry = number >= 0 ? FindWindowEntry(number) : nullptr;
    const bool adopted = entry != nullptr && entry->adopted;
    const bool own = entry != nullptr && !adopted;
    if (message == win::WM_CLOSE && own) return CloseOwnWindow(number, hwnd, w, l);

    bool defaultProcessing = true;
    win::Rect paint;
    bool painted = false;
    switch (message) {
    case win::WM_MOVE:
        if (entry != nullptr) {
            win::Point origin{0, 0};
            win::ClientToScreen(hwnd, &origin);
            entry->clientOrigin = origin;
        }
        break;
    case win::WM_SIZE:
        if (own) ScrollWindowToSize(number, hwnd);
        defaultProcessing = false;
        break;
    case win::WM_PAINT:
        painted = win::GetUpdateRect(hwnd, &paint);
        PaintEngineWindow(hwnd, number, false);
        defaultProcessing = false;
        break;
    case win::WM_NCPAINT:
        painted = win::GetUpdateRect(hwnd, &paint);
        PaintEngineWindow(hwnd, number, true);
        break;
    case win::WM_CLOSE:
        defaultProcessing = false;
        break;
    case win::WM_NCACTIVATE:
        if (w == 1) SetActiveEngineWindow(number);
        break;
    case win::WM_NCMOUSEMOVE:
        ForgetCursorWindow();
        defaultProcessing = false;
        break;
    case win::WM_TIMER:
        // Only a window's own timer counts down; the engine-wide one on the hidden window runs
        // until it is stopped with a count of 0.
        if (w == kEngineTimerId && number >= 0) CountTimerTick(hwnd, number);
        defaultProcessing = false;
        break;
    case win::WM_HSCROLL:
    case win::WM_VSCROLL:
        if (number >= 0)
            ScrollWindowBar(number, hwnd, message == win::WM_HSCROLL ? win::SB_HORZ : win::SB_VERT,
                            static_cast<std::uint32_t>(w & 0xFFFF),
                            static_cast<int>((w >> 16) & 0xFFFF));
        defaultProcessing = false;
        break;
    default:
        break;
    }
    const bool keepsCursor = message == win::WM_SETCURSOR && hwnd == GetCursorWindow() && hwnd != 0;
    win::LResult result = 0;
    if (defaultProcessing && !keepsCursor && !adopted)
        result = win::DefWindowProc(hwnd, message, w, l);
    // An adopted window's own procedure runs in place of the default one; its close comes after
    // the events.
    if (adopted && !keepsCursor && message != win::WM_CLOSE)
        result = win::CallWindowProc(GetSavedWindowProc(number), hwnd, message, w, l);
    if (message == win::WM_CLOSE && number >= 0) {
        DispatchCloseEvent(number, hwnd, w, l);
        if (win::IsWindow(hwnd))
            result = win::CallWindowProc(GetSavedWindowProc(number), hwnd, message, w, l);
        return result;
    }
    DispatchMessageEvent(message, hwnd, w, l, painted ? &paint : nullptr);
    return result;
}

} // namespace vesk

VESK_EXTERN_C VESK_API intptr_t VeskWindowProc(uint32_t hwnd, uint32_t message, uintptr_t w,
                                               intptr_t l) {
    try {
        return vesk::EngineWindowProcedure(hwnd, message, w, l);
    } catch (const std::bad_alloc&) {
        vesk::ReportFrameException(u"VeskWindowProc", true);
    } catch (...) {
        vesk::ReportFrameException(u"VeskWindowProc", false);
    }
    return 0;
}
