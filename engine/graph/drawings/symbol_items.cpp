/*
 * Builds, finds and copies the items that make up a symbol's drawing. Insertion goes through an
 * ItemPlace: InsertItem creates the item with its code, then the calling helper attaches the
 * record holding the geometry or the attribute value. Copying follows the lifecycle plan, with
 * CopyTree and CopyParts calling each other down the owned records. Order matters because
 * attribute items act on the drawable items after them, so members are read and recreated oldest
 * first.
 */
#include "graph/drawings/symbol_items.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "graph/graphic_status_chain.h"
#include "graph/open/symbols_default.h"
#include "store/constructors.h"
#include "store/record_attribute.h"
#include "store/relation.h"
#include "store/store.h"

namespace vesk {
namespace {

// The pairs (sx, sy) and (ex, ey) are directions, not points on the arc: SetArc keeps their
// direction and replaces their length. The callers fill the fields by position, so their order
// here counts.
struct ArcValues {
    double cx, cy, sx, sy, ex, ey, radius;
};

// Both arc records keep XC, YC, X1, Y1, X2, Y2 and R in a row from XC; the vectors are stored
// with the radius as their length.
static_assert(A_ARCCERCLE_R == A_ARCCERCLE_XC + 6 && A_ARCCERCLEFERME_R == A_ARCCERCLEFERME_XC + 6);
void SetArc(Record* arc, int xc, const ArcValues& v) {
    // A vector without length has no direction to scale: it stays as given, never NaN.
    auto scale = [&](double x, double y) {
        const double length = std::hypot(x, y);
        return length > 0 ? v.radius / length : 0.0;
    };
    // Start and end are scaled separately, as they may differ in length. With radius 10, a start
    // of (3, 4) has length 5 and factor 2, and is stored as (6, 8).
    const double s = scale(v.sx, v.sy);
    const double e = scale(v.ex, v.ey);
    // The order must match the attributes that follow xc, since the loop writes value k to
    // attribute xc + k; the radius comes last, at offset 6.
    const double values[] = {v.cx, v.cy, v.sx * s, v.sy * s, v.ex * e, v.ey * e, v.radius};
    for (int k = 0; k < 7; ++k)
        RecSetDouble(arc, xc + k, values[k]);
}

// Int, double and text fields; pointer fields stay null, since each record owns its own.
void CopyFields(const Record* from, Record* to) {
    // The attribute range is that of the source's type, so both records must have the same type.
    const TypeInfo& t = g_types[from->tag];
    for (int a = t.first_attribute; a < t.first_attribute + t.attribute_count; ++a)
        if (g_attributes[a].kind != kPointer) RecCopyAttribute(from, to, a);
}

// The members of a part relation, oldest first.
std::vector<Record*> PartMembers(int rel, Record* owner) {
    // The members are gathered before the caller creates a copy, so copies added to the same owner
    // later cannot lengthen the walk.
    std::vector<Record*> out;
    if (g_relations[rel].sharing == Sharing::OwnerOne) {
        if (Record* m = FirstMemberOrNull(rel, owner)) out.push_back(m);
        return out;
    }
    ForEachMember(rel, owner, [&](Record* m) { out.push_back(m); });
    // The walk gives the newest member first. Items made in the order A, B, C are visited as C, B,
    // A and returned as A, B, C, so copying them in that order rebuilds the same chain.
    return {out.rbegin(), out.rend()};
}

Record* CopyTree(Record* from, Record* owner);

// Copies of everything the record owns, under the copy.
void CopyParts(Record* from, Record* copy) {
    const auto& plan = lifecycle_plan::kPlan;
    for (int i = plan.owned_begin[from->tag]; i < plan.owned_begin[from->tag + 1]; ++i) {
        const int rel = plan.owned_rel[i];
        // Only part relations are followed: a record that is merely linked is not duplicated.
        if (g_relations[rel].kind != RelationKind::Part) continue;
        for (Record* m : PartMembers(rel, from))
            CopyTree(m, copy);
    }
}

// A copy of the record under the new owner, with everything it owns; a subsymbol goes on
// drawing the symbol it draws.
Record* CopyTree(Record* from, Record* owner) {
    const auto& plan = lifecycle_plan::kPlan;
    // Slots start out null, so an owner that the loop below does not fill is passed on as null.
    // The extra slot means the array has an element even for a type that takes no owner.
    std::vector<Record*> owners(static_cast<std::size_t>(RecOwnerArgumentCount(from->tag)) + 1);
    for (int i = plan.link_begin[from->tag]; i < plan.link_begin[from->tag + 1]; ++i) {
        const int rel = plan.link_rel[i];
        auto& slot = owners[static_cast<std::size_t>(plan.link_arg[i])];
        // A link whose owner type is that of the new owner goes to the new owner. The symbol a
        // subsymbol draws is taken from the source instead, so source and copy share it; other
        // links are not carried over.
        if (g_relations[rel].owner_type == owner->tag)
            slot = owner;
        else if (rel == R_FIGURINE_SOUSFIG)
            slot = RecGetOwner(rel, from);
    }
    Record* copy = RecCreateRecord(from->tag, owners.data());
    CopyFields(from, copy);
    // The copy must exist before its parts, because it is the owner they are created under. The
    // recursion ends at records that own no part.
    CopyParts(from, copy);
    return copy;
}

// The attribute item's record.
void SetItemAttribute(Record* item, int code, int intValue, double doubleValue) {
    auto setInt = [&](Record* r, int attr) { RecSetInt(r, attr, intValue); };
    auto setDouble = [&](Record* r, int attr) { RecSetDouble(r, attr, doubleValue); };
    switch (code) {
    case kItemLineType:
        return setInt(RecCreatePLTYPE(item), A_PLTYPE_N);
    case kItemLineWidth:
        return setDouble(RecCreatePLWIDTH(item), A_PLWIDTH_R);
    case kItemLineColor:
        return setInt(RecCreatePLCOLOR(item), A_PLCOLOR_N);
    case kItemMarkerType:
        return setInt(RecCreatePMTYPE(item), A_PMTYPE_N);
    case kItemMarkerSize:
        return setDouble(RecCreatePMSIZE(item), A_PMSIZE_R);
    case kItemMarkerColor:
        return setInt(RecCreatePMCOLOR(item), A_PMCOLOR_N);
    case kItemTextFont:
        return setInt(RecCreateTEXTEFONT(item), A_TEXTEFONT_N);
    case kItemTextPrecision:
        return setInt(RecCreateTEXTEPREC(item), A_TEXTEPREC_N);
    case kItemTextExpansion:
        return setDouble(RecCreateTEXTEEXPAN(item), A_TEXTEEXPAN_R);
    case kItemTextSpacing:
        return setDouble(RecCreateTEXTEESPAC(item), A_TEXTEESPAC_R);
    case kItemTextColor:
        return setInt(RecCreateTEXTECOLOR(item), A_TEXTECOLOR_N);
    case kItemTextHeight:
        return setDouble(RecCreateTEXTEHEIGHT(item), A_TEXTEHEIGHT_R);
    case kItemTextOrientation: {
        Record* r = RecCreateTEXTEORIENT(item);
        // The angle is kept as a unit vector: 0 gives (1, 0), and half of pi gives (0, 1) up to
        // rounding.
        RecSetDouble(r, A_TEXTEORIENT_X2, std::cos(doubleValue));
        RecSetDouble(r, A_TEXTEORIENT_Y2, std::sin(doubleValue));
        return;
    }
    case kItemTextPath:
        return setInt(RecCreateTEXTEPATH(item), A_TEXTEPATH_N);
    case kItemTextAlignment: {
        Record* r = RecCreateTEXTEALIGN(item);
        RecSetInt(r, A_TEXTEALIGN_H, intValue);
        // The vertical alignment arrives in the double and loses any fraction: 2.0 is stored as 2.
        RecSetInt(r, A_TEXTEALIGN_V, static_cast<int>(doubleValue));
        return;
    }
    case kItemParagraph: {
        Record* r = RecCreatePARAGRAPH(item);
        RecSetInt(r, A_PARAGRAPH_SEP, intValue);
        RecSetDouble(r, A_PARAGRAPH_SPACE, doubleValue);
        return;
    }
    case kItemFillStyle:
        return setInt(RecCreatePGINTSTYLE(item), A_PGINTSTYLE_N);
    case kItemFillColor:
        return setInt(RecCreatePGFILLCOLOR(item), A_PGFILLCOLOR_N);
    case kItemHatchIndex:
        return setInt(RecCreatePGHATCHIND(item), A_PGHATCHIND_N);
    // Codes such as 640 or 645 count as attribute codes but have no record here, so the item keeps
    // its code alone.
    default:
        return;
    }
}

} // namespace

bool IsDrawableItem(const Record* item) {
    return !IsAttributeItemCode(RecGetInt(item, A_ITEM_CODE));
}

Record* GetItemRecord(const Record* item) {
    // One relation is read whatever the kind of record. For an item without a record the chain
    // leads back to the item itself, which is turned into null.
    Record* r = RecFirstMember(R_ITEM_SOUSFIG, item);
    return r == item ? nullptr : r;
}

Record* FindDrawableItem(Record* symbol, int n) {
    if (symbol == nullptr || n < 1) return nullptr;
    int count = 0;
    // The last member of the chain is the oldest, so walking backwards follows the drawing order.
    // The walk ends when it comes round to the symbol. Attribute items are passed over uncounted:
    // in the list colour, rectangle, width, text, the text is drawable item 2 but list position 4.
    for (Record* item = RecLastMember(R_FIGURINE_ITEM, symbol); item != nullptr && item != symbol;
         item = RecPrevMember(R_FIGURINE_ITEM, item))
        if (IsDrawableItem(item) && ++count == n) return item;
    return nullptr;
}

Record* FindItemAtPosition(Record* symbol, int position) {
    return RecGetNthMember(R_FIGURINE_ITEM, position, symbol);
}

ItemPlace ItemPlaceAt(Record* symbol, int position) {
    // A position that finds no item leaves `at` null, which is what makes later insertions append.
    return {symbol, FindItemAtPosition(symbol, position), nullptr};
}

Record* InsertItem(ItemPlace& place, int code) {
    // The chain runs newest first, so after `at` in the chain is before it in drawing order. `at`
    // is never moved on: with items A, B and `at` on B, inserting X and then Y gives A, X, Y, B.
    Record* item = RecCreateITEMAfter(place.symbol, place.at);
    RecSetInt(item, A_ITEM_CODE, code);
    if (place.first == nullptr) place.first = item;
    return item;
}

Record* CopyItemAt(ItemPlace& place, Record* item) {
    // CopyTree would add the copy at the end of the list, so the item is made through the place
    // and only its parts are copied. Of the item's own fields, the code alone is carried over.
    Record* copy = InsertItem(place, RecGetInt(item, A_ITEM_CODE));
    CopyParts(item, copy);
    return copy;
}

Record* AddItemAttribute(ItemPlace& place, int code, int intValue, double doubleValue) {
    Record* item = InsertItem(place, code);
    SetItemAttribute(item, code, intValue, doubleValue);
    return item;
}

Record* AddShapeItem(ItemPlace& place, int code) {
    // The item is inserted before the code is looked at, so a null result still means that the
    // list has grown by one.
    Record* item = InsertItem(place, code);
    switch (code) {
    case kItemPolyline:
        return RecCreatePOLYLINE(item);
    case kItemPolymarker:
        return RecCreatePOLYMARKER(item);
    case kItemPolygon:
        return RecCreatePOLYGONE(item);
    default:
        return nullptr;
    }
}

void AddClosedArcItem(ItemPlace& place, double cx, double cy, double sx, double sy, double ex,
                      double ey, double radius, int closure) {
    Record* arc = RecCreateARCCERCLEFERME(InsertItem(place, kItemClosedArc));
    SetArc(arc, A_ARCCERCLEFERME_XC, {cx, cy, sx, sy, ex, ey, radius});
    RecSetInt(arc, A_ARCCERCLEFERME_SPEC, closure);
}

void AddArcItem(ItemPlace& place, double cx, double cy, double sx, double sy, double ex, double ey,
                double radius) {
    SetArc(RecCreateARCCERCLE(InsertItem(place, kItemArc)), A_ARCCERCLE_XC,
           {cx, cy, sx, sy, ex, ey, radius});
}

void AddCircleItem(ItemPlace& place, double cx, double cy, double radius) {
    Record* circle = RecCreateCERCLE(InsertItem(place, kItemCircle));
    RecSetDouble(circle, A_CERCLE_X1, cx);
    RecSetDouble(circle, A_CERCLE_Y1, cy);
    // The second point lies on the rim straight above the centre: centre (2, 3) with radius 5
    // gives (2, 8). It and the stored radius describe the same circle, so a change to one must be
    // made to the other.
    RecSetDouble(circle, A_CERCLE_X2, cx);
    RecSetDouble(circle, A_CERCLE_Y2, cy + radius);
    RecSetDouble(circle, A_CERCLE_RAYON, radius);
}

void AddRectangleItem(ItemPlace& place, double x1, double y1, double x2, double y2) {
    Record* rectangle = RecCreateRECTANGLE(InsertItem(place, kItemRectangle));
    // The corners are stored as given, without sorting, so x1 may be greater than x2.
    RecSetDouble(rectangle, A_RECTANGLE_X1, x1);
    RecSetDouble(rectangle, A_RECTANGLE_Y1, y1);
    RecSetDouble(rectangle, A_RECTANGLE_X2, x2);
    RecSetDouble(rectangle, A_RECTANGLE_Y2, y2);
}

void AddPortItem(ItemPlace& place, int kind, double x, double y) {
    Record* item = InsertItem(place, kind);
    switch (kind) {
    case kItemLabelPort: {
        Record* p = RecCreatePTATT(item);
        RecSetDouble(p, A_PTATT_X, x);
        RecSetDouble(p, A_PTATT_Y, y);
        return;
    }
    case kItemLinkPort: {
        Record* p = RecCreatePTCONN(item);
        RecSetDouble(p, A_PTCONN_X, x);
        RecSetDouble(p, A_PTCONN_Y, y);
        return;
    }
    case kItemPolePort: {
        Record* p = RecCreatePTHAMPE(item);
        RecSetDouble(p, A_PTHAMPE_X, x);
        RecSetDouble(p, A_PTHAMPE_Y, y);
        return;
    }
    default:
        return;
    }
}

void AddTextItem(ItemPlace& place, double x, double y, const char16_t* text) {
    Record* t = RecCreateTEXTE(InsertItem(place, kItemText));
    RecSetDouble(t, A_TEXTE_X, x);
    RecSetDouble(t, A_TEXTE_Y, y);
    RecSetString(t, A_TEXTE_MEMO, text != nullptr ? text : u"");
}

Record* AddSubsymbolItem(ItemPlace& place, std::u16string_view instance, const char16_t* symbolName,
                         double x, double y, double scale, double degrees) {
    Record* symbol = LoadSymbol(symbolName);
    // The check comes before any insertion, so on failure both the symbol's list and the place are
    // unchanged.
    if (symbol == nullptr || symbol == GetEngineDefaultSymbol()) return nullptr;
    const double angle = degrees * std::numbers::pi / 180.0;
    // The pair (ro, teta) holds the scaled cosine and sine, not a length and an angle: scale 2 at
    // 90 degrees gives about (0, 2).
    return AddSubsymbolItemOf(place, instance, symbol, x, y, scale * std::cos(angle),
                              scale * std::sin(angle));
}

Record* AddSubsymbolItemOf(ItemPlace& place, std::u16string_view instance, Record* symbol, double x,
                           double y, double ro, double teta) {
    // The subsymbol has two owners: the symbol it draws and the item that places it in the list.
    Record* sub = RecCreateSOUSFIG(symbol, InsertItem(place, kItemSubsymbol));
    // A string view need not end in a null character, so a terminated string is made from it
    // first.
    RecSetString(sub, A_SOUSFIG_NOM, std::u16string(instance).c_str());
    RecSetDouble(sub, A_SOUSFIG_XACCRO, x);
    RecSetDouble(sub, A_SOUSFIG_YACCRO, y);
    RecSetDouble(sub, A_SOUSFIG_RO, ro);
    RecSetDouble(sub, A_SOUSFIG_TETA, teta);
    RecSetInt(sub, A_SOUSFIG_FLAG, 3);
    return sub;
}

Record* BuildDrawingGraphics(Record* symbol) {
    Record* copy = RecCreateFIGURINE();
    // The box is taken over as stored and not recomputed from the items.
    for (int a : {A_FIGURINE_XMIN, A_FIGURINE_XMAX, A_FIGURINE_YMIN, A_FIGURINE_YMAX})
        RecSetDouble(copy, a, RecGetDouble(symbol, a));
    const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
    RecSetString(copy, A_FIGURINE_NOM, name != nullptr ? name : u"");
    // Polygon and circle boundaries share one slot, so the polygon relation finds either, and
    // CopyTree recreates the record by its own type.
    for (int rel : {R_FIGURINE_CTPG, R_FIGURINE_CADRE})
        for (Record* m : PartMembers(rel, symbol))
            CopyTree(m, copy);
    for (Record* item : PartMembers(R_FIGURINE_ITEM, symbol))
        BuildDrawingItems(item, copy);
    return copy;
}

void BuildDrawingItems(Record* item, Record* target) {
    CopyTree(item, target);
}

Record* CopySymbol(Record* symbol) {
    Record* copy = BuildDrawingGraphics(symbol);
    // The name came over with the rest and is cleared here, so the copy does not answer to the
    // original's name.
    RecSetString(copy, A_FIGURINE_NOM, u"");
    return copy;
}

} // namespace vesk
