// What every graphic object keeps (its graphic type object and its name) and the lookup chain
// from them to the type, the object layer's graphic object and the engine object, plus the
// small helpers the graphic classes share: views to spaces, points, automation booleans.
#pragma once

#include "cvo/graphics.h"
#include "objectmodel/schema/model.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk::documents {
class GraphicObject;
}

namespace vesk::cvo {

struct GraphicIdentity {
    com::Ptr<ICvGraphicType> type;
    std::u16string name;

    // The kept type's name; empty without a type.
    std::u16string TypeName() const;
    schema::GraphicType* FindType() const;
    documents::GraphicObject* FindObject() const;
    // Null when the graphic, its document or its engine object is gone.
    void* FindEngineObject() const;
};

// The identity of a graphic given as an interface (its type's name and its name).
std::optional<GraphicIdentity> IdentityOf(ICvGraphic* graphic);
std::optional<GraphicIdentity> IdentityOf(ICvNode* node);

// The engine space of a view object (by its name); null when none.
void* SpaceOfView(com::IUnknown* view);
// The first space that shows the object's net; null when none.
void* FirstSpaceOf(void* engineObject);

com::Ptr<ICvPoint> NewPointObject(double x, double y);
com::Ptr<ICvPoints> NewPointsObject();
// The point's coordinates; nullopt for a null point.
std::optional<std::pair<double, double>> CoordinatesOf(ICvPoint* point);

constexpr VariantBool AsBool(bool value) {
    return value ? VariantBool{-1} : VariantBool{0};
}

// A real engine attribute of the object; nullopt when not set.
std::optional<double> RealAttribute(void* object, int code);
std::optional<std::int32_t> IntegerAttribute(void* object, int code);
// A real user datum of the object; nullopt when absent or not a number.
std::optional<double> RealData(void* object, std::u16string_view key);

// Values the engine keeps as user data: integers, reals and texts, from the automation types
// that carry them; nullopt for any other type.
struct DataValue {
    int kind; // 1 integer, 2 real, 3 text
    std::int32_t integer = 0;
    double real = 0;
    std::u16string text;
};
std::optional<DataValue> DataValueOf(const com::Variant& value);

} // namespace vesk::cvo
