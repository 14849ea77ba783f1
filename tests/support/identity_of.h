// The identity of an interface whose members a test's stand-in does not need: the code under
// test only queries for it and reads the object by name through late binding.
#pragma once

#include "platform/com/unknown.h"

namespace vesk::testing {

template <typename I> struct IdentityOf : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = I::kIid;
};

// The stand-in as that interface: only its IUnknown members may be called.
template <typename I, typename Object> com::Ptr<I> AsInterface(Object* object) {
    void* out = nullptr;
    if (com::Failed(object->QueryInterface(I::kIid, &out))) return nullptr;
    return com::Ptr<I>::Adopt(static_cast<I*>(out));
}

} // namespace vesk::testing
