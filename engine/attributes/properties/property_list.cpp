/*
 * Turns decoded attribute entries into settings stored on a property record, and brings the labels
 * already shown into line with them. PropertyListRules tells the decoder which codes to accept,
 * and ApplyPropertySetting then takes the entries one at a time. Text attributes go to effect
 * records attached to the property, one looked up by code for each entry, while the other settings
 * are fields of the property itself. For an existing property a setting may then mark the label
 * graphics, rebuild the label texts or place the labels anew. Effect and filter codes are accepted
 * for decoding but reported as unknown when applied here, so the caller has to handle them.
 */
#include "attributes/properties/property_list.h"

#include <limits>

#include "attributes/properties/properties.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "store/constructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// These codes are stored as text effects by StorePropertyTextAttribute. They are listed again in
// kPropertyCodes, which governs decoding, so a new text code belongs in both tables.
constexpr int kTextCodes[] = {FTextColor,     FTextSize,      FTextFont,         FTextAngle,
                              FTextPrecision, FCharExpansion, FTextAlignment,    FCharSpacing,
                              FTextPath,      FSeparator,     FInterlineSpacing, FTextBkColor};

// The codes of the lists besides the effect codes.
constexpr int kPropertyCodes[] = {FTextColor,
                                  FTextSize,
                                  FTextFont,
                                  FTextAngle,
                                  FTextPrecision,
                                  FCharExpansion,
                                  FTextAlignment,
                                  FCharSpacing,
                                  FTextPath,
                                  FSeparator,
                                  FInterlineSpacing,
                                  FTextBkColor,
                                  FLabelDisplayMode,
                                  FDisplayFlagModel,
                                  FStringLength,
                                  FDecimalPrecision,
                                  FLabelPlacement,
                                  FLabelPort,
                                  FObjectNumber,
                                  FObjectName,
                                  FNotes,
                                  FLegendVisibility,
                                  FLabelPositionOnLink,
                                  FGraphicEffect,
                                  FSubGraphicEffect,
                                  FDiscreteFilter,
                                  FBoundedFilter,
                                  FLegendGraphicEffect,
                                  FLegendSubGraphicEffect};

// The value type (1048) and kind (1049) have no keyword.
constexpr AttrExtraCode kExtraCodes[] = {{1048, AttrForm::INT}, {1049, AttrForm::INT}};

// The set is built on the first call and lives until the program ends, which lets the decoding
// rules keep a plain pointer to it.
const AttrCodeSet& AcceptedCodes() {
    static const AttrCodeSet set = [] {
        AttrCodeSet s;
        // Bits are numbered from kFirstAttrCode, so the first attribute code is bit 0. A code
        // below it would give an index outside the set.
        for (int code : kPropertyCodes)
            s.set(code - kFirstAttrCode);
        // An effect's attribute code follows FGraphicEffect with its own value.
        for (const AttrCodeInfo& info : AttributeCodes())
            if (info.effect != AttrEffectKind::NO_EFFECT) s.set(info.code - kFirstAttrCode);
        return s;
    }();
    return set;
}

// A text attribute changes how labels look and not what they say, so the label statuses stay and
// just the displayed graphics are marked modified.
void MarkLabelGraphicsModified(Record* property) {
    ForEachMember(R_VARAPP_TEXTEGRAPH, property, [](Record* label) {
        Record* g = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
        if (g != nullptr && GetGraphicStatus(g) == kGraphicDisplayed)
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
    });
}

} // namespace

AttrDecodeRules PropertyListRules(int kind, int valueType) {
    AttrDecodeRules rules;
    rules.context = AttrContext::PropertyAttributes;
    rules.accepted = &AcceptedCodes();
    rules.extra = kExtraCodes;
    rules.directProperty = kind == F_DIRECT;
    rules.valueType = valueType;
    return rules;
}

bool IsPropertyTextCode(int code) {
    for (int c : kTextCodes)
        if (c == code) return true;
    return false;
}

// The entry must hold at least one value, since values[0] is read without a test;
// ApplyPropertySetting has turned away empty entries before it calls this.
void StorePropertyTextAttribute(Record* property, const AttrEntry& entry) {
    Record* found = nullptr;
    for (Record* e = FirstMemberOrNull(R_VARAPP_EFFTEXTE, property); e != nullptr && e != property;
         e = RecNextMember(R_VARAPP_EFFTEXTE, e))
        if (RecGetInt(e, A_EFFTEXTE_TYPEEFF) == entry.code) {
            found = e;
            break;
        }
    if (found == nullptr) {
        found = RecCreateEFFTEXTE(property);
        RecSetInt(found, A_EFFTEXTE_TYPEEFF, entry.code);
    }
    const AttrListValue& v = entry.values[0];
    const bool real = v.type == AttrValueType::Double;
    // A separator keeps its 16 bits.
    const int integer = entry.code == FSeparator ? (v.i & 0xFFFF) : v.i;
    // Both fields are written each time, the unused one with zero, so that an entry whose value
    // changes type keeps no old number. A double 2.5 gives VALINT 0 and VALFLOAT 2.5; an integer 3
    // gives 3 and 0.0.
    RecSetInt(found, A_EFFTEXTE_VALINT, real ? 0 : integer);
    RecSetDouble(found, A_EFFTEXTE_VALFLOAT, real ? v.d : 0.0);
}

// Writes the fields only and touches no label, so labels already shown don't follow by themselves.
void ResetPropertySettings(Record* property) {
    RecSetInt(property, A_VARAPP_TEXTE, F_PROPERTY_VALUE);
    RecSetInt(property, A_VARAPP_POSITION, F_ABOVE);
    RecSetInt(property, A_VARAPP_PTATT, 0);
    // -1 turns off both limits: FormatPropertyLabelText cuts decimals from 0 upwards and fits the
    // length from 1 upwards.
    RecSetInt(property, A_VARAPP_NBDEC, -1);
    RecSetInt(property, A_VARAPP_NBCAR, -1);
    RecSetDouble(property, A_VARAPP_DISTANCE, std::numeric_limits<double>::max());
    RecSetInt(property, A_VARAPP_VISILEG, 1);
}

// With existing false the setting is only stored. An entry that isn't accepted, has no values or
// carries a code not handled below returns kSettingUnknown and leaves the property unchanged.
int ApplyPropertySetting(Record* property, const AttrEntry& entry, bool existing) {
    if (!entry.accepted || entry.count == 0) return kSettingUnknown;
    const AttrListValue& v = entry.values[0];
    if (IsPropertyTextCode(entry.code)) {
        StorePropertyTextAttribute(property, entry);
        if (existing) MarkLabelGraphicsModified(property);
        return kSettingApplied;
    }
    switch (entry.code) {
    case FLabelDisplayMode:
        if (!existing)
            RecSetInt(property, A_VARAPP_TEXTE, v.i);
        else if (v.i != RecGetInt(property, A_VARAPP_TEXTE))
            SetLabelDisplayMode(property, v.i);
        return kSettingApplied;
    case FStringLength:
        RecSetInt(property, A_VARAPP_NBCAR, v.i);
        if (existing) RefreshPropertyLabelTexts(property);
        return kSettingApplied;
    case FDecimalPrecision:
        RecSetInt(property, A_VARAPP_NBDEC, v.i);
        // The number of decimals enters the text of double properties alone, so the labels of
        // other types need no refresh.
        if (existing && RecGetInt(property, A_VARAPP_TYPEVAR) == kPropertyDouble)
            RefreshPropertyLabelTexts(property);
        return kSettingApplied;
    // The three placement settings leave the switch with break to reach ReplacePropertyLabels at
    // the end. The other cases return directly, as they don't move labels.
    case FLabelPlacement:
        RecSetInt(property, A_VARAPP_POSITION, v.i);
        break;
    case FLabelPort:
        RecSetInt(property, A_VARAPP_PTATT, v.i);
        break;
    case FLabelPositionOnLink:
        RecSetDouble(property, A_VARAPP_TYPEDISTANCE, v.i);
        RecSetDouble(property, A_VARAPP_DISTANCE, entry.values[1].d);
        break;
    case FObjectNumber:
        RecSetInt(property, A_VARAPP_NUM, v.i);
        return kSettingApplied;
    case FObjectName:
        RecSetString(property, A_VARAPP_NOM, v.s != nullptr ? v.s : u"");
        return kSettingApplied;
    case FNotes:
        RecSetString(property, A_VARAPP_LIBELLE, v.s != nullptr ? v.s : u"");
        return kSettingApplied;
    case FLegendVisibility:
        RecSetInt(property, A_VARAPP_VISILEG, v.i);
        return kSettingApplied;
    default:
        return kSettingUnknown;
    }
    if (existing) ReplacePropertyLabels(property);
    return kSettingApplied;
}

} // namespace vesk
