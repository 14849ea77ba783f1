// A discrete property that answers as the real one it wraps until a chosen call, which fails
// as the object model does: a failure double for copies that must leave nothing half-made.
#pragma once

#include "cvo/workspace.h"
#include "platform/com/error_info.h"

#include <string>

namespace vesk::designer::dialogs::testing {

// Only GetEffect and GetFilters are counted; the other methods go straight to the real property,
// so writes do not shift the numbering. With failAt 3 and the calls GetEffect, GetEffect,
// SetEffect, GetFilters, the last one fails.
class FailingProperty final : public com::Object<FailingProperty, cvo::ICvDiscreteProperty> {
  public:
    // Fails the call numbered failAt (counted from 1 over every GetEffect and AddFilter-side
    // read); 0 never fails.
    FailingProperty(com::Ptr<cvo::ICvDiscreteProperty> real, int failAt)
        : real_(std::move(real)), failAt_(failAt) {}
    // Public so that a test can read how many counted calls were made, for instance with failAt 0,
    // and then fail each of them in turn.
    int calls = 0;

    com::HResult GetName(std::u16string* out) override { return real_->GetName(out); }
    com::HResult PutName(std::u16string_view name) override { return real_->PutName(name); }
    com::HResult GetType(std::int32_t* out) override { return real_->GetType(out); }
    com::HResult GetEffect(std::int32_t effect, com::Variant* out) override {
        // Checked before forwarding: on the failing call the real property is not asked and out is
        // left untouched.
        if (Fails()) return Refuse();
        return real_->GetEffect(effect, out);
    }
    com::HResult SetEffect(std::int32_t effect, const com::Variant& value) override {
        return real_->SetEffect(effect, value);
    }
    com::HResult RemoveEffect(std::int32_t effect) override { return real_->RemoveEffect(effect); }
    com::HResult IsEffectSet(std::int32_t effect, std::int16_t* out) override {
        return real_->IsEffectSet(effect, out);
    }
    com::HResult GetGraphicType(cvo::ICvGraphicType** out) override {
        return real_->GetGraphicType(out);
    }
    com::HResult Delete() override { return real_->Delete(); }
    com::HResult GetAssociatedAttribute(cvo::ICvAttribute** out) override {
        return real_->GetAssociatedAttribute(out);
    }
    com::HResult GetDisplayFlagModel(cvo::ICvFlagModel** out) override {
        return real_->GetDisplayFlagModel(out);
    }
    com::HResult PutRefDisplayFlagModel(cvo::ICvFlagModel* model) override {
        return real_->PutRefDisplayFlagModel(model);
    }
    com::HResult GetFilterCount(std::int32_t* out) override { return real_->GetFilterCount(out); }
    com::HResult DeleteFilter(std::int32_t number) override { return real_->DeleteFilter(number); }
    com::HResult GetGraphicsByFilter(cvo::ICvDocument* document, std::int32_t number,
                                     std::int32_t mode, cvo::ICvGraphics** out) override {
        return real_->GetGraphicsByFilter(document, number, mode, out);
    }
    com::HResult GetFilters(cvo::ICvDiscreteFilters** out) override {
        // Shares the counter with GetEffect: after four effect reads, this is call 5.
        if (Fails()) return Refuse();
        return real_->GetFilters(out);
    }
    com::HResult AddFilter(std::int32_t number, std::u16string_view name, const com::Variant& value,
                           cvo::ICvDiscreteFilter** out) override {
        return real_->AddFilter(number, name, value, out);
    }

  private:
    // Counts first, then compares for equality, so one call fails and those after it go through
    // again. The first call is number 1, which is why a failAt of 0 matches none.
    bool Fails() { return ++calls == failAt_; }
    // Leaves error info before returning E_FAIL, so the caller can find the text "Invalid value"
    // to show.
    static com::HResult Refuse() {
        com::SetErrorInfo(com::ErrorInfo{com::Guid{}, u"CVO", u"Invalid value"});
        return com::E_FAIL;
    }

    // Must not be null, as the forwarding methods use it unchecked.
    com::Ptr<cvo::ICvDiscreteProperty> real_;
    int failAt_;
};

} // namespace vesk::designer::dialogs::testing
