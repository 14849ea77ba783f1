#include "designer/shell/trace_log.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/text/utf.h"

namespace vesk::designer::shell {
namespace {

namespace fs = std::filesystem;

fs::path PathOf(std::u16string_view path) {
    return fs::path(std::u16string(path));
}

// A plain file, or nothing yet; never through a link.
bool MayWrite(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return true;
    return !ec && status.type() == fs::file_type::regular;
}

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

constexpr std::u16string_view kLog = u".log";

// In any letter case: on a file system blind to case the replaced name is the same file.
bool EndsWithLog(std::u16string_view name) {
    const std::u16string_view end = name.substr(name.size() - kLog.size());
    for (std::size_t i = 0; i < kLog.size(); ++i)
        if (Lower(end[i]) != kLog[i]) return false;
    return true;
}

bool IsSecretKey(std::u16string_view key) {
    static constexpr std::u16string_view kKeys[] = {u"password", u"pwd", u"passwd"};
    for (std::u16string_view k : kKeys) {
        if (k.size() != key.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < k.size() && same; ++i)
            same = Lower(key[i]) == k[i];
        if (same) return true;
    }
    return false;
}

bool IsKeyChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Masks "key = value" pairs whose key names a password.
std::u16string MaskPairs(std::u16string_view line) {
    std::u16string out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (!IsKeyChar(line[i]) || (i > 0 && IsKeyChar(line[i - 1]))) {
            out += line[i++];
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && IsKeyChar(line[end]))
            ++end;
        std::size_t eq = end;
        while (eq < line.size() && IsBlank(line[eq]))
            ++eq;
        if (eq >= line.size() || line[eq] != u'=' || !IsSecretKey(line.substr(i, end - i))) {
            out += line.substr(i, end - i);
            i = end;
            continue;
        }
        std::size_t value = eq + 1;
        while (value < line.size() && IsBlank(line[value]) && line[value] != u'\n')
            ++value;
        out += line.substr(i, value - i);
        std::size_t stop = value;
        if (value < line.size() && (line[value] == u'\'' || line[value] == u'"')) {
            const char16_t quote = line[value];
            stop = line.find(quote, value + 1);
            stop = stop == std::u16string_view::npos ? line.size() : stop + 1;
        } else {
            while (stop < line.size() && line[stop] != u';' && !IsBlank(line[stop]))
                ++stop;
        }
        if (stop > value) out += u"***";
        i = stop;
    }
    return out;
}

// Masks the secret of "scheme://user:secret@host".
std::u16string MaskUris(std::u16string line) {
    std::size_t from = 0;
    while ((from = line.find(u"://", from)) != std::u16string::npos) {
        const std::size_t start = from + 3;
        std::size_t end = start;
        while (end < line.size() && !IsBlank(line[end]) && line[end] != u'/' && line[end] != u'?' &&
               line[end] != u'#')
            ++end;
        const std::size_t at = line.rfind(u'@', end);
        if (at != std::u16string::npos && at >= start && at < end) {
            const std::size_t colon = line.find(u':', start);
            if (colon != std::u16string::npos && colon < at) {
                line.replace(colon + 1, at - colon - 1, u"***");
                end = colon + 4;
            }
        }
        from = end;
    }
    return line;
}

} // namespace

std::u16string LogFileName(std::u16string_view sessionFile) {
    if (sessionFile.empty()) return {};
    // A name too short to lose four characters, or one whose log would be the session file
    // itself (emptied at every opening), gets ".log" added instead.
    if (sessionFile.size() < kLog.size() || EndsWithLog(sessionFile))
        return std::u16string(sessionFile) + std::u16string(kLog);
    return std::u16string(sessionFile.substr(0, sessionFile.size() - kLog.size())) +
           std::u16string(kLog);
}

bool StartLog(std::u16string_view path) {
    if (path.empty()) return false;
    const fs::path file = PathOf(path);
    if (!MayWrite(file)) return false;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return false;
    return std::fclose(f) == 0;
}

void AppendLogLine(std::u16string_view path, std::u16string_view line) {
    if (path.empty()) return;
    const fs::path file = PathOf(path);
    if (!MayWrite(file)) return;
    std::FILE* f = std::fopen(file.c_str(), "ab");
    if (f == nullptr) return;
    const std::string bytes = text::ToUtf8(line) + "\r\n";
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::u16string TraceLine(int level, std::u16string_view message) {
    static constexpr std::u16string_view kPrefixes[] = {u"-- Error       - ", u"-- Warning     - ",
                                                        u"-- Information - "};
    if (level < 0 || level > 2) return {};
    return std::u16string(kPrefixes[level]) + std::u16string(message);
}

std::u16string StatusText(std::u16string_view status) {
    std::u16string out;
    for (char16_t c : status)
        if (c != u'\n') out += c;
    return out;
}

std::u16string MaskSecrets(std::u16string_view line) {
    return MaskUris(MaskPairs(line));
}

bool TraceFilter::Accept(int level, std::u16string_view message) {
    if (level_ == level && message_ == message) return false;
    level_ = level;
    message_ = message;
    return true;
}

} // namespace vesk::designer::shell
