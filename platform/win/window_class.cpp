/*
 * Keeps the registered window classes in the shared State, where CreateWindowEx finds them by name
 * and copies their settings into the new window. The per-class window count decides whether a
 * class may be removed.
 */
#include "platform/win/window_class.h"

#include <algorithm>

#include "state.h"

namespace vesk::win {

using detail::S;

std::uint16_t RegisterClass(const WndClass& cls) {
    if (cls.name.empty() || !cls.proc || detail::FindClass(cls.name)) return 0;
    // Stops before the counter can wrap round to 0, which is the failure result.
    if (S().nextAtom == 0xFFFF) return 0;
    detail::ClassEntry entry{cls, S().nextAtom++, 0};
    S().classes.push_back(entry);
    return entry.atom;
}

bool UnregisterClass(std::u16string_view name) {
    auto& classes = S().classes;
    auto it = std::find_if(classes.begin(), classes.end(),
                           [&](const auto& c) { return detail::SameName(c.cls.name, name); });
    if (it == classes.end() || it->windows > 0) return false;
    classes.erase(it);
    return true;
}

bool GetClassInfo(std::u16string_view name, WndClass* out) {
    const detail::ClassEntry* c = detail::FindClass(name);
    if (!c) return false;
    if (out) *out = c->cls;
    return true;
}

std::uint32_t GetClassStyle(Hwnd hwnd) {
    const detail::Window* w = detail::Find(hwnd);
    return w ? w->classStyle : 0;
}

} // namespace vesk::win
