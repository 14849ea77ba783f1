// What a preview draws for a model object, read from the engine: the symbol and the colours it
// is drawn with, and the shape that stands in for an object that has no symbol file of its own
// (a node's circle, a link's line, a text pattern's text along a line).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::designer {

enum class StandIn { None, Node, Link, Text };

struct PreviewLook {
    std::u16string symbol; // the symbol's name, empty when it has none
    StandIn standIn = StandIn::None;
    std::u16string text; // a text pattern's text
    std::int32_t line = -1;
    std::int32_t fill = -1;
    std::int32_t textColour = -1;
    friend bool operator==(const PreviewLook&, const PreviewLook&) = default;
};

// An object that is not found gives the empty look.
PreviewLook LookOfGraphicType(std::u16string_view name);
PreviewLook LookOfFlagModel(std::u16string_view name);
PreviewLook LookOfPatternModel(std::u16string_view name);
// The graphic type as it looks for one value of its property: the enabled or disabled filter
// the value falls under (a discrete filter's value, or the bounds of a bounded one, a lower bound
// matched first) lays its own symbol and colours over the type's. Values read in the C locale.
PreviewLook LookOfFilterValue(std::u16string_view graphicType, std::u16string_view property,
                              std::u16string_view value);

// The clear-text symbol of a stand-in shape, centred on the origin; empty for None.
std::string StandInSymbol(StandIn shape, std::u16string_view text);

} // namespace vesk::designer
