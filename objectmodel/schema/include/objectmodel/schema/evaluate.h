// Values of attributes for one object, for the kinds that need neither a data source of their
// own nor a user procedure: constants, fields of the object's row, formats over other
// attributes. The texts of point lists are built and parsed here too.
#pragma once

#include "objectmodel/schema/attribute.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk::schema {

// What an attribute may read of its object: the text of a field of the object's row, or
// nothing when the row or the field is missing.
using FieldReader = std::function<std::optional<std::u16string>(std::u16string_view field)>;

// The attribute's value: a constant's text; the named fields' texts joined by "-" (an absent
// field reads as the empty text); a format filled with its attributes' values. Kinds that need
// a query or a procedure give the empty text here.
std::u16string EvaluateAttribute(const Attribute& attribute, const FieldReader& fields);

class EvaluatedObject;

// The attribute's value as a number, as objectmodel::ParseLocaleDouble reads its text; none for
// the empty text. A field attribute naming one field takes the object's number of that field
// where the object has one; everything else reads the text that `text` gives.
std::optional<double> EvaluateNumber(const Attribute& attribute, EvaluatedObject& object,
                                     const std::function<std::u16string()>& text);

// "count;x;y;x;y;...;" of the points in order; "0;" for none.
std::u16string
FormatPointList(const std::vector<std::pair<std::u16string, std::u16string>>& points);
// The points of such a text; only complete pairs count, and never more than the count says.
std::vector<std::pair<std::u16string, std::u16string>> ParsePointList(std::u16string_view text);

} // namespace vesk::schema
