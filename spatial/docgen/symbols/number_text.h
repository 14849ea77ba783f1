// The two number texts of symbol files, written the same in every locale: a decimal text
// (the automation conversion's text, ".00" added to an integral value) and a coordinate text
// (a blank before a non-negative value, no zero before the point, five decimals, cut).
#pragma once

#include <string>
#include <string_view>

namespace vesk::spatial::docgen::symbols {

// A number text with a "." kept as it is, a "," turned into "." and ".00" added otherwise.
std::u16string NormalizeDecimal(std::u16string text);
// 12 gives 12.00, 7.5 gives 7.5, -3 gives -3.00; 15 significant digits, E-06 exponents.
std::u16string DecimalText(double value);
// 0 gives " 0.00000", 1/3 " .33333", -12.3456789 "-12.34567".
std::u16string CoordinateText(double value);

} // namespace vesk::spatial::docgen::symbols
