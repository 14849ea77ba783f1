// The component's messages and its component errors: number 0x80040000 plus the message,
// source "CvSpatialDocument", the text from the resource library when one is installed (its
// text of 1000 also for a number it does not hold), else from the table here.
#pragma once

#include "spatial/common/component_error.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace vesk::spatial::docgen {

enum Message : std::int32_t {
    kUnknownError = 1000,
    kNoWorkspace = 1003,
};

inline constexpr std::u16string_view kComponentName = u"CvSpatialDocument";

const ComponentMessages& Messages();

// Runs an operation of an automation member: a component error is raised as this component's,
// a refused relation as a type mismatch, any other failure as the call's exception.
com::HResult RunMember(const std::function<void()>& operation);

// Thrown when an object handed as the graphic-feature relation is none.
class NotARelation : public std::invalid_argument {
  public:
    NotARelation() : std::invalid_argument("Type mismatch") {}
};

} // namespace vesk::spatial::docgen
