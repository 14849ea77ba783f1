// Calls of the object model as exceptions: a failed call throws its error's description, so a
// step's failures are caught once, where the step reports them.
#pragma once

#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/com/unknown.h"
#include "platform/text/utf.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace vesk::spatial::cvo_calls {

inline void Check(com::HResult hr, const char* what) {
    if (!com::Failed(hr)) return;
    std::optional<com::ErrorInfo> info = com::TakeErrorInfo();
    throw std::runtime_error(info && !info->description.empty() ? text::ToUtf8(info->description)
                                                                : std::string(what));
}

// A new object of an object-model class.
template <typename I> com::Ptr<I> New(const com::Guid& clsid) {
    com::Ptr<I> object;
    Check(com::CreateInstance(clsid, I::kIid, reinterpret_cast<void**>(object.Put())),
          "an object of the schematic model cannot be made");
    return object;
}

} // namespace vesk::spatial::cvo_calls
