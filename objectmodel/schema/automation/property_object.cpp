// The property classes: one core over an engine property handle, four kinds.
#include "cvo/errors.h"
#include "effect_table.h"
#include "group_models.h"
#include "layers.h"
#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/names.h"
#include "objects.h"
#include "property_list.h"
#include "registration.h"
#include "vesk/vesk.h"

namespace vesk::cvo {
namespace {

// One label position is addressed by two effect numbers: 1227 asks for it in the relative mode,
// -1227 in the absolute one. The mode attribute says which of the two currently holds.
constexpr std::int32_t kLabelPosition = 1227;
constexpr std::int32_t kLabelPositionMode = 1239;
constexpr std::int32_t kRelativePosition = 2084;
constexpr std::int32_t kAbsolutePosition = 2085;
constexpr std::int32_t kValueType = 1048;
constexpr std::int32_t kKind = 1049;

// The pointer is good only while s lives and is unchanged, so pass it straight into the engine
// call.
const FChar* PropertyText(const std::u16string& s) {
    return reinterpret_cast<const FChar*>(s.c_str());
}

// Kind 1 is an integer value. When the engine writes a value of another kind, or leaves the kind
// at -1, the caller gets its own fallback instead of a stray field of the union-like parameter.
int IntegerAttribute(void* property, std::int32_t code, int otherwise) {
    FEventParameter value{};
    value.kind = -1;
    FGetPropertyAttribute(property, code, &value);
    return value.kind == 1 ? value.integer : otherwise;
}

// The types whose property list reaches the engine property: their bindings follow it.
template <typename Each> void ForTypesReaching(void* property, Each each) {
    // A property of a default group is listed by many types, so changing it through one owner
    // concerns them all. The match is by handle, not by name, and the break gives each type one
    // call at most. Without a current model there are no bindings to follow and nothing is called.
    schema::Model* model = CurrentModel();
    if (!model) return;
    for (schema::GraphicType* t : model->GraphicTypes())
        for (void* p : PropertyList(*t))
            if (p == property) {
                each(*t);
                break;
            }
}

// The value of a filter entry converted to the property's value type; false when it does not
// convert or, for text, holds a double quote.
struct FilterValue {
    // 1 is an integer, 2 a real, anything else text; AddWithValues later picks the argument type
    // from it.
    int type = 0;
    com::Variant value;
};
// The target follows the property, not the input: for value type 1 the text "12" becomes the
// integer 12, and for value type 2 the real 12.0. The quote test applies to text alone.
bool ConvertFilterValue(int valueType, const com::Variant& in, FilterValue& out) {
    out.type = valueType;
    const com::VarType to = valueType == 1   ? com::VarType::I4
                            : valueType == 2 ? com::VarType::R8
                                             : com::VarType::Bstr;
    if (com::Failed(com::ChangeType(in, to, out.value))) return false;
    return to != com::VarType::Bstr || out.value.Text().find(u'"') == std::u16string::npos;
}

// Holds an engine handle it does not own and the graphic type it was reached through. Since the
// property can vanish at any time, methods ask Bound() before using the handle; most answer 1235
// when it fails, while the name reads as empty and setting it does nothing. Derived classes supply
// the interface, the kind and the class id under which errors are reported.
template <typename Derived, typename Iface>
class PropertyCore
    : public com::Object<Derived, Iface, com::SupportsErrorInfoFor<Iface, ICvProperty>> {
  public:
    PropertyCore(std::int32_t kind, const com::Guid& clsid, com::Ptr<ICvGraphicType> owner,
                 void* property)
        : kind_(kind), clsid_(clsid), owner_(std::move(owner)), property_(property) {}

    com::HResult GetName(std::u16string* out) override {
        if (!out) return com::E_POINTER;
        *out = Bound() ? EnginePropertyName(property_) : std::u16string();
        return com::S_OK;
    }
    com::HResult PutName(std::u16string_view name) override {
        // The name is judged before the handle, so a bad name is refused with 1321 even on an
        // unbound object.
        if (!schema::IsValidModelName(name) || name.empty()) return Fail(1321);
        if (!Bound()) return com::S_OK;
        // Read before the engine is changed: the bindings and the notification below both need the
        // old name.
        const std::u16string old = EnginePropertyName(property_);
        // The comparison is exact, so a change of case alone goes on. Renaming "Label" to "LABEL"
        // then finds this same property in the list, which ignores case, and is not taken for a
        // clash.
        if (old == name) return com::S_OK;
        // Two properties of one name would make every lookup by name ambiguous.
        if (schema::GraphicType* type = ResolveGraphicType(owner_.Get()))
            if (void* other = FindListedProperty(*type, name); other && other != property_)
                return Fail(1268);
        const std::u16string text(name);
        FSetPropertyAttribute(property_, FObjectName, PropertyText(text), 0);
        // The bindings hold the property by name, so each type that lists it must be moved from
        // the old name to the new one, not just the owner. Matching by handle makes it harmless
        // that the engine already has the new name.
        ForTypesReaching(property_, [&](schema::GraphicType& t) { t.RenameProperty(old, text); });
        std::u16string typeName;
        // Without an owner the notification goes out with an empty type name.
        if (owner_) owner_->GetName(&typeName);
        NotifyPropertyRenamed(typeName, old, text);
        return com::S_OK;
    }
    com::HResult GetType(std::int32_t* out) override {
        if (!out) return com::E_POINTER;
        *out = kind_;
        return com::S_OK;
    }
    com::HResult GetEffect(std::int32_t effect, com::Variant* out) override {
        if (!out) return com::E_POINTER;
        if (!Bound()) return Fail(1235);
        if (effect == kLabelPosition || effect == -kLabelPosition) {
            const int mode = effect > 0 ? kRelativePosition : kAbsolutePosition;
            // An unset mode reads as 0, which equals neither mode, so a position that was never
            // set is reported like one held in the other mode: 1236. With the absolute mode set,
            // 1227 fails and -1227 succeeds.
            if (IntegerAttribute(property_, kLabelPositionMode, 0) != mode)
                return Text(std::u16string(*OwnMessageText(1236)));
            // The sign only chose the mode; the engine knows the attribute by its positive number.
            effect = kLabelPosition;
        }
        return Text(GetEngineEffect({EffectTargetKind::Property, property_}, effect, *out));
    }
    com::HResult SetEffect(std::int32_t effect, const com::Variant& value) override {
        if (!Bound()) return Fail(1235);
        // Status is a switch rather than an attribute: a value that converts to 1 enables the
        // property, and any other number disables it. Text such as "1" is accepted because of the
        // conversion.
        if (effect == FStatus) {
            com::Variant number;
            if (com::Failed(com::ChangeType(value, com::VarType::I4, number))) return Fail(1224);
            if (number.IntegerValue() == 1)
                FEnableProperty(property_);
            else
                FDisableProperty(property_);
            return com::S_OK;
        }
        if (effect == kLabelPosition || effect == -kLabelPosition) {
            // The engine keeps the position with its mode: one setting of (mode, real).
            com::Variant real;
            if (com::Failed(com::ChangeType(value, com::VarType::R8, real)))
                return Text(std::u16string(*OwnMessageText(1224)));
            // The signed number is passed on, so the check can tell the two modes apart. It runs
            // before the engine call, so a refused value leaves the old position in place.
            if (!schema::CheckEffectValue(effect, real.RealValue()).empty())
                return Text(std::u16string(*OwnMessageText(1225)));
            FSetPropertyAttribute(property_, kLabelPosition,
                                  effect > 0 ? kRelativePosition : kAbsolutePosition,
                                  real.RealValue(), 0);
            return com::S_OK;
        }
        // Effects outside the property set are turned away here and never reach the engine.
        if (!EffectSetHas(EffectSet::Property, effect))
            return Text(std::u16string(*OwnMessageText(1226)));
        return Text(SetEngineEffect({EffectTargetKind::Property, property_}, effect, value));
    }
    com::HResult RemoveEffect(std::int32_t effect) override {
        if (!Bound()) return Fail(1235);
        // Both label numbers name one engine attribute, so either of them unsets the position
        // whatever its mode.
        FUnsetPropertyAttribute(property_, effect == -kLabelPosition ? kLabelPosition : effect);
        return com::S_OK;
    }
    com::HResult IsEffectSet(std::int32_t effect, std::int16_t* out) override {
        if (!out) return com::E_POINTER;
        if (!Bound()) return Fail(1235);
        bool set = false;
        // The mode holds a single value, so at most one of 1227 and -1227 answers true.
        if (effect == kLabelPosition || effect == -kLabelPosition)
            set = IntegerAttribute(property_, kLabelPositionMode, 0) ==
                  (effect > 0 ? kRelativePosition : kAbsolutePosition);
        else
            set = IsEngineEffectSet({EffectTargetKind::Property, property_}, effect);
        *out = set ? com::kVariantTrue : com::kVariantFalse;
        return com::S_OK;
    }
    com::HResult GetGraphicType(ICvGraphicType** out) override {
        if (!out) return com::E_POINTER;
        return HandOut<ICvGraphicType>(owner_, out);
    }
    com::HResult Delete() override {
        if (!Bound()) return Fail(1235);
        const std::u16string name = EnginePropertyName(property_);
        // The bindings go first, while the engine still lists the property: the types are found by
        // comparing handles with their lists, and after the deletion no list would hold this one.
        // The name is read beforehand for the same reason.
        ForTypesReaching(property_, [&](schema::GraphicType& t) { t.RemoveProperty(name); });
        FDeleteProperty(property_);
        // Makes Bound() false for this object from now on, so the dead handle is not passed to the
        // engine again.
        property_ = nullptr;
        return com::S_OK;
    }
    com::HResult GetAssociatedAttribute(ICvAttribute** out) override {
        if (!out) return com::E_POINTER;
        if (!Bound()) return Fail(1235);
        schema::GraphicType* type = ResolveGraphicType(owner_.Get());
        if (!type) return Fail(1229);
        *out = nullptr;
        const std::u16string name = EnginePropertyName(property_);
        // The search starts at the type itself and climbs through its parents, so the nearest
        // binding wins. The cast relies on the parents of a graphic type being graphic types too.
        for (schema::ObjectType* at = type; at; at = at->Parent())
            for (const schema::AttributeBinding& b :
                 static_cast<schema::GraphicType*>(at)->Properties())
                if (b.name == name)
                    return HandOut<ICvAttribute>(AttributeObjectOf(*type, b.attribute), out);
        // A property that no attribute is bound to is not an error: the caller gets success and a
        // null object.
        return com::S_OK;
    }

    com::HResult GetDisplayFlagModel(ICvFlagModel** out) override {
        if (!out) return com::E_POINTER;
        if (!Bound()) return Fail(1235);
        if (auto object = FlagModelOf(PropertyFlagModel(property_))) *out = object.Detach();
        return com::S_OK;
    }
    com::HResult PutRefDisplayFlagModel(ICvFlagModel* flagModel) override {
        if (!Bound()) return Fail(1235);
        // A model object whose model is gone names none: the property is left without one.
        std::u16string name;
        if (flagModel && com::Failed(flagModel->GetName(&name))) name.clear();
        SetPropertyFlagModel(property_, name);
        return com::S_OK;
    }

  protected:
    // A property deleted through another object is gone too: its handle no longer reads.
    bool Bound() const { return property_ && IntegerAttribute(property_, kKind, 0) != 0; }
    com::HResult Fail(std::int32_t number) const { return ReportError(clsid_, number); }
    // Takes the error text of an engine helper as it comes: empty means success, anything else is
    // reported as the message.
    com::HResult Text(const std::u16string& error) const {
        return error.empty() ? com::S_OK : ReportErrorText(clsid_, error);
    }
    // Casting by way of Iface works for each kind, whether Iface is ICvProperty itself or derived
    // from it. Filter objects made from this pointer keep the property object alive.
    com::Ptr<ICvProperty> Self() { return com::Ptr<ICvProperty>(static_cast<Iface*>(this)); }

    std::int32_t kind_;
    com::Guid clsid_;
    // Null for objects made empty by a host, so users of it must allow for that.
    com::Ptr<ICvGraphicType> owner_;
    // Not owned. Set only by the constructor and cleared by Delete, so an object made empty stays
    // unbound for good.
    void* property_;
};

class CvTextualProperty final : public PropertyCore<CvTextualProperty, ICvProperty> {
  public:
    CvTextualProperty(com::Ptr<ICvGraphicType> owner, void* property)
        : PropertyCore(F_TEXTUAL, kCvTextualPropertyClass, std::move(owner), property) {}
};

class CvDirectProperty final : public PropertyCore<CvDirectProperty, ICvDirectProperty> {
  public:
    CvDirectProperty(com::Ptr<ICvGraphicType> owner, void* property)
        : PropertyCore(F_DIRECT, kCvDirectPropertyClass, std::move(owner), property) {}

    com::HResult GetGraphicEffect(std::int32_t* out) override {
        if (!out) return com::E_POINTER;
        if (!Bound()) return Fail(1235);
        // The fallback -1 stands for an effect that is not set and is answered with 1236.
        const int effect = IntegerAttribute(property_, FGraphicEffect, -1);
        if (effect == -1) return Fail(1236);
        *out = effect;
        return com::S_OK;
    }
};

// Discrete and bounded properties: filter entries numbered from 1 in engine order.
// What tells the two filtered kinds apart: their engine exports.
struct DiscreteExports {
    static constexpr auto remove = FDeleteDiscreteFilter;
    static constexpr auto select = FGetObjectsByDiscreteFilter;
};
struct BoundedExports {
    static constexpr auto remove = FDeleteBoundedFilter;
    static constexpr auto select = FGetObjectsByBoundedFilter;
};

// Shares everything about filters except adding them, which takes one value for one kind and two
// for the other and so stays in the derived classes. The public methods hand the matching engine
// export to the helpers below.
template <typename Derived, typename Iface, typename Coll, typename Exports>
class FilteredProperty : public PropertyCore<Derived, Iface> {
  public:
    com::HResult GetFilterCount(std::int32_t* out) override { return FilterCount(out); }
    com::HResult DeleteFilter(std::int32_t number) override {
        return RemoveEntry(number, Exports::remove);
    }
    com::HResult GetFilters(Coll** out) override { return Filters(out); }
    com::HResult GetGraphicsByFilter(ICvDocument* document, std::int32_t number, std::int32_t mode,
                                     ICvGraphics** out) override {
        return GraphicsByFilter(document, number, mode, out, Exports::select);
    }

  protected:
    using Core = PropertyCore<Derived, Iface>;
    using Core::Core;

    com::HResult FilterCount(std::int32_t* out) {
        if (!out) return com::E_POINTER;
        if (!this->Bound()) return this->Fail(1235);
        *out = FGetNumberOfFilters(this->property_);
        return com::S_OK;
    }
    com::HResult Filters(Coll** out) {
        if (!out) return com::E_POINTER;
        // The model is looked at before the handle, so without a model the answer is 1237 even for
        // an unbound property.
        if (!CurrentModel()) return this->Fail(1237);
        if (!this->Bound()) return this->Fail(1235);
        auto list = com::Make<com::Collection<Coll>>();
        const int n = FGetNumberOfFilters(this->property_);
        // The last number is included: three filters give objects for 1, 2 and 3. Each object
        // refers to its entry by that number.
        for (int i = 1; i <= n; ++i) {
            auto filter = NewFilterObject(this->kind_, this->Self(), this->property_, i);
            list->Add(filter.template As<typename Coll::Item>().Get());
        }
        return HandOut<Coll>(list, out);
    }
    // Converts each value to the property's value type; error numbers in order of the values.
    template <typename Add>
    com::HResult
    AddEntry(std::int32_t number, std::u16string_view name,
             std::initializer_list<std::pair<const com::Variant*, std::int32_t>> values, Add add,
             typename Coll::Item** out) {
        if (!out) return com::E_POINTER;
        if (!this->Bound()) return this->Fail(1235);
        const int valueType = IntegerAttribute(this->property_, kValueType, 0);
        // A double quote is refused in the name just as ConvertFilterValue refuses it in text
        // values.
        if (name.find(u'"') != std::u16string_view::npos) return this->Fail(1321);
        if (valueType >= 1 && valueType <= 3) {
            // All values are converted before the engine is touched, so a bad second value leaves
            // no half-made entry. The first value that fails decides the error: a good lower and a
            // bad upper bound give 1246.
            std::vector<FilterValue> converted;
            for (const auto& [value, error] : values) {
                FilterValue v;
                if (!ConvertFilterValue(valueType, *value, v)) return this->Fail(error);
                converted.push_back(std::move(v));
            }
            // The engine refuses an entry that repeats another's value or takes a number
            // past the end; a filter object for it would name some other entry.
            const int before = FGetNumberOfFilters(this->property_);
            add(std::u16string(name), converted);
            // Success is judged by the count: with three entries before, an accepted one makes
            // four, and a count still at three means refusal.
            if (FGetNumberOfFilters(this->property_) == before) return this->Fail(1225);
        }
        auto filter = NewFilterObject(this->kind_, this->Self(), this->property_, number);
        return HandOut<typename Coll::Item>(filter.template As<typename Coll::Item>(), out);
    }
    com::HResult GraphicsByFilter(ICvDocument* document, std::int32_t number, std::int32_t mode,
                                  ICvGraphics** out,
                                  FObjectList* (*select)(FObjectList*, void*, int, int)) {
        if (!out) return com::E_POINTER;
        if (!CurrentModel()) return this->Fail(1237);
        if (!document) return this->Fail(1238);
        if (!this->Bound()) return this->Fail(1235);
        // The engine looks at the members of the property's group in the current net.
        FObjectList* list = select(nullptr, this->property_, number, mode);
        // The handles are copied out because the engine's list is freed before the collection is
        // built. A null list, like an empty one, yields an empty collection.
        std::vector<void*> objects;
        for (FListCell* c = list ? list->first : nullptr; c; c = c->next)
            objects.push_back(c->value);
        if (list) FDeleteList(list);
        return HandOut<ICvGraphics>(GraphicsOfEngineObjects(objects), out);
    }
    com::HResult RemoveEntry(std::int32_t number, void (*remove)(void*, int)) {
        if (!this->Bound()) return this->Fail(1235);
        // The remove export returns nothing, so the count tells whether an entry went.
        // FilterEntryDeleted is called only then; a number that matched no entry changes nothing
        // and still ends in success.
        const int before = FGetNumberOfFilters(this->property_);
        remove(this->property_, number);
        if (FGetNumberOfFilters(this->property_) < before)
            FilterEntryDeleted(this->property_, number);
        return com::S_OK;
    }
};

// Calls the engine's add export with one or two values of the property's value type.
template <typename Export>
void AddWithValues(Export add, void* property, int number, int code, const std::u16string& name,
                   const std::vector<FilterValue>& v) {
    // The argument's type is only known at run time, so each branch calls then with a different
    // static type: int, double or a text pointer. The export is called inside then, while the text
    // behind the pointer is still alive.
    auto arg = [](const FilterValue& f, auto then) {
        if (f.type == 1) return then(static_cast<int>(f.value.IntegerValue()));
        if (f.type == 2) return then(f.value.RealValue());
        return then(PropertyText(f.value.Text()));
    };
    if (v.size() == 1) {
        arg(v[0], [&](auto a) { add(property, number, code, PropertyText(name), a, 0); });
    } else {
        // Nested because each value is resolved by its own call of arg; the innermost lambda sees
        // both and passes the first, then the second.
        arg(v[0], [&](auto a) {
            arg(v[1], [&](auto b) { add(property, number, code, PropertyText(name), a, b, 0); });
        });
    }
}

class CvDiscreteProperty final : public FilteredProperty<CvDiscreteProperty, ICvDiscreteProperty,
                                                         ICvDiscreteFilters, DiscreteExports> {
  public:
    CvDiscreteProperty(com::Ptr<ICvGraphicType> owner, void* property)
        : FilteredProperty(F_DISCRETE, kCvDiscretePropertyClass, std::move(owner), property) {}

    com::HResult AddFilter(std::int32_t number, std::u16string_view name, const com::Variant& value,
                           ICvDiscreteFilter** out) override {
        // The single value fails with 1247 when it does not convert.
        return AddEntry(
            number, name, {{&value, 1247}},
            [&](const std::u16string& n, const std::vector<FilterValue>& v) {
                AddWithValues(FAddDiscreteFilter, property_, number, FDiscreteFilter, n, v);
            },
            out);
    }
};

class CvBoundedProperty final : public FilteredProperty<CvBoundedProperty, ICvBoundedProperty,
                                                        ICvBoundedFilters, BoundedExports> {
  public:
    CvBoundedProperty(com::Ptr<ICvGraphicType> owner, void* property)
        : FilteredProperty(F_BOUNDED, kCvBoundedPropertyClass, std::move(owner), property) {}

    com::HResult AddFilter(std::int32_t number, std::u16string_view name, const com::Variant& lower,
                           const com::Variant& upper, ICvBoundedFilter** out) override {
        // The lower bound comes first, which fixes both the order of the engine arguments and the
        // order in which errors are found.
        return AddEntry(
            number, name, {{&lower, 1245}, {&upper, 1246}},
            [&](const std::u16string& n, const std::vector<FilterValue>& v) {
                AddWithValues(FAddBoundedFilter, property_, number, FBoundedFilter, n, v);
            },
            out);
    }
};

} // namespace

// Both constructor arguments are null, so these objects hold no handle. Casting to the kind's own
// interface settles which base leads to IUnknown, and a null from the non-throwing new stays null
// through the cast.
com::IUnknown* NewEmptyProperty(int kind) {
    switch (kind) {
    case F_DIRECT:
        return static_cast<ICvDirectProperty*>(new (std::nothrow)
                                                   CvDirectProperty(nullptr, nullptr));
    case F_DISCRETE:
        return static_cast<ICvDiscreteProperty*>(new (std::nothrow)
                                                     CvDiscreteProperty(nullptr, nullptr));
    case F_BOUNDED:
        return static_cast<ICvBoundedProperty*>(new (std::nothrow)
                                                    CvBoundedProperty(nullptr, nullptr));
    default:
        // A plain property made by a host is never bound; it answers as a textual one.
        return static_cast<ICvProperty*>(new (std::nothrow) CvTextualProperty(nullptr, nullptr));
    }
}

// Gives null for a kind other than the four, so callers must test the result.
com::Ptr<ICvProperty> NewPropertyObjectOfKind(int kind, com::Ptr<ICvGraphicType> owner,
                                              void* property) {
    switch (kind) {
    case F_TEXTUAL:
        return com::Make<CvTextualProperty>(std::move(owner), property);
    case F_DIRECT:
        return com::Make<CvDirectProperty>(std::move(owner), property);
    case F_DISCRETE:
        return com::Make<CvDiscreteProperty>(std::move(owner), property);
    case F_BOUNDED:
        return com::Make<CvBoundedProperty>(std::move(owner), property);
    default:
        return nullptr;
    }
}

com::Ptr<ICvProperty> NewPropertyObject(com::Ptr<ICvGraphicType> owner, void* property) {
    // A handle whose kind cannot be read counts as kind 0, the same value Bound() takes as gone,
    // and no object is made for it.
    return NewPropertyObjectOfKind(IntegerAttribute(property, kKind, 0), std::move(owner),
                                   property);
}

} // namespace vesk::cvo
