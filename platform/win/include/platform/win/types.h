// Basic value types of the window layer: handles, message parameters,
// points and rectangles, and the word packing messages use.
#pragma once

#include <cstdint>

namespace vesk::win {

// A window handle is a 32-bit id from the window table, never a pointer.
// 0 means "no window".
using Hwnd = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

using WndProc = LResult (*)(Hwnd, std::uint32_t message, WParam, LParam);
using TimerProc = void (*)(Hwnd, std::uint32_t message, std::uintptr_t id, std::uint32_t time);

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Right and bottom are exclusive, as everywhere in this layer.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr std::uint16_t LoWord(std::uintptr_t v) {
    return static_cast<std::uint16_t>(v & 0xFFFF);
}
constexpr std::uint16_t HiWord(std::uintptr_t v) {
    return static_cast<std::uint16_t>((v >> 16) & 0xFFFF);
}
constexpr std::uint32_t MakeLong(std::uint16_t lo, std::uint16_t hi) {
    return static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 16);
}
// Two 16-bit values in the low 32 bits, as mouse and size messages carry them.
constexpr LParam MakeLParam(int lo, int hi) {
    return static_cast<LParam>(
        MakeLong(static_cast<std::uint16_t>(lo & 0xFFFF), static_cast<std::uint16_t>(hi & 0xFFFF)));
}
constexpr WParam MakeWParam(int lo, int hi) {
    return static_cast<WParam>(MakeLParam(lo, hi));
}
// Client coordinates in mouse messages are signed 16-bit.
constexpr int GetXLParam(LParam l) {
    return static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(l)));
}
constexpr int GetYLParam(LParam l) {
    return static_cast<std::int16_t>(HiWord(static_cast<std::uintptr_t>(l)));
}

} // namespace vesk::win
