// Completing a DXF entity: the items it gives, with their colours and band masks.
#include <cmath>
#include <cstdlib>

#include "display/colour_table.h"
#include "files/dxf/dxf_colours.h"
#include "files/dxf/dxf_state.h"
#include "files/dxf/zoom_band_mask.h"
#include "graph/drawings/symbol_items.h"
#include "graph/open/symbols_default.h"
#include "store/constructors.h"
#include "store/record_attribute.h"

namespace vesk {
namespace {

constexpr int kItemPolylineWithMasks = 512;
constexpr int kAllBands = -1;

// The names of the symbols every open engine holds ("NULL", "#0" to "#255", the arrow), which a
// block must not fill; an empty name would stand for the default symbol too.
bool IsEngineSymbolName(std::u16string_view name) {
    if (name.empty() || name == kDefaultSymbolName || name == kArrowSymbolName) return true;
    // At most three digits can follow the sign, so the sum below stays under 1000 and cannot
    // overflow.
    if (name.size() < 2 || name.size() > 4 || name[0] != u'#') return false;
    // A leading zero is accepted only as "#0" itself; "#07" is an ordinary name that a block may
    // fill.
    if (name[1] == u'0') return name.size() == 2;
    int code = 0;
    for (char16_t c : name.substr(1)) {
        if (c < u'0' || c > u'9') return false;
        code = code * 10 + (c - u'0');
    }
    return code <= 255;
}

Record* AddItem(DxfState& s, int code) {
    ItemPlace place{s.target, nullptr, nullptr};
    return InsertItem(place, code);
}

// Each DXF number is matched to a palette index once and then served from the map, so a file with
// many entities of one colour searches the palette a single time.
int PaletteOfNumber(DxfState& s, int number) {
    const auto found = s.paletteOfNumber.find(number);
    if (found != s.paletteOfNumber.end()) return found->second;
    const DxfRgb rgb = DxfColour(number);
    const int index = FindColorIndex(u"", rgb.red, rgb.green, rgb.blue);
    s.paletteOfNumber.emplace(number, index);
    return index;
}

// The entity's colour number through the table, else its layer's colour (0 for a layer the
// table does not hold).
int EntityPalette(DxfState& s) {
    if (s.colourNumber) return PaletteOfNumber(s, *s.colourNumber);
    const auto found = s.layers.find(s.layer);
    return found != s.layers.end() ? found->second : 0;
}

void SetColour(DxfState& s, DxfColourUse use) {
    // Indexed by DxfColourUse, so the order must stay line, fill, text as in that enum.
    static constexpr int kCodes[kDxfColourUses] = {kItemLineColor, kItemFillColor, kItemTextColor};
    const int index = EntityPalette(s);
    // An empty optional never equals an index, so the first use of each kind adds its item even
    // when the index is 0.
    if (s.lastColour[use] == index) return;
    s.lastColour[use] = index;
    AddDxfAttributeItem(s, kCodes[use], index, 0);
}

bool HasPoint(const DxfState& s) {
    return !s.xs.empty() && !s.ys.empty();
}

// Lines and solids need one y per x; an entity without a point gives nothing either.
bool HasMatchingPoints(const DxfState& s) {
    return !s.xs.empty() && s.xs.size() == s.ys.size();
}

bool HasExtent(const DxfState& s) {
    return s.hasMin && s.hasMax;
}

// Outside a block, the bands of the drawing extent that low..high covers; inside one, or before
// the extent is known, every band.
int Mask(const DxfState& s, double low, double high, double rangeLow, double rangeHigh) {
    if (s.inBlock || !HasExtent(s)) return kAllBands;
    return GetZoomBandMask(low, high, rangeLow, rangeHigh);
}

// Serves both a LINE, with its two end points, and the SEQEND of a polyline, whose points were
// gathered from the vertices before it.
void CompletePolyline(DxfState& s) {
    if (!HasMatchingPoints(s)) return;
    SetColour(s, kDxfLineColour);
    const std::size_t n = s.xs.size();
    // Holds n pairs with x at 2i and y at 2i+1. The record keeps the pointer, so the table is not
    // freed here.
    auto* table = static_cast<double*>(std::malloc(n * 2 * sizeof(double)));
    if (table == nullptr) return;
    double xlow = s.xs[0], xhigh = s.xs[0], ylow = s.ys[0], yhigh = s.ys[0];
    for (std::size_t i = 0; i < n; ++i) {
        table[2 * i] = s.xs[i];
        table[2 * i + 1] = s.ys[i];
        xlow = std::fmin(xlow, s.xs[i]), xhigh = std::fmax(xhigh, s.xs[i]);
        ylow = std::fmin(ylow, s.ys[i]), yhigh = std::fmax(yhigh, s.ys[i]);
    }
    Record* line = RecCreatePOLYLINE2(AddItem(s, kItemPolylineWithMasks));
    RecSetInt(line, A_POLYLINE2_NBPOINTS, static_cast<int>(n));
    RecSetPointer(line, A_POLYLINE2_TABPOINTS, table);
    RecSetInt(line, A_POLYLINE2_XMASK, Mask(s, xlow, xhigh, s.xmin, s.xmax));
    RecSetInt(line, A_POLYLINE2_YMASK, Mask(s, ylow, yhigh, s.ymin, s.ymax));
}

void CompleteSolid(DxfState& s) {
    if (!HasMatchingPoints(s)) return;
    SetColour(s, kDxfFillColour);
    // DXF gives the corners crosswise; a polygon goes round.
    if (s.xs.size() > 3) {
        // Corners given as (0,0), (1,0), (0,1), (1,1) become (0,0), (1,0), (1,1), (0,1);
        // unswapped, the outline would cross itself. A solid of three points needs no swap.
        std::swap(s.xs[2], s.xs[3]);
        std::swap(s.ys[2], s.ys[3]);
    }
    ItemPlace place{s.target, nullptr, nullptr};
    Record* polygon = AddShapeItem(place, kItemPolygon);
    for (std::size_t i = 0; i < s.xs.size(); ++i)
        AppendShapePoint(polygon, s.xs[i], s.ys[i]);
}

void CompleteText(DxfState& s) {
    if (!HasPoint(s)) return;
    SetColour(s, kDxfTextColour);
    const double x = s.xs[0], y = s.ys[0];
    ItemPlace place{s.target, nullptr, nullptr};
    AddTextItem(place, x, y, s.text.c_str());
    Record* text = GetItemRecord(place.first);
    // Estimates the width as one height per character and takes half: 4 characters of height 2
    // reach 4 to each side. The same reach is used up and down, so the masks do not depend on the
    // text's rotation. The absolute value keeps low below high for a negative height, which would
    // otherwise give a mask of 0.
    const double half = std::fabs(static_cast<double>(s.text.size()) * s.textHeight * 0.5);
    RecSetInt(text, A_TEXTE_XMASK, Mask(s, x - half, x + half, s.xmin, s.xmax));
    RecSetInt(text, A_TEXTE_YMASK, Mask(s, y - half, y + half, s.ymin, s.ymax));
}

void CompleteCircle(DxfState& s) {
    if (!HasPoint(s)) return;
    constexpr int kHollow = 0, kSolid = 1;
    // The fill style holds for the items that follow, so it is set to hollow just before the
    // circle and back to solid after it; without the second item later solids would come out
    // hollow.
    AddDxfAttributeItem(s, kItemFillStyle, kHollow, 0);
    SetColour(s, kDxfLineColour);
    ItemPlace place{s.target, nullptr, nullptr};
    AddCircleItem(place, s.xs[0], s.ys[0], s.radius);
    AddDxfAttributeItem(s, kItemFillStyle, kSolid, 0);
}

void CompleteArc(DxfState& s) {
    if (!HasPoint(s)) return;
    SetColour(s, kDxfLineColour);
    const double r = s.radius;
    // The vectors are stored as given: they already have the radius as their length, and a
    // radius of 0 has no direction to scale to.
    Record* arc = RecCreateARCCERCLE(AddItem(s, kItemArc));
    RecSetDouble(arc, A_ARCCERCLE_XC, s.xs[0]);
    RecSetDouble(arc, A_ARCCERCLE_YC, s.ys[0]);
    // Both vectors are offsets from the centre, not points of the drawing: radius 2 and a start
    // angle of 90 degrees give about (0, 2). The rotation field holds the start angle here.
    RecSetDouble(arc, A_ARCCERCLE_X1, r * std::cos(s.rotation));
    RecSetDouble(arc, A_ARCCERCLE_Y1, r * std::sin(s.rotation));
    RecSetDouble(arc, A_ARCCERCLE_X2, r * std::cos(s.endAngle));
    RecSetDouble(arc, A_ARCCERCLE_Y2, r * std::sin(s.endAngle));
    RecSetDouble(arc, A_ARCCERCLE_R, r);
}

// Finds or makes the symbol, so an insertion may come before its block's definition: it makes the
// symbol empty, and OpenBlock later finds the same one and fills it.
Record* SymbolNamed(std::u16string_view name) {
    if (Record* symbol = FindSymbolByName(name)) return symbol;
    return CreateNamedSymbol(name);
}

void OpenBlock(DxfState& s) {
    s.inBlock = true;
    // The target is left as it was, because CompleteDxfEntity builds nothing until the block's
    // end. Code that adds items while pairs are still being read must test skippingBlock itself,
    // or they would land in the current target.
    if (IsEngineSymbolName(s.blockName)) {
        s.skippingBlock = true;
        return;
    }
    s.target = SymbolNamed(s.blockName);
}

void CloseBlock(DxfState& s) {
    s.inBlock = false;
    s.skippingBlock = false;
    // Returns to the file's own symbol, not to an enclosing block: one level of block is kept.
    s.target = s.start;
}

void CompleteInsert(DxfState& s) {
    if (!HasPoint(s) || s.blockName.empty()) return;
    const bool plain = s.scale == 1.0 && s.rotation == 0;
    ItemPlace place{s.target, nullptr, nullptr};
    // Scale and rotation travel as one vector: scale 2 at 90 degrees gives about (0, 2), and a
    // plain insertion gives (1, 0).
    Record* sub =
        AddSubsymbolItemOf(place, u"", SymbolNamed(s.blockName), s.xs[0], s.ys[0],
                           s.scale * std::cos(s.rotation), s.scale * std::sin(s.rotation));
    RecSetInt(sub, A_SOUSFIG_FLAG, plain ? 1 : 3);
}

// Keeps the corner twice: in the state, where Mask uses it once both corners are known, and on the
// start symbol, even if a block is the current target.
void SetExtentCorner(DxfState& s, bool lower) {
    if (!HasPoint(s)) return;
    const double x = s.xs[0], y = s.ys[0];
    if (lower) {
        s.xmin = x, s.ymin = y, s.hasMin = true;
        RecSetDouble(s.start, A_FIGURINE_XMIN, x);
        RecSetDouble(s.start, A_FIGURINE_YMIN, y);
    } else {
        s.xmax = x, s.ymax = y, s.hasMax = true;
        RecSetDouble(s.start, A_FIGURINE_XMAX, x);
        RecSetDouble(s.start, A_FIGURINE_YMAX, y);
    }
}

} // namespace

Record* AddDxfAttributeItem(DxfState& s, int code, int intValue, double doubleValue) {
    ItemPlace place{s.target, nullptr, nullptr};
    return GetItemRecord(AddItemAttribute(place, code, intValue, doubleValue));
}

// Runs when the next code 0 arrives, so all pairs of the entity are already in the state. In a
// skipped block only its end has an effect.
void CompleteDxfEntity(DxfState& s) {
    if (s.skippingBlock) {
        if (s.kind == DxfKind::BlockEnd) CloseBlock(s);
        return;
    }
    switch (s.kind) {
    case DxfKind::Line:
    case DxfKind::SequenceEnd:
        return CompletePolyline(s);
    case DxfKind::Solid:
        return CompleteSolid(s);
    case DxfKind::Text:
        return CompleteText(s);
    case DxfKind::Circle:
        return CompleteCircle(s);
    case DxfKind::Arc:
        return CompleteArc(s);
    case DxfKind::Layer:
        // The first entry of a name wins, since emplace leaves an existing one alone; an entry
        // without a colour number gets index 0.
        if (!s.layerEntryName.empty())
            s.layers.emplace(s.layerEntryName,
                             s.colourNumber ? PaletteOfNumber(s, *s.colourNumber) : 0);
        // Cleared here because ResetEntity leaves this name alone; otherwise a later nameless
        // entry would take it over.
        s.layerEntryName.clear();
        return;
    case DxfKind::Block:
        return OpenBlock(s);
    case DxfKind::BlockEnd:
        return CloseBlock(s);
    case DxfKind::Insert:
        return CompleteInsert(s);
    case DxfKind::ExtentMin:
    case DxfKind::ExtentMax:
        return SetExtentCorner(s, s.kind == DxfKind::ExtentMin);
    // A vertex builds nothing: its points stay in the state until SEQEND draws them all.
    case DxfKind::Vertex:
    case DxfKind::None:
        return;
    }
}

} // namespace vesk
