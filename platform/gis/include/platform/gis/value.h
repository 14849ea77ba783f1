// The values, ids and errors every role of the map platform shares. Text is UTF-8: the spatial
// components convert at their own boundary.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

namespace vesk::gis {

using ClassId = std::int32_t;
using ObjectId = std::int64_t;
using ElementId = std::int32_t;

// A field value: null, a whole number, a double or a text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool IsNull(const Value& v) {
    return std::holds_alternative<std::monostate>(v);
}
// The value as text the way a renderer compares it ("" for null, "%.17g" trimmed for doubles).
std::string ValueText(const Value& v);

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A feature, class or element that does not exist (any more).
class NotFound : public Error {
  public:
    using Error::Error;
};

// Field types by their platform codes.
enum class FieldType { Integer = 1, Double = 3, Text = 4, ObjectId = 6 };

// Feature kinds by their platform codes; any other class is Simple.
enum class FeatureType {
    Simple = 1,
    SimpleJunction = 7,
    SimpleEdge = 8,
    ComplexJunction = 9,
    ComplexEdge = 10,
};

enum class ElementType { Junction = 1, Edge = 2 };

// Names compare this way everywhere (fields, classes, extension ids): ASCII letters ignore case.
bool SameName(std::string_view a, std::string_view b);

} // namespace vesk::gis
