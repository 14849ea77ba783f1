// The closed registry of creatable classes. Libraries register their classes
// when they start; hosts create objects by programmatic identifier or class
// identifier. Nothing outside the registry is ever loaded or created, whatever
// a file or a model names.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/result.h"
#include "platform/com/unknown.h"

#include <functional>
#include <string>
#include <string_view>

namespace vesk::com {

struct ClassEntry {
    Guid clsid;
    std::u16string progId;            // "Lib.Class.2.2"
    std::u16string independentProgId; // "Lib.Class"
    // A new object with no reference taken yet (count 0); null when memory runs out.
    std::function<IUnknown*()> create;
};

// Adds or replaces the class with entry.clsid. E_INVALIDARG when a
// programmatic identifier is already taken by another class.
HResult RegisterClass(ClassEntry entry);
// Removes the class (a library stopping); S_FALSE when it was not registered.
HResult UnregisterClass(const Guid& clsid);

// A new object of the class, asked for interface iid into *out.
// REGDB_E_CLASSNOTREG when the class is not registered.
HResult CreateInstance(const Guid& clsid, const Guid& iid, void** out);
// The same by either programmatic identifier, matched ignoring case.
HResult CreateInstance(std::u16string_view progId, const Guid& iid, void** out);

// The versioned programmatic identifier of a class; empty when unregistered.
std::u16string ProgIdOf(const Guid& clsid);
// The class identifier of a programmatic identifier; false when unregistered.
bool ClsidOf(std::u16string_view progId, Guid& clsid);

template <typename I> Ptr<I> Create(std::u16string_view progId) {
    void* out = nullptr;
    if (Failed(CreateInstance(progId, I::kIid, &out))) return nullptr;
    return Ptr<I>::Adopt(static_cast<I*>(out));
}

} // namespace vesk::com
