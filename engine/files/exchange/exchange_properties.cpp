// Property records: textual properties with their label settings, and the ranges and values
// of bounded and discrete properties with the graphic effects they select.
#include <cmath>
#include <string>
#include <vector>

#include "files/exchange/exchange_import.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "platform/text/format.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {

namespace {

// The owner a property record names, or null.
void* FindOwner(std::u16string_view name) {
    // The three reserved words are tested first, so a group bearing one of them cannot be reached
    // by name. After them a group goes before a flag model of the same name.
    if (name == u"FDefaultNodeGroup") return FDefaultNodeGroup;
    if (name == u"FDefaultLinkGroup") return FDefaultLinkGroup;
    if (name == u"FDefaultFlagModel") return FDefaultFlagModel;
    if (void* group = Find(F_GROUP_TYPE, name)) return group;
    return Find(F_FLAG_MODEL_TYPE, name);
}

// The owner's property of that name, or null.
Record* FindProperty(void* owner, std::u16string_view name) {
    Record* found = nullptr;
    ForEachMember(R_CLASSE_VARAPP, static_cast<Record*>(owner), [&](Record* p) {
        const char16_t* pn = RecGetString(p, A_VARAPP_NOM);
        // The walk goes through all the members, so the test on found is what keeps the first
        // match. Absent properties are passed over even when the name fits.
        if (found == nullptr && pn != nullptr && name == pn && !IsObjectAbsent(p)) found = p;
    });
    return found;
}

// The kind tells textual, bounded and discrete properties apart; the type, read by TypeOf, is 1
// for integers, 2 for reals and 3 for text. The two vary independently.
int KindOf(Record* property) {
    return RecGetInt(property, A_VARAPP_MODEVAR);
}
int TypeOf(Record* property) {
    return RecGetInt(property, A_VARAPP_TYPEVAR);
}

// A value as text, in the C locale.
std::u16string ValueText(Record* value, int type) {
    if (type == 1) return text::Format(u"%d", RecGetInt(value, A_VALVAR_VALINT));
    // The decimal sign has to be a point, since LeadingReal stops at anything else: "2,5" would
    // come back as 2.
    if (type == 2) return text::Format(u"%f", RecGetDouble(value, A_VALVAR_VALFLOAT));
    const char16_t* s = RecGetString(value, A_VALVAR_VALSTR);
    return s != nullptr ? s : u"";
}

// The text is read in the target type, so a change of type can lose detail: "3.7" becomes 3 as an
// integer, and "abc" becomes 0. Types other than these three set nothing.
void SetValueFromText(void* property, void* object, int type, std::u16string_view text) {
    if (type == 1) FSetPropertyValue(property, object, LeadingInt(text), 0);
    if (type == 2) FSetPropertyValue(property, object, LeadingReal(text), 0);
    if (type == 3) FSetPropertyValue(property, object, Text(text).c_str(), 0);
}

// A property of the kind and type under the old one's name, which takes the old one's values
// through their text and then goes.
Record* Replace(void* owner, Record* old, int kind, int type) {
    // The name is copied because it is needed after the old record is deleted. Callers find the
    // old property by its name, so it is not null here.
    const std::u16string name = RecGetString(old, A_VARAPP_NOM);
    std::vector<std::pair<void*, std::u16string>> values;
    // Each value is saved as its object and its text while the old property and its type can still
    // be read.
    ForEachMember(R_VARAPP_VALVAR, old, [&](Record* v) {
        Record* common = RecGetOwner(R_OBJAPP_VALVAR, v);
        if (common != nullptr)
            values.emplace_back(GetObjectSpecificRecord(common), ValueText(v, TypeOf(old)));
    });
    // Deleting comes first so that the owner does not hold two properties of one name. From here
    // on the caller must drop its old pointer and use the result, which is null when the creation
    // fails.
    FDeleteProperty(old);
    void* made = FCreateProperty(owner, kind, type, FObjectName, name.c_str(), 0);
    if (made == nullptr) return nullptr;
    // Oldest first, as they were set.
    for (auto it = values.rbegin(); it != values.rend(); ++it)
        SetValueFromText(made, it->first, type, it->second);
    return static_cast<Record*>(made);
}

// Words must match exactly, in capitals; 0 means unknown and makes ImportProperty reject the
// record.
int TypeKeyword(std::u16string_view word) {
    if (word == u"INT") return 1;
    if (word == u"FLOAT") return 2;
    if (word == u"STRING") return 3;
    return 0;
}

// The tens digit gives the side (1 left, 2 center, 3 right) and the units digit the height (4
// bottom, 3 half, 2 top), so CENTER_TOP is 22. An empty or unknown word gives 0, which callers
// take as no alignment.
int AlignmentKeyword(std::u16string_view word) {
    static constexpr struct {
        std::u16string_view word;
        int code;
    } kAlignments[] = {
        {u"LEFT_BOTTOM", 14},   {u"LEFT_HALF", 13},   {u"LEFT_TOP", 12},
        {u"CENTER_BOTTOM", 24}, {u"CENTER_HALF", 23}, {u"CENTER_TOP", 22},
        {u"RIGHT_BOTTOM", 34},  {u"RIGHT_HALF", 33},  {u"RIGHT_TOP", 32},
    };
    for (const auto& a : kAlignments)
        if (a.word == word) return a.code;
    return 0;
}

bool SameReal(double a, double b) {
    // The tolerance grows with the larger value but does not shrink below 1e-9: near 1000 a gap of
    // about 1e-6 passes, near 0 one of 1e-9. An exact test could miss a real that changed slightly
    // between the file's text and the engine.
    return std::fabs(a - b) <= 1e-9 * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}

// Whether a filter value (read back from the engine) equals the field in the property's type.
bool SameValue(const FEventParameter& v, int type, std::u16string_view field) {
    // The field goes through the same reading as when the filter was added, so "7" and " 7" match
    // the same entry. A null text matches nothing, not even an empty field.
    if (type == 1) return v.integer == LeadingInt(field);
    if (type == 2) return SameReal(v.real, LeadingReal(field));
    return v.text != nullptr && field == v.text;
}

// The effect pairs from the field on, set on entry n of a bounded or discrete property.
void SetEntryEffects(Record* property, bool bounded, int n, const ExchangeLine& line,
                     std::size_t first) {
    // Hides the choice between the two filter calls and adds the closing 0. Arguments are passed
    // on with the types they have, so colors must be int and widths and scales double. A temporary
    // string lasts until the call has returned.
    const auto set = [&](auto... values) {
        if (bounded)
            FSetBoundedFilterAttribute(property, n, FGraphicEffect, values..., 0);
        else
            FSetDiscreteFilterAttribute(property, n, FGraphicEffect, values..., 0);
    };
    for (std::size_t i = first; i + 1 < line.count; i += 2) {
        // A half-empty pair is skipped and the next one still read; an unknown word likewise has
        // no effect.
        if (!line.Given(i) || !line.Given(i + 1)) continue;
        const std::u16string_view word = line.Field(i);
        const std::u16string_view value = line.Field(i + 1);
        if (word == u"SYMBOL") {
            set(FSymbol, Text(value).c_str());
        } else if (word == u"COLOR") {
            set(FFillColor, LeadingInt(value));
            set(FLineColor, LeadingInt(value));
        } else if (word == u"STYLE") {
            set(FLineStyle, LeadingInt(value));
        } else if (word == u"WIDTH") {
            set(FLineWidth, LeadingReal(value));
        } else if (word == u"SCALE") {
            set(FXYScaling, LeadingReal(value));
        } else if (word == u"PATTERN") {
            // A pattern model must be known by now: unlike in a link model record, a missing one
            // is not made.
            if (void* model = Find(F_PATTERN_MODEL_TYPE, value)) set(FPatternModel, model);
        }
    }
}

// The owner of a P, B or C record, or null with error 2105.
void* OwnerOf(const ExchangeLine& line, const ExchangeImport& import) {
    // The error is raised here, so callers just return on null.
    void* owner = FindOwner(line.Field(2));
    if (owner == nullptr) import.RecordError(line, FERR_EXCHANGE_GROUP);
    return owner;
}

// The bounded or discrete property a B or C record adds to: textual ones become filtered of
// the same type, a missing one is made of type string; null when it has the other filter kind.
Record* FilteredProperty(void* owner, std::u16string_view name, int kind) {
    Record* p = FindProperty(owner, name);
    if (p == nullptr)
        return static_cast<Record*>(
            FCreateProperty(owner, kind, 3, FObjectName, Text(name).c_str(), 0));
    if (KindOf(p) == kind) return p;
    // The type carries over: a property first declared INT by ImportProperty becomes a bounded or
    // discrete one of type 1, and its ranges are then read as integers. The pointer p is dead
    // after the call.
    if (KindOf(p) == F_TEXTUAL) return Replace(owner, p, kind, TypeOf(p));
    return nullptr;
}

} // namespace

void ImportProperty(const ExchangeLine& line, const ExchangeImport& import) {
    void* owner = OwnerOf(line, import);
    if (owner == nullptr) return;
    // The type is checked before the property is touched, so a bad keyword leaves an existing one
    // as it was.
    const int type = TypeKeyword(line.Field(3));
    if (type == 0) {
        import.RecordError(line, FERR_EXCHANGE_PROPERTY);
        return;
    }
    Record* p = FindProperty(owner, line.Field(1));
    // A change of type rebuilds the property as textual, and its values are converted. With the
    // type unchanged it is kept, and so is a bounded or discrete kind.
    if (p != nullptr && TypeOf(p) != type) p = Replace(owner, p, F_TEXTUAL, type);
    // Covers both a property that did not exist and a replacement that could not be made.
    if (p == nullptr)
        p = static_cast<Record*>(
            FCreateProperty(owner, F_TEXTUAL, type, FObjectName, Text(line.Field(1)).c_str(), 0));
    if (p == nullptr) return;
    FSetPropertyAttribute(p, FLabelDisplayMode, F_PROPERTY_VALUE, 0);
    // The label settings are optional one by one: an empty field keeps what the property has.
    if (line.Given(4))
        if (void* model = FindOrMakeFlagModel(line.Field(4)))
            FSetPropertyAttribute(p, FDisplayFlagModel, model, 0);
    if (line.Given(5)) FSetPropertyAttribute(p, FLabelPort, LeadingInt(line.Field(5)), 0);
    if (line.Given(6)) FSetPropertyAttribute(p, FTextColor, LeadingInt(line.Field(6)), 0);
    if (line.Given(7)) FSetPropertyAttribute(p, FTextFont, LeadingInt(line.Field(7)), 0);
    if (line.Given(8)) FSetPropertyAttribute(p, FTextSize, LeadingReal(line.Field(8)), 0);
    if (const int alignment = AlignmentKeyword(line.Field(9)); alignment != 0)
        FSetPropertyAttribute(p, FTextAlignment, alignment, 0);
}

// A range is identified by its two bounds: a record with known bounds adds effects to that entry,
// and one with new bounds appends an entry first.
void ImportBoundedValue(const ExchangeLine& line, const ExchangeImport& import) {
    void* owner = OwnerOf(line, import);
    if (owner == nullptr) return;
    Record* p = FilteredProperty(owner, line.Field(1), F_BOUNDED);
    if (p == nullptr) return;
    const int type = TypeOf(p);
    const std::u16string_view lower = line.Field(3), upper = line.Field(4);
    const int count = FGetNumberOfFilters(p);
    // Entries are numbered from 1, so 0 can stand for not found and also ends the search once n is
    // set.
    int n = 0;
    for (int i = 1; i <= count && n == 0; ++i) {
        FEventParameter lo{}, hi{};
        FGetBoundedFilterAttribute(p, i, &lo, 1061);
        FGetBoundedFilterAttribute(p, i, &hi, 1062);
        // Both bounds must agree; a range that shares just one of them is a different entry.
        if (SameValue(lo, type, lower) && SameValue(hi, type, upper)) n = i;
    }
    if (n == 0) {
        // The label is used only for a new entry; a known one keeps its own.
        const std::u16string label = Text(line.Field(5));
        // The bounds must be passed in the property's own type, the one SameValue uses to find the
        // entry again.
        if (type == 1)
            FAddBoundedFilter(p, count + 1, FBoundedFilter, label.c_str(), LeadingInt(lower),
                              LeadingInt(upper), 0);
        else if (type == 2)
            FAddBoundedFilter(p, count + 1, FBoundedFilter, label.c_str(), LeadingReal(lower),
                              LeadingReal(upper), 0);
        else
            FAddBoundedFilter(p, count + 1, FBoundedFilter, label.c_str(), Text(lower).c_str(),
                              Text(upper).c_str(), 0);
        // The count tells whether the entry was really added: with 2 before, it must now be 3. If
        // not, n stays 0 and no effects are set on an entry that does not exist.
        if (FGetNumberOfFilters(p) == count + 1) n = count + 1;
    }
    if (n != 0) SetEntryEffects(p, true, n, line, 6);
}

// The same steps as for a range, but with one value in field 3, so the label is in field 4 and the
// effects start at field 5.
void ImportDiscreteValue(const ExchangeLine& line, const ExchangeImport& import) {
    void* owner = OwnerOf(line, import);
    if (owner == nullptr) return;
    Record* p = FilteredProperty(owner, line.Field(1), F_DISCRETE);
    if (p == nullptr) return;
    const int type = TypeOf(p);
    const std::u16string_view value = line.Field(3);
    const int count = FGetNumberOfFilters(p);
    int n = 0;
    for (int i = 1; i <= count && n == 0; ++i) {
        FEventParameter v{};
        FGetDiscreteFilterAttribute(p, i, &v, 1060);
        // The first entry equal to the value is taken, and the record's effects go to it instead
        // of to a second entry.
        if (SameValue(v, type, value)) n = i;
    }
    if (n == 0) {
        const std::u16string label = Text(line.Field(4));
        if (type == 1)
            FAddDiscreteFilter(p, count + 1, FDiscreteFilter, label.c_str(), LeadingInt(value), 0);
        else if (type == 2)
            FAddDiscreteFilter(p, count + 1, FDiscreteFilter, label.c_str(), LeadingReal(value), 0);
        else
            FAddDiscreteFilter(p, count + 1, FDiscreteFilter, label.c_str(), Text(value).c_str(),
                               0);
        // As for ranges, the effects are set only if the count shows that the entry was added.
        if (FGetNumberOfFilters(p) == count + 1) n = count + 1;
    }
    if (n != 0) SetEntryEffects(p, false, n, line, 5);
}

} // namespace vesk
