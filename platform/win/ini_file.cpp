#include "platform/win/ini_file.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

#include "ini_document.h"
#include "platform/text/utf.h"

namespace vesk::win {
namespace {

using detail::IniDocument;

struct Loaded {
    IniDocument doc;
    bool utf16 = false;
};

std::filesystem::path PathOf(std::u16string_view file) {
    std::u16string p(file);
    for (char16_t& c : p)
        if (c == u'\\') c = u'/';
    return std::filesystem::path(text::ToUtf8(p));
}

std::optional<Loaded> Load(std::u16string_view file) {
    if (file.empty()) return std::nullopt;
    std::ifstream in(PathOf(file), std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Loaded l;
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && b(0) == 0xFF && b(1) == 0xFE) {
        l.utf16 = true;
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(b(i) | (b(i + 1) << 8)));
        l.doc = IniDocument::Parse(units);
    } else {
        std::string_view view(bytes);
        if (view.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) view.remove_prefix(3);
        l.doc = IniDocument::Parse(text::FromUtf8(view));
    }
    return l;
}

bool Save(std::u16string_view file, const Loaded& l) {
    const std::filesystem::path path = PathOf(file);
    std::string bytes;
    const std::u16string body = l.doc.Serialize();
    if (l.utf16) {
        bytes = "\xFF\xFE";
        for (char16_t c : body) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
    } else {
        bytes = text::ToUtf8(body);
    }
    // Write beside the file and rename, so a failure leaves the old file.
    std::filesystem::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

std::u16string Unquote(std::u16string v) {
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == u'"' || v.front() == u'\''))
        return v.substr(1, v.size() - 2);
    return v;
}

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
        while (!d.empty() && (d.back() == u' ' || d.back() == u'\t'))
            d.remove_suffix(1);
        result = d;
    }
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
    if (!v) return defaultValue;
    const std::u16string s = Unquote(*v);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    long long n = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        n = std::min<long long>(n * 10 + (s[i] - u'0'), 1LL << 32); // saturate, never overflow
    n = negative ? -n : n;
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               std::u16string_view file) {
    if (!section || file.empty()) return false;
    const std::u16string_view sec = detail::TrimBlanks(section);
    if (sec.empty() || HasLineBreak(section) || sec.find(u']') != sec.npos) return false;
    std::u16string_view k;
    if (key) {
        k = detail::TrimBlanks(key);
        if (k.empty() || HasLineBreak(key) || k.find(u'=') != k.npos || k.front() == u'[' ||
            k.front() == u';')
            return false;
    }
    if (value && HasLineBreak(value)) return false;

    std::optional<Loaded> loaded = Load(file);
    if (!loaded) {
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
