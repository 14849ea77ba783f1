// The words of the parameter file that stand for numbers, shared by its
// reader and its writer.
#pragma once

#include "graph/open/engine_defaults.h"

#include <optional>
#include <span>
#include <string_view>

namespace vesk {

enum class WordSet : std::uint8_t {
    Alignment,
    LineStyle,
    FillStyle,
    Hatch,
    OnOff,
    Arrow,
    Visibility,
    None,
};

// The word set of a form; None for forms without words.
WordSet WordSetOf(FileForm form);

// The value of a word of the set, if it is one.
std::optional<int> WordValue(WordSet set, std::u16string_view word);

// The word of a value, or empty when the set has none for it.
std::u16string_view WordOf(WordSet set, int value);

// The style words, which the scanner reads as integers wherever they stand.
std::optional<int> StyleWordValue(std::u16string_view word);

// A highlighting attribute of the FHighlightingMode block.
struct HighlightingLine {
    std::u16string_view keyword;
    FileForm form; // Int and the style forms read INT, Real a REAL, Marker the visibility
    std::int32_t HighlightingAttributes::*integer;
    double HighlightingAttributes::*real;
};
std::span<const HighlightingLine> HighlightingLines();
const HighlightingLine* FindHighlightingLine(std::u16string_view keyword);

} // namespace vesk
