// Values of attributes for an object, for every kind: constants, fields, formats, queries,
// procedures of user attribute sets, geometry and point lists, and the writes that the field
// and point-list kinds accept.
#pragma once

#include "objectmodel/schema/attribute.h"
#include "objectmodel/schema/evaluated_object.h"

#include <string>
#include <string_view>

namespace vesk::schema {

// The attribute's value for the object; the empty text when it cannot be computed.
std::u16string AttributeValue(const Attribute& attribute, EvaluatedObject& object);
// The value of the attribute of that name in the object's type or its parents; the empty
// text when there is none.
std::u16string AttributeValueByName(EvaluatedObject& object, std::u16string_view name);
// Stores the value through the attribute: a field attribute writes it, split at "-", into
// its fields; a point list rewrites the object's point rows; a by-function attribute runs its
// writer and keeps the value as its text when the writer took it. False when the kind takes
// no value or the write failed.
bool SetAttributeValue(Attribute& attribute, EvaluatedObject& object, std::u16string_view value);
// What the attribute tells of itself for the object: a constant's value, a field attribute's
// field names, a query's or procedure's definition, a by-function attribute's describer result;
// the empty text for the other kinds.
std::u16string DescribeAttribute(const Attribute& attribute, EvaluatedObject& object);

} // namespace vesk::schema
