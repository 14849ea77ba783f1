// CvGraphicType: the type tree, the merged property list, attribute bindings, and the group's
// effects.
#include "cvo/revision.h"
#include "effect_table.h"
#include "element_type.h"
#include "group_models.h"
#include "layers.h"
#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/names.h"
#include "platform/com/registry.h"
#include "property_list.h"
#include "registration.h"
#include "vesk/vesk.h"

namespace vesk::cvo {
namespace {

// Presents a graphic type of the current model to automation clients: its place in the type tree,
// its properties, its attribute bindings, and the effects and models of its group. An object knows
// its type by name and resolves that name again when a member is called, so it can outlive the
// type. Shared checks sit in a few helpers that take the actual work as a callable: OnGroup for
// group effects, OnPole for pole effects and ByModelName for attaching and detaching models. Lists
// go out as newly built collections, and engine arrays are freed before a member returns. The
// pointer F gives is good only while its string lives.
const FChar* F(const std::u16string& s) {
    return reinterpret_cast<const FChar*>(s.c_str());
}

com::HResult FailGraphicType(std::int32_t number) {
    return ReportError(kCvGraphicTypeClass, number);
}

// Adds no state to its base, which receives the name and the meta type. Once the type is gone,
// most members answer 1229, while some list members give an empty list.
class CvGraphicType final : public ElementTypeObject<CvGraphicType, ICvGraphicType, ICvRevision> {
  public:
    explicit CvGraphicType(std::u16string name)
        : ElementTypeObject(std::move(name), kMetaTypeGraphic) {}

    com::HResult GetRevision(std::int64_t* out) override {
        if (!out) return com::E_POINTER;
        // The model is used below without a test of its own, so this relies on a type being
        // resolved only while there is a current model.
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        *out = CurrentModel()->RevisionOf(*type);
        return com::S_OK;
    }

    com::HResult GetGraphicClass(std::int32_t* out) override {
        if (!out) return com::E_POINTER;
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        *out = type->GraphicClass();
        return com::S_OK;
    }
    // Three cases are kept apart: no current model gives 1237, a type gone from it 1229, and a
    // type without a parent gives null with S_OK.
    com::HResult GetFather(ICvGraphicType** out) override {
        if (!out) return com::E_POINTER;
        if (!CurrentModel()) return FailGraphicType(1237);
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        *out = nullptr;
        if (!type->Parent()) return com::S_OK;
        return HandOut<ICvGraphicType>(NewGraphicTypeObject(type->Parent()->Name()), out);
    }
    // The list runs from the nearest type upward: for a type whose parent is B, with C above B, it
    // holds B and then C.
    com::HResult GetAncestors(ICvGraphicTypes** out) override {
        return Collect(
            out,
            [](schema::GraphicType& self, schema::GraphicType& t) {
                return &t != &self && self.IsKindOf(&t);
            },
            true);
    }
    com::HResult GetChildren(ICvGraphicTypes** out) override {
        if (!out) return com::E_POINTER;
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        auto list = com::Make<com::Collection<ICvGraphicTypes>>();
        // The model supplies the direct subtypes; GetDescendants instead tests the graphic types
        // with IsKindOf and so reaches deeper levels.
        for (const schema::ObjectType* t : CurrentModel()->SubTypes(*type))
            list->Add(NewGraphicTypeObject(t->Name()).Get());
        return HandOut<ICvGraphicTypes>(list, out);
    }
    com::HResult GetDescendants(ICvGraphicTypes** out) override {
        return Collect(
            out,
            [](schema::GraphicType& self, schema::GraphicType& t) {
                // The address test keeps the type itself out of its own descendants. The list
                // follows the order of the model's graphic types, not the depth in the tree.
                return &t != &self && t.IsKindOf(&self);
            },
            false);
    }
    com::HResult GetDocumentTypes(ICvDocumentTypes** out) override {
        if (!out) return com::E_POINTER;
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        auto list = com::Make<com::Collection<ICvDocumentTypes>>();
        // One entry is added per association and repeats are not merged: two associations with the
        // same document type would give two entries.
        for (const schema::Association& a : CurrentModel()->CollectAssociations(type, nullptr))
            list->Add(NewDocumentTypeObject(a.documentType->Name()).Get());
        return HandOut<ICvDocumentTypes>(list, out);
    }

    // A missing model is an error, but a type gone from the model gives an empty list with S_OK.
    // Properties for which no object can be made are left out.
    com::HResult GetProperties(ICvProperties** out) override {
        if (!out) return com::E_POINTER;
        if (!CurrentModel()) return FailGraphicType(1237);
        auto list = com::Make<com::Collection<ICvProperties>>();
        if (schema::GraphicType* type = Type())
            for (void* p : PropertyList(*type))
                if (auto object = NewPropertyObject(Self(), p)) list->Add(object.Get());
        return HandOut<ICvProperties>(list, out);
    }
    com::HResult GetProperty(std::u16string_view name, ICvProperty** out) override {
        if (!out) return com::E_POINTER;
        if (!CurrentModel()) return FailGraphicType(1237);
        *out = nullptr;
        schema::GraphicType* type = Type();
        // The search does not stop at a hit, so if the merged list holds several names equal but
        // for case, the last one wins. No hit gives null with S_OK.
        void* found = nullptr;
        if (type)
            for (void* p : PropertyList(*type))
                if (schema::EqualsNoCase(EnginePropertyName(p), name)) found = p;
        if (!found) return com::S_OK;
        return HandOut<ICvProperty>(NewPropertyObject(Self(), found), out);
    }
    // The checks run in a fixed order, group, name, duplicate, property type, and the engine is
    // asked to create something after they have passed. A caller with several mistakes therefore
    // hears of the first in that order.
    com::HResult CreateProperty(std::u16string_view name, std::int32_t propertyType,
                                std::int32_t valueType, std::int32_t effect,
                                ICvProperty** out) override {
        if (!out) return com::E_POINTER;
        schema::GraphicType* type = Type();
        // The group may belong to a type further up, in which case the new property is created
        // there and not in a group of this type's own.
        void* group = type ? schema::FindGroup(*type, true) : nullptr;
        if (!group) return FailGraphicType(1229);
        if (!schema::IsValidModelName(name) || name.empty()) return FailGraphicType(1321);
        // The merged list is searched, so a name already listed for this type is refused wherever
        // its property comes from.
        if (FindListedProperty(*type, name)) return FailGraphicType(1268);
        if (propertyType != F_DISCRETE && propertyType != F_BOUNDED && propertyType != F_TEXTUAL &&
            propertyType != F_DIRECT)
            return ReportErrorText(kCvGraphicTypeClass, u"Property type not supported");
        // The copy gives the engine a terminated text, which the view does not promise.
        const std::u16string text(name);
        // After the value type come pairs of attribute and value, closed by a 0. A direct property
        // has one more pair for its graphic effect; for the other types the effect argument is
        // ignored.
        void* property =
            propertyType == F_DIRECT
                ? FCreateProperty(group, propertyType, valueType, FObjectName, F(text),
                                  FGraphicEffect, effect, 0)
                : FCreateProperty(group, propertyType, valueType, FObjectName, F(text), 0);
        if (!property) return ReportErrorText(kCvGraphicTypeClass, u"Can't create property");
        // The group's owner moves, and with it the types below that take its group.
        for (schema::ObjectType* at = type; at; at = at->Parent())
            if (schema::HasGroup(static_cast<schema::GraphicType&>(*at))) {
                // The walk stops at the nearest type with a group of its own. If this type has
                // none but its parent has, the parent is touched.
                at->Touch();
                break;
            }
        // The object is made for the requested property type, which the checks above have limited
        // to four.
        return HandOut<ICvProperty>(NewPropertyObjectOfKind(propertyType, Self(), property), out);
    }

    com::HResult AssociateProperty(ICvProperty* property,
                                   std::u16string_view attributeName) override {
        // A null property is accepted and changes nothing.
        if (!property) return com::S_OK;
        std::u16string name;
        // The name is what links the binding to the property; the object itself is not kept. If no
        // name comes back, Associate refuses the empty one with 1321.
        property->GetName(&name);
        return Associate(name, attributeName, false);
    }
    com::HResult DissociateProperty(std::u16string_view name) override {
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        // The answer is S_OK whether or not there was a binding of that name.
        type->RemoveProperty(name);
        return com::S_OK;
    }
    com::HResult AssociatedPropertyAttribute(std::u16string_view name,
                                             ICvAttribute** out) override {
        return BoundAttribute(name, false, out);
    }
    // Takes the same path as AssociateProperty; the last argument selects the user data bindings,
    // with a duplicate message of their own.
    com::HResult AssociateUserData(ICvUserData* userData,
                                   std::u16string_view attributeName) override {
        if (!userData) return com::S_OK;
        std::u16string name;
        userData->GetName(&name);
        return Associate(name, attributeName, true);
    }
    com::HResult DissociateUserData(std::u16string_view name) override {
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        type->RemoveUserData(name);
        return com::S_OK;
    }
    com::HResult AssociatedUserDataAttribute(std::u16string_view name,
                                             ICvAttribute** out) override {
        return BoundAttribute(name, true, out);
    }

    com::HResult GetEffect(std::int32_t effect, com::Variant* out) override {
        if (!out) return com::E_POINTER;
        return OnGroup([&](void* group) {
            return Text(GetEngineEffect({EffectTargetKind::Group, group}, effect, *out));
        });
    }
    // Since OnGroup may reach the group of a type above, a change made here can show in other
    // types that take the same group. Codes outside the graphic type set are refused with 1226
    // before the engine is called.
    com::HResult SetEffect(std::int32_t effect, const com::Variant& value) override {
        return OnGroup([&](void* group) {
            if (!EffectSetHas(EffectSet::GraphicType, effect))
                return Text(std::u16string(*OwnMessageText(1226)));
            return Text(SetEngineEffect({EffectTargetKind::Group, group}, effect, value));
        });
    }
    // Does not consult the effect set, so a code that SetEffect would refuse is still passed to
    // the engine.
    com::HResult RemoveEffect(std::int32_t effect) override {
        return OnGroup([&](void* group) {
            UnsetEngineEffect({EffectTargetKind::Group, group}, effect);
            return com::S_OK;
        });
    }
    com::HResult IsEffectSet(std::int32_t effect, std::int16_t* out) override {
        if (!out) return com::E_POINTER;
        return OnGroup([&](void* group) {
            *out = IsEngineEffectSet({EffectTargetKind::Group, group}, effect) ? com::kVariantTrue
                                                                               : com::kVariantFalse;
            return com::S_OK;
        });
    }
    // Sub-symbols have their own set of permitted codes, the same one that filters use.
    com::HResult SetSubSymbolEffect(std::u16string_view subName, std::int32_t effect,
                                    const com::Variant& value) override {
        return OnGroup([&](void* group) {
            if (!EffectSetHas(EffectSet::SubSymbol, effect))
                return Text(std::u16string(*OwnMessageText(1226)));
            return Text(SetEngineEffect(
                {EffectTargetKind::GroupSubSymbol, group, 0, std::u16string(subName)}, effect,
                value));
        });
    }
    com::HResult GetSubSymbolEffect(std::u16string_view subName, std::int32_t effect,
                                    com::Variant* out) override {
        if (!out) return com::E_POINTER;
        return OnGroup([&](void* group) {
            // Must start as null, because the search in ForSubSymbolEffect runs only until it is
            // set. The inner callable sees the result through its reference capture.
            const FGraphicEffectEntry* entry = nullptr;
            return ForSubSymbolEffect(group, subName, effect, entry, [&] {
                // No such effect gives 1236; an effect whose value does not fit a variant gives
                // 1226. The conversion happens inside the callable because the entry's array is
                // freed right after it.
                if (!entry) return Text(std::u16string(*OwnMessageText(1236)));
                if (!VariantFromEngineValue(entry->value, *out))
                    return Text(std::u16string(*OwnMessageText(1226)));
                return com::S_OK;
            });
        });
    }
    com::HResult IsSubSymbolEffectSet(std::u16string_view subName, std::int32_t effect,
                                      std::int16_t* out) override {
        if (!out) return com::E_POINTER;
        return OnGroup([&](void* group) {
            const FGraphicEffectEntry* entry = nullptr;
            return ForSubSymbolEffect(group, subName, effect, entry, [&] {
                *out = entry ? com::kVariantTrue : com::kVariantFalse;
                return com::S_OK;
            });
        });
    }
    com::HResult RemoveSubSymbolEffect(std::u16string_view subName, std::int32_t effect) override {
        return OnGroup([&](void* group) {
            // An empty name picks out no sub-symbol, so nothing is removed and the answer is S_OK.
            if (!subName.empty())
                UnsetEngineEffect(
                    {EffectTargetKind::GroupSubSymbol, group, 0, std::u16string(subName)}, effect);
            return com::S_OK;
        });
    }
    com::HResult GetGraphicTypeEffects(ICvGraphicTypeEffects** out) override;

    // Asks about a group of the type's own. A type can answer false here and still have working
    // effects, because OnGroup also accepts the group of a type above.
    com::HResult GetIsGraphicGroup(std::int16_t* out) override {
        if (!out) return com::E_POINTER;
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        *out = schema::HasGroup(*type) ? com::kVariantTrue : com::kVariantFalse;
        return com::S_OK;
    }
    // Acts only where the wish differs from the present state, so repeating a call changes
    // nothing. A value that is neither of the two variant booleans is ignored with S_OK.
    com::HResult PutIsGraphicGroup(std::int16_t value) override {
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        if (value == com::kVariantTrue && !schema::HasGroup(*type)) {
            if (!schema::CreateGroup(*type)) return FailGraphicType(1271);
        } else if (value == com::kVariantFalse && schema::HasGroup(*type)) {
            schema::DissolveGroup(*type);
        }
        return com::S_OK;
    }

    // A pole is the group together with one of its flag models, found by name. OnPole builds that
    // target, so the four pole members differ just in what they do with it.
    com::HResult SetPoleEffect(std::u16string_view flagModel, std::int32_t effect,
                               const com::Variant& value) override {
        return OnPole(flagModel, [&](const EffectTarget& pole) {
            if (!EffectSetHas(EffectSet::Pole, effect))
                return Text(std::u16string(*OwnMessageText(1226)));
            return Text(SetEngineEffect(pole, effect, value));
        });
    }
    com::HResult GetPoleEffect(std::u16string_view flagModel, std::int32_t effect,
                               com::Variant* out) override {
        if (!out) return com::E_POINTER;
        return OnPole(flagModel, [&](const EffectTarget& pole) {
            return Text(GetEngineEffect(pole, effect, *out));
        });
    }
    com::HResult IsPoleEffectSet(std::u16string_view flagModel, std::int32_t effect,
                                 std::int16_t* out) override {
        if (!out) return com::E_POINTER;
        return OnPole(flagModel, [&](const EffectTarget& pole) {
            *out = IsEngineEffectSet(pole, effect) ? com::kVariantTrue : com::kVariantFalse;
            return com::S_OK;
        });
    }
    com::HResult RemovePoleEffect(std::u16string_view flagModel, std::int32_t effect) override {
        return OnPole(flagModel, [&](const EffectTarget& pole) {
            UnsetEngineEffect(pole, effect);
            return com::S_OK;
        });
    }
    // A type gone from the model gives an empty list, not an error.
    com::HResult GetFlagModels(ICvFlagModels** out) override {
        if (!out) return com::E_POINTER;
        auto list = com::Make<com::Collection<ICvFlagModels>>();
        if (schema::GraphicType* type = Type())
            for (void* model : GroupFlagModels(*type))
                if (auto object = FlagModelOf(model)) list->Add(object.Get());
        return HandOut<ICvFlagModels>(list, out);
    }
    // A group has a single pattern model, so the list holds one entry at most.
    com::HResult GetPatternModels(ICvPatternModels** out) override {
        if (!out) return com::E_POINTER;
        auto list = com::Make<com::Collection<ICvPatternModels>>();
        if (schema::GraphicType* type = Type())
            if (auto object = PatternModelOf(GroupPatternModel(*type))) list->Add(object.Get());
        return HandOut<ICvPatternModels>(list, out);
    }
    com::HResult GetPatternModel(std::u16string_view name, ICvPatternModel** out) override {
        if (!out) return com::E_POINTER;
        *out = nullptr;
        schema::GraphicType* type = Type();
        void* model = type ? GroupPatternModel(*type) : nullptr;
        // The name must agree exactly, case included, unlike property names in GetProperty.
        // Otherwise the answer is null with S_OK.
        if (!model || ModelName(model, true) != name) return com::S_OK;
        return HandOut<ICvPatternModel>(PatternModelOf(model), out);
    }
    com::HResult GetFlagModel(std::u16string_view name, ICvFlagModel** out) override {
        if (!out) return com::E_POINTER;
        *out = nullptr;
        schema::GraphicType* type = Type();
        void* group = type ? schema::FindGroup(*type, true) : nullptr;
        // Having no group is no error when asking for a flag model: null was already stored and
        // S_OK is returned, whereas OnPole answers 1267.
        if (!group) return com::S_OK;
        return HandOut<ICvFlagModel>(FlagModelOf(FindGroupFlagModel(group, name)), out);
    }
    com::HResult AddFlagModel(ICvFlagModel* flagModel, std::int32_t mode) override {
        if (!flagModel) return com::S_OK;
        // The engine refuses any other mode without a word: the caller hears of it here.
        if (mode != kStandardPoles && mode != kShortestPoles) return FailGraphicType(1225);
        // 1263 is for a flag model object that yields no name, 1267 for a type gone from the
        // model. Other failures are numbers that AttachFlagModel returns.
        return ByModelName(flagModel, 1263, 1267, [&](schema::GraphicType& type, const auto& name) {
            return AttachFlagModel(type, name, mode);
        });
    }
    com::HResult RemoveFlagModel(ICvFlagModel* flagModel) override {
        if (!flagModel) return com::S_OK;
        // The 0 makes a vanished type a success: with no group left there is nothing to detach.
        return ByModelName(flagModel, 1263, 0, [](schema::GraphicType& type, const auto& name) {
            return DetachFlagModel(type, name);
        });
    }
    com::HResult AddPatternModel(ICvPatternModel* patternModel) override {
        if (!patternModel) return com::S_OK;
        // Here a missing type is a failure, 1267, since the model could not be set;
        // RemovePatternModel passes 0 for the same case.
        return ByModelName(patternModel, 1222, 1267,
                           [](schema::GraphicType& type, const auto& name) {
                               return SetGroupPatternModel(type, name);
                           });
    }
    com::HResult RemovePatternModel(ICvPatternModel* patternModel) override {
        if (!patternModel) return com::S_OK;
        return ByModelName(patternModel, 1222, 0, [](schema::GraphicType& type, const auto& name) {
            return RemoveGroupPatternModel(type, name);
        });
    }
    com::HResult GetAssociatedProperties(std::u16string_view attributeName,
                                         ICvProperties** out) override {
        if (!out) return com::E_POINTER;
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        auto list = com::Make<com::Collection<ICvProperties>>();
        // The bindings are the type's own, but their names are looked up in the merged list. A
        // binding whose property is not listed is skipped, so fewer properties than bindings may
        // come back.
        for (const schema::AttributeBinding& b : Bound(*type, type->Properties(), attributeName))
            if (void* p = FindListedProperty(*type, b.name))
                if (auto object = NewPropertyObject(Self(), p)) list->Add(object.Get());
        return HandOut<ICvProperties>(list, out);
    }
    com::HResult GetAssociatedUserDatas(std::u16string_view attributeName,
                                        ICvUserDatas** out) override {
        if (!out) return com::E_POINTER;
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        auto list = com::Make<com::Collection<ICvUserDatas>>();
        for (const schema::AttributeBinding& b : Bound(*type, type->UserData(), attributeName)) {
            // User data have no object to find again, so a new one is created per binding and
            // given its name. If creation fails the call ends with E_OUTOFMEMORY and nothing is
            // handed out.
            auto item = com::Create<ICvUserData>(u"CVO.CvUserData");
            if (!item) return com::E_OUTOFMEMORY;
            item->PutName(b.name);
            list->Add(item.Get());
        }
        return HandOut<ICvUserDatas>(list, out);
    }
    // Finds the type that owns the group in effect, starting with this one. If A is the parent of
    // B, B the parent of C, and only A has a group, then C answers A. With no group on the way up
    // the answer is null with S_OK.
    com::HResult GetGraphicGroup(ICvGraphicType** out) override {
        if (!out) return com::E_POINTER;
        if (!CurrentModel()) return FailGraphicType(1237);
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        *out = nullptr;
        for (schema::ObjectType* at = type; at; at = at->Parent())
            if (schema::HasGroup(static_cast<schema::GraphicType&>(*at)))
                return HandOut<ICvGraphicType>(NewGraphicTypeObject(at->Name()), out);
        return com::S_OK;
    }
    com::HResult GetGraphics(ICvGraphics** out) override {
        if (!out) return com::E_POINTER;
        if (!CurrentModel()) return FailGraphicType(1237);
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        auto list = com::Make<com::Collection<ICvGraphics>>();
        // Covers the loaded graphics of the type. A graphic for which no object is obtained is
        // left out of the list.
        for (const LoadedGraphic& g : LoadedGraphicsOf(*type))
            if (auto object = GraphicObjectOf(this, g.name)) list->Add(object.Get());
        return HandOut<ICvGraphics>(list, out);
    }
    com::HResult GetGraphic(std::u16string_view name, ICvGraphic** out) override {
        if (!out) return com::E_POINTER;
        if (!CurrentModel()) return FailGraphicType(1237);
        if (!Type()) return FailGraphicType(1229);
        return HandOut<ICvGraphic>(GraphicObjectOf(this, name), out);
    }
    com::HResult DeleteGraphics() override {
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        // Removal goes document type by document type, following the associations of this type.
        for (const schema::Association& a : CurrentModel()->CollectAssociations(type, nullptr))
            RemoveGraphicsOfType(*type, a.documentType);
        return com::S_OK;
    }
    com::HResult GetGraphicsByUserData(ICvUserDatas* userDatas, ICvValues* values,
                                       ICvGraphics** out) override;

  private:
    // Resolved by name at each call, so a type removed in the meantime comes back as null instead
    // of a stale pointer. Callers must test the result.
    schema::GraphicType* Type() const { return ResolveGraphicType(Name()); }

    // The own bindings, all or those of the attribute the name reaches.
    static std::vector<schema::AttributeBinding>
    Bound(schema::GraphicType& type, const std::vector<schema::AttributeBinding>& bindings,
          std::u16string_view attributeName) {
        // An empty attribute name returns the bindings unfiltered. A name that reaches no
        // attribute gives an empty result, which shows as an empty list and not as an error.
        if (attributeName.empty()) return bindings;
        std::vector<schema::AttributeBinding> out;
        // Bindings are compared by the attribute's address, so the name is resolved just once and
        // its spelling plays no further part.
        const schema::Attribute* attribute = type.FindAttribute(attributeName, true);
        for (const schema::AttributeBinding& b : bindings)
            if (attribute && b.attribute == attribute) out.push_back(b);
        return out;
    }

    // Reports 1267 when there is no group and 1263 when the group has no such flag model. The
    // callable therefore runs with both present.
    template <typename Run> com::HResult OnPole(std::u16string_view flagModel, Run run) {
        schema::GraphicType* type = Type();
        void* group = type ? schema::FindGroup(*type, true) : nullptr;
        if (!group) return FailGraphicType(1267);
        void* model = FindGroupFlagModel(group, flagModel);
        if (!model) return FailGraphicType(1263);
        EffectTarget pole{EffectTargetKind::Pole, group};
        // The flag model travels in the extra field; without it the target would name the group
        // but no pole.
        pole.extra = model;
        return run(pole);
    }
    // Serves as the owner handed to the property objects made here.
    com::Ptr<ICvGraphicType> Self() { return com::Ptr<ICvGraphicType>(this); }

    // Runs the group's model change on the model object's name; a type gone from the model
    // has no group and answers noGroup. A model object whose model is gone names none.
    template <typename Model, typename Run>
    com::HResult ByModelName(Model* model, std::int32_t notFound, std::int32_t noGroup, Run run) {
        std::u16string name;
        if (com::Failed(model->GetName(&name))) return FailGraphicType(notFound);
        schema::GraphicType* type = Type();
        // The callable answers 0 for success or a message number. The caller's noGroup takes its
        // place when the type is gone, so 0 there means nothing to do and 1267 a failure.
        const std::int32_t failure = type ? run(*type, name) : noGroup;
        return failure ? FailGraphicType(failure) : com::S_OK;
    }

    static com::HResult Text(const std::u16string& error) {
        // The engine helpers report by text, and an empty text means success.
        return error.empty() ? com::S_OK : ReportErrorText(kCvGraphicTypeClass, error);
    }

    // Looks for a group on the type or above it and passes it on, so the callable need not test
    // for null. A missing type and a missing group both give 1229.
    template <typename Run> com::HResult OnGroup(Run run) {
        schema::GraphicType* type = Type();
        void* group = type ? schema::FindGroup(*type, true) : nullptr;
        if (!group) return FailGraphicType(1229);
        return run(group);
    }

    // Finds one sub-symbol effect and lets the caller work on it while the engine's array exists.
    // The entry points into that array, so nothing may keep it after the callable returns. The
    // callable runs even without a hit and must then expect null.
    template <typename Then>
    com::HResult ForSubSymbolEffect(void* group, std::u16string_view subName, std::int32_t effect,
                                    const FGraphicEffectEntry*& entry, Then then) {
        int count = 0;
        FGraphicEffectEntry* entries = nullptr;
        FGetGroupSubGraphicEffects(group, &count, &entries);
        for (int i = 0; i < count && !entry; ++i) {
            // An entry without a sub-symbol name is compared as an empty one. Sub-symbol names
            // match regardless of case, and the first entry with both code and name ends the
            // search.
            const char16_t* sub = reinterpret_cast<const char16_t*>(entries[i].subsymbolName);
            if (entries[i].code == effect && schema::EqualsNoCase(sub ? sub : u"", subName))
                entry = &entries[i];
        }
        // The result is kept so that the array can be freed after the callable and before the
        // return, whether the callable succeeded or failed.
        const com::HResult hr = then();
        if (entries) FFree(entries);
        return hr;
    }

    // Builds the type lists in one of two ways: up the parent chain, which gives the nearest type
    // first, or through the model's graphic types, taking those the predicate accepts.
    template <typename Keep>
    com::HResult Collect(ICvGraphicTypes** out, Keep keep, bool nearestFirst) {
        if (!out) return com::E_POINTER;
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        auto list = com::Make<com::Collection<ICvGraphicTypes>>();
        if (nearestFirst) {
            for (schema::ObjectType* at = type->Parent(); at; at = at->Parent())
                list->Add(NewGraphicTypeObject(at->Name()).Get());
        } else {
            for (schema::GraphicType* t : CurrentModel()->GraphicTypes())
                if (keep(*type, *t)) list->Add(NewGraphicTypeObject(t->Name()).Get());
        }
        return HandOut<ICvGraphicTypes>(list, out);
    }

    // Checks the type, then the attribute, 1231, then the name, 1321, before the model is changed.
    // If the type then refuses the binding, the message is 1270 for user data and 1269 for a
    // property.
    com::HResult Associate(const std::u16string& name, std::u16string_view attributeName,
                           bool userData) {
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        const schema::Attribute* attribute = type->FindAttribute(attributeName, true);
        if (!attribute) return FailGraphicType(1231);
        if (!schema::IsValidModelName(name) || name.empty()) return FailGraphicType(1321);
        if (userData) return type->AddUserData(name, attribute) ? com::S_OK : FailGraphicType(1270);
        return type->AddProperty(name, attribute) ? com::S_OK : FailGraphicType(1269);
    }

    com::HResult BoundAttribute(std::u16string_view name, bool userData, ICvAttribute** out) {
        if (!out) return com::E_POINTER;
        schema::GraphicType* type = Type();
        if (!type) return FailGraphicType(1229);
        *out = nullptr;
        // The type's own bindings are searched, with the case of the name counting. A name without
        // a binding gives null with S_OK.
        for (const schema::AttributeBinding& b : userData ? type->UserData() : type->Properties())
            if (b.name == name) {
                auto object = AttributeObjectOf(*type, b.attribute);
                // The two kinds differ when no object exists for the bound attribute: user data
                // report 1231, while a property goes on to HandOut with the empty pointer.
                if (!object && userData) return FailGraphicType(1231);
                return HandOut<ICvAttribute>(object, out);
            }
        return com::S_OK;
    }
};

// Codes listed after the sub-symbol effects, in this order; the second list only for groups
// of nodes and drawings.
constexpr std::int32_t kEveryGroup[] = {1000, 1001, 1002, 1023, 1022, 1024,
                                        1025, 1174, 1173, 1233, 1185};
// Asked for after the list above, and left out when the group's attribute 1172 is F_LINK_TYPE. The
// order of the codes is the order in which clients find the effects.
constexpr std::int32_t kNotLinks[] = {1021, 1006, 1007, 1008, 1188, 1190, 1191, 1187, 1189,
                                      1192, 1186, 1015, 1012, 1009, 1011, 1013, 1010, 1126,
                                      1127, 1018, 1019, 1193, 1194, 1020, 1175};

// The integer and real fields are filled whatever the kind, so a reader must go by the kind to
// know which one counts. Kind 5 takes its integer from the short field, and kind 4 carries a
// pattern model as an object.
EffectRecordData RecordOf(std::int32_t code, const FEventParameter& value) {
    EffectRecordData d;
    d.code = code;
    d.kind = value.kind;
    d.integer = value.kind == 5 ? static_cast<std::int32_t>(value.shortValue) : value.integer;
    d.real = value.real;
    d.text = TextOfValue(value);
    if (value.kind == 4) d.patternModel = value.object;
    return d;
}

// A user datum's value against a host's value of the same kind: integers by value whatever
// their width, reals, texts exactly; anything else never matches.
bool UserDataMatches(void* object, const std::u16string& name, const com::Variant& value) {
    FEventParameter datum{};
    // If the engine leaves the datum alone the kind stays -1, which ends in the default branch: a
    // graphic without the datum does not match.
    datum.kind = -1;
    FGetUserData(object, reinterpret_cast<const FChar*>(name.c_str()), &datum);
    switch (datum.kind) {
    case 1:
        // Integer 5 in the graphic matches a host's 5 as I2 or UI4, but not a host's real 5.0, as
        // no conversion between kinds is tried.
        switch (value.Type()) {
        case com::VarType::I1:
        case com::VarType::I2:
        case com::VarType::I4:
        case com::VarType::UI1:
        case com::VarType::UI2:
        case com::VarType::UI4:
        case com::VarType::Int:
        case com::VarType::UInt:
            return value.IntegerValue() == datum.integer;
        default:
            return false;
        }
    case 2:
        // Reals are compared for exact equality without a tolerance, so a value that went through
        // rounding may fail to match.
        return (value.Type() == com::VarType::R8 || value.Type() == com::VarType::R4) &&
               value.RealValue() == datum.real;
    case 3:
        // The pointer test must precede the comparison, which would otherwise read through null. A
        // datum without text therefore matches nothing, not even an empty host text.
        return value.Type() == com::VarType::Bstr && datum.text &&
               value.Text() == reinterpret_cast<const char16_t*>(datum.text);
    default:
        return false;
    }
}

// Name i is paired with value i, and a graphic is listed when it matches all the pairs. Two empty
// collections set no condition, so the loaded graphics of the type are listed without a filter.
com::HResult CvGraphicType::GetGraphicsByUserData(ICvUserDatas* userDatas, ICvValues* values,
                                                  ICvGraphics** out) {
    if (!out) return com::E_POINTER;
    if (!CurrentModel()) return ReportErrorText(kCvGraphicTypeClass, u"Session not open");
    schema::GraphicType* type = Type();
    if (!type) return FailGraphicType(1229);
    // The two starting values differ, so counts that were not filled in cannot pass as equal.
    std::int32_t names = -1, count = -2;
    if (!userDatas || !values || com::Failed(userDatas->Count(&names)) ||
        com::Failed(values->Count(&count)) || names != count)
        return FailGraphicType(1225);
    // The pairs are read once beforehand, so the host's collections are not called again for each
    // graphic.
    std::vector<std::pair<std::u16string, com::Variant>> wanted;
    // The collections count from 1, so the last item has the number of the count itself.
    for (std::int32_t i = 1; i <= names; ++i) {
        ICvUserData* raw = nullptr;
        if (com::Failed(userDatas->GetItem(i, &raw)) || !raw) return FailGraphicType(1225);
        std::u16string name;
        // Adopt takes over the reference that GetItem handed out, and the temporary releases it at
        // the end of this statement. The raw pointer must not be used afterwards.
        com::Ptr<ICvUserData>::Adopt(raw)->GetName(&name);
        com::Variant value;
        values->GetItem(i, &value);
        wanted.emplace_back(std::move(name), std::move(value));
    }
    auto list = com::Make<com::Collection<ICvGraphics>>();
    for (const LoadedGraphic& g : LoadedGraphicsOf(*type)) {
        // Starts as true so that an empty set of pairs lets the graphic through; the first
        // mismatch sets it to false and ends the inner loop.
        bool all = true;
        for (const auto& [name, value] : wanted)
            if (!(all = UserDataMatches(g.engineObject, name, value))) break;
        if (all)
            if (auto object = GraphicObjectOf(this, g.name)) list->Add(object.Get());
    }
    return HandOut<ICvGraphics>(list, out);
}

// Puts the sub-symbol effects first, in the engine's order, and then the group's own effects in
// the order of the two code lists. The group may be that of a type above, as with the other effect
// members.
com::HResult CvGraphicType::GetGraphicTypeEffects(ICvGraphicTypeEffects** out) {
    if (!out) return com::E_POINTER;
    return OnGroup([&](void* group) {
        auto list = com::Make<com::Collection<ICvGraphicTypeEffects>>();
        int count = 0;
        FGraphicEffectEntry* entries = nullptr;
        FGetGroupSubGraphicEffects(group, &count, &entries);
        for (int i = 0; i < count; ++i) {
            EffectRecordData d = RecordOf(entries[i].code, entries[i].value);
            if (entries[i].subsymbolName)
                d.subSymbol = reinterpret_cast<const char16_t*>(entries[i].subsymbolName);
            list->Add(NewGraphicTypeEffect(std::move(d)).Get());
        }
        // The records are complete by now, so the array can go before the group's attributes are
        // read.
        if (entries) FFree(entries);
        // Asks for a single group attribute. The preset kind -1 survives when the engine gives no
        // value, and such a code is left out of the list.
        auto add = [&](std::int32_t code) {
            FEventParameter value{};
            value.kind = -1;
            FGetGroupAttribute(group, code, &value);
            if (value.kind != -1) list->Add(NewGraphicTypeEffect(RecordOf(code, value)).Get());
        };
        for (std::int32_t code : kEveryGroup)
            add(code);
        // Starts with kind 0, so if the class is not filled in the test below fails to see a link
        // and the second list is asked for as well.
        FEventParameter cls{};
        FGetGroupAttribute(group, 1172, &cls);
        if (!(cls.kind == 1 && cls.integer == F_LINK_TYPE))
            for (std::int32_t code : kNotLinks)
                add(code);
        return HandOut<ICvGraphicTypeEffects>(list, out);
    });
}

} // namespace

// The allocation does not throw, and the cast keeps a null pointer null, so running out of memory
// reaches the caller as null.
com::IUnknown* NewEmptyGraphicType() {
    return static_cast<ICvGraphicType*>(new (std::nothrow) CvGraphicType(u""));
}

// The name is not checked against the model here: an object for an unknown name can be made, and
// its members find out when they resolve it.
com::Ptr<ICvGraphicType> NewGraphicTypeObject(std::u16string name) {
    return com::Make<CvGraphicType>(std::move(name));
}

} // namespace vesk::cvo
