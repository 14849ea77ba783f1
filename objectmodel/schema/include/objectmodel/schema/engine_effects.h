// Graphic effects read from and written to the engine. An effect's code is the engine
// attribute that carries it; the target says which engine object holds it and so which engine
// call reads or writes it. Problems come back as message texts (names.h), never as errors.
#pragma once

#include "platform/com/variant.h"

#include <string>
#include <string_view>

namespace vesk::schema {

enum class EffectTarget {
    Highlighting = 0,
    Defaults = 1,
    Group = 2,
    Object = 3,
    CurrentObject = 4, // read only
    FlagModel = 5,
    PatternModel = 6,
    RasterImage = 7,
    VectorImage = 8,
    Label = 9,
    Property = 10,
    DiscreteFilter = 11,
    BoundedFilter = 12,
    DiscreteFilterEffect = 13,
    BoundedFilterEffect = 14,
    Space = 15,
    GroupSubsymbol = 16,  // write only
    ObjectSubsymbol = 17, // write only
    DiscreteFilterSubsymbol = 18,
    BoundedFilterSubsymbol = 19,
    Poles = 20,
};

// The property label's position along a link, relative or absolute; both address the engine's
// position attribute and differ by the mode stored beside it.
inline constexpr int kPropertyLabelRelativePosition = 1227;
inline constexpr int kPropertyLabelAbsolutePosition = -1227;

// Where an effect lives. filterEntry names a filter entry (filter targets); subsymbol names a
// sub-symbol (sub-symbol targets); related is the property of a label (target 9) or the flag
// model of poles (target 20).
struct EffectPlace {
    EffectTarget target;
    void* object = nullptr;
    std::u16string_view filterEntry;
    std::u16string_view subsymbol;
    void* related = nullptr;
};

// The effect's value into out; the empty text on success, "Effect not set" when the engine has
// none, "Effect not implemented" when the value has no automation form.
std::u16string GetEngineEffect(const EffectPlace& place, int code, com::Variant& out);
// Converts and checks the value for the code, then writes it; the empty text on success.
std::u16string SetEngineEffect(const EffectPlace& place, int code, const com::Variant& value);

} // namespace vesk::schema
