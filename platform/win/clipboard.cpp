/*
 * Holds one clipboard for the whole process in a single static Board. A session runs from
 * OpenClipboard through EmptyClipboard and SetClipboardData to CloseClipboard; emptying and
 * setting need it open, and the host hears of a session's changes once, at the close. Text goes
 * through the same byte store, under CF_UNICODETEXT. Asking whether a format is there or how many
 * there are works while closed, but reading or enumerating them does not.
 */
#include "platform/win/clipboard.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/win/host.h"
#include "platform/win/window.h"

namespace vesk::win {
namespace {

struct Board {
    bool open = false;
    bool failOpen = false;
    bool changed = false; // since it was opened
    Hwnd opener = 0;
    Hwnd owner = 0;
    // In the order first set, which EnumClipboardFormats walks; replacing a format's data keeps
    // its place.
    std::vector<std::pair<std::uint32_t, std::vector<std::byte>>> formats;
    // The index plus 0xC000 is the format's id, so entries must not be removed or reordered;
    // ResetClipboard leaves them alone.
    std::vector<std::u16string> names;
};

Board& B() {
    static Board board;
    return board;
}

char16_t Fold(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

} // namespace

bool OpenClipboard(Hwnd owner) {
    Board& b = B();
    if (b.open || b.failOpen || (owner && !IsWindow(owner))) return false;
    b.open = true;
    b.changed = false;
    b.opener = owner;
    return true;
}

bool CloseClipboard() {
    Board& b = B();
    if (!b.open) return false;
    // Closed before the host is called, so that ClipboardChanged can itself open the clipboard and
    // read it.
    b.open = false;
    // A host that mirrors the clipboard takes the new contents once they are complete.
    if (std::exchange(b.changed, false))
        if (HostSink* sink = GetHostSink()) sink->ClipboardChanged();
    return true;
}

bool EmptyClipboard() {
    Board& b = B();
    if (!b.open) return false;
    b.formats.clear();
    // Ownership changes hands here and not on opening, so a session that only reads leaves the
    // owner as it was.
    b.owner = b.opener;
    b.changed = true;
    return true;
}

bool SetClipboardData(std::uint32_t format, std::vector<std::byte> data) {
    Board& b = B();
    // Zero cannot be a format: EnumClipboardFormats takes it as the start and returns it as the
    // end.
    if (!b.open || format == 0) return false;
    auto it = std::find_if(b.formats.begin(), b.formats.end(),
                           [&](const auto& f) { return f.first == format; });
    if (it != b.formats.end())
        it->second = std::move(data);
    else
        b.formats.emplace_back(format, std::move(data));
    b.changed = true;
    return true;
}

const std::vector<std::byte>* GetClipboardData(std::uint32_t format) {
    Board& b = B();
    if (!b.open) return nullptr;
    for (const auto& f : b.formats)
        if (f.first == format) return &f.second;
    return nullptr;
}

bool IsClipboardFormatAvailable(std::uint32_t format) {
    return std::any_of(B().formats.begin(), B().formats.end(),
                       [&](const auto& f) { return f.first == format; });
}

int CountClipboardFormats() {
    return static_cast<int>(B().formats.size());
}

std::uint32_t EnumClipboardFormats(std::uint32_t format) {
    const auto& formats = B().formats;
    if (!B().open || formats.empty()) return 0;
    if (format == 0) return formats.front().first;
    // With 13 and then 1 set, 0 gives 13, 13 gives 1 and 1 gives 0. A format that is not there
    // also ends the walk.
    for (std::size_t i = 0; i + 1 < formats.size(); ++i)
        if (formats[i].first == format) return formats[i + 1].first;
    return 0;
}

Hwnd GetClipboardOwner() {
    return IsWindow(B().owner) ? B().owner : 0;
}

std::uint32_t RegisterClipboardFormat(std::u16string_view name) {
    auto& names = B().names;
    if (name.empty()) return 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].size() == name.size() &&
            std::equal(name.begin(), name.end(), names[i].begin(),
                       [](char16_t a, char16_t c) { return Fold(a) == Fold(c); }))
            return static_cast<std::uint32_t>(0xC000 + i);
    }
    // Tested after the search, so known names still resolve when the table is full. The last id
    // given is 0xFFFE.
    if (names.size() >= 0x3FFF) return 0;
    names.emplace_back(name);
    return static_cast<std::uint32_t>(0xC000 + names.size() - 1);
}

bool SetClipboardText(std::u16string_view text) {
    // The vector starts zeroed, so the extra unit already is the terminator: two characters take 6
    // bytes.
    std::vector<std::byte> bytes((text.size() + 1) * sizeof(char16_t));
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(char16_t));
    return SetClipboardData(CF_UNICODETEXT, std::move(bytes));
}

std::u16string GetClipboardText() {
    const std::vector<std::byte>* data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return {};
    std::u16string text(data->size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), data->data(), text.size() * sizeof(char16_t));
    // Text ends at its first zero, whatever the block holds after it.
    text.resize(std::min(text.find(u'\0'), text.size()));
    return text;
}

void SetClipboardOpenFailure(bool fail) {
    B().failOpen = fail;
}

void ResetClipboard() {
    Board& b = B();
    b.open = false;
    b.opener = b.owner = 0;
    b.formats.clear();
}

} // namespace vesk::win
