/*
 * Decodes geometry bytes where needed and writes the coordinates as one line of text.
 * GeometryTextOfWkb hands the decoded geometry to GeometryText, which picks the layout by type and
 * has NumberText write the numbers, so point counts and coordinates share one format.
 */
#include "geometry_text.h"

#include "messages.h"
#include "platform/gis/value.h"

#include <charconv>
#include <clocale>
#include <string>

namespace vesk::spatial::link {

namespace {

// The user's decimal separator (one character; "." when the locale names none).
char16_t DecimalSeparator() {
    // A separator of several bytes or outside ASCII cannot be cast to one char16_t, so "." stands
    // in.
    const char* point = std::localeconv()->decimal_point;
    return point != nullptr && point[0] != '\0' && static_cast<unsigned char>(point[0]) < 0x80 &&
                   point[1] == '\0'
               ? static_cast<char16_t>(point[0])
               : u'.';
}

} // namespace

std::u16string NumberText(double value) {
    if (value == 0) return u"0"; // never "-0"
    char buffer[40];
    // to_chars ignores the locale, so the separator is put in by the loop below. 1e14 stays
    // "100000000000000", 1e15 becomes "1E+15"; 40 characters hold the longest result.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    const char16_t separator = DecimalSeparator();
    std::u16string text;
    for (const char* c = buffer; c != end; ++c)
        text += *c == 'e' ? u'E' : *c == '.' ? separator : static_cast<char16_t>(*c);
    return text;
}

std::u16string GeometryText(const gis::Geometry& g) {
    auto point = [](gis::Point p, bool trailing) {
        std::u16string t = NumberText(p.x) + u";" + NumberText(p.y);
        return trailing ? t + u";" : t;
    };
    switch (g.Type()) {
    case gis::GeometryType::Point:
        return point(g.PointAt(0), false);
    case gis::GeometryType::LineSegment: {
        const gis::Segment s = g.SegmentAt(0);
        return u"2;" + point(s.from, true) + point(s.to, false);
    }
    case gis::GeometryType::Polyline:
    case gis::GeometryType::Path: {
        const std::size_t k = g.SegmentCount();
        if (k == 0) return u"0;";
        std::u16string text = NumberText(static_cast<double>(k + 1)) + u";";
        for (std::size_t i = 0; i < k; ++i) {
            const gis::Segment s = g.SegmentAt(i);
            // Only the first segment adds its start, so k segments give k + 1 points: two segments
            // make "3;" and three points.
            if (i == 0) text += point(s.from, true);
            text += point(s.to, true);
        }
        return text;
    }
    default:
        return u"0;";
    }
}

std::u16string GeometryTextOfWkb(std::span<const std::uint8_t> bytes) {
    gis::Geometry geometry;
    try {
        geometry = gis::Geometry::FromWkb(bytes);
    } catch (const gis::Error&) {
        throw ComponentError(kNoGeometry);
    }
    if (geometry.IsNull()) throw ComponentError(kNoGeometry);
    return GeometryText(geometry);
}

} // namespace vesk::spatial::link
