// The input is a whole ini file for the profile-string reader. Every section
// and key it lists is read through both forms of the reader, the buffer form
// into buffers of exactly the size it is told (so a write past them is
// caught). Then one new key is written: it must read back, and every value
// read before must read the same after.
#include "fuzz_support.h"
#include "ini_document.h"
#include "platform/text/utf.h"
#include "platform/win/ini_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using vesk::win::GetPrivateProfileInt;
using vesk::win::GetPrivateProfileString;

constexpr std::size_t kMaxNames = 32;
constexpr char16_t kProbeKey[] = u"vesk_fuzz_probe";
constexpr char16_t kProbeValue[] = u"written by the fuzz target";

// The buffer form with a buffer of exactly `size` units; the names of a list.
std::vector<std::u16string> Names(const char16_t* section, std::uint32_t size,
                                  std::u16string_view file) {
    const auto buffer = std::make_unique<char16_t[]>(size);
    const std::uint32_t n =
        GetPrivateProfileString(section, nullptr, u"", buffer.get(), size, file);
    if (size > 0 && n >= size) vesk::fuzz::Fail("a list result does not fit its buffer");
    std::vector<std::u16string> names;
    for (std::uint32_t at = 0; at < n && names.size() < kMaxNames;) {
        std::u16string name(buffer.get() + at);
        at += static_cast<std::uint32_t>(name.size()) + 1;
        names.push_back(std::move(name));
    }
    return names;
}

struct Entry {
    std::u16string section, key, value;
};

std::vector<Entry> ReadAll(std::u16string_view file, std::uint32_t smallSize) {
    std::vector<Entry> entries;
    Names(nullptr, smallSize, file);
    for (const std::u16string& section : Names(nullptr, 1 << 16, file)) {
        Names(section.c_str(), smallSize, file);
        for (const std::u16string& key : Names(section.c_str(), 1 << 16, file)) {
            std::u16string value = GetPrivateProfileString(section, key, u"none", file);
            const auto buffer = std::make_unique<char16_t[]>(smallSize);
            const std::uint32_t n = GetPrivateProfileString(section.c_str(), key.c_str(), u"none",
                                                            buffer.get(), smallSize, file);
            if (smallSize > 0 && (n >= smallSize || buffer[n] != 0))
                vesk::fuzz::Fail("a value does not fit its buffer or is not terminated");
            GetPrivateProfileInt(section, key, -1, file);
            entries.push_back({section, key, std::move(value)});
        }
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = vesk::fuzz::Scratch() / "input.ini";
    vesk::fuzz::WriteFile(path, {data, size});
    const std::u16string file = vesk::text::FromUtf8(path.string());
    const auto smallSize = static_cast<std::uint32_t>(size % 13);

    const std::vector<Entry> before = ReadAll(file, smallSize);
    const std::u16string section = before.empty() ? u"vesk fuzz" : before.front().section;
    if (!vesk::win::WritePrivateProfileString(section.c_str(), kProbeKey, kProbeValue, file))
        return 0;
    if (GetPrivateProfileString(section, kProbeKey, u"", file) != kProbeValue)
        vesk::fuzz::Fail("a written value does not read back");
    for (const Entry& e : before) {
        if (vesk::win::detail::IniNameEqual(e.key, kProbeKey)) continue;
        if (GetPrivateProfileString(e.section, e.key, u"none", file) != e.value)
            vesk::fuzz::Fail("writing one key changed another");
    }
    return 0;
}
