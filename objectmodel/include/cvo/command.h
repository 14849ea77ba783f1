// The named command object: hosts run any registered command by its class
// name and parameter text, and ask for its state and texts.
#pragma once

#include "cvo/values.h"
#include "platform/com/unknown.h"

#include <string>
#include <string_view>

namespace vesk::cvo {

struct ICvCommand : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvCommand");
    virtual com::HResult GetName(std::u16string* out) = 0;
    // Creates the command of that class name: 1239 for a name that is no
    // command class, 1241 when it cannot be made, 1240 when it refuses the
    // parameter text kept.
    virtual com::HResult PutName(std::u16string_view name) = 0;
    virtual com::HResult GetParameter(std::u16string* out) = 0;
    // Keeps the text and gives it to the command: 1240 when refused.
    virtual com::HResult PutParameter(std::u16string_view parameter) = 0;
    // The workspace that made the object (a new reference), or null.
    virtual com::HResult GetWorkspace(com::IUnknown** out) = 0;
    // These fail with 1242 while no command is attached.
    virtual com::HResult GetStatusText(std::u16string* out) = 0;
    virtual com::HResult GetToolTipText(std::u16string* out) = 0;
    virtual com::HResult Execute() = 0;
    virtual com::HResult IsChecked(VariantBool* out) = 0;
    virtual com::HResult IsEnabled(VariantBool* out) = 0;
};

inline constexpr com::Guid kCvCommandClass = com::Guid::FromName("CVO.CvCommand");

} // namespace vesk::cvo
