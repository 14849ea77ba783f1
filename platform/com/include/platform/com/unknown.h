// Reference-counted interface objects: the base interface, an intrusive
// pointer and the helper that gives a class its counting and interface query.
//
// Everything runs on the host's thread, so counts are plain integers.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/result.h"

#include <cstdint>
#include <new>
#include <utility>

namespace vesk::com {

// An interface declares its identifier as kIid and the interface it extends as
// Base (IUnknown itself has none).
struct IUnknown {
    static constexpr Guid kIid = Guid::FromName("vesk.com.IUnknown");
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    // On success *out holds a new reference; on failure it is null.
    virtual HResult QueryInterface(const Guid& iid, void** out) = 0;

  protected:
    virtual ~IUnknown() = default;
};

template <typename T> class Ptr {
  public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : p_(p) {
        if (p_ != nullptr) p_->AddRef();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U> Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.Get())) {}
    ~Ptr() { Reset(); }

    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // Takes over a reference the caller already owns.
    static Ptr Adopt(T* p) {
        Ptr r;
        r.p_ = p;
        return r;
    }

    void Reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    // Gives up the reference without releasing it.
    T* Detach() { return std::exchange(p_, nullptr); }
    // Empties the pointer and lends its slot to an out-parameter, which
    // leaves in it the reference this pointer then owns.
    T** Put() {
        Reset();
        return &p_;
    }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    friend bool operator==(const Ptr& a, const Ptr& b) { return a.p_ == b.p_; }

    // The same object's interface U, or null when it has none.
    template <typename U> Ptr<U> As() const {
        void* out = nullptr;
        if (p_ == nullptr || Failed(p_->QueryInterface(U::kIid, &out))) return nullptr;
        return Ptr<U>::Adopt(static_cast<U*>(out));
    }

  private:
    T* p_ = nullptr;
};

namespace detail {

template <typename I> void* CastFor(I* p, const Guid& iid) {
    if (iid == I::kIid) return p;
    if constexpr (requires { typename I::Base; }) {
        return CastFor<typename I::Base>(p, iid);
    } else {
        return nullptr;
    }
}

} // namespace detail

// Counting and interface query for a class implementing the listed
// interfaces. A new object has a count of 0 until something takes a reference;
// it deletes itself when the last one goes. A surplus Release is ignored
// rather than freeing the object twice.
template <typename Derived, typename... Interfaces> class Object : public Interfaces... {
  public:
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override {
        if (refs_ == 0) return 0;
        if (--refs_ == 0) {
            delete static_cast<Derived*>(this);
            return 0;
        }
        return refs_;
    }
    HResult QueryInterface(const Guid& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        void* found = nullptr;
        ((found = found != nullptr
                      ? found
                      : detail::CastFor<Interfaces>(static_cast<Interfaces*>(this), iid)),
         ...);
        *out = found;
        if (found == nullptr) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

  protected:
    std::uint32_t refs_ = 0;
};

// A new object of class T held by one reference.
template <typename T, typename... Args> Ptr<T> Make(Args&&... args) {
    return Ptr<T>(new T(std::forward<Args>(args)...));
}

} // namespace vesk::com
