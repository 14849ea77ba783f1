// Window classes: a name, style bits and the default procedure for windows
// made from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace vesk::win {

struct WndClass {
    std::uint32_t style = 0; // CS_* bits
    WndProc proc = nullptr;
    int icon = 0;
    int smallIcon = 0;
    int cursor = 0;               // cursor id; 0 means none
    std::uint32_t background = 0; // brush id; 0 means none
    std::u16string name;
};

// Returns a nonzero atom, or 0 when the name is taken, empty or has no proc.
// Names compare ignoring ASCII case.
std::uint16_t RegisterClass(const WndClass& cls);
// Fails while windows of the class exist.
bool UnregisterClass(std::u16string_view name);
bool GetClassInfo(std::u16string_view name, WndClass* out);
std::uint32_t GetClassStyle(Hwnd hwnd);

} // namespace vesk::win
