/*
 * Holds the text helpers shared by model reading, writing and name lookup: comparison without
 * regard to case, and cutting and joining of lists. SplitDefinition and EscapePiece belong
 * together: a non-empty text passed through EscapePiece comes back from SplitDefinition as one
 * piece, unless it falls into the last piece of a limited split, which is taken raw.
 */
#include "objectmodel/schema/model_text.h"

namespace vesk::schema {
namespace {

// Folds the letters A to Z alone; accented letters keep their case and so compare as different.
char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

} // namespace

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::u16string FoldCase(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded)
        c = Lower(c);
    return folded;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::vector<std::u16string> SplitAt(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string> pieces;
    if (text.empty()) return pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        // With no separator left, at is npos and the length is huge; substr cuts it to the end.
        // "a,,b" gives "a", "" and "b".
        pieces.emplace_back(text.substr(start, at - start));
        if (at == std::u16string_view::npos) break;
        start = at + 1;
    }
    return pieces;
}

std::vector<std::u16string> SplitDefinition(std::u16string_view text, std::size_t maxPieces) {
    std::vector<std::u16string> pieces;
    if (text.empty()) return pieces;
    std::u16string piece;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The last permitted piece is the rest as it stands, escapes included; 0 means no limit.
        if (maxPieces != 0 && pieces.size() + 1 == maxPieces) {
            piece.append(text.substr(i));
            break;
        }
        const char16_t c = text[i];
        // A backslash before another character stays as it is.
        if (c == u'\\' && i + 1 < text.size() && (text[i + 1] == u'#' || text[i + 1] == u'\\')) {
            piece.push_back(text[i + 1]);
            ++i;
        } else if (c == u'#') {
            pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    pieces.push_back(std::move(piece));
    return pieces;
}

std::u16string EscapePiece(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'#' || c == u'\\') out.push_back(u'\\');
        out.push_back(c);
    }
    return out;
}

std::u16string Join(const std::vector<std::u16string>& pieces, std::u16string_view separator) {
    std::u16string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out.append(separator);
        out.append(pieces[i]);
    }
    return out;
}

} // namespace vesk::schema
