// The drawing items of symbols: kinds, list positions and drawable indexes, and the helpers
// that insert one item at a place in a symbol's list.
//
// A symbol's items (relation FIGURINE -> ITEM) are drawn oldest first; the store's chain runs
// newest first, so the item drawn last is the chain's first member.
#pragma once

#include <string_view>

#include "graph/symbol_shapes.h"
#include "store/record.h"

namespace vesk {

// The point shapes (polyline, polymarker, polygon) are in graph/symbol_shapes.h.
enum ItemKind : int {
    kItemText = 516,
    kItemRectangle = 523,
    kItemCircle = 524,
    kItemArc = 525,
    kItemClosedArc = 526,
    kItemSubsymbol = 900,
    kItemLabelPort = 901,
    kItemLinkPort = 902,
    kItemPolePort = 906,
};

// Attribute items, which set what the drawable items after them are drawn with.
enum ItemAttribute : int {
    kItemLineType = 642,
    kItemLineWidth = 643,
    kItemLineColor = 644,
    kItemMarkerType = 646,
    kItemMarkerSize = 647,
    kItemMarkerColor = 648,
    kItemTextFont = 650,
    kItemTextPrecision = 651,
    kItemTextExpansion = 652,
    kItemTextSpacing = 653,
    kItemTextColor = 654,
    kItemTextHeight = 655,
    kItemTextOrientation = 656,
    kItemTextPath = 657,
    kItemTextAlignment = 658,
    kItemParagraph = 659,
    kItemFillStyle = 662,
    kItemFillColor = 663,
    kItemHatchIndex = 664,
};

inline constexpr int kClosedArcPie = 2035;

inline bool IsAttributeItemCode(int code) {
    return code >= 640 && code <= 665;
}
bool IsDrawableItem(const Record* item);
// The item's own record (shape, text, point, attribute...), null when it has none.
Record* GetItemRecord(const Record* item);

// The n-th drawable item from 1, in drawing order; null when n < 1 or past the last.
Record* FindDrawableItem(Record* symbol, int n);
// The record at list position p (from 1, every item counted); null when none.
Record* FindItemAtPosition(Record* symbol, int position);

// Where inserted items go: just before `at` in drawing order, or at the end when `at` is null.
// Inserting n records through one place puts them at p, p+1, ... in that order.
struct ItemPlace {
    Record* symbol = nullptr;
    Record* at = nullptr;
    Record* first = nullptr; // the first record inserted through this place
};
// The place of list position p; a position below 1 or past the end appends.
ItemPlace ItemPlaceAt(Record* symbol, int position);

Record* InsertItem(ItemPlace& place, int code);
// A copy of the item with its detail records and points (a subsymbol still drawing the symbol it
// draws), inserted through the place. Returns the new item.
Record* CopyItemAt(ItemPlace& place, Record* item);
// An attribute item; for 656 the double is the angle in radians, for 658 the int is the
// horizontal and the double the vertical alignment, for 659 the int is the separator and the
// double the spacing. Codes of the range without a record get their item alone. Returns the item.
Record* AddItemAttribute(ItemPlace& place, int code, int intValue, double doubleValue);
// The shape record (polyline, polymarker, polygon) with no point; null for any other code,
// whose item is inserted without a record.
Record* AddShapeItem(ItemPlace& place, int code);
void AddClosedArcItem(ItemPlace& place, double cx, double cy, double sx, double sy, double ex,
                      double ey, double radius, int closure);
void AddArcItem(ItemPlace& place, double cx, double cy, double sx, double sy, double ex, double ey,
                double radius);
void AddCircleItem(ItemPlace& place, double cx, double cy, double radius);
void AddRectangleItem(ItemPlace& place, double x1, double y1, double x2, double y2);
void AddPortItem(ItemPlace& place, int kind, double x, double y);
void AddTextItem(ItemPlace& place, double x, double y, const char16_t* text);
// Draws the symbol of that name (LoadSymbol) under the instance name; null, and no item, when
// only the default symbol comes back.
Record* AddSubsymbolItem(ItemPlace& place, std::u16string_view instance, const char16_t* symbolName,
                         double x, double y, double scale, double degrees);
// Draws that symbol under the instance name at (x, y), turned and scaled by (ro, teta).
Record* AddSubsymbolItemOf(ItemPlace& place, std::u16string_view instance, Record* symbol, double x,
                           double y, double ro, double teta);

// A new symbol owned by nobody with the name, the box, the contour, the frame and a copy of every
// item of the symbol, in order.
Record* BuildDrawingGraphics(Record* symbol);
// Appends a copy of the item (its detail records and points in order, a subsymbol still drawing
// the symbol it draws) to the target symbol: it is drawn last.
void BuildDrawingItems(Record* item, Record* target);

// A new unnamed symbol with a copy of every item, the box, the contour and the frame.
Record* CopySymbol(Record* symbol);

} // namespace vesk
