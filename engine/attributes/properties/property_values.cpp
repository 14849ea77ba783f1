// ApplyPropertyValue and the label texts of property values.
#include <string>

#include "attributes/filters/filter_effects.h"
#include "attributes/filters/filter_side.h"
#include "attributes/properties/label_attributes.h"
#include "attributes/properties/properties.h"
#include "display/render/graphic_object.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/open/symbols_default.h"
#include "platform/text/format.h"
#include "store/constructors.h"
#include "store/relation.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

const char16_t* OrEmpty(const char16_t* s) {
    return s != nullptr ? s : u"";
}

// Only the field of the property's type is written. An unknown type stores nothing.
void StoreValue(Record* record, int type, const PropertyValue& value) {
    switch (type) {
    case kPropertyInt:
        RecSetInt(record, A_VALVAR_VALINT, value.i);
        break;
    case kPropertyDouble:
        RecSetDouble(record, A_VALVAR_VALFLOAT, value.d);
        break;
    case kPropertyString:
        RecSetString(record, A_VALVAR_VALSTR, OrEmpty(value.s));
        break;
    default:
        break;
    }
}

// All three fields are read whatever the type; the user of the result must pick the one that
// matches the property's type.
PropertyValue StoredValue(Record* record) {
    return {RecGetInt(record, A_VALVAR_VALINT), RecGetDouble(record, A_VALVAR_VALFLOAT),
            RecGetString(record, A_VALVAR_VALSTR)};
}

// A direct filter has no entry to name, so it gives an empty text, as does no entry at all. Apart
// from T_CODE, every other tag is read as a range with A_PLAGE_NOM.
const char16_t* EntryName(Record* entry) {
    if (entry == nullptr || entry->tag == T_VARDIR) return u"";
    return OrEmpty(RecGetString(entry, entry->tag == T_CODE ? A_CODE_NOM : A_PLAGE_NOM));
}

bool SelectsEntries(int kind) {
    return kind == F_DISCRETE || kind == F_BOUNDED;
}

// The direct filter's effect takes the object's value before it is applied.
void StoreDirectValue(Record* filter, int type, const PropertyValue& value) {
    // The effects belong to the filter and not to the object, so each call overwrites the value
    // left by the object before. The filter must therefore be applied right after this.
    ForEachMember(R_VARDIR_EFFVAR, filter, [&](Record* effect) {
        if (type == kPropertyInt) RecSetInt(effect, A_EFFVAR_VALINT, value.i);
        if (type == kPropertyDouble) RecSetDouble(effect, A_EFFVAR_VALFLOAT, value.d);
        if (type != kPropertyString || RecGetInt(effect, A_EFFVAR_TYPEEFF) != FSymbol) return;
        // The value names the symbol; the loader keeps the name inside the symbol folder.
        if (Record* old = RecGetOwner(R_FIGURINE_EFFVAR, effect))
            RecRemoveMember(R_FIGURINE_EFFVAR, old, effect);
        if (Record* symbol = LoadSymbol(OrEmpty(value.s)))
            RecInsertMember(R_FIGURINE_EFFVAR, symbol, effect);
    });
}

// The labels of a text follow its new value text or entry name.
void UpdateLabelGraphics(Record* property, Record* text) {
    const int mode = RecGetInt(property, A_VARAPP_TEXTE);
    const char16_t* shown =
        OrEmpty(RecGetString(text, mode == F_PROPERTY_VALUE ? A_TEXTEVAR_VALEUR : A_TEXTEVAR_NOM));
    ForEachMember(R_TEXTEVAR_TEXTEGRAPH, text, [&](Record* label) {
        Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
        const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
        if (mode == kLabelsDisabled) {
            if (status == kLabelDisplayed || status == kLabelRecompute) {
                RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelHidden);
            } else if (status == kLabelNew || status == kLabelHiddenOffScreen) {
                // The label takes the entry name while it is off screen. SetLabelDisplayMode
                // writes the text for the chosen mode when it turns such a label back to new.
                RecSetString(label, A_TEXTEGRAPH_VALTEXTE,
                             OrEmpty(RecGetString(text, A_TEXTEVAR_NOM)));
                RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelHiddenOffScreen);
            }
            return;
        }
        // Hidden labels and those already waiting for recompute need nothing here. A hidden one
        // goes to recompute when SetLabelDisplayMode shows it again.
        if (status == kLabelDisplayed) {
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelRecompute);
            if (graphic != nullptr && GetGraphicStatus(graphic) == kGraphicDisplayed)
                RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
        } else if (status == kLabelNew || status == kLabelHiddenOffScreen) {
            RecSetString(label, A_TEXTEGRAPH_VALTEXTE, shown);
        }
    });
}

} // namespace

// The result may be any of the three filter kinds, so a caller that needs one kind must test the
// tag. It is null when the property has no filter.
Record* GetPropertyFilter(Record* property) {
    // The three filter relations share one chain of the property.
    Record* filter = FirstMemberOrNull(R_VARAPP_VARDIR, property);
    return filter;
}

// Walks the object's values until one belongs to the property. Null means the object has no value
// of it yet, which ApplyPropertyValue takes as a first value.
Record* FindPropertyValueRecord(Record* common, Record* property) {
    for (Record* v = FirstMemberOrNull(R_OBJAPP_VALVAR, common); v != nullptr && v != common;
         v = RecNextMember(R_OBJAPP_VALVAR, v))
        if (RecGetOwner(R_VARAPP_VALVAR, v) == property) return v;
    return nullptr;
}

std::u16string FormatPropertyLabelText(Record* property, const PropertyValue& value) {
    std::u16string text;
    switch (RecGetInt(property, A_VARAPP_TYPEVAR)) {
    case kPropertyInt:
        text = text::Format(u"%d", value.i);
        break;
    case kPropertyDouble: {
        // %f writes six decimals, so 3.14159 becomes "3.141590". With 2 decimals it is cut to
        // "3.14" and with 0 to "3."; 6 or more change nothing, as no digits are added.
        text = text::Format(u"%f", value.d);
        const int decimals = RecGetInt(property, A_VARAPP_NBDEC);
        const std::size_t point = text.find(u'.');
        // Cut, not rounded; the point stays.
        if (decimals >= 0 && point != std::u16string::npos &&
            text.size() > point + 1 + static_cast<std::size_t>(decimals))
            text.resize(point + 1 + static_cast<std::size_t>(decimals));
        break;
    }
    case kPropertyString:
        text = OrEmpty(value.s);
        break;
    default:
        break;
    }
    const int length = RecGetInt(property, A_VARAPP_NBCAR);
    // Runs after the decimals are cut, so the length counts the final characters. With length 6
    // "42" gets four spaces in front, and with length 3 "3.14" becomes "3.1". Zero or a negative
    // length leaves the text alone.
    if (length > 0) {
        const auto n = static_cast<std::size_t>(length);
        if (text.size() > n)
            text.resize(n);
        else
            text.insert(0, n - text.size(), u' ');
    }
    return text;
}

// Stores the value, then updates the filter effects, then the label text. The text comes last
// because it needs the entry the new value selects.
void ApplyPropertyValue(Record* property, Record* common, const PropertyValue& value) {
    const int type = RecGetInt(property, A_VARAPP_TYPEVAR);
    const int kind = RecGetInt(property, A_VARAPP_MODEVAR);
    const bool enabled = RecGetInt(property, A_VARAPP_ETAT) == 1;
    Record* record = FindPropertyValueRecord(common, property);
    const bool first = record == nullptr;
    // The old entry must be found before StoreValue runs, because the record is overwritten there
    // and the entry left behind could no longer be found from it.
    Record* oldEntry =
        !first && SelectsEntries(kind) ? FindSelectedFilterEntry(property, record) : nullptr;
    if (first) record = RecCreateVALVAR(common, property);
    StoreValue(record, type, value);
    Record* newEntry = SelectsEntries(kind) ? FindSelectedFilterEntry(property, record) : nullptr;
    // When the old and new values select the same entry, for example two numbers in one range, the
    // object's effects stay untouched. Otherwise the old entry is withdrawn before the new one is
    // applied, and either may be null.
    if (SelectsEntries(kind) && oldEntry != newEntry) {
        if (oldEntry != nullptr) WithdrawFilterEntryFromObject(oldEntry, common);
        if (newEntry != nullptr) ApplyFilterEntryToObject(newEntry, common, enabled ? 1 : 0);
    } else if (kind == F_DIRECT) {
        if (Record* filter = GetPropertyFilter(property);
            filter != nullptr && filter->tag == T_VARDIR) {
            // Withdrawing comes before StoreDirectValue because that call replaces the value held
            // by the filter's effects. On a first value there is nothing to withdraw.
            if (!first) WithdrawFilterEntryFromObject(filter, common);
            StoreDirectValue(filter, type, value);
            ApplyFilterEntryToObject(filter, common, enabled ? 1 : 0);
        }
    }
    const std::u16string shown = FormatPropertyLabelText(property, value);
    Record* text = first ? nullptr : FindObjectLabelText(common, property);
    // New label graphics are made from the finished text, so both strings must be set before
    // CreateValueLabelGraphics, and UpdateLabelGraphics isn't needed on this path.
    if (text == nullptr) {
        text = RecCreateTEXTEVAR(common, property);
        RecSetString(text, A_TEXTEVAR_VALEUR, shown.c_str());
        RecSetString(text, A_TEXTEVAR_NOM, EntryName(newEntry));
        CreateValueLabelGraphics(text);
        return;
    }
    RecSetString(text, A_TEXTEVAR_VALEUR, shown.c_str());
    RecSetString(text, A_TEXTEVAR_NOM, EntryName(newEntry));
    UpdateLabelGraphics(property, text);
}

// Rebuilds the texts from the stored values after a change of length or decimals. Entry names
// don't depend on these settings and are kept.
void RefreshPropertyLabelTexts(Record* property) {
    const bool showsValue = RecGetInt(property, A_VARAPP_TEXTE) == F_PROPERTY_VALUE;
    ForEachMember(R_VARAPP_VALVAR, property, [&](Record* v) {
        Record* common = RecGetOwner(R_OBJAPP_VALVAR, v);
        Record* text = common != nullptr ? FindObjectLabelText(common, property) : nullptr;
        if (text == nullptr) return;
        const std::u16string shown = FormatPropertyLabelText(property, StoredValue(v));
        // The value text is renewed even while labels show entry names or are disabled, so that a
        // later switch to values finds it up to date. Only the label graphics are skipped in those
        // modes.
        RecSetString(text, A_TEXTEVAR_VALEUR, shown.c_str());
        if (showsValue) UpdateLabelGraphics(property, text);
    });
}

} // namespace vesk
