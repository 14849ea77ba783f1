// Small text helpers of the model's texts: keyword comparison, splitting at
// separators, and the escapes the model file uses so that values read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::schema {

// Compares ASCII letters without regard to case; other units exactly.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix);
// The text with ASCII letters lowered: two texts fold alike exactly when EqualsNoCase holds.
std::u16string FoldCase(std::u16string_view text);

// Splits at every separator unit; an empty text gives no piece.
std::vector<std::u16string> SplitAt(std::u16string_view text, char16_t separator);

// Splits at "#" not preceded by a backslash, into at most maxPieces pieces (0: no limit). Inside
// the pieces "\#" reads as "#" and "\\" as one backslash, except in a last piece cut by the
// limit, which keeps the rest as written.
std::vector<std::u16string> SplitDefinition(std::u16string_view text, std::size_t maxPieces = 0);
// "#" becomes "\#" and a backslash "\\", so that SplitDefinition gives the text back as one
// piece.
std::u16string EscapePiece(std::u16string_view text);

std::u16string Join(const std::vector<std::u16string>& pieces, std::u16string_view separator);

} // namespace vesk::schema
