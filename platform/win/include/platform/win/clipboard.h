// An in-process clipboard: formats, open, empty, set, get, close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace vesk::win {

inline constexpr std::uint32_t CF_TEXT = 1;
inline constexpr std::uint32_t CF_BITMAP = 2;
inline constexpr std::uint32_t CF_DIB = 8;
inline constexpr std::uint32_t CF_UNICODETEXT = 13;
inline constexpr std::uint32_t CF_ENHMETAFILE = 14;

// Fails while the clipboard is open. The owner may be 0 (no window) but not
// a stale id.
bool OpenClipboard(Hwnd owner);
bool CloseClipboard();
// Discards every format; the opener becomes the owner. Needs it open.
bool EmptyClipboard();
// The clipboard takes the bytes; a second set of a format replaces it.
bool SetClipboardData(std::uint32_t format, std::vector<std::byte> data);
// nullptr when not open or the format is absent. Valid until the next change.
const std::vector<std::byte>* GetClipboardData(std::uint32_t format);
bool IsClipboardFormatAvailable(std::uint32_t format);
int CountClipboardFormats();
// Formats in the order they were set; after `format`, or from the first with 0.
std::uint32_t EnumClipboardFormats(std::uint32_t format);
Hwnd GetClipboardOwner();
// Named formats get ids from 0xC000; the same name (ignoring ASCII case)
// gives the same id.
std::uint32_t RegisterClipboardFormat(std::u16string_view name);

// UTF-16 text as CF_UNICODETEXT (with its terminating zero, as Win32 keeps it).
bool SetClipboardText(std::u16string_view text);
std::u16string GetClipboardText();

// For tests: makes the next OpenClipboard calls fail while set.
void SetClipboardOpenFailure(bool fail);
// Empties the clipboard and closes it, whoever holds it.
void ResetClipboard();

} // namespace vesk::win
