// What a line symbol becomes in the model: a palette index, a width and a line style, and the
// bounds of a class label's range.
#pragma once

#include "symbols/cgm_symbol_file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::spatial::docgen::symbols {

// The model's 256 colours, entry for entry.
using Palette = std::array<Rgb, 256>;
// The engine's colour table as it stands.
Palette EnginePalette();
// The entry equal to the colour, else the nearest (ties keep the lower index).
int PaletteIndex(const Palette& palette, const Rgb& color);

// The host's line style code as the model's line style: 1 dashed 2, dotted 3, dash-dot 4,
// dash-dot-dot 5, anything else solid 1.
std::int32_t ConvertLineStyle(std::int32_t hostCode);

bool StartsWithDigit(std::u16string_view text);

// A class label's two bounds. The separator is the first "-" that is not the lower bound's
// sign (so "-10 - -5" is -10 and -5), else the first ";", else the first blank inside.
struct Range {
    std::u16string lower, upper;
};
std::optional<Range> SplitRange(std::u16string_view label);
// A bound as a number, whatever the locale: blanks around it are dropped and "," is read as
// the decimal point. None when it is no number.
std::optional<double> BoundValue(std::u16string_view text);

} // namespace vesk::spatial::docgen::symbols
