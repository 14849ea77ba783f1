// What the DXF reader keeps while it reads one file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/record.h"

namespace vesk {

enum class DxfKind {
    None,
    Line,
    Solid,
    Vertex,
    SequenceEnd,
    Text,
    Circle,
    Arc,
    Layer,
    Block,
    BlockEnd,
    Insert,
    ExtentMin,
    ExtentMax,
};

// The kind an entity keyword names: the first word of the value.
DxfKind ClassifyDxfKeyword(std::u16string_view value);

// The colour uses, each remembered over the whole file so that a colour item comes only on a
// change.
enum DxfColourUse { kDxfLineColour, kDxfFillColour, kDxfTextColour, kDxfColourUses };

struct DxfState {
    Record* start = nullptr;  // the symbol the file is read into
    Record* target = nullptr; // it, or the block being defined
    bool inBlock = false;
    bool skippingBlock = false; // a block named like an engine symbol: not read

    DxfKind kind = DxfKind::None;
    std::vector<double> xs, ys;
    std::u16string text, layer, blockName, layerEntryName;
    std::optional<int> colourNumber;
    double scale = 1.0;
    double rotation = 0; // radians; the start angle of an arc
    double endAngle = 0;
    double radius = 0;
    double textHeight = 0;

    bool hasMin = false, hasMax = false;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;

    std::array<std::optional<int>, kDxfColourUses> lastColour;
    std::unordered_map<std::u16string, int> layers; // the first entry of each name
    std::unordered_map<int, int> paletteOfNumber;   // DXF colour number to palette index
};

// Completes the current entity: builds its items in the target.
void CompleteDxfEntity(DxfState& s);
// Adds an attribute item of that code to the target; the record of the new item comes back.
Record* AddDxfAttributeItem(DxfState& s, int code, int intValue, double doubleValue);

} // namespace vesk
