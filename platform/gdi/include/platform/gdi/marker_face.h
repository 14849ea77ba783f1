// The map platform's default marker font, which no font package provides: each of its
// characters stands for a simple shape. The drawing layer draws text in it from these outlines
// (a face built in, as the Liberation faces stand in for the usual ones), and the map draws
// style markers from the same outlines, so that a marker looks alike on the map and in a
// schematic. Header only: its users need no drawing layer of their own.
#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk::gdi {

inline constexpr std::u16string_view kMarkerFaceName = u"QUIB Default Marker";

enum class MarkerShape { None, Circle, Square, Cross, X, Diamond };

struct MarkerCharacter {
    char code;
    MarkerShape shape;
};

// By the map platform's style code, 0 to 4.
inline constexpr std::array<MarkerCharacter, 5> kStyleMarkerCharacters = {{
    {'!', MarkerShape::Circle},
    {'"', MarkerShape::Square},
    {'E', MarkerShape::Cross},
    {'D', MarkerShape::X},
    {'Y', MarkerShape::Diamond},
}};

// The character of a style code; none ('\0', MarkerShape::None) outside 0 to 4.
inline MarkerCharacter StyleMarkerCharacter(int style) {
    return style >= 0 && style < static_cast<int>(kStyleMarkerCharacters.size())
               ? kStyleMarkerCharacters[static_cast<std::size_t>(style)]
               : MarkerCharacter{'\0', MarkerShape::None};
}

using MarkerPolygon = std::vector<std::pair<double, double>>;

// Closed polygons that together fill the shape (non-zero rule) in the unit square centred on
// the origin, y up; none for MarkerShape::None.
inline std::vector<MarkerPolygon> MarkerOutline(MarkerShape shape) {
    constexpr double kBar = 0.18; // the width of the cross's and the X's bars
    // A bar through the centre at the angle.
    const auto bar = [](double degrees, double length) {
        const double a = degrees * std::numbers::pi / 180;
        const double ux = std::cos(a) * length / 2, uy = std::sin(a) * length / 2;
        const double nx = -std::sin(a) * kBar / 2, ny = std::cos(a) * kBar / 2;
        return MarkerPolygon{
            {-ux - nx, -uy - ny}, {ux - nx, uy - ny}, {ux + nx, uy + ny}, {-ux + nx, -uy + ny}};
    };
    switch (shape) {
    case MarkerShape::Circle: {
        constexpr int kSteps = 48;
        MarkerPolygon ring;
        for (int i = 0; i < kSteps; ++i) {
            const double a = 2 * std::numbers::pi * i / kSteps;
            ring.emplace_back(0.5 * std::cos(a), 0.5 * std::sin(a));
        }
        return {ring};
    }
    case MarkerShape::Square:
        return {{{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}};
    case MarkerShape::Cross:
        return {bar(0, 1), bar(90, 1)};
    case MarkerShape::X:
        return {bar(45, std::numbers::sqrt2 - kBar), bar(135, std::numbers::sqrt2 - kBar)};
    case MarkerShape::Diamond:
        return {{{0, -0.5}, {0.5, 0}, {0, 0.5}, {-0.5, 0}}};
    case MarkerShape::None:
        break;
    }
    return {};
}

} // namespace vesk::gdi
