// The coordinate text of a feature's geometry, from which the object model takes a point's X
// or Y or the whole list: "X;Y" for a point, "2;X1;Y1;X2;Y2" for a segment, the point count
// then every point each followed by ";" for a path or polyline, "0;" for anything else.
// Numbers take the decimal separator of the user's locale (LC_NUMERIC): 10.5 reads "10,5" under
// a comma locale. The object model reads either separator back.
#pragma once

#include "platform/gis/geometry.h"

#include <cstdint>
#include <span>
#include <string>

namespace vesk::spatial::link {

std::u16string GeometryText(const gis::Geometry& geometry);
// From WKB or a GeoPackage blob; component error 1004 when the bytes hold no geometry.
std::u16string GeometryTextOfWkb(std::span<const std::uint8_t> bytes);
// At most 15 significant digits, the exponent form for very large and very small magnitudes, no
// digit grouping.
std::u16string NumberText(double value);

} // namespace vesk::spatial::link
