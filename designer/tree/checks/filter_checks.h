// Whether a property filter the user adds or edits may be stored: its name must be unique
// among the filters of its property, and its value (discrete) or range (bounded) must not
// collide with another filter's. The filter being edited is given by its number and is not
// compared with itself; a new filter comes with -1.
#pragma once

#include "cvo/types.h"

#include <cstdint>
#include <string_view>

namespace vesk::designer::tree {

// Values compare as the property stores them: on a numeric property as numbers, so "12",
// "12.0" and "012" (and "12.4" on an integer property) are one value, since of two filters of
// one value only the first is ever chosen; texts as they are.
bool CheckDiscreteFilter(cvo::ICvProperty* property, std::u16string_view name,
                         std::u16string_view value, std::int32_t number);
// Floating-point ranges are half-open [lower, upper) and may touch; integer ranges are closed
// and may not share an end; text ranges compare by code units, half-open.
bool CheckBoundedFilter(cvo::ICvProperty* property, std::u16string_view name,
                        std::u16string_view lower, std::u16string_view upper, std::int32_t number);

} // namespace vesk::designer::tree
