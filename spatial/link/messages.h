// The link tools' messages and their component errors.
#pragma once

#include "spatial/common/component_error.h"

#include <cstdint>

namespace vesk::spatial::link {

// Each number has its case in Text in messages.cpp; one added here needs a case there too, or Text
// gives nullopt. Comments in other headers name these numbers, so they stay fixed.
enum Message : std::int32_t {
    kUnknownError = 1000,
    kNoApplication = 1001,
    kUnknownClassName = 1002,
    kNoWorkspace = 1003,
    kNoGeometry = 1004,
    kNoEditor = 1005,
    kNotEditing = 1006,
    kFieldNotFound = 1007,
    kFeatureNotFound = 1008,
    kNoRelation = 1009,
    kCannotCreateWorkspace = 1010,
    kCannotCreateShapefile = 1011,
    kCannotDeleteShapefile = 1012,
};

const ComponentMessages& Messages();

} // namespace vesk::spatial::link
