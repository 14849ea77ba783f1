/*
 * Keeps one process-wide table of classes and creates objects through the factory function stored
 * with each. One map owns the entries by class identifier; a second leads from folded names to
 * class identifiers, so a lookup by name passes through both. Registering and unregistering must
 * change the two maps together. Both forms of CreateInstance end in CreateFrom, which settles the
 * reference count and the error codes. There is no locking.
 */
#include "platform/com/registry.h"
#include "platform/text/path.h"

#include <map>
#include <new>
#include <unordered_map>

namespace vesk::com {

namespace {

// Programmatic identifiers compare ignoring case: the key is the ASCII
// lower-case form, the comparison after the lookup is the full one.
std::u16string Key(std::u16string_view progId) {
    std::u16string key(progId);
    for (char16_t& c : key) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
    }
    return key;
}

struct Registry {
    // Owns the entries. Rehashing does not move them, so a pointer from FindProgId holds until its
    // class is removed.
    std::unordered_map<Guid, ClassEntry, GuidHash> byClsid;
    // Up to two rows per class, one for each of its names.
    std::unordered_multimap<std::u16string, Guid> byProgId;
};

// Built on the first call, so a class can be registered even during static initialisation.
Registry& Classes() {
    static Registry* registry = new Registry; // outlives every static destructor
    return *registry;
}

const ClassEntry* FindProgId(std::u16string_view progId) {
    Registry& r = Classes();
    const auto [first, last] = r.byProgId.equal_range(Key(progId));
    for (auto it = first; it != last; ++it) {
        const auto found = r.byClsid.find(it->second);
        if (found == r.byClsid.end()) continue;
        const ClassEntry& e = found->second;
        if (text::EqualIgnoringCase(e.progId, progId) ||
            text::EqualIgnoringCase(e.independentProgId, progId)) {
            return &e;
        }
    }
    return nullptr;
}

// Searches by value, since the names the class was registered under are not passed in; this walks
// the whole map.
void DropProgIds(const Guid& clsid) {
    std::erase_if(Classes().byProgId, [&](const auto& item) { return item.second == clsid; });
}

} // namespace

HResult RegisterClass(ClassEntry entry) {
    if (!entry.create || entry.progId.empty()) return E_INVALIDARG;
    // Both names are checked before anything changes, so a refused entry leaves the registry as it
    // was. A name already held by the same class is no conflict, which lets a class be registered
    // again.
    for (const std::u16string* name : {&entry.progId, &entry.independentProgId}) {
        const ClassEntry* other = name->empty() ? nullptr : FindProgId(*name);
        if (other != nullptr && !(other->clsid == entry.clsid)) return E_INVALIDARG;
    }
    Registry& r = Classes();
    // Clears the rows of an earlier registration; otherwise registering a class again would pile
    // up duplicates.
    DropProgIds(entry.clsid);
    r.byProgId.emplace(Key(entry.progId), entry.clsid);
    if (!entry.independentProgId.empty()) {
        r.byProgId.emplace(Key(entry.independentProgId), entry.clsid);
    }
    const Guid clsid = entry.clsid;
    r.byClsid.insert_or_assign(clsid, std::move(entry));
    return S_OK;
}

HResult UnregisterClass(const Guid& clsid) {
    if (Classes().byClsid.erase(clsid) == 0) return S_FALSE;
    DropProgIds(clsid);
    return S_OK;
}

namespace {

HResult CreateFrom(const ClassEntry* entry, const Guid& iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (entry == nullptr) return REGDB_E_CLASSNOTREG;
    IUnknown* object = entry->create();
    if (object == nullptr) return E_OUTOFMEMORY;
    // The new object starts at count 0 and this raises it to 1. A successful query makes it 2, and
    // leaving the function drops it to 1, the caller's reference. A refused query leaves 1, which
    // drops to 0 and deletes the object.
    Ptr<IUnknown> hold(object); // freed here when the interface is refused
    return object->QueryInterface(iid, out);
}

} // namespace

HResult CreateInstance(const Guid& clsid, const Guid& iid, void** out) {
    const auto& classes = Classes().byClsid;
    const auto found = classes.find(clsid);
    return CreateFrom(found == classes.end() ? nullptr : &found->second, iid, out);
}

HResult CreateInstance(std::u16string_view progId, const Guid& iid, void** out) {
    return CreateFrom(FindProgId(progId), iid, out);
}

std::u16string ProgIdOf(const Guid& clsid) {
    const auto& classes = Classes().byClsid;
    const auto found = classes.find(clsid);
    return found == classes.end() ? std::u16string() : found->second.progId;
}

// On false, clsid keeps the value it had.
bool ClsidOf(std::u16string_view progId, Guid& clsid) {
    const ClassEntry* e = FindProgId(progId);
    if (e == nullptr) return false;
    clsid = e->clsid;
    return true;
}

} // namespace vesk::com
