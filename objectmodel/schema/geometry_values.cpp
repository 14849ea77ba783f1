/*
 * Obtains geometry text for a field value from a provider object and returns the part that the
 * definition asks for. GeometryValue is the guarded entry: Evaluate parses the call, finds the
 * provider and its method, and reads the field. One shared cache entry holds the whole geometry,
 * so asking for X and then Y of the same value calls the provider once. Failures are traced and
 * give an empty text.
 */
#include "objectmodel/schema/geometry_values.h"

#include "objectmodel/schema/attribute_definitions.h"
#include "objectmodel/schema/late_bound.h"
#include "objectmodel/schema/user_sets.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"
#include "session/trace.h"

#include <exception>

namespace vesk::schema {
namespace {

// Field values with this type code are passed to the provider with the binary flag set.
constexpr int kBinaryField = 204;

// The last answer, for the object, field and value it was asked for. Objects evaluated while
// documents load are made afresh for each value, so the same address and name may stand for
// the object's row before and after a refresh: the value tells them apart.
struct GeometryCache {
    const EvaluatedObject* object = nullptr;
    std::u16string typeName;
    std::u16string objectName;
    std::u16string field;
    FieldVariant input;
    std::u16string geometry = u"0;0";
    bool Holds(const EvaluatedObject& o, std::u16string_view f, const FieldVariant& v) const {
        // A fresh cache has a null object and so matches nothing; its initial "0;0" is not given
        // out as an answer.
        return object == &o && field == f && typeName == o.Type().Name() &&
               objectName == o.Name() && input.typeCode == v.typeCode && input.value == v.value;
    }
};

GeometryCache& Cache() {
    static GeometryCache cache;
    return cache;
}

void Fail(std::u16string_view text) {
    objectmodel::Trace(objectmodel::kTraceCallFailure, text);
}

com::Ptr<com::IDispatch> Provider() {
    UserSetTable& sets = UserSetTable::AttributeSets();
    // The provider is created and initialized only when the set is not registered yet, so one
    // registered earlier is used as it is.
    if (!sets.Contains(kGeometrySetName)) {
        if (com::Ptr<com::IDispatch> made = com::Create<com::IDispatch>(kGeometryProviderClass)) {
            sets.Register(kGeometrySetName, made);
            CallInitialize(*made);
        }
    }
    com::Ptr<com::IDispatch> provider = sets.Object(kGeometrySetName);
    if (!provider)
        Fail(u"CVGAttributeFunctionGetGeometry : user attribute " +
             std::u16string(kGeometrySetName) + u" not found");
    return provider;
}

std::u16string Part(std::u16string_view geometry, GeometryPart part) {
    const std::size_t at = geometry.find(u';');
    switch (part) {
    case GeometryPart::X:
        return at == std::u16string_view::npos ? std::u16string()
                                               : std::u16string(geometry.substr(0, at));
    case GeometryPart::Y:
        // Cuts at the first semicolon: "3;4" gives X "3" and Y "4". Without a semicolon, X is
        // empty and Y is the whole text.
        return std::u16string(at == std::u16string_view::npos ? geometry : geometry.substr(at + 1));
    case GeometryPart::Points:
        return std::u16string(geometry);
    }
    return u"0;0";
}

std::u16string Evaluate(std::u16string_view definition, EvaluatedObject& object) {
    std::u16string why;
    const std::optional<GeometryCall> call = ParseGeometryCall(definition, &why);
    if (!call) {
        Fail(why);
        return {};
    }
    const com::Ptr<com::IDispatch> provider = Provider();
    if (!provider) return {};
    com::DispId id = 0;
    if (com::Failed(provider->GetIdOfName(u"GetGeometry", &id))) {
        Fail(u"CVGAttributeFunctionGetGeometry : function GetGeometry not found");
        return {};
    }
    GeometryCache& cache = Cache();
    // The field is read on each call, even for a cached geometry, because the comparison needs its
    // current value.
    FieldVariant value = object.FieldValue(call->field).value_or(FieldVariant{});
    if (!cache.Holds(object, call->field, value)) {
        // Kept in a local first, so that if the provider call throws, the cache still holds its
        // previous matching set.
        std::u16string geometry = InvokeMethodById(provider.Get(), id, u"GetGeometry", value.value,
                                                   value.typeCode == kBinaryField);
        cache = {&object,     object.Type().Name(), object.Name(),
                 call->field, std::move(value),     std::move(geometry)};
    }
    return Part(cache.geometry, call->part);
}

} // namespace

std::u16string GeometryValue(std::u16string_view definition, EvaluatedObject& object) {
    try {
        return Evaluate(definition, object);
    } catch (const std::exception& e) {
        Fail(u"Failed to get Geometry " + text::FromUtf8(e.what()));
    }
    return {};
}

void ForgetGeometry() {
    // Also drops the field value and names held by the entry, and makes the next request call the
    // provider.
    Cache() = GeometryCache{};
}

} // namespace vesk::schema
