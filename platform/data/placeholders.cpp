// "?" markers to PostgreSQL's numbered ones, leaving literals, quoted names, dollar-quoted
// bodies and comments alone.
#include "backends.h"

#include <algorithm>
#include <cctype>

namespace vesk::data {
namespace {

// The end of a dollar-quote tag starting at at ("$tag$" or "$$"), or npos when none starts.
std::size_t DollarTagEnd(std::string_view sql, std::size_t at) {
    // For "$$" the scan stops at once and gives at + 2; for "$fn$" it gives at + 4, just past the
    // tag.
    std::size_t i = at + 1;
    while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_'))
        ++i;
    return i < sql.size() && sql[i] == '$' ? i + 1 : std::string_view::npos;
}

} // namespace

// "a = ? AND b = '?'" becomes "a = $1 AND b = '?'" with count 1.
std::string NumberPlaceholders(std::string_view sql, int& count) {
    std::string out;
    out.reserve(sql.size() + 8);
    count = 0;
    std::size_t i = 0;
    // Copies unchanged up to end and moves i there, so markers inside the stretch are never looked
    // at.
    auto copyUntil = [&](std::size_t end) {
        out.append(sql.substr(i, end - i));
        i = end;
    };
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            // E'...' strings take backslash escapes.
            const bool escapes = c == '\'' && i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e');
            std::size_t j = i + 1;
            while (j < sql.size()) {
                if (escapes && sql[j] == '\\') {
                    j += 2;
                    continue;
                }
                if (sql[j] == c) {
                    // A doubled quote stands for one quote inside the literal, so 'it''s ?' is
                    // passed over as a whole.
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed literal, or a backslash as the last character, leaves j at or past the
            // end; the rest is then copied.
            copyUntil(std::min(j + 1, sql.size()));
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const std::size_t nl = sql.find('\n', i);
            copyUntil(nl == std::string_view::npos ? sql.size() : nl);
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            copyUntil(end == std::string_view::npos ? sql.size() : end + 2);
        } else if (c == '$' && (i == 0 || !std::isalnum(static_cast<unsigned char>(sql[i - 1])))) {
            const std::size_t tagEnd = DollarTagEnd(sql, i);
            if (tagEnd == std::string_view::npos) {
                // No tag, as with "$1": only the dollar is copied and scanning goes on behind it.
                copyUntil(i + 1);
                continue;
            }
            const std::string_view tag = sql.substr(i, tagEnd - i);
            // The search starts past the opening tag, which would otherwise match itself.
            const std::size_t close = sql.find(tag, tagEnd);
            copyUntil(close == std::string_view::npos ? sql.size() : close + tag.size());
        } else if (c == '?') {
            out += '$';
            out += std::to_string(++count);
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace vesk::data
