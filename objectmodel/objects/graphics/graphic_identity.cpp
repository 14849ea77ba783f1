/*
 * Resolves a graphic's type object and name to the schema type, the object layer's graphic and the
 * engine object, and converts values between engine and automation. The lookups form a chain,
 * FindType, FindObject, FindEngineObject, in which each step runs the one before and passes its
 * null on. Nothing is cached, so each call sees the current model and tables. The attribute and
 * data helpers read an engine value by its kind and answer nullopt when the kind does not fit.
 */
#include "graphic_identity.h"

#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "graphics_layers.h"
#include "layers.h"
#include "platform/com/registry.h"
#include "vesk/vesk.h"

namespace vesk::cvo {

std::u16string GraphicIdentity::TypeName() const {
    std::u16string name;
    if (type) type->GetName(&name);
    return name;
}

schema::GraphicType* GraphicIdentity::FindType() const {
    schema::Model* model = CurrentModel();
    // An identity without a type, as empty objects have, ends the chain here, so their lookups all
    // come out null.
    if (model == nullptr || !type) return nullptr;
    return model->FindGraphicType(TypeName());
}

documents::GraphicObject* GraphicIdentity::FindObject() const {
    const schema::GraphicType* found = FindType();
    return found != nullptr ? documents::GraphicTable::Instance().Find(*found, name) : nullptr;
}

void* GraphicIdentity::FindEngineObject() const {
    const documents::GraphicObject* object = FindObject();
    return object != nullptr ? object->EngineObject() : nullptr;
}

namespace {

template <typename I> std::optional<GraphicIdentity> IdentityOfAny(I* graphic) {
    if (graphic == nullptr) return std::nullopt;
    GraphicIdentity identity;
    ICvGraphicType* type = nullptr;
    graphic->GetType(&type);
    // GetType hands over a reference, and Adopt takes it without adding another. The calls'
    // results are not tested: if no type comes back the identity has none, and later lookups give
    // null.
    identity.type = com::Ptr<ICvGraphicType>::Adopt(type);
    graphic->GetName(&identity.name);
    return identity;
}

} // namespace

std::optional<GraphicIdentity> IdentityOf(ICvGraphic* graphic) {
    return IdentityOfAny(graphic);
}

std::optional<GraphicIdentity> IdentityOf(ICvNode* node) {
    return IdentityOfAny(node);
}

void* SpaceOfView(com::IUnknown* view) {
    // The space is matched by the view's name, so a view that NameOf cannot name gives null.
    const std::optional<std::u16string> name = NameOf(view);
    return name ? documents::FindByName(F_SPACE_TYPE, *name) : nullptr;
}

void* FirstSpaceOf(void* engineObject) {
    void* net = FGetObjectNet(engineObject);
    if (net == nullptr) return nullptr;
    const std::vector<void*> spaces = documents::TakeList(FGetSpacesAssociatedWithNet(net));
    return spaces.empty() ? nullptr : spaces.front();
}

com::Ptr<ICvPoint> NewPointObject(double x, double y) {
    com::Ptr<ICvPoint> point = com::Create<ICvPoint>(u"CVO.CvPoint");
    // Creation through the class registry can fail; the caller then gets a null point.
    if (point) {
        point->PutX(x);
        point->PutY(y);
    }
    return point;
}

com::Ptr<ICvPoints> NewPointsObject() {
    return com::Ptr<ICvPoints>(com::Make<com::Collection<ICvPoints>>());
}

std::optional<std::pair<double, double>> CoordinatesOf(ICvPoint* point) {
    if (point == nullptr) return std::nullopt;
    double x = 0, y = 0;
    point->GetX(&x);
    point->GetY(&y);
    return std::pair{x, y};
}

std::optional<double> RealAttribute(void* object, int code) {
    FEventParameter value{};
    // Set before the call so that an attribute the engine does not fill in is told apart from a
    // stored zero.
    value.kind = -1;
    FGetObjectAttribute(object, code, &value);
    if (value.kind == 2) return value.real;
    // An integer attribute is widened, so a stored 3 reads as 3.0; IntegerAttribute has no such
    // step the other way and answers nullopt for a real.
    if (value.kind == 1) return value.integer;
    return std::nullopt;
}

std::optional<std::int32_t> IntegerAttribute(void* object, int code) {
    FEventParameter value{};
    value.kind = -1;
    FGetObjectAttribute(object, code, &value);
    if (value.kind == 1) return value.integer;
    return std::nullopt;
}

std::optional<double> RealData(void* object, std::u16string_view key) {
    const FEventParameter value = documents::UserData(object, key);
    if (value.kind == 2) return value.real;
    if (value.kind == 1) return value.integer;
    return std::nullopt;
}

std::optional<DataValue> DataValueOf(const com::Variant& value) {
    using com::VarType;
    switch (value.Type()) {
    case VarType::I2:
    case VarType::Bool:
    case VarType::I4:
    case VarType::Error:
    case VarType::I1:
    case VarType::UI1:
    case VarType::UI2:
    case VarType::UI4:
    case VarType::UInt:
        // The first member is the engine's kind, and SetUserDataValue uses it to choose which of
        // the other three to send. All whole-number types, Bool and Error included, end up as kind
        // 1.
        return DataValue{1, static_cast<std::int32_t>(value.IntegerValue())};
    case VarType::R4:
    case VarType::R8:
        return DataValue{2, 0, value.RealValue()};
    case VarType::Bstr:
        return DataValue{3, 0, 0, value.Text()};
    // Types such as Empty, Null and Dispatch have no user data form; SetUserDataValue turns this
    // nullopt into error 1225.
    default:
        return std::nullopt;
    }
}

} // namespace vesk::cvo
