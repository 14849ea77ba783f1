#include "store/engine_window.h"

#include <new>

#include "display/devices/window_device.h"
#include "display/devices/window_table.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/event_dispatch.h"
#include "store/record_attribute.h"
#include "store/relation.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr char16_t kClassName[] = u"VeskV6";
// Vertical and horizontal redraw, double clicks, byte-aligned window.
constexpr std::uint32_t kClassStyle = 0x200B;

std::uint32_t g_engine_message = kDefaultEngineMessage;
win::Hwnd g_hidden_window = 0;
bool g_class_registered = false;
int g_active_window = -1;

} // namespace

std::uint32_t GetEngineMessageNumber() {
    return g_engine_message;
}

void SetEngineMessageNumber(std::uint32_t message) {
    g_engine_message = message;
}

void InitEngineWindowClass() {
    g_engine_message = kDefaultEngineMessage;
    g_active_window = -1;
    if (!g_class_registered) {
        win::WndClass cls;
        cls.style = kClassStyle;
        cls.proc = &VeskWindowProc;
        cls.name = kClassName;
        g_class_registered = win::RegisterClass(cls) != 0;
    }
    if (g_hidden_window == 0 || !win::IsWindow(g_hidden_window))
        g_hidden_window = win::CreateWindowEx(0, kClassName, u"", 0, 0, 0, 0, 0, 0);
}

void CloseEngineWindowClass() {
    if (g_hidden_window != 0) win::DestroyWindow(g_hidden_window);
    g_hidden_window = 0;
    if (g_class_registered) win::UnregisterClass(kClassName);
    g_class_registered = false;
}

win::Hwnd GetHiddenEngineWindow() {
    return g_hidden_window;
}

int GetActiveEngineWindow() {
    return g_active_window;
}

void SetActiveEngineWindow(int number) {
    g_active_window = number;
}

bool PostEngineMessage(int window_number, int code, std::int32_t serial) {
    win::Hwnd target = GetEngineWindowHandle(window_number);
    if (target == 0 || !win::IsWindow(target)) target = g_hidden_window;
    if (target == 0) return false;
    return win::PostMessage(target, g_engine_message, static_cast<win::WParam>(code),
                            static_cast<win::LParam>(serial));
}

void AnalyseWindowMessage(FEventBlock* block, std::uint32_t message, win::Hwnd hwnd, win::WParam w,
                          win::LParam l) {
    *block = FEventBlock{};
    block->window = GetEngineWindowNumber(hwnd);
    block->pixelX = block->pixelY = -1;
    block->time = win::GetMessageTime();
    for (std::int32_t& word : block->rectangle)
        word = -1;
    block->pick.type = block->pick.part = block->pick.partNumber = block->pick.parentType = -1;
    if (message != g_engine_message) return;

    block->kind = F_EVENT_ENGINE_ACTION;
    block->windowHandle = hwnd == g_hidden_window ? 0 : hwnd;
    block->action = static_cast<std::int32_t>(w);
    block->serial = static_cast<std::int32_t>(l);
    // An engine action belongs to its event record's net or space.
    if (Record* event = FindEventBySerial(block->serial)) {
        if (Record* owner = RecGetOwner(R_ESPACE_EVENEMENT, event)) {
            if (owner->tag == T_RESEAU)
                block->net = owner;
            else
                block->space = owner;
        }
    }
}

win::LResult EngineWindowProcedure(win::Hwnd hwnd, std::uint32_t message, win::WParam w,
                                   win::LParam l) {
    // Engine actions are always dispatched, procedures or not: a deletion notification must
    // still carry out its deletion, and older events must still go.
    if (message == g_engine_message) {
        FEventBlock block;
        AnalyseWindowMessage(&block, message, hwnd, w, l);
        DispatchEngineEvent(&block);
        return 0;
    }
    const int number = GetEngineWindowNumber(hwnd);
    WindowEntry* entry = number >= 0 ? FindWindowEntry(number) : nullptr;
    const bool adopted = entry != nullptr && entry->adopted;
    bool defaultProcessing = true;
    switch (message) {
    case win::WM_MOVE:
        if (entry != nullptr) {
            win::Point origin{0, 0};
            win::ClientToScreen(hwnd, &origin);
            entry->clientOrigin = origin;
        }
        break;
    case win::WM_PAINT:
        PaintEngineWindow(hwnd, number, false);
        defaultProcessing = false;
        break;
    case win::WM_NCPAINT:
        PaintEngineWindow(hwnd, number, true);
        break;
    case win::WM_NCACTIVATE:
        if (w == 1) g_active_window = number;
        break;
    case win::WM_TIMER:
        if (w == kEngineTimerId && (number >= 0 || hwnd == g_hidden_window))
            CountTimerTick(hwnd, number);
        defaultProcessing = false;
        break;
    default:
        break;
    }
    win::LResult result = 0;
    // An adopted window's own procedure runs instead of the default one.
    if (adopted)
        result = win::CallWindowProc(GetSavedWindowProc(number), hwnd, message, w, l);
    else if (defaultProcessing)
        result = win::DefWindowProc(hwnd, message, w, l);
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
