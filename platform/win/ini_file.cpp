/*
 * Reads and writes single ini values in the manner of the Win32 private profile calls. Each call
 * loads the file afresh and keeps nothing for the next one. Readers query the parsed document and
 * fall back to the default, or to an empty list, when the file cannot be loaded. The writer checks
 * its arguments first, then loads, edits the document and saves the whole text in the encoding
 * that loading detected.
 */
#include "platform/win/ini_file.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>

#include "ini_document.h"
#include "platform/file/read_file.h"
#include "platform/file/safe_save.h"
#include "platform/text/utf.h"

namespace vesk::win {
namespace {

using detail::IniDocument;

// How the file was written, so that a write keeps it so: 8-bit text is UTF-8 when valid, else
// Windows-1252; a UTF-8 mark stays in front.
enum class Encoding { Utf8, Utf8Marked, Windows1252, Utf16 };

// The default encoding also serves a file that does not exist yet.
struct Loaded {
    IniDocument doc;
    Encoding encoding = Encoding::Utf8;
};

// Turns backslashes into slashes so that a Windows-style path splits into folders on other systems
// too: "cfg\app.ini" becomes "cfg/app.ini".
std::filesystem::path PathOf(std::u16string_view file) {
    std::u16string p(file);
    for (char16_t& c : p)
        if (c == u'\\') c = u'/';
    return std::filesystem::path(text::ToUtf8(p));
}

// The file as a document; nullopt when it cannot be read. missing tells apart a file that
// is not there from one that is but cannot be read (no regular file, or unreadable).
std::optional<Loaded> Load(std::u16string_view file, bool* missing = nullptr) {
    if (missing != nullptr) *missing = false;
    // An empty name is a failure but does not count as missing, so a writer would not try to
    // create it.
    if (file.empty()) return std::nullopt;
    std::string bytes;
    const file::ReadStatus status = file::ReadRegularFile(PathOf(file), bytes);
    if (status != file::ReadStatus::Ok) {
        if (missing != nullptr) *missing = status == file::ReadStatus::Missing;
        return std::nullopt;
    }
    Loaded l;
    // Plain char may be signed, and then a 0xFF byte would never equal 0xFF in the tests below.
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && b(0) == 0xFF && b(1) == 0xFE) {
        l.encoding = Encoding::Utf16;
        std::u16string units;
        // Units are stored low byte first, so 41 00 is the letter A. An odd last byte is dropped.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(b(i) | (b(i + 1) << 8)));
        l.doc = IniDocument::Parse(units);
    } else if (bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
        l.encoding = Encoding::Utf8Marked;
        // The mark is cut off before parsing, as it would otherwise sit before a first "[" and
        // hide that header. Save puts it back.
        l.doc = IniDocument::Parse(text::FromUtf8(std::string_view(bytes).substr(3)));
    } else {
        if (!text::IsValidUtf8(bytes)) l.encoding = Encoding::Windows1252;
        l.doc = IniDocument::Parse(text::FromEightBit(bytes));
    }
    return l;
}

bool Save(std::u16string_view file, const Loaded& l) {
    std::string bytes;
    const std::u16string body = l.doc.Serialize();
    switch (l.encoding) {
    case Encoding::Utf16:
        bytes = "\xFF\xFE";
        for (char16_t c : body) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        break;
    case Encoding::Windows1252:
        // A value the code page cannot hold turns the file to UTF-8, which reads back the same.
        if (text::ToWindows1252(body, bytes)) break;
        // Relies on the UTF-8 case coming next, which assigns bytes anew and so drops whatever the
        // failed conversion left there.
        [[fallthrough]];
    case Encoding::Utf8:
        bytes = text::ToUtf8(body);
        break;
    case Encoding::Utf8Marked:
        bytes = "\xEF\xBB\xBF" + text::ToUtf8(body);
        break;
    }
    return file::SaveFile(PathOf(file), bytes);
}

std::u16string Unquote(std::u16string v) {
    // Removes one matching pair only. The size test stops a lone quote from pairing with itself;
    // two quotes alone give an empty value.
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == u'"' || v.front() == u'\''))
        return v.substr(1, v.size() - 2);
    return v;
}

// Writes the names each ended by a null, plus one closing null. "ab" and "c" need 6 units and
// return 5. With a size of 5 the buffer gets "ab" and three nulls, and 3 is returned. The caller
// must pass a size of at least 1.
std::uint32_t CopyList(const std::vector<std::u16string>& names, char16_t* buffer,
                       std::uint32_t size) {
    std::u16string list;
    for (const auto& n : names) {
        list += n;
        list += u'\0';
    }
    list += u'\0';
    if (list.size() <= size) {
        std::copy(list.begin(), list.end(), buffer);
        return static_cast<std::uint32_t>(list.size() - 1);
    }
    // One unit has no room for the double null, and size - 2 would wrap around.
    if (size < 2) {
        buffer[0] = u'\0';
        return 0;
    }
    std::copy(list.begin(), list.begin() + (size - 2), buffer);
    buffer[size - 2] = u'\0';
    buffer[size - 1] = u'\0';
    return size - 2;
}

bool HasLineBreak(std::u16string_view s) {
    return s.find_first_of(u"\r\n") != s.npos;
}

} // namespace

std::uint32_t GetPrivateProfileString(const char16_t* section, const char16_t* key,
                                      const char16_t* defaultValue, char16_t* buffer,
                                      std::uint32_t size, std::u16string_view file) {
    if (!buffer || size == 0) return 0;
    const std::optional<Loaded> loaded = Load(file);
    // A null section lists the sections, whatever key is; a null key lists the keys of the
    // section.
    if (!section)
        return CopyList(loaded ? loaded->doc.Sections() : std::vector<std::u16string>{}, buffer,
                        size);
    if (!key)
        return CopyList(loaded ? loaded->doc.Keys(section) : std::vector<std::u16string>{}, buffer,
                        size);
    std::u16string result;
    if (auto v = loaded ? loaded->doc.Value(section, key) : std::nullopt) {
        result = Unquote(std::move(*v));
    } else if (defaultValue) {
        std::u16string_view d(defaultValue);
        // The default loses its trailing blanks but, unlike a stored value, keeps its quotes and
        // leading blanks.
        while (!d.empty() && (d.back() == u' ' || d.back() == u'\t'))
            d.remove_suffix(1);
        result = d;
    }
    // Leaves room for the null: "hello" with a size of 4 gives "hel" and returns 3. Size is
    // nonzero here, so size - 1 cannot wrap.
    const std::size_t n = std::min<std::size_t>(result.size(), size - 1);
    std::copy(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = u'\0';
    return static_cast<std::uint32_t>(n);
}

std::u16string GetPrivateProfileString(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view defaultValue, std::u16string_view file) {
    const std::optional<Loaded> loaded = Load(file);
    if (auto v = loaded ? loaded->doc.Value(section, key) : std::nullopt)
        return Unquote(std::move(*v));
    while (!defaultValue.empty() && (defaultValue.back() == u' ' || defaultValue.back() == u'\t'))
        defaultValue.remove_suffix(1);
    return std::u16string(defaultValue);
}

int GetPrivateProfileInt(std::u16string_view section, std::u16string_view key, int defaultValue,
                         std::u16string_view file) {
    const std::optional<Loaded> loaded = Load(file);
    const auto v = loaded ? loaded->doc.Value(section, key) : std::nullopt;
    // The default stands in only for an absent key. A value without leading digits gives 0, and
    // "12abc" gives 12.
    if (!v) return defaultValue;
    const std::u16string s = Unquote(*v);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    long long n = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        n = std::min<long long>(n * 10 + (s[i] - u'0'), 1LL << 32); // saturate, never overflow
    n = negative ? -n : n;
    // The cap of 2^32 lies beyond both ends of int, so a number that hit it still ends up at
    // INT_MIN or INT_MAX.
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// A null key deletes the section and a null value deletes the key. Bad arguments are refused
// before the file is loaded, so they leave it untouched.
bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               std::u16string_view file) {
    if (!section || file.empty()) return false;
    const std::u16string_view sec = detail::TrimBlanks(section);
    // Line breaks are looked for in the untrimmed text, since trimming would hide a carriage
    // return at the end. A closing bracket would cut the name short when the file is parsed again.
    if (sec.empty() || HasLineBreak(section) || sec.find(u']') != sec.npos) return false;
    std::u16string_view k;
    if (key) {
        k = detail::TrimBlanks(key);
        // An equals sign would move the split between key and value, and a leading "[" or ";"
        // would make the line read as a header or a comment.
        if (k.empty() || HasLineBreak(key) || k.find(u'=') != k.npos || k.front() == u'[' ||
            k.front() == u';')
            return false;
    }
    // Blanks around a value are allowed, but reading trims them unless the value is quoted.
    if (value && HasLineBreak(value)) return false;

    bool missing = false;
    std::optional<Loaded> loaded = Load(file, &missing);
    if (!loaded) {
        // A file that is there but cannot be read is not replaced: its other lines would go.
        if (!missing) return false;
        // Succeeds without creating a file.
        if (!key || !value) return true; // nothing to delete
        loaded.emplace();
    }
    if (!key)
        loaded->doc.DeleteSection(sec);
    else if (!value)
        loaded->doc.DeleteKey(sec, k);
    else
        loaded->doc.Set(sec, k, value);
    return Save(file, *loaded);
}

} // namespace vesk::win
