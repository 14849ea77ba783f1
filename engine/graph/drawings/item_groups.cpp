/*
 * Moves or copies one drawn item together with the attribute items that set its look. A copy first
 * collects the group from the source symbol, then goes through it, inserting at one place in the
 * target symbol and shifting the drawable copies. The target's stored box is read before the first
 * insertion, grown item by item and written back at the end, so it is brought up to date without
 * walking the whole symbol.
 */
#include "graph/drawings/item_groups.h"

#include "graph/drawings/symbol_bounds.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "store/call_frame.h"
#include "store/store.h"

namespace vesk {
namespace {

void Shift(Record* r, int x, int y, double dx, double dy) {
    RecSetDouble(r, x, RecGetDouble(r, x) + dx);
    RecSetDouble(r, y, RecGetDouble(r, y) + dy);
}

// The next member is read after fn returns, so fn may change the point but must not take it out of
// the chain.
template <class Fn> void ForEachPoint(int rel, Record* shape, Fn fn) {
    for (Record* p = RecFirstMember(rel, shape); p != nullptr && p != shape;
         p = RecNextMember(rel, p))
        fn(p);
}

// The attribute items that carry a value over; the others of the range have none to copy.
bool IsCopiedAttribute(int code) {
    return (code >= 642 && code <= 644) || (code >= 646 && code <= 648) ||
           (code >= 650 && code <= 659) || (code >= 662 && code <= 664);
}

bool IsCopiedDrawable(int code) {
    switch (code) {
    case kItemPolyline:
    case kItemPolymarker:
    case kItemPolygon:
    case kItemText:
    case kItemRectangle:
    case kItemCircle:
    case kItemArc:
    case kItemClosedArc:
    case kItemSubsymbol:
    case kItemLabelPort:
    case kItemLinkPort:
    case kItemPolePort:
        return true;
    default:
        return false;
    }
}

// Copied texts and names are never null.
void FillNullTexts(Record* item) {
    Record* r = GetItemRecord(item);
    if (r == nullptr) return;
    const int attr = r->tag == T_TEXTE ? A_TEXTE_MEMO : r->tag == T_SOUSFIG ? A_SOUSFIG_NOM : -1;
    if (attr >= 0 && RecGetString(r, attr) == nullptr) RecSetString(r, attr, u"");
}

} // namespace

// Walks towards newer items, which is drawing order, and stops at the first code outside 641..664:
// codes 643, 650 and one outside the range give a group of three, and a drawable start gives a
// group of one.
std::vector<Record*> ItemGroupAt(Record* symbol, Record* start) {
    std::vector<Record*> group;
    for (Record* item = start; item != nullptr && item != symbol;
         item = RecPrevMember(R_FIGURINE_ITEM, item)) {
        group.push_back(item);
        const int code = RecGetInt(item, A_ITEM_CODE);
        if (code < 641 || code > 664) return group;
    }
    return {};
}

void ShiftItem(Record* item, double dx, double dy) {
    Record* r = GetItemRecord(item);
    if (r == nullptr) return;
    switch (r->tag) {
    case T_SOUSFIG:
        return Shift(r, A_SOUSFIG_XACCRO, A_SOUSFIG_YACCRO, dx, dy);
    case T_POLYLINE:
        return ForEachPoint(R_POLYLINE_PTPL, r,
                            [&](Record* p) { Shift(p, A_PTPL_X, A_PTPL_Y, dx, dy); });
    case T_POLYMARKER:
        return ForEachPoint(R_POLYMARKER_PTPM, r,
                            [&](Record* p) { Shift(p, A_PTPM_X, A_PTPM_Y, dx, dy); });
    case T_POLYGONE:
        return ForEachPoint(R_POLYGONE_PTPG, r,
                            [&](Record* p) { Shift(p, A_PTPG_X, A_PTPG_Y, dx, dy); });
    case T_TEXTE:
        return Shift(r, A_TEXTE_X, A_TEXTE_Y, dx, dy);
    case T_RECTANGLE:
        Shift(r, A_RECTANGLE_X1, A_RECTANGLE_Y1, dx, dy);
        return Shift(r, A_RECTANGLE_X2, A_RECTANGLE_Y2, dx, dy);
    // Both stored points move and the radius is left alone, since a shift does not change it.
    case T_CERCLE:
        Shift(r, A_CERCLE_X1, A_CERCLE_Y1, dx, dy);
        return Shift(r, A_CERCLE_X2, A_CERCLE_Y2, dx, dy);
    case T_ARCCERCLE:
        return Shift(r, A_ARCCERCLE_XC, A_ARCCERCLE_YC, dx, dy);
    case T_ARCCERCLEFERME:
        return Shift(r, A_ARCCERCLEFERME_XC, A_ARCCERCLEFERME_YC, dx, dy);
    case T_PTATT:
        return Shift(r, A_PTATT_X, A_PTATT_Y, dx, dy);
    case T_PTCONN:
        return Shift(r, A_PTCONN_X, A_PTCONN_Y, dx, dy);
    case T_PTHAMPE:
        return Shift(r, A_PTHAMPE_X, A_PTHAMPE_Y, dx, dy);
    default:
        return;
    }
}

void CopyItemGroup(Record* start, Record* targetCommon, Record* symbol, int position, double dx,
                   double dy) {
    // A symbol without extent starts from an empty box here, so that the copy alone sets it and
    // the origin does not count.
    Box box = SymbolBoxToGrow(symbol);
    // The group is read whole first: its copies may go into the same symbol.
    Record* sourceSymbol = RecGetOwner(R_FIGURINE_ITEM, start);
    const std::vector<Record*> group = ItemGroupAt(sourceSymbol, start);
    const Record* measured = FindObjectGraphic(targetCommon, GetDefaultSpace());
    ItemPlace place = ItemPlaceAt(symbol, position);
    for (Record* item : group) {
        const int code = RecGetInt(item, A_ITEM_CODE);
        if (!IsCopiedAttribute(code) && !IsCopiedDrawable(code)) {
            // A member of any other kind is not copied; InsertItem is called with 0 in its stead.
            InsertItem(place, 0);
            continue;
        }
        Record* copy = CopyItemAt(place, item);
        FillNullTexts(copy);
        // Attribute items have no position to shift and no extent of their own.
        if (!IsDrawableItem(copy)) continue;
        // Shifted only after copying, so the source group stays where it is, and before measuring,
        // so the box grows by the final position.
        ShiftItem(copy, dx, dy);
        // A copied label port counts in the box, unlike in a box worked out again.
        if (Record* r = GetItemRecord(copy); r != nullptr && r->tag == T_PTATT)
            GrowBox(box, RecGetDouble(r, A_PTATT_X), RecGetDouble(r, A_PTATT_Y));
        else
            GrowBoxByItem(box, copy, measured);
    }
    StoreSymbolBox(symbol, box);
}

} // namespace vesk
