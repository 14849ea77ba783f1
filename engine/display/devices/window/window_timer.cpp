// Timer 1 of a space's window, or of the hidden engine window for the engine-wide timer; the
// window procedure counts a window's ticks down, the engine-wide timer's not.
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "graph/graphic_status_chain.h"
#include "platform/win/timer.h"
#include "store/engine_window.h"
#include "store/store.h"

namespace vesk {

void SetWindowTimer(Record* space, std::uint32_t interval, std::uint32_t count) {
    win::Hwnd hwnd = 0;
    int number = 0; // the hidden window's count is kept in entry 0
    if (space != nullptr) {
        const Record* numfen = FirstMemberOrNull(R_ESPACE_NUMFEN, space);
        if (numfen == nullptr) return;
        number = RecGetInt(numfen, A_NUMFEN_NUM);
        hwnd = GetEngineWindowHandle(number);
    } else {
        hwnd = GetHiddenEngineWindow();
    }
    WindowEntry* entry = FindWindowEntry(number);
    if (entry == nullptr || hwnd == 0) return;
    if (count == 0 || entry->timerTicks > 0) win::KillTimer(hwnd, kEngineTimerId);
    entry->timerTicks = count;
    if (count != 0) win::SetTimer(hwnd, kEngineTimerId, interval);
}

void CountTimerTick(win::Hwnd hwnd, int number) {
    WindowEntry* entry = FindWindowEntry(number);
    if (entry == nullptr) return;
    if (entry->timerTicks != kTimerForEver && entry->timerTicks > 0) --entry->timerTicks;
    if (entry->timerTicks == 0) win::KillTimer(hwnd, kEngineTimerId);
}

} // namespace vesk
