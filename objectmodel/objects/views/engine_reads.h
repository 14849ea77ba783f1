// Small helpers the view objects share: points, late-bound reads of other
// layers' objects, the engine objects of automation graphics.
#pragma once

#include "cvo/views.h"
#include "vesk/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk::objectmodel::views {

inline constexpr int kSpaceType = 2015;

// A new point; null when the point class cannot be made.
com::Ptr<cvo::ICvPoint> MakePoint(double x, double y);
// Hands the point out through out (which takes the reference).
void HandOutPoint(double x, double y, cvo::ICvPoint** out);
// X and Y of a point.
std::pair<double, double> Coordinates(cvo::ICvPoint* point);

void* FindSpace(std::u16string_view viewName);
std::u16string ObjectNameOf(void* engineObject, int (*read)(void*, int, FEventParameter*));

// The "Name" of an object; none when it has no text name.
std::optional<std::u16string> NameOf(com::IUnknown* object);

// A graphic (or drawing) as its name and its type's name; the type name is
// none when the graphic has no type.
struct GraphicName {
    std::u16string name;
    std::optional<std::u16string> typeName;
};
std::optional<GraphicName> GraphicNameOf(com::IUnknown* graphic);
// The engine object of a graphic; null when it does not resolve.
void* EngineObjectOf(com::IUnknown* graphic);

// The engine objects of the list's graphics that resolve, as a new engine
// list (the caller deletes it).
FObjectList* EngineListOf(cvo::ICvGraphics* graphics);
// A new graphics collection of the engine objects that carry a graphic.
com::Ptr<cvo::ICvGraphics> GraphicsOf(const FObjectList* list);

} // namespace vesk::objectmodel::views
