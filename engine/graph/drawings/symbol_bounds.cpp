/*
 * Works out the rectangle a symbol's items cover and keeps it in the symbol's record. A walk over
 * the items in drawing order grows one box, while attribute items change the text attributes and
 * marker size that later items are measured with. An empty box is marked by DBL_MAX while it is
 * grown but stored as four zeros. A subsymbol counts with the box of the symbol it refers to,
 * placed by its anchor and direction.
 */
#include "graph/drawings/symbol_bounds.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "files/dxf/dxf_symbol.h"
#include "graph/delete/delete_services.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status_chain.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/symbols_default.h"
#include "store/destructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

Box StoredBox(const Record* symbol) {
    return {RecGetDouble(symbol, A_FIGURINE_XMIN), RecGetDouble(symbol, A_FIGURINE_YMIN),
            RecGetDouble(symbol, A_FIGURINE_XMAX), RecGetDouble(symbol, A_FIGURINE_YMAX)};
}

template <class Fn> void ForEachPointOldestFirst(int rel, Record* shape, Fn fn) {
    for (Record* p = RecLastMember(rel, shape); p != nullptr && p != shape;
         p = RecPrevMember(rel, p))
        fn(p);
}

// Drawable items grow the box; attribute items only change text or markerSize, which the caller
// carries from item to item, so items must come in drawing order. Codes without a case, label
// ports among them, leave everything as it is.
void GrowByItem(Box& box, Record* item, TextAttributes& text, double& markerSize,
                const Record* element) {
    Record* r = GetItemRecord(item);
    if (r == nullptr) return;
    switch (RecGetInt(item, A_ITEM_CODE)) {
    case kItemPolyline:
        ForEachPointOldestFirst(R_POLYLINE_PTPL, r, [&](Record* p) {
            GrowBox(box, RecGetDouble(p, A_PTPL_X), RecGetDouble(p, A_PTPL_Y));
        });
        return;
    case kItemPolymarker:
        ForEachPointOldestFirst(R_POLYMARKER_PTPM, r, [&](Record* p) {
            // A marker counts as a square around its point: size 0.5 at (3, 4) covers 2.5 to 3.5
            // by 3.5 to 4.5.
            const double x = RecGetDouble(p, A_PTPM_X), y = RecGetDouble(p, A_PTPM_Y);
            GrowBox(box, x - markerSize, y - markerSize);
            GrowBox(box, x + markerSize, y + markerSize);
        });
        return;
    case kItemPolygon:
        ForEachPointOldestFirst(R_POLYGONE_PTPG, r, [&](Record* p) {
            GrowBox(box, RecGetDouble(p, A_PTPG_X), RecGetDouble(p, A_PTPG_Y));
        });
        return;
    case kItemText: {
        const char16_t* memo = RecGetString(r, A_TEXTE_MEMO);
        if (memo == nullptr || memo[0] == 0) return;
        // The element's entries go into a copy, so they act on this text alone and the running
        // state stays untouched for the next attribute item.
        TextAttributes a = text;
        ApplyTextAttributeEntries(element, a);
        GrowBox(box,
                TextBoundingBox({RecGetDouble(r, A_TEXTE_X), RecGetDouble(r, A_TEXTE_Y)}, memo, a));
        return;
    }
    case kItemRectangle:
        GrowBox(box, RecGetDouble(r, A_RECTANGLE_X1), RecGetDouble(r, A_RECTANGLE_Y1));
        GrowBox(box, RecGetDouble(r, A_RECTANGLE_X2), RecGetDouble(r, A_RECTANGLE_Y2));
        return;
    case kItemCircle: {
        const double x = RecGetDouble(r, A_CERCLE_X1), y = RecGetDouble(r, A_CERCLE_Y1);
        const double radius = RecGetDouble(r, A_CERCLE_RAYON);
        GrowBox(box, x - radius, y - radius);
        GrowBox(box, x + radius, y + radius);
        return;
    }
    case kItemArc:
        GrowBox(box,
                ArcBoundingBox({RecGetDouble(r, A_ARCCERCLE_XC), RecGetDouble(r, A_ARCCERCLE_YC)},
                               {RecGetDouble(r, A_ARCCERCLE_X1), RecGetDouble(r, A_ARCCERCLE_Y1)},
                               {RecGetDouble(r, A_ARCCERCLE_X2), RecGetDouble(r, A_ARCCERCLE_Y2)},
                               RecGetDouble(r, A_ARCCERCLE_R), false));
        return;
    case kItemClosedArc:
        // A pie closes through the centre, as when the item was added.
        GrowBox(box,
                ArcBoundingBox(
                    {RecGetDouble(r, A_ARCCERCLEFERME_XC), RecGetDouble(r, A_ARCCERCLEFERME_YC)},
                    {RecGetDouble(r, A_ARCCERCLEFERME_X1), RecGetDouble(r, A_ARCCERCLEFERME_Y1)},
                    {RecGetDouble(r, A_ARCCERCLEFERME_X2), RecGetDouble(r, A_ARCCERCLEFERME_Y2)},
                    RecGetDouble(r, A_ARCCERCLEFERME_R),
                    RecGetInt(r, A_ARCCERCLEFERME_SPEC) == kClosedArcPie));
        return;
    case kItemSubsymbol: {
        Record* referenced = RecGetOwner(R_FIGURINE_SOUSFIG, r);
        if (referenced == nullptr) return;
        const char16_t* name = RecGetString(referenced, A_FIGURINE_NOM);
        // An unnamed symbol is not found by name; its own box serves.
        const Box inner =
            name != nullptr && name[0] != 0 ? GetSymbolBounds(name) : StoredBox(referenced);
        // DBL_MAX marks a symbol that GetSymbolBounds could not find; there is no box to place, so
        // the item counts for nothing.
        if (inner.xmin == DBL_MAX) return;
        GrowBox(box,
                PlacedSymbolBox(inner, RecGetDouble(r, A_SOUSFIG_XACCRO),
                                RecGetDouble(r, A_SOUSFIG_YACCRO), RecGetDouble(r, A_SOUSFIG_RO),
                                RecGetDouble(r, A_SOUSFIG_TETA)));
        return;
    }
    case kItemLinkPort:
        GrowBox(box, RecGetDouble(r, A_PTCONN_X), RecGetDouble(r, A_PTCONN_Y));
        return;
    case kItemPolePort:
        GrowBox(box, RecGetDouble(r, A_PTHAMPE_X), RecGetDouble(r, A_PTHAMPE_Y));
        return;
    case kItemMarkerSize:
        markerSize = RecGetDouble(r, A_PMSIZE_R);
        return;
    case kItemTextFont:
        text.font = RecGetInt(r, A_TEXTEFONT_N);
        return;
    case kItemTextPrecision:
        text.precision = RecGetInt(r, A_TEXTEPREC_N);
        return;
    case kItemTextExpansion:
        text.expansion = RecGetDouble(r, A_TEXTEEXPAN_R);
        return;
    case kItemTextSpacing:
        text.spacing = RecGetDouble(r, A_TEXTEESPAC_R);
        return;
    case kItemTextHeight:
        text.size = RecGetDouble(r, A_TEXTEHEIGHT_R);
        return;
    case kItemTextOrientation:
        // The direction vector becomes an angle in radians: (0, 1) gives pi / 2.
        text.angle =
            std::atan2(RecGetDouble(r, A_TEXTEORIENT_Y2), RecGetDouble(r, A_TEXTEORIENT_X2));
        return;
    case kItemTextPath:
        text.path = RecGetInt(r, A_TEXTEPATH_N);
        return;
    case kItemTextAlignment:
        text.horizontal = RecGetInt(r, A_TEXTEALIGN_H);
        text.vertical = RecGetInt(r, A_TEXTEALIGN_V);
        return;
    case kItemParagraph:
        text.separator = static_cast<char16_t>(RecGetInt(r, A_PARAGRAPH_SEP));
        text.interline = RecGetDouble(r, A_PARAGRAPH_SPACE);
        return;
    default:
        return;
    }
}

} // namespace

Box EmptyBox() {
    // The limits are the wrong way round so that the first point sets all four: growing by (3, 4)
    // gives 3, 4, 3, 4.
    return {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
}

bool IsEmptyBox(const Box& box) {
    // Testing xmin is enough, and it also recognises the all-DBL_MAX answer of GetSymbolBounds.
    return box.xmin == DBL_MAX;
}

void GrowBox(Box& box, double x, double y) {
    box.xmin = std::min(box.xmin, x);
    box.ymin = std::min(box.ymin, y);
    box.xmax = std::max(box.xmax, x);
    box.ymax = std::max(box.ymax, y);
}

// The other box must not be empty: its DBL_MAX minimum would become this box's maximum. Hence the
// early returns in GrowByItem for empty texts and unknown symbols.
void GrowBox(Box& box, const Box& other) {
    GrowBox(box, other.xmin, other.ymin);
    GrowBox(box, other.xmax, other.ymax);
}

Box TextBoundingBox(Point anchor, std::u16string_view text, const TextAttributes& attributes) {
    Box box = EmptyBox();
    // The corners are relative to the anchor; an extent without corners leaves the box empty.
    for (const TextCorner& c : GetTextExtent(text, attributes))
        GrowBox(box, anchor.x + c.x, anchor.y + c.y);
    return box;
}

TextAttributes DefaultTextAttributes() {
    TextAttributes a;
    a.color = DefaultInt(FTextColor);
    a.size = DefaultDouble(FTextSize);
    a.font = DefaultInt(FTextFont);
    a.angle = DefaultTextAngleDegrees() * std::numbers::pi / 180.0;
    a.precision = DefaultInt(FTextPrecision);
    a.expansion = DefaultDouble(FCharExpansion);
    // One number holds both alignments: 23 means horizontal 2 and vertical 3.
    const int alignment = DefaultTextAlignment();
    a.horizontal = alignment / 10;
    a.vertical = alignment % 10;
    a.spacing = DefaultDouble(FCharSpacing);
    a.path = DefaultInt(FTextPath);
    a.separator = static_cast<char16_t>(DefaultInt(FSeparator));
    a.interline = DefaultDouble(FInterlineSpacing);
    return a;
}

Box GetSymbolBounds(const char16_t* name) {
    const Box none{DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX};
    if (name == nullptr) return none;
    if (Record* symbol = FindSymbolByName(name)) return StoredBox(symbol);
    // A symbol read for the query goes again: only its box was asked for.
    Record* loaded = IsDxfSymbolName(name) ? LoadDxfSymbol(name) : LoadSymbol(name);
    // The engine's default symbol is treated like a failed load, so its box is not taken for the
    // named symbol's.
    if (loaded == nullptr || loaded == GetEngineDefaultSymbol()) return none;
    const Box box = StoredBox(loaded);
    if (IsSymbolDisposable(loaded)) RecDeleteFIGURINE(loaded);
    return box;
}

// The vector (ro, teta) is where the symbol's x axis points, and its length is the scale: (0, 1)
// is a quarter turn and (2, 0) doubles the size.
Box PlacedSymbolBox(const Box& box, double x, double y, double ro, double teta) {
    PlacementTransform t;
    t.tx = x, t.ty = y;
    t.m11 = ro, t.m12 = -teta, t.m21 = teta, t.m22 = ro;
    t.mode = 3;
    Box placed = box;
    TransformBox(t, placed);
    return placed;
}

// Measures the item alone, from default text attributes and a marker size of 0, so attribute items
// before it have no effect and a polymarker counts by its bare points.
void GrowBoxByItem(Box& box, Record* item, const Record* element) {
    TextAttributes text = DefaultTextAttributes();
    double markerSize = 0;
    GrowByItem(box, item, text, markerSize, element);
}

void ComputeSymbolBounds(const Record* element, Record* symbol) {
    // Both states live for the whole walk, from the oldest item to the newest, so an attribute
    // item acts on the items after it until another replaces it.
    TextAttributes text = DefaultTextAttributes();
    double markerSize = 0;
    Box box = EmptyBox();
    for (Record* item = RecLastMember(R_FIGURINE_ITEM, symbol); item != nullptr && item != symbol;
         item = RecPrevMember(R_FIGURINE_ITEM, item))
        GrowByItem(box, item, text, markerSize, element);
    StoreSymbolBox(symbol, box);
}

// Four zeros are how an empty box is stored; grown as they are, they would pull in the origin, and
// a first point (5, 7) would give 0 to 5 by 0 to 7. A box flat in one direction only is kept.
Box SymbolBoxToGrow(const Record* symbol) {
    const Box box = StoredBox(symbol);
    return box.xmin == box.xmax && box.ymin == box.ymax ? EmptyBox() : box;
}

void StoreSymbolBox(Record* symbol, Box box) {
    // The DBL_MAX marks become zeros here, the form SymbolBoxToGrow reads back as empty.
    if (IsEmptyBox(box)) box = {0, 0, 0, 0};
    RecSetDouble(symbol, A_FIGURINE_XMIN, box.xmin);
    RecSetDouble(symbol, A_FIGURINE_XMAX, box.xmax);
    RecSetDouble(symbol, A_FIGURINE_YMIN, box.ymin);
    RecSetDouble(symbol, A_FIGURINE_YMAX, box.ymax);
}

} // namespace vesk
