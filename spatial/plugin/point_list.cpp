/*
 * Writes a link's vertices as one text and reads them back, leniently: damaged coordinates cost
 * their value, not the list.
 */
#include "spatial/plugin/point_list.h"

#include "spatial/plugin/sql_text.h"

#include "platform/data/value.h"

namespace vesk::plugin {
namespace {

double NumberOrZero(std::string_view text) {
    return TryInvariantTextToNumber(text).value_or(0.0);
}

} // namespace

std::optional<std::string> FormatPointList(const std::vector<Vertex>& vertices) {
    if (vertices.empty()) return "0;";
    std::string text = std::to_string(vertices.size());
    for (const Vertex& v : vertices) {
        text += ';';
        text += NumberToInvariantText(v.x);
        text += ';';
        text += NumberToInvariantText(v.y);
        // Checked after each vertex, so a long list stops early; exactly kMaxPointListText
        // characters still pass.
        if (text.size() > kMaxPointListText) return std::nullopt;
    }
    return text;
}

std::vector<Vertex> ParsePointList(std::string_view text) {
    std::vector<Vertex> vertices;
    if (text.size() > kMaxPointListText) text = text.substr(0, kMaxPointListText);
    if (IsEmptyPointList(text)) return vertices;
    std::size_t at = text.find(';');
    if (at == std::string_view::npos) return vertices;
    // Drops the count unread: "5;1;2" gives the single vertex (1, 2).
    text.remove_prefix(at + 1);
    auto next = [&text]() -> std::optional<std::string_view> {
        // A closing ";" adds no field, so "1;3;4;" is still one vertex.
        if (text.empty()) return std::nullopt;
        std::size_t end = text.find(';');
        std::string_view field = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        return field;
    };
    while (auto x = next()) {
        auto y = next();
        if (!y) break;
        vertices.push_back({NumberOrZero(*x), NumberOrZero(*y)});
    }
    return vertices;
}

} // namespace vesk::plugin
