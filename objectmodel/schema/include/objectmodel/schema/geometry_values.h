// Coordinates of the map feature of an object, asked of the geometry provider: the automation
// object entered as "CVO_GEOMETRY" among the user attribute sets, or made from the provider's
// class when a linked library registered it. The last answer is kept, so the X, Y and point
// attributes of one object cost one call.
#pragma once

#include "objectmodel/schema/evaluated_object.h"

#include <string>
#include <string_view>

namespace vesk::schema {

inline constexpr std::u16string_view kGeometrySetName = u"CVO_GEOMETRY";
inline constexpr std::u16string_view kGeometryProviderClass = u"CvSpatialTools.CvOstraneGeometry";

// The value of a geometry attribute defined as "field,type" for the object: the text before
// the first ";" of the provider's answer (X), after it (Y), or all of it (points).
std::u16string GeometryValue(std::u16string_view definition, EvaluatedObject& object);
// Forgets the kept answer; the layer that deletes objects calls it, so that a new object never
// receives an old one's geometry.
void ForgetGeometry();

} // namespace vesk::schema
