// A schematic document as the shapefile export reads it: its graphic types in the model's
// order, each with its class, visibility, rotation and rotation filters, and its graphics with
// what their shapefile records hold. The object model is read into it first (cvo_export.h),
// so the writers work on plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vesk::spatial::link {

// A property or filter value: numbers compare as numbers, anything else as text.
struct ExportValue {
    std::optional<double> number;
    std::u16string text;
    bool empty = true;
    static ExportValue Number(double n) { return {n, {}, false}; }
    static ExportValue Text(std::u16string t) { return {std::nullopt, std::move(t), false}; }
};
bool SameValue(const ExportValue& a, const ExportValue& b);
// a <= b; false when they cannot be compared.
bool NotAbove(const ExportValue& a, const ExportValue& b);

inline constexpr std::int32_t kDiscreteProperty = 2060;
inline constexpr std::int32_t kBoundedProperty = 2061;

struct ExportFilter {
    std::optional<double> rotation; // counts only when set
    ExportValue value;              // a discrete filter's value
    ExportValue lower, upper;       // a bounded filter's range, both ends included
};

struct ExportProperty {
    std::int32_t type = kDiscreteProperty;
    std::vector<ExportFilter> filters;
};

struct ExportPoint {
    double x = 0, y = 0;
    bool operator==(const ExportPoint&) const = default;
};

struct ExportEnd {
    std::u16string name;
    ExportPoint at;
};

struct ExportGraphic {
    std::u16string name;
    ExportPoint at;
    std::optional<double> ownRotation;
    // The related map feature: its class id and object id.
    std::optional<std::pair<std::int32_t, std::int64_t>> feature;
    // The graphic's value of each of its type's properties, in the type's order.
    std::vector<ExportValue> propertyValues;
    // Links: the ends that exist and the link points between them.
    std::optional<ExportEnd> from, to;
    std::vector<ExportPoint> points;
    // Graphics of a container type: their box in a view of the document (upper left, lower
    // right).
    std::optional<std::pair<ExportPoint, ExportPoint>> box;
    // The graphic type of the container that holds this graphic; empty when none does.
    std::u16string containerType;
};

struct ExportType {
    std::u16string name;
    std::int32_t graphicClass = 0;
    bool visible = true;
    std::optional<double> rotation;
    std::vector<ExportProperty> properties;
    std::vector<ExportGraphic> graphics;
};

struct ExportDocument {
    std::vector<ExportType> types;
};

} // namespace vesk::spatial::link
