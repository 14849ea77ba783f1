// FSetDrawingItemAttribute: the attribute items and the text or subsymbol name of one item group
// of a drawing's symbol, the old look kept to be erased by the next display pass.
#include <cstdarg>
#include <vector>

#include "attributes/entries/item_attributes.h"
#include "graph/drawings/drawing_symbol.h"
#include "graph/drawings/item_groups.h"
#include "graph/drawings/symbol_bounds.h"
#include "graph/drawings/symbol_items.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "store/attr_list.h"
#include "store/attribute_event.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kDrawingItemAction = 135;

const AttrDecodeRules& ItemRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet(
        {FLineColor,     FLineStyle,   FLineWidth, FMarkerColor,   FMarkerStyle,
         FMarkerSize,    FFillColor,   FFillStyle, FHatchIndex,    FTextColor,
         FTextSize,      FTextFont,    FTextAngle, FTextPrecision, FCharExpansion,
         FTextAlignment, FCharSpacing, FTextPath,  FSeparator,     FInterlineSpacing});
    // The text and the subsymbol name come alone, not with a place as in the item builders.
    static constexpr AttrExtraCode names[] = {{FText, AttrForm::STRING},
                                              {FSubsymbol, AttrForm::STRING}};
    static const AttrDecodeRules rules{
        .accepted = &accepted, .extra = names, .unknown = AttrUnknownCode::EndList};
    return rules;
}

bool ChangesText(int code) {
    switch (code) {
    case FTextSize:
    case FTextFont:
    case FTextAngle:
    case FTextPrecision:
    case FCharExpansion:
    case FTextAlignment:
    case FCharSpacing:
    case FTextPath:
    case FSeparator:
    case FInterlineSpacing:
    case FText:
        return true;
    default:
        return false;
    }
}

// The item group's old look goes into a symbol of its own, erased through copies of the
// drawing's graphics while the graphics themselves are drawn again.
void KeepOldLook(Record* common, const std::vector<Record*>& group) {
    Record* oldLook = RecCreateFIGURINE();
    RecSetString(oldLook, A_FIGURINE_NOM, u"");
    for (Record* item : group)
        BuildDrawingItems(item, oldLook);
    EraseWithOldLook(common, oldLook);
    MarkDrawingGraphicsModified(common);
}

// 0 when the pair was applied (or changed nothing), else the error of the pair.
int ApplyPair(Record* symbol, const std::vector<Record*>& group, int number, const AttrEntry& e) {
    const char16_t* name = e.values[0].s;
    if (e.code == FText || e.code == FSubsymbol) {
        if (name == nullptr) return 0;
        Record* item = FindDrawableItem(symbol, number);
        const int wanted = e.code == FText ? kItemText : kItemSubsymbol;
        Record* r = item != nullptr ? GetItemRecord(item) : nullptr;
        if (r == nullptr || RecGetInt(item, A_ITEM_CODE) != wanted) return FERR_DRAWING_ITEM;
        RecSetString(r, e.code == FText ? A_TEXTE_MEMO : A_SOUSFIG_NOM, name);
        return 0;
    }
    for (Record* item : group) {
        if (!IsAttributeItemCode(RecGetInt(item, A_ITEM_CODE))) break;
        SetAttributeItemValue(item, e.code, e.values[0]);
    }
    return 0;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FSetDrawingItemAttribute(void* drawing, int number, ...) {
    va_list args;
    va_start(args, number);
    const AttrList list = DecodeAttrListArgs(args, ItemRules());
    va_end(args);
    RunExport(u"FSetDrawingItemAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_HABILLAGE, drawing, FERR_NO_SUCH_DRAWING)) return;
        if (!IsRecordOfType(T_HABILLAGE, drawing) || IsObjectAbsent(drawing)) return;
        f.Journal({JournalObject(drawing), JournalInt(number)}, &list);
        Record* d = static_cast<Record*>(drawing);
        Record* shown = GetDrawingSymbol(d);
        const int position = shown != nullptr ? FindDrawableItemPosition(shown, number) : 0;
        Record* start = shown != nullptr ? FindItemAtPosition(shown, position) : nullptr;
        // A run of attribute items that no drawable item ends is no item either.
        if (start == nullptr || ItemGroupAt(shown, start).empty()) {
            f.Check(false, FERR_DRAWING_ITEM_NUMBER);
            return;
        }
        Record* symbol = DrawingSymbolForEdit(d);
        const std::vector<Record*> group =
            ItemGroupAt(symbol, FindItemAtPosition(symbol, position));
        Record* common = GetObjectCommonRecord(d);
        KeepOldLook(common, group);

        bool textChanged = false;
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) {
                f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
                return;
            }
            if (const int error = ApplyPair(symbol, group, number, e); error != 0)
                f.Check(false, error);
            else
                textChanged = textChanged || ChangesText(e.code);
        }
        if (textChanged) ComputeSymbolBounds(FindObjectGraphic(common, GetDefaultSpace()), symbol);
        EndDrawingSymbolEdit(symbol);
        if (GetEventMask() >= 128) PostAttributeEvent(kDrawingItemAction, d, nullptr, number, list);
    });
}
