// Graphic effects as automation values: which effect enumeration holds which
// engine attribute code, and the common reading and writing of one effect on
// one engine target with the value checks of its code.
#pragma once

#include "platform/com/variant.h"

#include <cstdint>
#include <string>
#include <string_view>

struct FEventParameter;

namespace vesk::cvo {

// The effect enumerations, each a set of engine attribute codes.
enum class EffectSet : std::uint8_t {
    Highlighting,
    RasterImage,
    VectorImage,
    View,
    Workspace,
    FlagModel,
    PatternModel,
    Node,
    Flag,
    Drawing,
    Link,
    Pole,
    GraphicType,
    DirectProperty,
    FilterGraphic,
    BoundedFilter,
    DiscreteFilter,
    SubSymbol,
    Property,
    Label,
};

// How the value of a code travels.
enum class EffectClass { Integer, Real, Text, Own };

// True when the enumeration has a member of that code.
bool EffectSetHas(EffectSet set, std::int32_t code);
// The class of a code of the table; false when the table has no such code.
bool EffectClassOf(std::int32_t code, EffectClass& out);

// The engine objects the common conversion reaches, by kind.
enum class EffectTargetKind {
    Highlighting = 0,
    Defaults = 1,
    Group = 2,
    Object = 3,
    CurrentValue = 4,
    FlagModel = 5,
    PatternModel = 6,
    RasterImage = 7,
    VectorImage = 8,
    Label = 9, // object: the graphic's engine object, extra: the engine property
    Property = 10,
    DiscreteFilterAttribute = 11,
    BoundedFilterAttribute = 12,
    DiscreteFilterEffect = 13,
    BoundedFilterEffect = 14,
    Space = 15,
    GroupSubSymbol = 16,
    ObjectSubSymbol = 17,
    DiscreteFilterSubSymbol = 18,
    BoundedFilterSubSymbol = 19,
    Pole = 20,
};

struct EffectTarget {
    EffectTargetKind kind;
    void* object = nullptr; // group, property, model ...
    std::int32_t filterNumber = 0;
    std::u16string subSymbol;
    void* extra = nullptr; // the flag model of a pole, the property of a label
};

// The text of a text value; empty for any other kind.
std::u16string TextOfValue(const FEventParameter& value);

// The automation form of an engine value: integer, real, text, or a one-character text for a
// character; false, out untouched, for any other kind.
bool VariantFromEngineValue(const FEventParameter& value, com::Variant& out);

// Each answers the empty text on success, else the error's description; nothing is written or
// filled on failure.
std::u16string GetEngineEffect(const EffectTarget& target, std::int32_t code, com::Variant& out);
std::u16string SetEngineEffect(const EffectTarget& target, std::int32_t code,
                               const com::Variant& value);
bool IsEngineEffectSet(const EffectTarget& target, std::int32_t code);
void UnsetEngineEffect(const EffectTarget& target, std::int32_t code);

} // namespace vesk::cvo
