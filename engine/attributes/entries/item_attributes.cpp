// Reading the attribute items of a symbol back, and FGetDrawingItemAttribute.
#include "attributes/entries/item_attributes.h"

#include <cmath>

#include "graph/drawings/drawing_symbol.h"
#include "graph/drawings/symbol_items.h"
#include "graph/typed_value.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// 180 divided by pi.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Ties a graphic attribute code to the kind of item that carries it and to the place of its value
// in that item's record.
struct AttributeItem {
    int code;     // graphic attribute code
    int itemCode; // attribute item kind
    int field;    // the item record's value; 0 for the kinds read by hand
    // Chooses the double or the integer accessor, so it must agree with the type of the field.
    bool real;
};

// Alignment and orientation have field 0 because each is spread over two fields. The separator and
// the interline spacing have no row, as they belong to paragraph items and are handled apart.
constexpr AttributeItem kAttributeItems[] = {
    {1000, kItemLineColor, A_PLCOLOR_N, false},
    {1001, kItemLineType, A_PLTYPE_N, false},
    {1002, kItemLineWidth, A_PLWIDTH_R, true},
    {1003, kItemMarkerColor, A_PMCOLOR_N, false},
    {1004, kItemMarkerType, A_PMTYPE_N, false},
    {1005, kItemMarkerSize, A_PMSIZE_R, true},
    {1006, kItemFillColor, A_PGFILLCOLOR_N, false},
    {1007, kItemFillStyle, A_PGINTSTYLE_N, false},
    {1008, kItemHatchIndex, A_PGHATCHIND_N, false},
    {1009, kItemTextColor, A_TEXTECOLOR_N, false},
    {1010, kItemTextHeight, A_TEXTEHEIGHT_R, true},
    {1011, kItemTextFont, A_TEXTEFONT_N, false},
    {1012, kItemTextOrientation, 0, true},
    {1013, kItemTextPrecision, A_TEXTEPREC_N, false},
    {1014, kItemTextExpansion, A_TEXTEEXPAN_R, true},
    {1015, kItemTextAlignment, 0, false},
    {1016, kItemTextSpacing, A_TEXTEESPAC_R, true},
    {1017, kItemTextPath, A_TEXTEPATH_N, false},
};

const AttributeItem* FindAttributeItem(int code) {
    for (const AttributeItem& a : kAttributeItems)
        if (a.code == code) return &a;
    return nullptr;
}

// Orientation is stored as a direction vector and returned in degrees: (0, 1) gives 90, and
// results lie between -180 and 180. Alignment packs two digits into one number: horizontal 2 and
// vertical 3 read as 23.
void ReadAttributeItem(const AttributeItem& a, const Record* r, FEventParameter& value) {
    if (a.itemCode == kItemTextOrientation)
        SetTypedDouble(value, std::atan2(RecGetDouble(r, A_TEXTEORIENT_Y2),
                                         RecGetDouble(r, A_TEXTEORIENT_X2)) *
                                  kDegreesPerRadian);
    else if (a.itemCode == kItemTextAlignment)
        SetTypedInt(value, RecGetInt(r, A_TEXTEALIGN_H) * 10 + RecGetInt(r, A_TEXTEALIGN_V));
    else if (a.real)
        SetTypedDouble(value, RecGetDouble(r, a.field));
    else
        SetTypedInt(value, RecGetInt(r, a.field));
}

// What a subsymbol item answers itself; false for the codes it leaves to the attribute items.
bool ReadSubsymbolItem(const Record* sub, int code, FEventParameter& value) {
    // The two fields act as the cosine and sine parts of the rotation, both multiplied by the
    // scale. With 0 and 2, the rotation is 90 degrees and the scaling 2.
    const double ro = RecGetDouble(sub, A_SOUSFIG_RO);
    const double teta = RecGetDouble(sub, A_SOUSFIG_TETA);
    switch (code) {
    case FRotation:
        SetTypedDouble(value, std::atan2(teta, ro) * kDegreesPerRadian);
        return true;
    case FXYScaling:
        SetTypedDouble(value, std::sqrt(ro * ro + teta * teta));
        return true;
    case FSymbol: {
        // The symbol's name comes from the record that owns this one through the relation; without
        // an owner or a name the answer is an empty string.
        Record* drawn = RecGetOwner(R_FIGURINE_SOUSFIG, sub);
        const char16_t* name = drawn != nullptr ? RecGetString(drawn, A_FIGURINE_NOM) : nullptr;
        SetTypedString(value, name != nullptr ? name : u"");
        return true;
    }
    case FSubsymbol: {
        const char16_t* name = RecGetString(sub, A_SOUSFIG_NOM);
        SetTypedString(value, name != nullptr ? name : u"");
        return true;
    }
    default:
        return false;
    }
}

constexpr double kRadiansPerDegree = 0.017453292519943295;

} // namespace

// Each return of false comes before any write, so a refused value leaves the item as it was.
bool SetAttributeItemValue(Record* item, int code, const AttrListValue& value) {
    const int kind = RecGetInt(item, A_ITEM_CODE);
    Record* r = GetItemRecord(item);
    if (r == nullptr) return false;
    // These two codes are tested before the table lookup, which would not find them, and only a
    // paragraph item takes them.
    if (code == FSeparator || code == FInterlineSpacing) {
        if (kind != kItemParagraph) return false;
        if (code == FSeparator)
            RecSetInt(r, A_PARAGRAPH_SEP, value.i & 0xFFFF);
        else
            RecSetDouble(r, A_PARAGRAPH_SPACE, value.d);
        return true;
    }
    const AttributeItem* a = FindAttributeItem(code);
    // The item must be of the code's own kind: a line colour item takes 1000 and refuses 1006.
    if (a == nullptr || a->itemCode != kind) return false;
    if (kind == kItemTextOrientation) {
        // The angle becomes a unit vector, so its length carries no meaning and whole turns are
        // lost: 270 degrees is read back as about -90.
        RecSetDouble(r, A_TEXTEORIENT_X2, std::cos(value.d * kRadiansPerDegree));
        RecSetDouble(r, A_TEXTEORIENT_Y2, std::sin(value.d * kRadiansPerDegree));
    } else if (kind == kItemTextAlignment) {
        // Undoes the packing used on reading: 23 is stored as horizontal 2 and vertical 3.
        RecSetInt(r, A_TEXTEALIGN_H, value.i / 10);
        RecSetInt(r, A_TEXTEALIGN_V, value.i % 10);
    } else if (a->real) {
        RecSetDouble(r, a->field, value.d);
    } else {
        RecSetInt(r, a->field, value.i);
    }
    return true;
}

int GetAttributeItemCode(int code) {
    const AttributeItem* a = FindAttributeItem(code);
    return a != nullptr ? a->itemCode : 0;
}

void GetItemAttributeInForce(Record* item, int code, FEventParameter& value) {
    const AttributeItem* a = FindAttributeItem(code);
    Record* symbol = RecGetOwner(R_FIGURINE_ITEM, item);
    // Returning here leaves the caller's value untouched, so the caller must have set it to a
    // known state first.
    if (a == nullptr || symbol == nullptr) return;
    // Drawing order runs from the chain's last member to its first.
    for (Record* i = item; i != nullptr && i != symbol; i = RecNextMember(R_FIGURINE_ITEM, i)) {
        // The first item of the right kind ends the search, since it overrides those drawn
        // earlier.
        if (RecGetInt(i, A_ITEM_CODE) != a->itemCode) continue;
        if (const Record* r = GetItemRecord(i)) ReadAttributeItem(*a, r, value);
        return;
    }
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FGetDrawingItemAttribute(void* drawing, int number, int code,
                                                 FEventParameter* value) {
    // Done before any check, so a refused call also leaves the value as none.
    if (value != nullptr) value->kind = kValueNone;
    return RunExport<int>(u"FGetDrawingItemAttribute", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.CheckRecord(T_HABILLAGE, drawing, FERR_NO_SUCH_DRAWING)) return 0;
        if (!IsRecordOfType(T_HABILLAGE, drawing)) return 0;
        // The number is tested again beside Check, so a number below 1 stops here whatever Check
        // returns.
        if (!f.Check(number >= 1, FERR_DRAWING_ITEM_NUMBER) || number < 1) return 0;
        Record* item = FindDrawableItem(GetDrawingSymbol(static_cast<Record*>(drawing)), number);
        if (!f.Check(item != nullptr, FERR_DRAWING_ITEM_NUMBER) || item == nullptr) return 0;
        // Comes after the checks, so a null value still gets the errors for a bad drawing or item
        // number.
        if (value == nullptr) return 0;
        const int kind = RecGetInt(item, A_ITEM_CODE);
        Record* detail = GetItemRecord(item);
        // A subsymbol answers from its own record, and a code that ReadSubsymbolItem does not know
        // leaves the value as none.
        if (kind == kItemSubsymbol && detail != nullptr) {
            ReadSubsymbolItem(detail, code, *value);
        } else if (kind == kItemText && code == FText) {
            // A text item without a stored string gives an empty one rather than no value.
            const char16_t* text = detail != nullptr ? RecGetString(detail, A_TEXTE_MEMO) : nullptr;
            SetTypedString(*value, text != nullptr ? text : u"");
        } else {
            GetItemAttributeInForce(item, code, *value);
        }
        // The result follows from the value itself: 1 when one of the branches above filled it, 0
        // when it is still none.
        return value->kind != kValueNone ? 1 : 0;
    });
}
