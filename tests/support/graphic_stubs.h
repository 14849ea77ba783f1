// Stand-ins for test objects that must answer ICvGraphic or ICvFlag without being graphics:
// every member answers E_NOTIMPL. List them among a test object's interfaces in place of the
// interface itself.
#pragma once

#include "cvo/graphics.h"

namespace vesk::testing {

// Fills in the member lists of two interfaces, so that a test object has to override just the few
// members its test needs. A member left alone fails and does not touch its out parameter, so a
// caller has to check the result before it reads the answer. Both structs name the interface they
// fill in as Base, carry an identifier of their own and hold no state. The override marks tie the
// lists to the interfaces: a signature changed there stops the build here.
struct StubGraphic : cvo::ICvGraphic {
    using Base = cvo::ICvGraphic;
    // Made at compile time from the stub's own name. The text must differ from StubFlag's, or the
    // two stubs would share one identifier.
    static constexpr com::Guid kIid = com::Guid::FromName("vesk.testing.StubGraphic");
    using HResult = com::HResult;
    using B = cvo::VariantBool;
    HResult GetType(cvo::ICvGraphicType**) override { return com::E_NOTIMPL; }
    HResult GetName(std::u16string*) override { return com::E_NOTIMPL; }
    HResult GetDocument(cvo::ICvDocument**) override { return com::E_NOTIMPL; }
    HResult GetGraphicClass(std::int32_t*) override { return com::E_NOTIMPL; }
    HResult GetFlags(cvo::ICvFlags**) override { return com::E_NOTIMPL; }
    HResult Unselect(B) override { return com::E_NOTIMPL; }
    HResult Center() override { return com::E_NOTIMPL; }
    HResult Select(B) override { return com::E_NOTIMPL; }
    HResult Refresh(B) override { return com::E_NOTIMPL; }
    HResult Undisplay(B) override { return com::E_NOTIMPL; }
    HResult Display(B) override { return com::E_NOTIMPL; }
    HResult Remove(B) override { return com::E_NOTIMPL; }
    // The flag pointer is not even set to null here, so a caller that passes an uninitialised
    // pointer still holds garbage after the failure.
    HResult CreateFlag(cvo::ICvFlagModel*, std::int32_t, std::int32_t, cvo::ICvFlag**) override {
        return com::E_NOTIMPL;
    }
    HResult GetFlag(cvo::ICvFlagModel*, cvo::ICvFlag**) override { return com::E_NOTIMPL; }
    HResult GetPropertyValue(cvo::ICvProperty*, com::Variant*) override { return com::E_NOTIMPL; }
    // The setters fail as the getters do, so a test that expects a value to be stored has to
    // override both sides.
    HResult SetPropertyValue(cvo::ICvProperty*, const com::Variant&) override {
        return com::E_NOTIMPL;
    }
    HResult GetUserDataValue(cvo::ICvUserData*, com::Variant*) override { return com::E_NOTIMPL; }
    HResult SetUserDataValue(cvo::ICvUserData*, const com::Variant&) override {
        return com::E_NOTIMPL;
    }
    HResult SetLabelEffect(cvo::ICvProperty*, std::int32_t, const com::Variant&) override {
        return com::E_NOTIMPL;
    }
    HResult GetLabelEffect(cvo::ICvProperty*, std::int32_t, com::Variant*) override {
        return com::E_NOTIMPL;
    }
    HResult GetLabelPosition(cvo::ICvView*, cvo::ICvProperty*, cvo::ICvPoint**) override {
        return com::E_NOTIMPL;
    }
    HResult MoveLabel(cvo::ICvProperty*, double, double, std::int32_t) override {
        return com::E_NOTIMPL;
    }
    HResult IsSelected(B*) override { return com::E_NOTIMPL; }
    HResult GetAttributeValue(std::u16string_view, std::u16string*) override {
        return com::E_NOTIMPL;
    }
    HResult IsLabelEffectSet(cvo::ICvProperty*, std::int32_t, B*) override {
        return com::E_NOTIMPL;
    }
    HResult UnsetLabelEffect(cvo::ICvProperty*, std::int32_t) override { return com::E_NOTIMPL; }
    HResult GetLabelBoundingBox(cvo::ICvView*, cvo::ICvProperty*, cvo::ICvPoints**) override {
        return com::E_NOTIMPL;
    }
    HResult DeleteUserData(cvo::ICvUserData*) override { return com::E_NOTIMPL; }
};

// The counterpart for flags, built the same way. It does not derive from StubGraphic, so a test
// object that has to answer both interfaces lists both stubs.
struct StubFlag : cvo::ICvFlag {
    using Base = cvo::ICvFlag;
    static constexpr com::Guid kIid = com::Guid::FromName("vesk.testing.StubFlag");
    using HResult = com::HResult;
    HResult GetFlagModel(cvo::ICvFlagModel**) override { return com::E_NOTIMPL; }
    HResult GetX(double*) override { return com::E_NOTIMPL; }
    HResult GetY(double*) override { return com::E_NOTIMPL; }
    // The graphic a flag belongs to is not known here; a test whose code walks from flag to
    // graphic overrides this and hands out a counted reference.
    HResult GetGraphic(cvo::ICvGraphic**) override { return com::E_NOTIMPL; }
    HResult GetPole(cvo::ICvPole**) override { return com::E_NOTIMPL; }
    HResult Move(double, double, std::int32_t) override { return com::E_NOTIMPL; }
    HResult Delete() override { return com::E_NOTIMPL; }
    HResult GetEffect(std::int32_t, com::Variant*) override { return com::E_NOTIMPL; }
    HResult SetEffect(std::int32_t, const com::Variant&) override { return com::E_NOTIMPL; }
    HResult RemoveEffect(std::int32_t) override { return com::E_NOTIMPL; }
    HResult IsEffectSet(std::int32_t, cvo::VariantBool*) override { return com::E_NOTIMPL; }
};

} // namespace vesk::testing
