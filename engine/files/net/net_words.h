// The words of the net, dependency and property files that both their writers and their readers
// use: value words, state lines and the graphic attribute lines, so that whatever is written
// reads back.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vesk {

// Sets of words that stand for values.
enum class ValueWords : std::uint8_t {
    Arrow,      // F_NO_ARROW, F_EXTREMITY, F_ORIGIN, F_ENDPOINTS
    PortType,   // F_LABEL_PORT, F_LINK_PORT, F_POLE_PORT
    Alignment,  // F_TOP_LEFT ... F_BOTTOM_RIGHT
    Symmetry,   // F_HORIZONTAL, F_VERTICAL, F_CENTERED
    Visibility, // F_VISIBLE, F_INVISIBLE
    Placement,  // F_RELATIVE, F_ABSOLUTE
    KeyType,    // F_NAME, F_NUMBER
    None,
};

struct ValueWord {
    std::u16string_view word;
    ValueWords set;
    int value;
};

// Every value word of the files (the state words included, in the set None).
std::span<const ValueWord> AllValueWords();

// The word of the value in the set, or empty.
std::u16string_view WordOfValue(ValueWords set, int value);

// A state line: its code, its keyword and its two words (priority has none).
struct StateLine {
    int code;
    std::u16string_view keyword;
    std::u16string_view on;
    std::u16string_view off;
};
// In the order the writer writes them.
std::span<const StateLine> StateLines();
const StateLine* FindStateLine(int code);

enum class LineForm : std::uint8_t { Int, Real, Char, Symbol, Words };

// A graphic attribute line: the code, the text before its value, how the value is written.
struct GraphicLine {
    int code;
    std::u16string_view keyword;
    std::u16string_view prefix;
    LineForm form;
    ValueWords words;
};
std::span<const GraphicLine> GraphicLines();
const GraphicLine* FindGraphicLine(int code);

} // namespace vesk
