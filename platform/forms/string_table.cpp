/*
 * Turns UTF-8 lines of id, tab and text into a map from id to UTF-16 text. Parse does not stop at
 * a bad line: it notes the fault with its line number in errors_ and goes on, so a caller can see
 * them all. Load is strict and throws the first noted error, so a table it returns has none.
 */
#include "platform/forms/string_table.h"

#include <charconv>

#include "platform/file/read_file.h"
#include "platform/forms/forms_error.h"
#include "platform/text/utf.h"

namespace vesk::forms {
namespace {

constexpr std::size_t kMaxTableBytes = 16u << 20;

// Returns false for an unknown escape or a lone backslash at the end; out then holds only the part
// before the fault and must not be used.
bool Unescape(std::string_view raw, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out.push_back(raw[i]);
            continue;
        }
        if (++i == raw.size()) return false;
        switch (raw[i]) {
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case '\\':
            out.push_back('\\');
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

StringTable StringTable::Parse(std::string_view utf8) {
    StringTable table;
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
    int lineNumber = 0;
    std::string text;
    while (!utf8.empty()) {
        const std::size_t end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        // Without a final newline, end is npos and the rest is the last line; npos + 1 would wrap
        // to 0 and the loop would never end.
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        // Blank and # lines count too, so the number matches the line in the file.
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber);
        const std::size_t tab = line.find('\t');
        const std::string_view idText = line.substr(0, tab);
        std::int32_t id = 0;
        const auto parsed = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        // from_chars stops at the first character that is no digit: for "12x" it reads 12 without
        // an error, and only the test of ptr rejects the line.
        if (tab == std::string_view::npos || idText.empty() || parsed.ec != std::errc{} ||
            parsed.ptr != idText.data() + idText.size()) {
            table.errors_.push_back(where + ": malformed id \"" +
                                    std::string(idText.substr(0, 32)) + "\"");
            continue;
        }
        const std::string idName = "id " + std::to_string(id);
        const std::string_view raw = line.substr(tab + 1);
        // Checked before the escapes are undone, which add only ASCII and so cannot spoil valid
        // UTF-8.
        if (!text::IsValidUtf8(raw)) {
            table.errors_.push_back(where + ": " + idName + " is not UTF-8");
            continue;
        }
        if (!Unescape(raw, text)) {
            table.errors_.push_back(where + ": " + idName + " has a bad escape");
            continue;
        }
        // emplace keeps the first text of a repeated id.
        if (!table.texts_.emplace(id, text::FromUtf8(text)).second)
            table.errors_.push_back(where + ": duplicate " + idName);
    }
    return table;
}

StringTable StringTable::Load(const std::filesystem::path& path) {
    std::string bytes;
    if (file::ReadRegularFile(path, bytes, kMaxTableBytes) != file::ReadStatus::Ok)
        throw FormsError(FormsErrorCode::BadData, "cannot read the string table " + path.string());
    StringTable table = Parse(bytes);
    if (!table.errors_.empty())
        throw FormsError(FormsErrorCode::BadData, path.string() + ": " + table.errors_.front());
    return table;
}

const std::u16string& StringTable::Text(std::int32_t id) const {
    const auto found = texts_.find(id);
    if (found == texts_.end())
        throw FormsError(FormsErrorCode::NotFound, "no string with id " + std::to_string(id));
    return found->second;
}

std::vector<std::int32_t> StringTable::Missing(const std::vector<std::int32_t>& ids) const {
    std::vector<std::int32_t> missing;
    for (std::int32_t id : ids)
        if (!Has(id)) missing.push_back(id);
    return missing;
}

} // namespace vesk::forms
