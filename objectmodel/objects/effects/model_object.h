// What flag and pattern model objects share: the engine model they hold, checked live before
// every call, its name, and the effect family on it.
#pragma once

#include "automation/effect_table.h"
#include "cvo/errors.h"
#include "cvo/models.h"
#include "graphic_effects.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"

#include <span>
#include <string>

namespace vesk::cvo {

// The engine side of one kind of model.
struct ModelKind {
    // Errors of the object are reported under this class id.
    com::Guid clsid;
    std::int32_t notFound; // message number
    int engineType;        // the engine's object type code of the kind
    // Chooses between the flag and the pattern engine calls, and tells the effect table what it is
    // working on.
    EffectTargetKind target;
    // Effect codes outside this set are refused before the engine is reached.
    EffectSet effects;
};

// The engine model if it is still there, else null: a deleted model's handle is never used.
void* LiveModel(const ModelKind& kind, void* model);
// Expects the result of LiveModel, not the stored handle; null is reported with the kind's
// notFound message.
com::HResult GetModelName(const ModelKind& kind, void* model, std::u16string* out);
com::HResult PutModelName(const ModelKind& kind, void* model, std::u16string_view name);
void DeleteModel(const ModelKind& kind, void* model);

// Hosts that bind late call the members by name; results come back as values and failures as
// the members' own results.
namespace dispatch {

using Args = std::span<const com::Variant>;

// Late-bound hosts may pass the number in another variant type, so it is converted to I4; out
// stays untouched when that fails.
inline bool Int(const com::Variant& v, std::int32_t& out) {
    com::Variant converted;
    if (com::Failed(com::ChangeType(v, com::VarType::I4, converted))) return false;
    out = static_cast<std::int32_t>(converted.IntegerValue());
    return true;
}

// Calls the member with a local value and copies it to the host's result only on success. The
// result may be null when the host does not want it.
template <typename I, typename T, typename Call>
com::HResult Out(I& self, com::Variant* result, Call call) {
    T value{};
    const com::HResult hr = call(self, &value);
    if (com::Succeeded(hr) && result) *result = com::Variant(value);
    return hr;
}

// Members whose first argument is an effect code.
template <typename I, typename Call>
com::HResult OnEffect(I& self, Args args, std::size_t count, Call call) {
    // The count includes the effect code and has to match exactly: 1 for GetEffect, 2 for
    // SetEffect. With a count of at least 1, this check also guards the read of args[0].
    if (args.size() != count) return com::DISP_E_BADPARAMCOUNT;
    std::int32_t effect = 0;
    if (!Int(args[0], effect)) return com::DISP_E_TYPEMISMATCH;
    return call(self, effect);
}

// The value type is spelled out because it cannot be deduced from the lambda.
template <typename D> com::HResult GetName(D& s, Args, com::Variant* r) {
    return Out<D, std::u16string>(s, r, [](D& o, std::u16string* v) { return o.GetName(v); });
}
// A name passed in another variant type is converted to text first; whether it is a valid
// identifier is decided later, in PutModelName.
template <typename D> com::HResult PutName(D& s, Args a, com::Variant*) {
    com::Variant text;
    if (a.size() != 1) return com::DISP_E_BADPARAMCOUNT;
    if (com::Failed(com::ChangeType(a[0], com::VarType::Bstr, text)))
        return com::DISP_E_TYPEMISMATCH;
    return s.PutName(text.Text());
}
template <typename D> com::HResult GetEffect(D& s, Args a, com::Variant* r) {
    return OnEffect(s, a, 1, [r](D& o, std::int32_t e) {
        // The member refuses a null out pointer, while r may be null here, so the value goes
        // through a local.
        com::Variant value;
        const com::HResult hr = o.GetEffect(e, &value);
        if (com::Succeeded(hr) && r) *r = value;
        return hr;
    });
}
template <typename D> com::HResult SetEffect(D& s, Args a, com::Variant*) {
    // The captured span still views the host's arguments, which is enough because the call
    // finishes before this returns. OnEffect has confirmed two arguments by the time a[1] is read.
    return OnEffect(s, a, 2, [a](D& o, std::int32_t e) { return o.SetEffect(e, a[1]); });
}
template <typename D> com::HResult RemoveEffect(D& s, Args a, com::Variant*) {
    return OnEffect(s, a, 1, [](D& o, std::int32_t e) { return o.RemoveEffect(e); });
}
template <typename D> com::HResult IsEffectSet(D& s, Args a, com::Variant* r) {
    return OnEffect(s, a, 1, [r](D& o, std::int32_t e) {
        std::int16_t set = 0;
        const com::HResult hr = o.IsEffectSet(e, &set);
        // The member answers with -1 or 0; the host gets a Boolean variant instead of the number.
        if (com::Succeeded(hr) && r) *r = com::Variant::Boolean(set != 0);
        return hr;
    });
}
template <typename D> com::HResult Delete(D& s, Args, com::Variant*) {
    return s.Delete();
}

} // namespace dispatch

// Rows for the dispatch table of a class D, to be expanded inside the table's braces. The Name row
// leaves the method slot null and gives a getter and a setter, while the other rows give a method.
// A class with more members can add rows after a comma.
#define VESK_CVO_MODEL_MEMBERS(D)                                                                  \
    {u"Name", nullptr, dispatch::GetName<D>, dispatch::PutName<D>},                                \
        {u"GetEffect", dispatch::GetEffect<D>}, {u"SetEffect", dispatch::SetEffect<D>},            \
        {u"RemoveEffect", dispatch::RemoveEffect<D>}, {u"IsEffectSet", dispatch::IsEffectSet<D>},  \
    {                                                                                              \
        u"Delete", dispatch::Delete<D>                                                             \
    }

// Each member works on the result of Live(), never directly on the stored handle. SetEffect is
// left to the derived class, because a kind may need its own handling: the flag model writes its
// shift in pairs. The derived class also supplies the dispatch table.
template <typename Derived, typename Iface>
class ModelObject
    : public com::DispatchObject<Derived, Iface, com::IDispatch, com::SupportsErrorInfoFor<Iface>> {
  public:
    // The kind is kept by reference and must outlive the object, as a namespace-scope constant
    // does. A null model is accepted and makes an empty object whose calls report not found.
    ModelObject(const ModelKind& kind, void* model) : kind_(kind), model_(model) {}

    com::HResult GetName(std::u16string* out) override { return GetModelName(kind_, Live(), out); }
    com::HResult PutName(std::u16string_view name) override {
        return PutModelName(kind_, Live(), name);
    }
    com::HResult GetEffect(std::int32_t effect, com::Variant* out) override {
        return GetEffectOn(Family(), Finder(), effect, out);
    }
    com::HResult RemoveEffect(std::int32_t effect) override {
        return RemoveEffectOn(Family(), Finder(), effect);
    }
    com::HResult IsEffectSet(std::int32_t effect, std::int16_t* out) override {
        return IsEffectSetOn(Family(), Finder(), effect, out);
    }
    // The stored handle is not cleared. Once the engine no longer holds the model, Live() gives
    // null, so a second Delete and later calls report not found.
    com::HResult Delete() override {
        void* model = Live();
        if (!model) return NotFound();
        DeleteModel(kind_, model);
        return com::S_OK;
    }

  protected:
    void* Live() const { return LiveModel(kind_, model_); }
    com::HResult NotFound() const { return ReportError(kind_.clsid, kind_.notFound); }
    EffectFamily Family() const { return {kind_.clsid, kind_.effects}; }
    // The lambda captures this, so it must not outlive the object; the members here use it within
    // a single call. Liveness is checked when it runs, not when it is made.
    FindEffectTarget Finder() const {
        return [this]() {
            void* model = Live();
            if (!model) return EffectReach::Fail(kind_.notFound);
            // Error 0 tells the effect functions that the target can be used.
            return EffectReach{0, {kind_.target, model}};
        };
    }
    const ModelKind& Kind() const { return kind_; }

  private:
    const ModelKind& kind_;
    // Held without ownership: destroying this object leaves the engine model in place, and only
    // Delete removes it.
    void* model_;
};

} // namespace vesk::cvo
