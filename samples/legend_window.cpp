#include "legend_window.h"

#include <cstdint>
#include <string>

#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "vesk/vesk.h"

namespace sample {

// The legend space of a space is named by the space's handle in decimal.
void* LegendSpaceOf(void* space) {
    const std::string digits = std::to_string(reinterpret_cast<std::uintptr_t>(space));
    const std::u16string name(digits.begin(), digits.end());
    return FGetObjectByName(F_SPACE_TYPE, name.c_str());
}

// A legend window opens at most 160 x 100 pixels and scrolls the rest; grown to the area its
// rows take, as a user would drag it, it shows every row.
void GrowToRows(int legendWindow) {
    int width = 0, height = 0;
    FGetEffectiveDisplayArea(legendWindow, &width, &height);
    const vesk::win::Hwnd hwnd = FGetWindowHandle(legendWindow);
    vesk::win::Rect client{}, outer{};
    if (width <= 0 || height <= 0 || !vesk::win::GetClientRect(hwnd, &client) ||
        !vesk::win::GetWindowRect(hwnd, &outer))
        return;
    vesk::win::Point origin{outer.left, outer.top};
    vesk::win::ScreenToClient(vesk::win::GetParent(hwnd), &origin);
    vesk::win::MoveWindow(hwnd, origin.x, origin.y, outer.right - outer.left + width - client.right,
                          outer.bottom - outer.top + height - client.bottom, true);
    vesk::win::UpdateWindow(hwnd);
    vesk::win::Pump();
}

} // namespace sample
