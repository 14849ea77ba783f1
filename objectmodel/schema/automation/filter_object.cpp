// CvDiscreteFilter and CvBoundedFilter: one entry (property, number) of a property's filters.
#include "cvo/errors.h"
#include "effect_table.h"
#include "filter_models.h"
#include "layers.h"
#include "objects.h"
#include "registration.h"
#include "vesk/vesk.h"

#include <unordered_map>

namespace vesk::cvo {
namespace {

// Serves automation clients one filter of a property, addressed by the engine's property pointer
// and a one-based filter number. A shared template carries the behaviour of both kinds, and a flag
// picks the discrete or the bounded engine call, effect target and message class. The effect
// members first check that the entry still exists, then send a code either to the filter's own
// value, which is typed by the property, or to the common effect functions. Live objects enter the
// address of their number in a table by property, and a deletion has to go through that table so
// that they go on naming the same entries.
constexpr std::int32_t kValue = 1060;
constexpr std::int32_t kLowerValue = 1061;
constexpr std::int32_t kUpperValue = 1062;
constexpr std::int32_t kFilterStatus = 1165;
constexpr std::int32_t kLegendNotes = 1185;
constexpr std::int32_t kLegendVisibility = 1233;

// Target uses this to choose between the entry's attributes and its graphic effects. The value
// codes belong here too: GetEffect and SetEffect take them out beforehand, but IsEffectSet passes
// 1060 on a discrete filter straight to Target.
bool IsEntryAttribute(std::int32_t code) {
    return code == kValue || code == kLowerValue || code == kUpperValue || code == kFilterStatus ||
           code == kLegendNotes || code == kLegendVisibility;
}

// The number of every live filter object by its property, so that a deletion renumbers them.
std::unordered_multimap<void*, std::int32_t*>& LiveNumbers() {
    // Built on first use, so no initialisation order between source files matters. Several objects
    // may stand for one entry, which is why a property can have many numbers here.
    static std::unordered_multimap<void*, std::int32_t*> numbers;
    return numbers;
}

template <typename Derived, typename Iface>
class FilterObject
    : public com::Object<Derived, Iface, com::SupportsErrorInfoFor<Iface, ICvPropertyFilter>> {
  public:
    // A null property makes an unbound object, which is not entered in the table; the destructor
    // makes the same test.
    FilterObject(bool discrete, com::Ptr<ICvProperty> owner, void* property, std::int32_t number)
        : discrete_(discrete), owner_(std::move(owner)), property_(property), number_(number) {
        if (property_) LiveNumbers().emplace(property_, &number_);
    }
    // The object must take its own address out before its memory goes, because FilterEntryDeleted
    // writes through the pointers it finds. The search compares addresses, as two objects may hold
    // the same number.
    ~FilterObject() override {
        if (!property_) return;
        auto [at, end] = LiveNumbers().equal_range(property_);
        for (; at != end; ++at)
            if (at->second == &number_) {
                // Erasing invalidates this iterator, so the loop has to end here.
                LiveNumbers().erase(at);
                break;
            }
    }
    // The table holds the address of number_, so a copied object would carry a number that no
    // deletion updates.
    FilterObject(const FilterObject&) = delete;
    FilterObject& operator=(const FilterObject&) = delete;

    // Answers without asking whether the entry exists: -1 for an object made empty, 0 once its
    // entry was deleted.
    com::HResult GetNumber(std::int32_t* out) override {
        if (!out) return com::E_POINTER;
        *out = number_;
        return com::S_OK;
    }
    // An unbound filter is no error here: the engine is not asked and the value keeps kind -1.
    com::HResult GetName(std::u16string* out) override {
        if (!out) return com::E_POINTER;
        FEventParameter value{};
        value.kind = -1;
        if (Bound()) Read(value, FObjectName);
        *out = TextOfValue(value);
        return com::S_OK;
    }
    // The quote is tested first, so a name with a quote gives 1321 even on an unbound filter;
    // other names are accepted there with nothing written.
    com::HResult PutName(std::u16string_view name) override {
        // Filter names are no model names: only the quote that ends a text in the files is refused.
        if (name.find(u'"') != std::u16string_view::npos) return Fail(1321);
        if (!Bound()) return com::S_OK;
        // A view need not end in a null character and the engine gets a bare pointer, so the copy
        // supplies the terminator.
        const std::u16string text(name);
        Write(FObjectName, reinterpret_cast<const FChar*>(text.c_str()));
        return com::S_OK;
    }
    com::HResult GetType(std::int32_t* out) override {
        if (!out) return com::E_POINTER;
        *out = discrete_ ? F_DISCRETE : F_BOUNDED;
        return com::S_OK;
    }
    // The filter's value goes directly from the engine value into the variant. For other codes
    // GetEngineEffect returns an error text, which Text turns into the result.
    com::HResult GetEffect(std::int32_t effect, com::Variant* out) override {
        if (!out) return com::E_POINTER;
        if (!Bound()) return Fail(1235);
        if (IsValueCode(effect)) {
            FEventParameter value{};
            // The preset kind -1 shows afterwards whether the engine filled the value in; if it
            // did not, the answer is 1236.
            value.kind = -1;
            Read(value, effect);
            if (value.kind == -1 || !VariantFromEngineValue(value, *out)) return Fail(1236);
            return com::S_OK;
        }
        return Text(GetEngineEffect(Target(effect), effect, *out));
    }
    // Value codes are taken out before the set test because they need converting to the property's
    // value type. Other codes must belong to the set for this kind of filter, or 1226 is reported
    // and the engine is left alone.
    com::HResult SetEffect(std::int32_t effect, const com::Variant& value) override {
        if (!Bound()) return Fail(1235);
        if (IsValueCode(effect)) return SetValue(effect, value);
        if (!EffectSetHas(discrete_ ? EffectSet::DiscreteFilter : EffectSet::BoundedFilter, effect))
            return Text(std::u16string(*OwnMessageText(1226)));
        return Text(SetEngineEffect(Target(effect), effect, value));
    }
    // No effect set is consulted here, unlike in SetEffect, and a bound filter answers S_OK
    // whether or not the effect was set.
    com::HResult RemoveEffect(std::int32_t effect) override {
        if (!Bound()) return Fail(1235);
        FUnsetFilterAttribute(property_, number_, effect, u"");
        return com::S_OK;
    }
    com::HResult IsEffectSet(std::int32_t effect, std::int16_t* out) override {
        if (!out) return com::E_POINTER;
        if (!Bound()) return Fail(1235);
        *out = IsEngineEffectSet(Target(effect), effect) ? com::kVariantTrue : com::kVariantFalse;
        return com::S_OK;
    }
    com::HResult SetSubSymbolEffect(std::u16string_view subName, std::int32_t effect,
                                    const com::Variant& value) override {
        if (!Bound()) return Fail(1235);
        if (!EffectSetHas(EffectSet::SubSymbol, effect))
            return Text(std::u16string(*OwnMessageText(1226)));
        return Text(SetEngineEffect(SubTarget(subName), effect, value));
    }
    com::HResult GetSubSymbolEffect(std::u16string_view subName, std::int32_t effect,
                                    com::Variant* out) override {
        if (!out) return com::E_POINTER;
        if (!Bound()) return Fail(1235);
        return Text(GetEngineEffect(SubTarget(subName), effect, *out));
    }
    com::HResult IsSubSymbolEffectSet(std::u16string_view subName, std::int32_t effect,
                                      std::int16_t* out) override {
        if (!out) return com::E_POINTER;
        if (!Bound()) return Fail(1235);
        *out =
            IsEngineEffectSet(SubTarget(subName), effect) ? com::kVariantTrue : com::kVariantFalse;
        return com::S_OK;
    }
    com::HResult RemoveSubSymbolEffect(std::u16string_view subName, std::int32_t effect) override {
        if (!Bound()) return Fail(1235);
        // An empty name picks out no sub-symbol, so nothing is removed. The test follows the entry
        // check, so an unbound filter still fails with 1235.
        if (subName.empty()) return com::S_OK;
        UnsetEngineEffect(SubTarget(subName), effect);
        return com::S_OK;
    }
    com::HResult GetFilterEffects(ICvFilterEffects** out) override {
        if (!out) return com::E_POINTER;
        if (!Bound()) return Fail(1235);
        auto list = com::Make<com::Collection<ICvFilterEffects>>();
        int count = 0;
        FFilterGraphicEffect* effects = nullptr;
        // The engine fills in the count and the array; the array is released with FFree once the
        // records are built.
        FGetFilterGraphicEffects(property_, number_, &count, &effects);
        for (int i = 0; i < count; ++i) {
            const FFilterGraphicEffect& e = effects[i];
            EffectRecordData d;
            d.code = e.code;
            // The record's kinds: 3 is a symbol name, travelling as text; 5 a character.
            d.kind = e.kind == 0 ? -1 : e.kind;
            // Kind 5 keeps its value in a field of its own, so it moves to the integer: character
            // 65 gives integer 65.
            d.integer = e.kind == 5 ? static_cast<std::int32_t>(e.character) : e.integer;
            d.real = e.real;
            if (e.kind == 3 && e.symbol) d.text = reinterpret_cast<const char16_t*>(e.symbol);
            d.patternModel = e.patternModel;
            if (e.subsymbolName) d.subSymbol = reinterpret_cast<const char16_t*>(e.subsymbolName);
            list->Add(NewFilterEffect(std::move(d)).Get());
        }
        if (effects) FFree(effects);
        return HandOut<ICvFilterEffects>(list, out);
    }
    com::HResult GetPatternModels(ICvPatternModels** out) override {
        if (!out) return com::E_POINTER;
        if (!Bound()) return Fail(1235);
        auto list = com::Make<com::Collection<ICvPatternModels>>();
        // A model for which no object is obtained is skipped, so the list can be shorter than the
        // engine's.
        for (void* model : FilterPatternModels(Entry()))
            if (auto object = PatternModelOf(model)) list->Add(object.Get());
        return HandOut<ICvPatternModels>(list, out);
    }
    com::HResult RemovePatternModels() override {
        if (!Bound()) return Fail(1235);
        RemoveFilterPatternModels(Entry());
        return com::S_OK;
    }
    com::HResult RemovePatternModel(ICvPatternModel* patternModel) override {
        return ByModelName(patternModel, RemoveFilterPatternModel);
    }
    com::HResult AddPatternModel(ICvPatternModel* patternModel) override {
        return ByModelName(patternModel, AddFilterPatternModel);
    }

  private:
    // Built anew for each call, since a deletion may have changed number_ in the meantime.
    FilterEntry Entry() const { return {property_, number_, discrete_}; }
    // A missing model is refused before the entry is looked at; a model object whose model is
    // gone names none.
    com::HResult ByModelName(ICvPatternModel* model,
                             std::int32_t (*change)(const FilterEntry&, std::u16string_view)) {
        if (!model) return Fail(1222);
        if (!Bound()) return Fail(1235);
        std::u16string name;
        if (com::Failed(model->GetName(&name))) return Fail(1222);
        // The change functions answer 0 for success, otherwise the message number to report.
        const std::int32_t failure = change(Entry(), name);
        return failure ? Fail(failure) : com::S_OK;
    }
    // An entry deleted since the filter was handed out, or one past the end after deletions,
    // is no entry: nothing is read or written through it.
    bool Bound() const {
        // With three filters, 1 to 3 pass, while 0 (deleted), -1 (made empty) and 4 fail. The null
        // test comes first so that the engine is not asked about a null property.
        return property_ && number_ >= 1 && number_ <= FGetNumberOfFilters(property_);
    }
    com::HResult Fail(std::int32_t number) const {
        return ReportError(discrete_ ? kCvDiscreteFilterClass : kCvBoundedFilterClass, number);
    }
    com::HResult Text(const std::u16string& error) const {
        return error.empty()
                   ? com::S_OK
                   : ReportErrorText(discrete_ ? kCvDiscreteFilterClass : kCvBoundedFilterClass,
                                     error);
    }
    // The conditional binds more loosely than the "or", so both limits belong to the bounded
    // branch: 1060 counts for a discrete filter, 1061 and 1062 for a bounded one.
    bool IsValueCode(std::int32_t code) const {
        return discrete_ ? code == kValue : code == kLowerValue || code == kUpperValue;
    }
    EffectTarget Target(std::int32_t code) const {
        if (IsEntryAttribute(code))
            return {discrete_ ? EffectTargetKind::DiscreteFilterAttribute
                              : EffectTargetKind::BoundedFilterAttribute,
                    property_, number_};
        return {discrete_ ? EffectTargetKind::DiscreteFilterEffect
                          : EffectTargetKind::BoundedFilterEffect,
                property_, number_};
    }
    EffectTarget SubTarget(std::u16string_view subName) const {
        return {discrete_ ? EffectTargetKind::DiscreteFilterSubSymbol
                          : EffectTargetKind::BoundedFilterSubSymbol,
                property_, number_, std::u16string(subName)};
    }
    // The reading calls take the value before the code, the writing calls the code before the
    // value. Callers preset the kind to -1 to notice a value left unfilled.
    void Read(FEventParameter& value, std::int32_t code) const {
        if (discrete_)
            FGetDiscreteFilterAttribute(property_, number_, &value, code);
        else
            FGetBoundedFilterAttribute(property_, number_, &value, code);
    }
    // The argument's C++ type goes on to the engine as it is, so the casts in the callers decide
    // whether it gets an int, a real or a text pointer.
    template <typename V> void Write(std::int32_t code, V v) const {
        if (discrete_)
            FSetDiscreteFilterAttribute(property_, number_, code, v, 0);
        else
            FSetBoundedFilterAttribute(property_, number_, code, v, 0);
    }
    // The property's attribute 1048 gives the type of its filter values: 1 integer, 2 real, 3
    // text. With type 1 the host's value must convert to I4; if it does not, 1224 is reported and
    // the entry stays unchanged.
    com::HResult SetValue(std::int32_t code, const com::Variant& value) {
        FEventParameter type{};
        type.kind = -1;
        FGetPropertyAttribute(property_, 1048, &type);
        // If the attribute is no integer the type counts as 0, which reaches the default branch:
        // nothing is written and the answer is S_OK.
        const int valueType = type.kind == 1 ? type.integer : 0;
        com::Variant v;
        switch (valueType) {
        case 1:
            if (com::Failed(com::ChangeType(value, com::VarType::I4, v))) return Fail(1224);
            Write(code, static_cast<int>(v.IntegerValue()));
            break;
        case 2:
            if (com::Failed(com::ChangeType(value, com::VarType::R8, v))) return Fail(1224);
            Write(code, v.RealValue());
            break;
        case 3:
            if (com::Failed(com::ChangeType(value, com::VarType::Bstr, v))) return Fail(1224);
            // Tested after the conversion, so that a quote is found in the text that would really
            // be written.
            if (v.Text().find(u'"') != std::u16string::npos) return Fail(1247);
            Write(code, reinterpret_cast<const FChar*>(v.Text().c_str()));
            break;
        default:
            break;
        }
        return com::S_OK;
    }

    com::HResult GetProperty(ICvProperty** out) override {
        // Needs no bound entry: the owner stays available after the filter's entry was deleted.
        if (!out) return com::E_POINTER;
        return HandOut<ICvProperty>(owner_, out);
    }

    bool discrete_;
    com::Ptr<ICvProperty> owner_;
    void* property_;
    // FilterEntryDeleted changes this from outside through the table, so no method should keep a
    // copy of it across a deletion.
    std::int32_t number_;
};

// The class fixes the interface, but the flag comes from the constructor's caller: the two must
// agree, true here and false for the bounded class.
class CvDiscreteFilter final : public FilterObject<CvDiscreteFilter, ICvDiscreteFilter> {
  public:
    using FilterObject::FilterObject;
};
class CvBoundedFilter final : public FilterObject<CvBoundedFilter, ICvBoundedFilter> {
  public:
    using FilterObject::FilterObject;
};

} // namespace

// Takes the number the entry had before the deletion. With live numbers 1, 2 and 3, deleting 2
// leaves 1, 0 and 2. A number already 0 stays 0, being neither equal to nor above a one-based
// number.
void FilterEntryDeleted(void* property, std::int32_t number) {
    auto [at, end] = LiveNumbers().equal_range(property);
    for (; at != end; ++at) {
        std::int32_t& n = *at->second;
        if (n == number)
            n = 0; // its entry is gone: no number reaches it again
        else if (n > number)
            --n;
    }
}

// A type other than F_DISCRETE gives a bounded filter. The allocation does not throw, so running
// out of memory gives null.
com::IUnknown* NewEmptyFilter(int filterType) {
    // Unbound: number -1, no property; every effect member answers "Property not found".
    if (filterType == F_DISCRETE)
        return static_cast<ICvDiscreteFilter*>(new (std::nothrow)
                                                   CvDiscreteFilter(true, nullptr, nullptr, -1));
    return static_cast<ICvBoundedFilter*>(new (std::nothrow)
                                              CvBoundedFilter(false, nullptr, nullptr, -1));
}

// Binds the object to an entry that the caller has numbered; the number is not checked here but at
// each use, by Bound.
com::Ptr<ICvPropertyFilter> NewFilterObject(int filterType, com::Ptr<ICvProperty> owner,
                                            void* property, std::int32_t number) {
    if (filterType == F_DISCRETE)
        return com::Make<CvDiscreteFilter>(true, std::move(owner), property, number);
    return com::Make<CvBoundedFilter>(false, std::move(owner), property, number);
}

} // namespace vesk::cvo
