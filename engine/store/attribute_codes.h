// The attribute codes 1000 to 1242: keyword, value form and effect kind of
// each, from the one table in vesk/codes.h. The journal, the attribute-list
// decoder and the file readers all look codes up here.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vesk {

inline constexpr int kFirstAttrCode = 1000;
inline constexpr int kLastAttrCode = 1242;
inline constexpr int kAttrCodeCount = kLastAttrCode - kFirstAttrCode + 1;

// What follows a code in an attribute list; the names are the form column
// of VESK_ATTRIBUTE_CODES.
enum class AttrForm : std::uint8_t {
    NONE,
    INT,
    DOUBLE,
    DOUBLE6,
    STRING,
    TEXT,
    OBJECT,
    CHAR,
    HOST_WINDOW,
    OBJECT_LIST,
    DETECTABILITY,
    VISIBILITY,
    HIGHLIGHTING,
    SELECTABILITY,
    MOBILITY,
    RESIZING,
    COLOR_MODE,
    ARROW_MODE,
    RELATER_ARROW_MODE,
    ORIENTATION,
    DISPLAY_MODE,
    ZOOM_MODE,
    LABEL_DISPLAY_MODE,
    LABEL_PLACEMENT,
    LINK_DRAW_MODE,
    COMPACTION_DISPLAY_MODE,
    MOVE_MODE,
    TEXT_BK_COLOR,
    POSITION_ON_LINK,
    CLOSED_ARC,
    ARC, // an open arc: centre, start and end vectors, radius
    POINT,
    CIRCLE,
    RECTANGLE,
    TEXT_ITEM,
    SUBSYMBOL,
    LEGEND_SUB_EFFECT,
    INT_DOUBLE,
    LINE_ATTRIBUTES,
    FILL_ATTRIBUTES,
    WINDOW,
    PORT_POINT,
    LABEL_PORT,
    LINK_POINTS,
    POINTS,
    GRAPHIC_EFFECT,
    SUB_GRAPHIC_EFFECT,
    DISCRETE_FILTER,
    BOUNDED_FILTER,
};

// The value kind of a code as a graphic effect (GetAttributeValueKind).
enum class AttrEffectKind : int {
    NO_EFFECT = 0,
    INTEGER = 1,
    REAL = 2,
    CHARACTER = 5,
    SYMBOL = 1021,
    PATTERN_MODEL = 1030,
};

struct AttrCodeInfo {
    int code;
    std::u16string_view keyword;
    AttrForm form;
    AttrEffectKind effect;
};

// The code's entry, or null for a code outside 1000..1242 or without keyword.
const AttrCodeInfo* FindAttributeCode(int code);

// The entry of a keyword (exact UTF-16 units), or null.
const AttrCodeInfo* FindAttributeKeyword(std::u16string_view keyword);

// Every code with a keyword, in code order.
std::span<const AttrCodeInfo> AttributeCodes();

// 1 integer, 2 double, 5 character, 1021 for FSymbol, 1030 for
// FPatternModel, 0 for any other code.
int GetAttributeValueKind(int code);

} // namespace vesk
