/*
 * Finds member names without regard to case and calls an object's members by name. NameIndex is a
 * hash table, filled once, from a name to its position in the list it was built from. CallByName
 * asks the object for the id of a name and then tries the kinds of call in turn; NameBinding does
 * the same but keeps the last id, so repeated calls on objects with the same type key skip the
 * lookup.
 */
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"

namespace vesk::com {

namespace {

// Case folding keeps ASCII letters within ASCII and other units outside it, so
// a hash over the folded ASCII units alone agrees with the comparison.
std::size_t HashIgnoringCase(std::u16string_view name) {
    std::size_t h = 1469598103934665603ULL;
    for (char16_t c : name) {
        // Names that differ only in skipped units share a hash; the full comparison in Find tells
        // them apart.
        if (c >= 0x80) continue;
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
        h = (h ^ c) * 1099511628211ULL;
    }
    return h;
}

HResult InvokeFallingBack(IDispatch* object, DispId id, std::span<const Variant> args,
                          Variant* result) {
    HResult hr = object->Invoke(id, InvokeKind::Method, args, result);
    // Only a missing member leads to the next kind of call. Any other answer, failures included,
    // is final, so a member that ran and failed is not called again in another way.
    if (hr != DISP_E_MEMBERNOTFOUND) return hr;
    if (args.empty()) {
        hr = object->Invoke(id, InvokeKind::PropertyGet, args, result);
        if (hr != DISP_E_MEMBERNOTFOUND) return hr;
    }
    // A single argument is taken as the value to put, never as the index of a property get. A put
    // yields no value, hence the null result.
    if (args.size() == 1) return object->Invoke(id, InvokeKind::PropertyPut, args, nullptr);
    return hr;
}

} // namespace

NameIndex::NameIndex(const std::vector<std::u16string_view>& names) {
    std::size_t size = 8;
    // The size stays a power of two so that the mask can replace a remainder, and at least half of
    // the slots stay empty, so every probe ends. Five names give 16 slots and mask 15.
    while (size < names.size() * 2)
        size *= 2;
    slots_.assign(size, Slot{{}, -1});
    mask_ = size - 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (Find(names[i]) >= 0) continue; // the first of two equal names wins
        std::size_t at = HashIgnoringCase(names[i]) & mask_;
        while (slots_[at].id >= 0)
            at = (at + 1) & mask_;
        slots_[at] = Slot{names[i], static_cast<DispId>(i)};
    }
}

NameIndex::~NameIndex() = default;

DispId NameIndex::Find(std::u16string_view name) const {
    for (std::size_t at = HashIgnoringCase(name) & mask_;; at = (at + 1) & mask_) {
        const Slot& slot = slots_[at];
        // An empty slot proves the name absent, because names are never removed from the table.
        if (slot.id < 0) return -1;
        if (text::EqualIgnoringCase(slot.name, name)) return slot.id;
    }
}

HResult ReportInvokeException(const char* what) {
    constexpr std::size_t kMaxLength = 100;
    std::u16string text = what != nullptr ? text::FromUtf8(what) : u"Unknown exception";
    if (text.size() > kMaxLength) text.resize(kMaxLength);
    return ReportError(u"", std::move(text), DISP_E_EXCEPTION);
}

HResult CallByName(IDispatch* object, std::u16string_view name, std::span<const Variant> args,
                   Variant* result) {
    if (object == nullptr) return E_POINTER;
    DispId id = -1;
    const HResult hr = object->GetIdOfName(name, &id);
    if (Failed(hr)) return hr;
    return InvokeFallingBack(object, id, args, result);
}

std::optional<Variant> ReadPropertyByName(IUnknown* object, std::u16string_view name) {
    if (object == nullptr) return std::nullopt;
    void* out = nullptr;
    if (Failed(object->QueryInterface(IDispatch::kIid, &out))) return std::nullopt;
    const auto dispatch = Ptr<IDispatch>::Adopt(static_cast<IDispatch*>(out));
    Variant value;
    if (Failed(CallByName(dispatch.Get(), name, {}, &value))) return std::nullopt;
    return value;
}

HResult NameBinding::Call(IDispatch* object, std::span<const Variant> args, Variant* result) {
    if (object == nullptr) return E_POINTER;
    const void* key = object->DispatchTypeKey();
    // A null key cannot vouch for the stored id, so such objects are looked up at each call. A
    // failed lookup leaves the earlier binding as it was.
    if (key == nullptr || key != key_) {
        DispId id = -1;
        const HResult hr = object->GetIdOfName(name_, &id);
        if (Failed(hr)) return hr;
        key_ = key;
        id_ = id;
    }
    return InvokeFallingBack(object, id_, args, result);
}

} // namespace vesk::com
