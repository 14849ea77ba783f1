// Attribute-list values, and calls of variadic exports with arguments chosen
// at run time (through libffi): each value passed as the C type it has.
#pragma once

#include "fuzz_support.h"
#include "store/attr_list.h"
#include "vesk/types.h"

#include <ffi.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

namespace vesk::fuzz {

struct Value {
    AttrValueType type;
    union {
        std::int32_t i;
        std::uint32_t u;
        double d;
        const void* p;
    };
};

inline Value IntValue(std::int32_t i) {
    Value v{AttrValueType::Int, {}};
    v.i = i;
    return v;
}
inline Value DoubleValue(double d) {
    Value v{AttrValueType::Double, {}};
    v.d = d;
    return v;
}
inline Value PointerValue(const void* p) {
    Value v{AttrValueType::Pointer, {}};
    v.p = p;
    return v;
}

inline FAttrSlot Slot(const Value& v) {
    FAttrSlot slot{};
    switch (v.type) {
    case AttrValueType::Int:
        slot.i = v.i;
        break;
    case AttrValueType::Unsigned:
        slot.i = static_cast<std::int32_t>(v.u);
        break;
    case AttrValueType::Double:
        slot.d = v.d;
        break;
    case AttrValueType::String:
    case AttrValueType::Pointer:
        slot.p = v.p;
        break;
    }
    return slot;
}

// A call of a variadic export with arguments chosen at run time.
class VarCall {
  public:
    void Add(const Value& v) { values_.push_back(v); }
    void Add(std::span<const Value> vs) { values_.insert(values_.end(), vs.begin(), vs.end()); }
    // Braces read the input left to right, as the encoding is written.
    void Add(std::initializer_list<Value> vs) {
        Add(std::span<const Value>(vs.begin(), vs.size()));
    }

    // Params: the arguments the prototype names, before its "...".
    template <class Result, class... Params> Result Call(Result (*fn)(Params..., ...)) {
        std::vector<ffi_type*> types;
        std::vector<void*> args;
        for (Value& v : values_) {
            switch (v.type) {
            case AttrValueType::Int:
                types.push_back(&ffi_type_sint32);
                break;
            case AttrValueType::Unsigned:
                types.push_back(&ffi_type_uint32);
                break;
            case AttrValueType::Double:
                types.push_back(&ffi_type_double);
                break;
            case AttrValueType::String:
            case AttrValueType::Pointer:
                types.push_back(&ffi_type_pointer);
                break;
            }
            args.push_back(&v.i);
        }
        ffi_type* result = &ffi_type_void;
        if constexpr (std::is_pointer_v<Result>) result = &ffi_type_pointer;
        ffi_cif cif;
        if (ffi_prep_cif_var(&cif, FFI_DEFAULT_ABI, sizeof...(Params),
                             static_cast<unsigned>(types.size()), result, types.data()) != FFI_OK)
            Fail("libffi refused the call");
        ffi_arg out = 0;
        ffi_call(&cif, reinterpret_cast<void (*)()>(fn), &out, args.data());
        if constexpr (std::is_pointer_v<Result>) return reinterpret_cast<Result>(out);
    }

  private:
    std::vector<Value> values_;
};

} // namespace vesk::fuzz
