/*
 * Carries out the members that graphic objects share: type, name, document, flags, selection,
 * property values, user data, labels and attributes. Each function gets the graphic's identity and
 * looks the graphic up again, so no engine pointer outlives a call. The property and label
 * functions go through FindPropertyTarget, and those for label geometry through FindLabelSpace,
 * which adds the view's space. Failures are reported under the graphic class, by number or by
 * text. The order of the tests matters, since it decides which error a host sees when several
 * things are wrong.
 */
#include "graphic_members.h"

#include "documents/document.h"
#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "documents/graphic_references.h"
#include "documents/instance_tables.h"
#include "effect_table.h"
#include "graphic_factories.h"
#include "graphics_layers.h"
#include "layers.h"
#include "objects.h"
#include "vesk/vesk.h"

#include <array>

namespace vesk::cvo::graphic {
namespace {

// The value types a property can declare; SetPropertyValue converts to the one declared before
// writing.
constexpr int kValueTypeInteger = 1, kValueTypeReal = 2, kValueTypeText = 3;

HResult FailGraphic(std::int32_t number) {
    return Fail(kCvGraphicClass, number);
}

// The pointer belongs to s and is good only while s lives unchanged, so pass it straight into the
// engine call.
const FChar* Text(const std::u16string& s) {
    return reinterpret_cast<const FChar*>(s.c_str());
}

std::optional<std::u16string> PropertyName(ICvProperty* property) {
    std::u16string name;
    // A null property and one that cannot give its name look the same to the caller, which reports
    // 1235 for both.
    if (property == nullptr || com::Failed(property->GetName(&name))) return std::nullopt;
    return name;
}

// The engine object and the engine property named by the property object: the tests of the
// label and property members, in their order.
struct PropertyTarget {
    void* object = nullptr;
    void* property = nullptr;
};
// Tests run in the order name, graphic, property: with both graphic and property unknown the host
// gets 1265, not 1235. On S_OK both pointers in out are set.
HResult FindPropertyTarget(const GraphicIdentity& id, ICvProperty* property, PropertyTarget& out) {
    const std::optional<std::u16string> name = PropertyName(property);
    if (!name) return FailGraphic(1235);
    // The type is found once, for the graphic and for its property.
    schema::GraphicType* type = id.FindType();
    const documents::GraphicObject* object =
        type != nullptr ? documents::GraphicTable::Instance().Find(*type, id.name) : nullptr;
    out.object = object != nullptr ? object->EngineObject() : nullptr;
    if (out.object == nullptr) return FailGraphic(1265);
    // type cannot be null here, since a null type leaves out.object null and has already returned
    // 1265.
    out.property = documents::FindTypeProperty(*type, *name);
    if (out.property == nullptr) return FailGraphic(1235);
    return com::S_OK;
}

std::optional<std::u16string> DataKey(ICvUserData* data) {
    std::u16string key;
    // Null data and data without a readable name both become error 1225 in the callers.
    if (data == nullptr || com::Failed(data->GetName(&key))) return std::nullopt;
    return key;
}

// The object layer's own marks: writing or deleting them would cut an engine object off its
// graphic object.
bool IsReservedKey(std::u16string_view key) {
    return key == documents::kGraphicObjectKey || key == documents::kDigitizedKey;
}

HResult TextError(std::u16string_view text) {
    return ReportErrorText(kCvGraphicClass, text);
}

// A label has no engine pointer of its own: the object and the property together name it.
EffectTarget LabelTarget(const PropertyTarget& target) {
    return EffectTarget{EffectTargetKind::Label, target.object, 0, {}, target.property};
}

// The engine flag model named by the model object; 1263 for a null or unknown model.
HResult FindFlagModel(ICvFlagModel* model, void*& engineModel) {
    const std::optional<std::u16string> name = NameOf(model);
    engineModel = name ? documents::FindByName(F_FLAG_MODEL_TYPE, *name) : nullptr;
    return engineModel ? com::S_OK : FailGraphic(1263);
}

} // namespace

HResult Fail(const com::Guid& clsid, std::int32_t number) {
    return ReportError(clsid, number);
}

// The copied com::Ptr takes a reference that Detach gives to the caller, while id keeps its own.
// An identity without a type yields null with S_OK.
HResult Type(const GraphicIdentity& id, ICvGraphicType** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = com::Ptr<ICvGraphicType>(id.type).Detach();
    return com::S_OK;
}

HResult Name(const GraphicIdentity& id, std::u16string* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = id.name;
    return com::S_OK;
}

HResult Class(const GraphicIdentity& id, std::int32_t* out) {
    if (out == nullptr) return com::E_POINTER;
    const documents::GraphicObject* object = id.FindObject();
    // A graphic that is not loaded is an error here, while ClassValue answers 0 for the same case.
    if (object == nullptr) return FailGraphic(1265);
    *out = object->GraphicClass();
    return com::S_OK;
}

HResult Document(const GraphicIdentity& id, ICvDocument** out) {
    if (out == nullptr) return com::E_POINTER;
    const documents::GraphicObject* object = id.FindObject();
    // A graphic that is not loaded and one without an owning document both give 1238.
    if (object == nullptr || object->Owner() == nullptr) return FailGraphic(1238);
    const documents::Document& document = *object->Owner();
    *out = DocumentOf(document.Type().Name(), document.Name()).Detach();
    return com::S_OK;
}

HResult Flags(const GraphicIdentity& id, ICvGraphic* self, ICvFlags** out) {
    if (out == nullptr) return com::E_POINTER;
    // The caller's pointer and flags refer to the same collection, so the items added in the loop
    // below show up in what the caller holds.
    auto flags = com::Ptr<ICvFlags>(com::Make<com::Collection<ICvFlags>>());
    *out = com::Ptr<ICvFlags>(flags).Detach();
    void* object = id.FindEngineObject();
    if (object == nullptr) return FailGraphic(1265);
    for (void* flag : documents::TakeList(FGetObjectFlags(object))) {
        // The flag object gets this graphic and a model object, not the engine flag; CvFlag looks
        // the flag up again when used.
        com::Ptr<ICvFlag> item = MakeFlag(self, FlagModelObjectOf(FGetFlagModel(flag)));
        flags->Add(item.Get());
    }
    return com::S_OK;
}

HResult Unselect(const GraphicIdentity& id, VariantBool redraw) {
    void* object = id.FindEngineObject();
    if (object == nullptr) return FailGraphic(1265);
    FUnselectObject(object, nullptr);
    // Only the automation value for true, -1, redraws; any other number, 1 included, unselects
    // without a redraw.
    if (redraw == -1) FDisplayNet(nullptr, nullptr, 0);
    return com::S_OK;
}

HResult DisplayCommand(const GraphicIdentity& id, std::u16string_view commandClass, bool display) {
    // A graphic made by its class names no object: there is nothing to run the command on.
    if (!id.type) return FailGraphic(1265);
    // Nothing tests that the graphic is loaded; the command gets type and name as they stand, and
    // S_OK says only that it was started.
    RunObjectCommand(commandClass, id.TypeName(), id.name, display);
    return com::S_OK;
}

HResult CreateFlag(const GraphicIdentity& id, ICvGraphic* self, ICvFlagModel* model,
                   std::int32_t mode, std::int32_t visibility, ICvFlag** out) {
    if (out == nullptr) return com::E_POINTER;
    if (model == nullptr) return FailGraphic(1263);
    void* object = id.FindEngineObject();
    if (object == nullptr) return FailGraphic(1265);
    const int type = FGetObjectType(object);
    // Flags go on links and nodes only; any other engine type is refused with 1313 before the
    // model is looked up.
    if (type != F_LINK_TYPE && type != F_NODE_TYPE) return FailGraphic(1313);
    void* engineModel = nullptr;
    if (const HResult hr = FindFlagModel(model, engineModel); com::Failed(hr)) return hr;
    // An object carries at most one flag per model: later lookups find the flag by that pair
    // alone, so a second one is refused with 1284.
    if (FGetObjectFlag(object, engineModel) != nullptr) return FailGraphic(1284);
    FCreateFlag(engineModel, mode, object, FVisibility, visibility, 0);
    *out = MakeFlag(self, model).Detach();
    return com::S_OK;
}

HResult GetFlag(const GraphicIdentity& id, ICvGraphic* self, ICvFlagModel* model, ICvFlag** out) {
    if (out == nullptr) return com::E_POINTER;
    if (model == nullptr) return FailGraphic(1263);
    void* object = id.FindEngineObject();
    if (object == nullptr) return FailGraphic(1265);
    void* engineModel = nullptr;
    if (const HResult hr = FindFlagModel(model, engineModel); com::Failed(hr)) return hr;
    // A missing flag is no error: the answer is S_OK and the caller's pointer keeps the value it
    // had before the call.
    if (FGetObjectFlag(object, engineModel) != nullptr) *out = MakeFlag(self, model).Detach();
    return com::S_OK;
}

HResult GetPropertyValue(const GraphicIdentity& id, ICvProperty* property, com::Variant* out) {
    if (out == nullptr) return com::E_POINTER;
    PropertyTarget target;
    if (const HResult hr = FindPropertyTarget(id, property, target); com::Failed(hr)) return hr;
    FEventParameter value{};
    // Marks the value as unset, so that a property the engine has no value for can be told from
    // one holding 0.
    value.kind = -1;
    FGetPropertyValue(target.object, target.property, &value);
    VariantFromEngineValue(value, *out);
    return com::S_OK;
}

HResult SetPropertyValue(const GraphicIdentity& id, ICvProperty* property,
                         const com::Variant& value) {
    PropertyTarget target;
    if (const HResult hr = FindPropertyTarget(id, property, target); com::Failed(hr)) return hr;
    FEventParameter kind{};
    kind.kind = -1;
    FGetPropertyAttribute(target.property, documents::kPropertyValueType, &kind);
    // A property whose type attribute is missing or not an integer counts as type 0, which leads
    // to Empty below.
    const int valueType = kind.kind == 1 ? kind.integer : 0;
    const com::VarType to = valueType == kValueTypeInteger ? com::VarType::I4
                            : valueType == kValueTypeReal  ? com::VarType::R8
                            : valueType == kValueTypeText  ? com::VarType::Bstr
                                                           : com::VarType::Empty;
    // A property of some other value type takes no value: the call succeeds and writes nothing.
    if (to == com::VarType::Empty) return com::S_OK;
    com::Variant converted;
    // Conversion goes by the declared type, not by what the host sent: an integer 3 for a real
    // property is written as 3.0. A failed conversion leaves the old value in place.
    if (com::Failed(com::ChangeType(value, to, converted)))
        return TextError(u"Property and value incompatible ");
    if (to == com::VarType::I4) {
        // The engine takes the property first and the object second here, the reverse of
        // FGetPropertyValue above.
        FSetPropertyValue(target.property, target.object,
                          static_cast<int>(converted.IntegerValue()));
    } else if (to == com::VarType::R8) {
        FSetPropertyValue(target.property, target.object, converted.RealValue());
    } else {
        // A text with a double quote is refused before the write; the test looks at the converted
        // text, so it also covers values that arrived as another type.
        if (converted.Text().find(u'"') != std::u16string::npos)
            return TextError(u"Invalid property value (\")");
        FSetPropertyValue(target.property, target.object, Text(converted.Text()));
    }
    return com::S_OK;
}

HResult GetUserDataValue(const GraphicIdentity& id, ICvUserData* data, com::Variant* out) {
    if (out == nullptr) return com::E_POINTER;
    const std::optional<std::u16string> key = DataKey(data);
    if (!key) return FailGraphic(1225);
    void* object = id.FindEngineObject();
    if (object == nullptr) return FailGraphic(1265);
    // No test for a missing datum is made here; whatever kind UserData reports is what gets
    // translated.
    VariantFromEngineValue(documents::UserData(object, *key), *out);
    return com::S_OK;
}

HResult SetUserDataValue(const GraphicIdentity& id, ICvUserData* data, const com::Variant& value) {
    const std::optional<std::u16string> key = DataKey(data);
    if (!key) return FailGraphic(1225);
    void* object = id.FindEngineObject();
    if (object == nullptr) return FailGraphic(1265);
    const std::optional<DataValue> converted = DataValueOf(value);
    // Tested after the graphic, so a missing graphic gives 1265 even when the value's type or the
    // key would be refused too.
    if (!converted || IsReservedKey(*key)) return FailGraphic(1225);
    const std::u16string& name = *key;
    // The engine keeps a datum's kind: a value of another kind replaces the datum.
    const int held = documents::UserData(object, name).kind;
    // -1 means there is no datum yet. With an integer held (1) and a text arriving (3), the datum
    // is deleted first; with equal kinds it is simply overwritten.
    if (held != -1 && held != converted->kind) documents::DeleteData(object, name);
    switch (converted->kind) {
    case 1:
        // The number after the name states the kind of the argument that follows, so the two must
        // be changed together.
        FSetUserData(object, Text(name), 1, static_cast<int>(converted->integer));
        break;
    case 2:
        FSetUserData(object, Text(name), 2, converted->real);
        break;
    default:
        FSetUserData(object, Text(name), 3, Text(converted->text));
        break;
    }
    return com::S_OK;
}

HResult DeleteUserData(const GraphicIdentity& id, ICvUserData* data) {
    const std::optional<std::u16string> key = DataKey(data);
    if (!key) return FailGraphic(1225);
    void* object = id.FindEngineObject();
    if (object == nullptr) return FailGraphic(1265);
    // The reserved keys are refused here as well as in SetUserDataValue; GetUserDataValue has no
    // such test, so they can be read.
    if (IsReservedKey(*key)) return FailGraphic(1225);
    documents::DeleteData(object, *key);
    return com::S_OK;
}

HResult SetLabelEffect(const GraphicIdentity& id, ICvProperty* property, std::int32_t effect,
                       const com::Variant& value) {
    PropertyTarget target;
    if (const HResult hr = FindPropertyTarget(id, property, target); com::Failed(hr)) return hr;
    const std::u16string error = SetEngineEffect(LabelTarget(target), effect, value);
    // The effect functions report by text: an empty string is success, anything else becomes the
    // error text the host sees.
    return error.empty() ? com::S_OK : TextError(error);
}

HResult GetLabelEffect(const GraphicIdentity& id, ICvProperty* property, std::int32_t effect,
                       com::Variant* out) {
    if (out == nullptr) return com::E_POINTER;
    PropertyTarget target;
    if (const HResult hr = FindPropertyTarget(id, property, target); com::Failed(hr)) return hr;
    const std::u16string error = GetEngineEffect(LabelTarget(target), effect, *out);
    return error.empty() ? com::S_OK : TextError(error);
}

HResult IsLabelEffectSet(const GraphicIdentity& id, ICvProperty* property, std::int32_t effect,
                         VariantBool* out) {
    if (out == nullptr) return com::E_POINTER;
    PropertyTarget target;
    if (const HResult hr = FindPropertyTarget(id, property, target); com::Failed(hr)) return hr;
    // Serves only to receive the value, which is thrown away. An effect counts as set when reading
    // it gives no error text, so a failed read answers false with S_OK.
    com::Variant value;
    *out = AsBool(GetEngineEffect(LabelTarget(target), effect, value).empty());
    return com::S_OK;
}

HResult UnsetLabelEffect(const GraphicIdentity& id, ICvProperty* property, std::int32_t effect) {
    PropertyTarget target;
    if (const HResult hr = FindPropertyTarget(id, property, target); com::Failed(hr)) return hr;
    // The effect number goes to the engine as it came, without the SetEngineEffect step that
    // setting goes through, and no result is tested.
    FUnsetLabelAttribute(target.object, target.property, effect);
    return com::S_OK;
}

namespace {

// The tests of the label geometry members, in their order: view, property, graphic, the
// property in the group, the view's space.
HResult FindLabelSpace(const GraphicIdentity& id, ICvView* view, ICvProperty* property,
                       PropertyTarget& target, void*& space) {
    // The null view is tested first: together with an unknown property it gives 1255, not 1235. A
    // view whose space cannot be found gives 1255 too, but only after the property and graphic
    // tests.
    if (view == nullptr) return FailGraphic(1255);
    if (const HResult hr = FindPropertyTarget(id, property, target); com::Failed(hr)) return hr;
    space = SpaceOfView(view);
    return space != nullptr ? com::S_OK : FailGraphic(1255);
}

} // namespace

HResult LabelPosition(const GraphicIdentity& id, ICvView* view, ICvProperty* property,
                      ICvPoint** out) {
    if (out == nullptr) return com::E_POINTER;
    PropertyTarget target;
    void* space = nullptr;
    if (const HResult hr = FindLabelSpace(id, view, property, target, space); com::Failed(hr))
        return hr;
    std::array<double, 2> point{};
    // A zero result means the engine has no position for this label in the space, and point is
    // then not used.
    if (FGetLabelXY(space, target.object, target.property, point.data()) == 0)
        return FailGraphic(1266);
    *out = NewPointObject(point[0], point[1]).Detach();
    return com::S_OK;
}

HResult LabelBox(const GraphicIdentity& id, ICvView* view, ICvProperty* property, ICvPoints** out) {
    if (out == nullptr) return com::E_POINTER;
    PropertyTarget target;
    void* space = nullptr;
    if (const HResult hr = FindLabelSpace(id, view, property, target, space); com::Failed(hr))
        return hr;
    // Four x, y pairs in a row: the loop below steps by two, so i = 0, 2, 4, 6 makes points from
    // elements 0 and 1 up to 6 and 7, in the engine's order.
    std::array<double, 8> box{};
    if (FGetLabelBoundingBox(space, target.object, target.property, box.data()) == 0)
        return FailGraphic(1266);
    com::Ptr<ICvPoints> points = NewPointsObject();
    for (std::size_t i = 0; i < box.size(); i += 2)
        points->Add(NewPointObject(box[i], box[i + 1]).Get());
    *out = points.Detach();
    return com::S_OK;
}

HResult MoveLabel(const GraphicIdentity& id, ICvProperty* property, double x, double y,
                  std::int32_t mode) {
    PropertyTarget target;
    if (const HResult hr = FindPropertyTarget(id, property, target); com::Failed(hr)) return hr;
    // No view is involved, unlike in LabelPosition, so this needs FindPropertyTarget only.
    FMoveLabel(target.object, target.property, x, y, FMoveMode, mode, 0);
    return com::S_OK;
}

HResult IsSelected(const GraphicIdentity& id, VariantBool* out) {
    if (out == nullptr) return com::E_POINTER;
    // Separates a graphic that is not loaded, which is error 1265, from one that is loaded without
    // an engine object, which is simply not selected.
    if (id.FindObject() == nullptr) return FailGraphic(1265);
    void* object = id.FindEngineObject();
    bool selected = false;
    // Being selected in one space is enough. Without an engine object the loop is skipped, so the
    // engine is not asked for the net of a null object.
    if (object != nullptr)
        for (void* space : documents::TakeList(FGetSpacesAssociatedWithNet(FGetObjectNet(object))))
            selected = selected || FIsSelected(space, object) != 0;
    *out = AsBool(selected);
    return com::S_OK;
}

HResult AttributeValue(const GraphicIdentity& id, std::u16string_view name, std::u16string* out) {
    if (out == nullptr) return com::E_POINTER;
    // Tested apart from the graphic so that an unknown type gives 1229, a graphic that is not
    // loaded 1265 and an unknown attribute 1231.
    if (id.FindType() == nullptr) return FailGraphic(1229);
    const documents::GraphicObject* object = id.FindObject();
    if (object == nullptr) return FailGraphic(1265);
    std::optional<std::u16string> value = object->AttributeValue(name);
    if (!value) return FailGraphic(1231);
    *out = std::move(*value);
    return com::S_OK;
}

// Answers Null for an identity without a type, where Type gives a null pointer with S_OK.
com::Variant TypeVariant(const GraphicIdentity& id) {
    return id.type ? com::Variant::Dispatch(com::Ptr<com::IUnknown>(id.type))
                   : com::Variant::Null();
}

com::Variant DocumentVariant(const GraphicIdentity& id) {
    ICvDocument* document = nullptr;
    // Failures of Document turn into a Null value, so a caller listing values is not stopped by a
    // graphic without a document.
    if (com::Failed(Document(id, &document)) || document == nullptr) return com::Variant::Null();
    // Document has already given this call a reference; Adopt takes it over without adding one,
    // which keeps the count even.
    return com::Variant::Dispatch(com::Ptr<com::IUnknown>::Adopt(document));
}

std::int32_t ClassValue(const GraphicIdentity& id) {
    const documents::GraphicObject* object = id.FindObject();
    // 0 stands for a graphic that is not loaded, because this form has no way to return an error.
    return object != nullptr ? object->GraphicClass() : 0;
}

} // namespace vesk::cvo::graphic
