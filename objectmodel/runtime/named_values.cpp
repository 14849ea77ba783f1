// The value classes that hold a name: user data keys, names and parameters.
#include "value_classes.h"

#include <new>

namespace vesk::cvo {

namespace {

// The name part they share: stored as given, no test of the text.
template <typename Derived, typename Iface>
class Named : public com::Object<Derived, Iface, com::SupportsErrorInfoFor<Iface>> {
  public:
    com::HResult GetName(std::u16string* out) override {
        if (out == nullptr) return com::E_POINTER;
        *out = name_;
        return com::S_OK;
    }
    com::HResult PutName(std::u16string_view name) override {
        name_ = name;
        return com::S_OK;
    }

  private:
    std::u16string name_;
};

class UserData final : public Named<UserData, ICvUserData> {};

class Name final : public Named<Name, ICvName> {};

class Parameter final : public Named<Parameter, ICvParameter> {
  public:
    com::HResult GetTextual(VariantBool* out) override {
        if (out == nullptr) return com::E_POINTER;
        *out = textual_ ? com::kVariantTrue : com::kVariantFalse;
        return com::S_OK;
    }
    com::HResult PutTextual(VariantBool value) override {
        textual_ = value == com::kVariantTrue;
        return com::S_OK;
    }

  private:
    bool textual_ = false;
};

} // namespace

ICvUserData* NewUserData() {
    return new (std::nothrow) UserData;
}
ICvName* NewName() {
    return new (std::nothrow) Name;
}
ICvParameter* NewParameter() {
    return new (std::nothrow) Parameter;
}

} // namespace vesk::cvo
