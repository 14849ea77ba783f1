// Message numbers, virtual-key codes and message parameter constants, with
// the values the Win32 callers expect.
#pragma once

#include <cstdint>

namespace vesk::win {

using Msg = std::uint32_t;

// Same value as the initial message field of a Message, so an unfilled Message reads as WM_NULL.
inline constexpr Msg WM_NULL = 0x0000;
inline constexpr Msg WM_CREATE = 0x0001;
inline constexpr Msg WM_DESTROY = 0x0002;
inline constexpr Msg WM_MOVE = 0x0003;
inline constexpr Msg WM_SIZE = 0x0005;
inline constexpr Msg WM_ACTIVATE = 0x0006;
inline constexpr Msg WM_SETFOCUS = 0x0007;
inline constexpr Msg WM_KILLFOCUS = 0x0008;
inline constexpr Msg WM_SETTEXT = 0x000C;
inline constexpr Msg WM_GETTEXT = 0x000D;
inline constexpr Msg WM_GETTEXTLENGTH = 0x000E;
// PeekMessage makes this one from a window's update region instead of taking it from the queue. It
// therefore comes back until the region is emptied, by BeginPaint or by validating it.
inline constexpr Msg WM_PAINT = 0x000F;
inline constexpr Msg WM_CLOSE = 0x0010;
inline constexpr Msg WM_QUIT = 0x0012;
inline constexpr Msg WM_ERASEBKGND = 0x0014;
inline constexpr Msg WM_SHOWWINDOW = 0x0018;
inline constexpr Msg WM_SETCURSOR = 0x0020;
inline constexpr Msg WM_SETICON = 0x0080;
inline constexpr Msg WM_NCCREATE = 0x0081;
// The numbers do not give the order of arrival: in Win32 WM_NCCREATE precedes WM_CREATE, and
// WM_NCDESTROY follows WM_DESTROY as a window's last message. Per-window data is therefore best
// freed here.
inline constexpr Msg WM_NCDESTROY = 0x0082;
inline constexpr Msg WM_NCPAINT = 0x0085;
inline constexpr Msg WM_NCACTIVATE = 0x0086;
inline constexpr Msg WM_NCMOUSEMOVE = 0x00A0;
inline constexpr Msg WM_KEYDOWN = 0x0100;
inline constexpr Msg WM_KEYUP = 0x0101;
inline constexpr Msg WM_CHAR = 0x0102;
// The three system key messages are their plain counterparts plus 4, for example WM_KEYUP 0x0101
// and WM_SYSKEYUP 0x0105.
inline constexpr Msg WM_SYSKEYDOWN = 0x0104;
inline constexpr Msg WM_SYSKEYUP = 0x0105;
inline constexpr Msg WM_SYSCHAR = 0x0106;
inline constexpr Msg WM_COMMAND = 0x0111;
inline constexpr Msg WM_TIMER = 0x0113;
inline constexpr Msg WM_HSCROLL = 0x0114;
inline constexpr Msg WM_VSCROLL = 0x0115;
inline constexpr Msg WM_MOUSEMOVE = 0x0200;
// Each button takes three numbers in a row: down, up, double click. The next button is 3 further
// on, so right down is 0x0201 + 3 = 0x0204 and middle down 0x0207.
inline constexpr Msg WM_LBUTTONDOWN = 0x0201;
inline constexpr Msg WM_LBUTTONUP = 0x0202;
inline constexpr Msg WM_LBUTTONDBLCLK = 0x0203;
inline constexpr Msg WM_RBUTTONDOWN = 0x0204;
inline constexpr Msg WM_RBUTTONUP = 0x0205;
inline constexpr Msg WM_RBUTTONDBLCLK = 0x0206;
inline constexpr Msg WM_MBUTTONDOWN = 0x0207;
inline constexpr Msg WM_MBUTTONUP = 0x0208;
inline constexpr Msg WM_MBUTTONDBLCLK = 0x0209;
// Unlike the button and move messages, Win32 gives its position in screen coordinates. The
// distance is signed, so the high word must be read as a 16-bit signed value.
inline constexpr Msg WM_MOUSEWHEEL = 0x020A;
inline constexpr Msg WM_CAPTURECHANGED = 0x0215;
// By Win32 convention 0x0400 to 0x7FFF belong to the window class, and numbers from WM_APP up to
// 0xBFFF to the application.
inline constexpr Msg WM_USER = 0x0400;
inline constexpr Msg WM_APP = 0x8000;

// One notch of a mouse wheel (WM_MOUSEWHEEL's high word of wParam).
inline constexpr int WHEEL_DELTA = 120;

// WM_SIZE wParam
inline constexpr std::uint32_t SIZE_RESTORED = 0;
inline constexpr std::uint32_t SIZE_MINIMIZED = 1;
inline constexpr std::uint32_t SIZE_MAXIMIZED = 2;

// WM_ACTIVATE wParam
inline constexpr std::uint32_t WA_INACTIVE = 0;
// Win32 also knows 2, activation by a click, and keeps a minimized flag in the high word.
// Comparing the low word with WA_INACTIVE is more robust than testing for WA_ACTIVE.
inline constexpr std::uint32_t WA_ACTIVE = 1;

// WM_SETCURSOR hit-test codes
inline constexpr std::uint32_t HTCLIENT = 1;
inline constexpr std::uint32_t HTCAPTION = 2;

// Mouse-message key flags (wParam)
inline constexpr std::uint32_t MK_LBUTTON = 0x0001;
// These are bits that combine: a left drag with Control held carries 0x0001 | 0x0008 = 0x0009.
inline constexpr std::uint32_t MK_RBUTTON = 0x0002;
inline constexpr std::uint32_t MK_SHIFT = 0x0004;
inline constexpr std::uint32_t MK_CONTROL = 0x0008;
inline constexpr std::uint32_t MK_MBUTTON = 0x0010;

// Scroll bars and scroll requests
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
// Not a bit mask of the two bars: SB_HORZ | SB_VERT is 1, which is just SB_VERT. Compare for
// equality.
inline constexpr int SB_BOTH = 3;
inline constexpr std::uint32_t SB_LINEUP = 0;
inline constexpr std::uint32_t SB_LINEDOWN = 1;
inline constexpr std::uint32_t SB_PAGEUP = 2;
inline constexpr std::uint32_t SB_PAGEDOWN = 3;
// For the two thumb requests Win32 puts the position in the high word of wParam, which limits it
// to 16 bits.
inline constexpr std::uint32_t SB_THUMBPOSITION = 4;
inline constexpr std::uint32_t SB_THUMBTRACK = 5;
inline constexpr std::uint32_t SB_TOP = 6;
inline constexpr std::uint32_t SB_BOTTOM = 7;
inline constexpr std::uint32_t SB_ENDSCROLL = 8;
inline constexpr std::uint32_t SIF_RANGE = 0x01;
inline constexpr std::uint32_t SIF_PAGE = 0x02;
inline constexpr std::uint32_t SIF_POS = 0x04;
// Wider than the three flags above, which make 0x07: the extra 0x10 is Win32's bit for the track
// position.
inline constexpr std::uint32_t SIF_ALL = 0x17;

// Virtual keys
inline constexpr std::uint32_t VK_LBUTTON = 0x01;
inline constexpr std::uint32_t VK_RBUTTON = 0x02;
// Key codes are not MK_ flags: 0x04 is the middle button here but MK_SHIFT in a mouse message.
inline constexpr std::uint32_t VK_MBUTTON = 0x04;
inline constexpr std::uint32_t VK_BACK = 0x08;
inline constexpr std::uint32_t VK_TAB = 0x09;
inline constexpr std::uint32_t VK_RETURN = 0x0D;
inline constexpr std::uint32_t VK_SHIFT = 0x10;
inline constexpr std::uint32_t VK_CONTROL = 0x11;
inline constexpr std::uint32_t VK_MENU = 0x12;
inline constexpr std::uint32_t VK_PAUSE = 0x13;
inline constexpr std::uint32_t VK_CAPITAL = 0x14;
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_SPACE = 0x20;
inline constexpr std::uint32_t VK_PRIOR = 0x21;
inline constexpr std::uint32_t VK_NEXT = 0x22;
inline constexpr std::uint32_t VK_END = 0x23;
inline constexpr std::uint32_t VK_HOME = 0x24;
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;
inline constexpr std::uint32_t VK_INSERT = 0x2D;
inline constexpr std::uint32_t VK_DELETE = 0x2E;
inline constexpr std::uint32_t VK_HELP = 0x2F;
// Numpad digits run on from here, so 5 is 0x65. Main-row digits and letters use their ASCII codes,
// 0x30 to 0x39 and 0x41 to 0x5A.
inline constexpr std::uint32_t VK_NUMPAD0 = 0x60;
inline constexpr std::uint32_t VK_MULTIPLY = 0x6A;
inline constexpr std::uint32_t VK_ADD = 0x6B;
inline constexpr std::uint32_t VK_SUBTRACT = 0x6D;
inline constexpr std::uint32_t VK_DECIMAL = 0x6E;
inline constexpr std::uint32_t VK_DIVIDE = 0x6F;
inline constexpr std::uint32_t VK_F1 = 0x70;
inline constexpr std::uint32_t VK_F10 = 0x79;
inline constexpr std::uint32_t VK_F12 = 0x7B;
inline constexpr std::uint32_t VK_NUMLOCK = 0x90;
inline constexpr std::uint32_t VK_SCROLL = 0x91;
// Win32 key messages carry the side-neutral VK_SHIFT, VK_CONTROL or VK_MENU in wParam; the sided
// codes serve for key-state queries.
inline constexpr std::uint32_t VK_LSHIFT = 0xA0;
inline constexpr std::uint32_t VK_RSHIFT = 0xA1;
inline constexpr std::uint32_t VK_LCONTROL = 0xA2;
inline constexpr std::uint32_t VK_RCONTROL = 0xA3;
inline constexpr std::uint32_t VK_LMENU = 0xA4;
inline constexpr std::uint32_t VK_RMENU = 0xA5;

} // namespace vesk::win
