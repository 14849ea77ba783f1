// Operations that end at the first failing object-model call: the failure travels as an
// exception inside the operation and comes back as the call's result and error information at
// its boundary.
#pragma once

#include "platform/com/error_info.h"
#include "platform/com/result.h"
#include "platform/com/unknown.h"

#include <optional>

namespace vesk::tools {

struct CallFailure {
    com::HResult hr;
    std::optional<com::ErrorInfo> info;
};

inline void Check(com::HResult hr) {
    if (com::Failed(hr)) throw CallFailure{hr, com::TakeErrorInfo()};
}

// Runs the operation; its first failure is the result, with its error information.
template <typename F> com::HResult Guarded(F&& f) {
    try {
        f();
        return com::S_OK;
    } catch (CallFailure& failure) {
        com::SetErrorInfo(std::move(failure.info));
        return failure.hr;
    }
}

// Runs the operation and forgets its failure.
template <typename F> bool Quietly(F&& f) {
    try {
        f();
        return true;
    } catch (const CallFailure&) {
        return false;
    }
}

template <typename I> com::Ptr<I> Adopt(I* raw) {
    return com::Ptr<I>::Adopt(raw);
}

// The object as another of its interfaces; null when it has none.
template <typename I> com::Ptr<I> Query(com::IUnknown* object) {
    void* out = nullptr;
    if (object == nullptr || com::Failed(object->QueryInterface(I::kIid, &out))) return nullptr;
    return com::Ptr<I>::Adopt(static_cast<I*>(out));
}

} // namespace vesk::tools
