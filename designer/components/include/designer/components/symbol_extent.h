// The box a clear-text symbol's drawing elements cover, read from its text.
#pragma once

#include <optional>
#include <string_view>

namespace vesk::designer {

struct Extent {
    double xmin = 0;
    double ymin = 0;
    double xmax = 0;
    double ymax = 0;
};

// nullopt when the text draws no point it can place.
std::optional<Extent> SymbolExtent(std::string_view text);

} // namespace vesk::designer
