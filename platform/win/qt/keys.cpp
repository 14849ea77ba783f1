/*
 * Turns a Qt key code into a virtual-key code: by arithmetic for the unbroken runs of letters,
 * digits and function keys, and by a linear search of a fixed table for the rest. The lookup keeps
 * no state, and a key found in neither way gives 0.
 */
#include "platform/win/qt_keys.h"

#include <array>
#include <utility>

#include <Qt>

#include "platform/win/messages.h"

namespace vesk::win::qt {
namespace {

// Keys outside the letter, digit and function-key runs.
constexpr std::array<std::pair<int, std::uint32_t>, 33> kKeys = {{
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Period, 0xBE},
    {Qt::Key_Comma, 0xBC},
}};

} // namespace

// The runs are tried before the table, so a key inside a run never reaches it. Key_C lies two past
// Key_A and gives 0x41 + 2 = 0x43.
std::uint32_t VirtualKeyOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 0x41 + static_cast<std::uint32_t>(qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 0x30 + static_cast<std::uint32_t>(qtKey - Qt::Key_0);
    // F1 to F24 run on in both.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + static_cast<std::uint32_t>(qtKey - Qt::Key_F1);
    // The first match wins. Two Qt keys may share one code, as Return and Enter do, so a code does
    // not lead back to a single Qt key.
    for (const auto& [key, vk] : kKeys)
        if (key == qtKey) return vk;
    return 0;
}

} // namespace vesk::win::qt
