// How a layer is drawn: its renderer and the symbols the renderer names. Plain values, so a
// fake builds them in code and a data source reads them from its tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::gis {

// Marker kinds carry their platform codes; a layered marker is a list of markers. Lines come in
// four kinds, of which only the simple line has a style code.
enum class SymbolKind {
    StyleMarker = 2,
    CharacterMarker = 7,
    TriangleMarker = 8,
    OtherMarker = 9,
    LayeredMarker = 20,
    SimpleLine = 30,
    CartographicLine = 31,
    HashLine = 32,
    MarkerLine = 33,
};

struct Symbol {
    SymbolKind kind = SymbolKind::StyleMarker;
    std::uint32_t color = 0; // 0x00BBGGRR: red in the low byte
    bool has_color = true;
    double size = 0; // marker size
    double angle = 0;
    double x_offset = 0, y_offset = 0;
    std::string font;           // character marker
    std::int32_t code = 0;      // character marker: the character
    int style = 0;              // style marker 0 to 4; simple line: its style code
    double length = 0;          // triangle marker
    double width = 0;           // triangle marker, and every line
    std::vector<Symbol> layers; // layered marker, in drawing order

    bool IsMarker() const { return kind < SymbolKind::SimpleLine; }
    bool IsLine() const { return kind >= SymbolKind::SimpleLine; }
};

enum class RendererKind { UniqueValue, SingleSymbol, ClassBreaks };

struct RenderedValue {
    std::string value; // the field values joined by the delimiter
    std::string label;
    std::string heading;
    Symbol symbol;
};

struct ClassBreak {
    double upper = 0; // the class holds values up to and including this bound
    std::string label;
    Symbol symbol;
};

struct Renderer {
    RendererKind kind = RendererKind::SingleSymbol;
    // Unique values: the fields, the delimiter between their values, the values in order, and
    // the symbol of everything else.
    std::vector<std::string> fields;
    std::string delimiter;
    std::vector<RenderedValue> values;
    std::optional<Symbol> default_symbol;
    bool use_default = false;
    // Class breaks: one field, classes in ascending order.
    std::string field;
    std::vector<ClassBreak> breaks;
    // Single symbol.
    Symbol symbol;

    // Appends a unique value; the renderer answers lookups by value text without a scan.
    void AddValue(RenderedValue v);
    const RenderedValue* FindValue(std::string_view value) const;

  private:
    std::unordered_map<std::string, std::size_t> value_index_;
};

} // namespace vesk::gis
