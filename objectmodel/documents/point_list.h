// The point-list text of links: a decimal count, then ";x;y" for each point.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::documents {

// The x, y pairs of the text, in order. Fewer values than the count announces give the
// complete pairs only; none when the count or a value used is not a number.
std::optional<std::vector<double>> ParseLinkPoints(std::u16string_view text);
// The number as "%f" writes it in the C locale: six decimals, "." as the decimal point.
std::u16string FixedText(double value);
// "n;x;y;x;y" with "%f" numbers; the count is that of the pairs.
std::u16string FormatLinkPoints(const std::vector<double>& coordinates);

} // namespace vesk::documents
