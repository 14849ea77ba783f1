// A check of a clear-text symbol before it replaces a file: the statements, their order and the
// numbers of the drawing elements. It says why and where; what the check lets through the
// engine still reads as it reads any symbol file.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "designer/components/symbol_extent.h"
#include "designer/components/symbol_store.h"

namespace vesk::designer {
namespace {

struct Statement {
    std::string keyword;
    std::vector<std::string> arguments;
    // The line where the keyword began, which error messages quote, even when the arguments run
    // over several lines.
    int line = 1;
};

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string At(int line) {
    return "line " + std::to_string(line) + ": ";
}

// Splits the text into statements ended by ";" or "/", with quoted texts and %comments% kept
// whole; an error when a quote or comment never ends or a statement has no keyword.
std::optional<std::string> Split(std::string_view text, std::vector<Statement>& out) {
    Statement current;
    std::string token;
    int line = 1;
    int tokenLine = 1;
    auto endToken = [&] {
        if (token.empty()) return;
        if (current.keyword.empty() && current.arguments.empty()) {
            current.keyword = Upper(token);
            current.line = tokenLine;
        } else {
            current.arguments.push_back(token);
        }
        token.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const int startLine = line;
            std::string quoted(1, c);
            for (++i;; ++i) {
                if (i >= text.size()) return At(startLine) + "a quoted text never ends";
                if (text[i] == '\n') ++line;
                quoted.push_back(text[i]);
                if (text[i] == c) {
                    // A doubled quote stands for one quote inside the text: 'it''s' is a single
                    // token, stored with its outer quotes and one inner quote.
                    if (i + 1 < text.size() && text[i + 1] == c) {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            // Ends a word that touches the quote, so TEXT'abc' is still a keyword and an argument.
            // The second call then stores the quoted text as a token of its own, even when it is
            // an empty pair of quotes.
            endToken();
            token = quoted;
            tokenLine = startLine;
            endToken();
        } else if (c == '%') {
            const int startLine = line;
            const std::size_t end = text.find('%', i + 1);
            if (end == std::string_view::npos) return At(startLine) + "a comment never ends";
            // Newlines inside the comment still count, or later messages would name too small a
            // line.
            for (std::size_t j = i; j < end; ++j)
                line += text[j] == '\n';
            i = end;
        } else if (c == ';' || c == '/') {
            endToken();
            // A terminator with nothing before it, as in ";;", adds no statement.
            if (current.keyword.empty()) {
                if (!current.arguments.empty()) return At(line) + "a statement without a keyword";
            } else {
                out.push_back(std::move(current));
            }
            current = Statement{};
        } else if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == '(' ||
                   c == ')') {
            endToken();
            line += c == '\n';
        } else {
            if (token.empty()) tokenLine = line;
            token.push_back(c);
        }
    }
    endToken();
    // Text left after the last terminator is an error, so even a final ENDMF needs its ";".
    if (!current.keyword.empty()) return At(current.line) + current.keyword + " has no \";\"";
    return std::nullopt;
}

// Needs at least one digit before any exponent, and a digit or more after the "e". "-.5" and
// "+1e-3" pass; "", "." and "1e" do not.
bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    std::size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    bool digits = false;
    for (; i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.'); ++i)
        digits = digits || s[i] != '.';
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        if (i == s.size()) return false;
        for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        }
    }
    return digits && i == s.size();
}

// A letter first, then letters, digits or underscores. This also turns away a statement that opens
// with a quoted text, which Split stores as its keyword.
bool IsKeyword(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Elements whose arguments are all numbers, and the least count of them.
struct PointElement {
    // Written in upper case, because it is compared with keywords that Split has already raised.
    const char* keyword;
    std::size_t least;
};
constexpr PointElement kPointElements[] = {
    {"LINE", 4}, {"POLYGON", 6}, {"DISJTLINE", 4}, {"MARKER", 2},
    {"RECT", 4}, {"CIRCLE", 3},  {"ELLIPSE", 6},   {"ARC3PT", 6},
};

} // namespace

std::optional<std::string> CheckSymbolText(std::string_view text) {
    std::vector<Statement> statements;
    if (auto error = Split(text, statements)) return error;
    if (statements.empty() || statements.front().keyword != "BEGMF")
        return At(statements.empty() ? 1 : statements.front().line) + "a symbol starts with BEGMF";
    // A picture moves from Outside to Header at BEGPIC, to Body at BEGPICBODY and back to Outside
    // at ENDPIC. A step out of this order is refused, so pictures cannot nest.
    enum { Outside, Header, Body } state = Outside;
    int pictures = 0;
    for (std::size_t i = 1; i < statements.size(); ++i) {
        const Statement& s = statements[i];
        if (!IsKeyword(s.keyword)) return At(s.line) + "\"" + s.keyword + "\" is no keyword";
        if (s.keyword == "BEGMF") return At(s.line) + "a second BEGMF";
        if (s.keyword == "ENDMF") {
            if (state != Outside) return At(s.line) + "ENDMF inside a picture";
            // Being last is tested before the picture count, so the index i + 1 is read only when
            // such a statement exists.
            if (i + 1 != statements.size()) return At(statements[i + 1].line) + "text after ENDMF";
            if (pictures == 0) return At(s.line) + "a symbol without a picture";
            return std::nullopt;
        }
        if (s.keyword == "BEGPIC") {
            if (state != Outside) return At(s.line) + "BEGPIC inside a picture";
            state = Header;
            ++pictures;
        } else if (s.keyword == "BEGPICBODY") {
            if (state != Header) return At(s.line) + "BEGPICBODY outside a picture's start";
            state = Body;
        } else if (s.keyword == "ENDPIC") {
            if (state != Body) return At(s.line) + "ENDPIC without BEGPICBODY";
            state = Outside;
        }
        for (const PointElement& e : kPointElements) {
            if (s.keyword != e.keyword) continue;
            if (state != Body) return At(s.line) + s.keyword + " outside a picture's body";
            if (s.arguments.size() < e.least)
                return At(s.line) + s.keyword + " needs at least " + std::to_string(e.least) +
                       " numbers";
            for (const std::string& a : s.arguments)
                if (!IsNumber(a)) return At(s.line) + "\"" + a + "\" is not a number";
        }
    }
    // Reached only when no ENDMF was met, since that branch always returns.
    return At(statements.back().line) + "a symbol ends with ENDMF";
}

// Does not call CheckSymbolText, so a text with misplaced statements can still give a box. The
// result is empty when Split fails or no usable point is found.
std::optional<Extent> SymbolExtent(std::string_view text) {
    std::vector<Statement> statements;
    if (Split(text, statements)) return std::nullopt;
    std::optional<Extent> box;
    auto add = [&box](double x, double y) {
        // Sums can overflow even from finite input: a circle at x 1e308 with radius 1e308 reaches
        // infinity. Such a corner is dropped whole, so the box stays finite.
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        // The first point makes a box of no size, which later points widen; starting from zero
        // would pull the origin into it.
        if (!box) box = Extent{x, y, x, y};
        box->xmin = std::min(box->xmin, x);
        box->ymin = std::min(box->ymin, y);
        box->xmax = std::max(box->xmax, x);
        box->ymax = std::max(box->ymax, y);
    };
    for (const Statement& s : statements) {
        const bool points =
            std::any_of(std::begin(kPointElements), std::end(kPointElements),
                        [&](const PointElement& e) { return s.keyword == e.keyword; });
        if (!points) continue;
        std::vector<double> n;
        for (const std::string& a : s.arguments) {
            double v = 0;
            // Stops at the first argument that is no number; the numbers before it still count.
            if (!IsNumber(a)) break;
            // from_chars takes a minus sign but no plus sign, so a leading "+" is stepped over.
            std::from_chars(a.data() + (a[0] == '+' ? 1 : 0), a.data() + a.size(), v);
            n.push_back(v);
        }
        if (s.keyword == "CIRCLE" && n.size() >= 3) {
            // The third number is a radius, not a coordinate. CIRCLE 10 20 5 adds the corners (5,
            // 15) and (15, 25).
            add(n[0] - n[2], n[1] - n[2]);
            add(n[0] + n[2], n[1] + n[2]);
            continue;
        }
        // Takes the numbers in pairs; a last one without a partner is ignored, so five numbers
        // give two points.
        for (std::size_t i = 0; i + 1 < n.size(); i += 2)
            add(n[i], n[i + 1]);
    }
    return box;
}

} // namespace vesk::designer
