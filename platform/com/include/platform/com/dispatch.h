// Late binding: calling an object's members by name.
//
// A class that can be called by name implements IDispatch over a static
// DispatchTable listing its members; names match ignoring case. A caller
// looks a name up once (GetIdOfName), or keeps a NameBinding that caches the
// id per class, and invokes the member with its arguments in declaration
// order.
#pragma once

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace vesk::com {

using DispId = std::int32_t;

enum class InvokeKind { Method, PropertyGet, PropertyPut };

struct IDispatch : IUnknown {
    using Base = IUnknown;
    static constexpr Guid kIid = Guid::FromName("vesk.com.IDispatch");
    // DISP_E_UNKNOWNNAME when the class has no member of that name.
    virtual HResult GetIdOfName(std::u16string_view name, DispId* id) = 0;
    // DISP_E_MEMBERNOTFOUND for an unknown id or a kind the member lacks,
    // DISP_E_BADPARAMCOUNT for a wrong number of arguments,
    // DISP_E_TYPEMISMATCH for an argument that does not convert.
    virtual HResult Invoke(DispId id, InvokeKind kind, std::span<const Variant> args,
                           Variant* result) = 0;
    // Equal for all objects whose ids mean the same members (their class), so
    // a caller may cache ids; null when nothing may be cached.
    virtual const void* DispatchTypeKey() const { return nullptr; }
};

// Case-insensitive index of member names; ids are the positions.
class NameIndex {
  public:
    explicit NameIndex(const std::vector<std::u16string_view>& names);
    ~NameIndex();
    // -1 when absent.
    DispId Find(std::u16string_view name) const;

  private:
    struct Slot {
        std::u16string_view name;
        DispId id;
    };
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

namespace detail {

template <typename A> bool FromVariant(const Variant& v, A& out) {
    Variant converted;
    if constexpr (std::is_same_v<A, Variant>) {
        out = v;
        return true;
    } else if constexpr (std::is_same_v<A, std::int32_t>) {
        if (v.Type() == VarType::I4) {
            out = static_cast<std::int32_t>(v.IntegerValue());
            return true;
        }
        if (Failed(ChangeType(v, VarType::I4, converted))) return false;
        out = static_cast<std::int32_t>(converted.IntegerValue());
        return true;
    } else if constexpr (std::is_same_v<A, double>) {
        if (v.Type() == VarType::R8) {
            out = v.RealValue();
            return true;
        }
        if (Failed(ChangeType(v, VarType::R8, converted))) return false;
        out = converted.RealValue();
        return true;
    } else if constexpr (std::is_same_v<A, bool>) {
        if (Failed(ChangeType(v, VarType::Bool, converted))) return false;
        out = converted.IntegerValue() != 0;
        return true;
    } else if constexpr (std::is_same_v<A, std::u16string>) {
        if (Failed(ChangeType(v, VarType::Bstr, converted))) return false;
        out = converted.Text();
        return true;
    } else {
        static_assert(sizeof(A) == 0, "unsupported argument type");
    }
}

template <typename R> Variant ToVariant(R&& value) {
    using U = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<U, bool>) {
        return Variant::Boolean(value);
    } else {
        return Variant(std::forward<R>(value));
    }
}

template <typename T, typename R, typename... A> struct ThunkBase {
    template <auto Fn, std::size_t... I>
    static HResult Call(T& self, [[maybe_unused]] std::span<const Variant> args, Variant* result,
                        std::index_sequence<I...>) {
        std::tuple<std::remove_cvref_t<A>...> values;
        if (!(FromVariant(args[I], std::get<I>(values)) && ...)) return DISP_E_TYPEMISMATCH;
        if constexpr (std::is_void_v<R>) {
            (self.*Fn)(std::get<I>(values)...);
        } else if (result != nullptr) {
            *result = ToVariant((self.*Fn)(std::get<I>(values)...));
        } else {
            (self.*Fn)(std::get<I>(values)...);
        }
        return S_OK;
    }
    template <auto Fn>
    static HResult Invoke(T& self, std::span<const Variant> args, Variant* result) {
        if (args.size() != sizeof...(A)) return DISP_E_BADPARAMCOUNT;
        return Call<Fn>(self, args, result, std::index_sequence_for<A...>{});
    }
};

template <auto Fn> struct Thunk;
template <typename T, typename R, typename... A, R (T::*Fn)(A...)> struct Thunk<Fn> {
    using Class = T;
    static constexpr auto kInvoke = &ThunkBase<T, R, A...>::template Invoke<Fn>;
};
template <typename T, typename R, typename... A, R (T::*Fn)(A...) const> struct Thunk<Fn> {
    using Class = T;
    static constexpr auto kInvoke = &ThunkBase<T, R, A...>::template Invoke<Fn>;
};

} // namespace detail

template <typename T>
using DispatchHandler = HResult (*)(T& self, std::span<const Variant> args, Variant* result);

// The handler of a member function: its arguments are converted from the
// variants (int32_t, double, bool, std::u16string or Variant), its result to
// one.
template <auto Fn>
constexpr DispatchHandler<typename detail::Thunk<Fn>::Class> Bind = detail::Thunk<Fn>::kInvoke;

// DISP_E_EXCEPTION with the thread's error information describing an
// exception a member threw (its text cut at 100 characters).
HResult ReportInvokeException(const char* what);

template <typename T> struct DispatchMember {
    std::u16string_view name;
    DispatchHandler<T> method = nullptr;
    DispatchHandler<T> get = nullptr; // called with no arguments
    DispatchHandler<T> put = nullptr; // called with the one new value
};

template <typename T> class DispatchTable {
  public:
    DispatchTable(std::initializer_list<DispatchMember<T>> members)
        : members_(members), index_(Names(members_)) {}

    HResult GetIdOfName(std::u16string_view name, DispId* id) const {
        if (id == nullptr) return E_POINTER;
        *id = index_.Find(name);
        return *id < 0 ? DISP_E_UNKNOWNNAME : S_OK;
    }

    HResult Invoke(T& self, DispId id, InvokeKind kind, std::span<const Variant> args,
                   Variant* result) const {
        if (id < 0 || static_cast<std::size_t>(id) >= members_.size()) {
            return DISP_E_MEMBERNOTFOUND;
        }
        const DispatchMember<T>& m = members_[static_cast<std::size_t>(id)];
        const DispatchHandler<T> handler = kind == InvokeKind::Method        ? m.method
                                           : kind == InvokeKind::PropertyGet ? m.get
                                                                             : m.put;
        if (handler == nullptr) return DISP_E_MEMBERNOTFOUND;
        // An exception never crosses the interface: it becomes the error.
        try {
            return handler(self, args, result);
        } catch (const std::exception& e) {
            return ReportInvokeException(e.what());
        } catch (...) {
            return ReportInvokeException(nullptr);
        }
    }

  private:
    static std::vector<std::u16string_view> Names(const std::vector<DispatchMember<T>>& members) {
        std::vector<std::u16string_view> names;
        for (const auto& m : members)
            names.push_back(m.name);
        return names;
    }

    std::vector<DispatchMember<T>> members_;
    NameIndex index_;
};

// IDispatch for a class over its table: Derived has a static Table() giving
// its DispatchTable<Derived>.
template <typename Derived, typename... Interfaces>
class DispatchObject : public Object<Derived, Interfaces...> {
  public:
    HResult GetIdOfName(std::u16string_view name, DispId* id) override {
        return Derived::Table().GetIdOfName(name, id);
    }
    HResult Invoke(DispId id, InvokeKind kind, std::span<const Variant> args,
                   Variant* result) override {
        return Derived::Table().Invoke(static_cast<Derived&>(*this), id, kind, args, result);
    }
    const void* DispatchTypeKey() const override { return &Derived::Table(); }
};

// Calls a member by name: as a method, then (when the object has no such
// method) as a property read with no arguments or a property write with one.
HResult CallByName(IDispatch* object, std::u16string_view name, std::span<const Variant> args,
                   Variant* result);

// A property of any object read by name with no arguments; none when the
// object cannot be called by name or the call fails.
std::optional<Variant> ReadPropertyByName(IUnknown* object, std::u16string_view name);

// A name looked up once per class of object it is called on.
class NameBinding {
  public:
    explicit NameBinding(std::u16string name) : name_(std::move(name)) {}
    HResult Call(IDispatch* object, std::span<const Variant> args, Variant* result);

  private:
    std::u16string name_;
    const void* key_ = nullptr;
    DispId id_ = -1;
};

} // namespace vesk::com
