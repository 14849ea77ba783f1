// Data-link files: "[oledb]", a comment line, then the connection string, in UTF-16LE.
#include "platform/data/data_link.h"

#include "platform/file/read_file.h"
#include "platform/file/safe_save.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace vesk::data {
namespace {

// Data-link files are a few lines; anything much larger is not one.
constexpr std::size_t kMaxBytes = 64 * 1024;

// Written first by WriteDataLink; ParseDataLink skips it but does not require it.
constexpr std::string_view kHeader = "[oledb]";
constexpr std::string_view kComment = "; Everything after this line is an OLE DB initstring";

bool IsPostgres(std::string_view s) {
    return s.starts_with("postgresql://") || s.starts_with("postgres://");
}

// A two-byte mark selects UTF-16 in either byte order; without one the bytes must be valid UTF-8.
// Broken UTF-16 is repaired by replacing lone surrogates, whereas broken UTF-8 yields nothing.
std::optional<std::string> Decode(std::string_view bytes) {
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                              (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
        const bool little = bytes[0] == '\xFF';
        std::u16string units;
        units.reserve(bytes.size() / 2);
        // Starts after the mark; an odd last byte is dropped because it makes no full unit.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
            const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
            units.push_back(static_cast<char16_t>(lo | (hi << 8)));
        }
        return text::ToUtf8(text::ReplaceLoneSurrogates(units));
    }
    // Left in place, the mark would keep the first line from matching the header.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (!text::IsValidUtf8(bytes)) return std::nullopt;
    return std::string(bytes);
}

// Also removes the carriage return that a split at the line feed leaves. The casts are needed
// because std::isspace is undefined for negative char values.
std::string_view LinkTrim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool LinkEqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

// Decides on the first line that is neither blank, a comment nor the header; later lines are not
// looked at, even when that one is refused.
std::optional<std::string> ParseDataLink(std::string_view bytes) {
    const std::optional<std::string> decoded = Decode(bytes);
    if (!decoded) return std::nullopt;
    std::string_view rest = *decoded;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        const std::string_view line = LinkTrim(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        if (line.empty() || line.front() == ';' || LinkEqualIgnoringCase(line, kHeader)) continue;
        // The first other line is the connection string; control characters make it none.
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            return std::nullopt;
        // A bare "sqlite:" is 7 characters long and names no file, so it is refused.
        if (IsPostgres(line) || (line.starts_with("sqlite:") && line.size() > 7))
            return std::string(line);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> ReadDataLink(const std::filesystem::path& file) {
    std::string bytes;
    if (file::ReadRegularFile(file, bytes, kMaxBytes) != file::ReadStatus::Ok) return std::nullopt;
    std::optional<std::string> connection = ParseDataLink(bytes);
    if (connection && connection->starts_with("sqlite:")) {
        const std::filesystem::path path = connection->substr(7);
        // A relative path counts from the folder of the link file, not the working directory:
        // "sqlite:../c.db" in data/links/ becomes "sqlite:data/c.db".
        if (path.is_relative())
            *connection = "sqlite:" + (file.parent_path() / path).lexically_normal().string();
    }
    return connection;
}

// The connection string is stored without its password. If WithoutPassword yields nothing, no file
// is written and errno tells the caller why.
bool WriteDataLink(const std::filesystem::path& file, std::string_view connection) {
    const std::optional<std::string> written = WithoutPassword(connection);
    if (!written) {
        errno = EINVAL;
        return false;
    }
    std::string content(kHeader);
    content += "\r\n";
    content += kComment;
    content += "\r\n";
    content += *written;
    content += "\r\n";
    const std::u16string units = text::FromUtf8(content);
    // The mark for little-endian UTF-16, which Decode looks for; the loop must therefore put the
    // low byte first, so "A" becomes 41 00.
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + units.size() * 2);
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return file::SaveFile(file, bytes);
}

} // namespace vesk::data
