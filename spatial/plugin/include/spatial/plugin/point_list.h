// The text of a link's saved vertices: the count, then x and y of each vertex, all separated
// by ";", numbers in invariant text; "0;" for none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::plugin {

struct Vertex {
    double x = 0;
    double y = 0;
};

inline constexpr std::size_t kMaxPointListText = 4000;

// Nothing when the text would pass kMaxPointListText characters: such a list is not kept.
std::optional<std::string> FormatPointList(const std::vector<Vertex>& vertices);

// The vertices of a text. The count is not trusted: the pairs that follow it are read, as many
// as there are, up to the end of the text. A coordinate that is not a number reads as 0; an x
// without its y, and anything past kMaxPointListText characters, is ignored.
std::vector<Vertex> ParsePointList(std::string_view text);

// Empty, "0" and "0;" all mean no vertices.
inline bool IsEmptyPointList(std::string_view text) {
    return text.empty() || text == "0" || text == "0;";
}

} // namespace vesk::plugin
