// What flag and pattern model objects share: the engine model they hold, checked live before
// every call, its name, and the effect family on it.
#pragma once

#include "automation/effect_table.h"
#include "cvo/errors.h"
#include "cvo/models.h"
#include "graphic_effects.h"
#include "platform/com/error_info.h"

#include <string>

namespace vesk::cvo {

// The engine side of one kind of model.
struct ModelKind {
    com::Guid clsid;
    std::int32_t notFound; // message number
    int engineType;        // the engine's object type code of the kind
    EffectTargetKind target;
    EffectSet effects;
};

// The engine model if it is still there, else null: a deleted model's handle is never used.
void* LiveModel(const ModelKind& kind, void* model);
com::HResult GetModelName(const ModelKind& kind, void* model, std::u16string* out);
com::HResult PutModelName(const ModelKind& kind, void* model, std::u16string_view name);
void DeleteModel(const ModelKind& kind, void* model);

template <typename Derived, typename Iface>
class ModelObject : public com::Object<Derived, Iface, com::SupportsErrorInfoFor<Iface>> {
  public:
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
    FindEffectTarget Finder() const {
        return [this]() {
            void* model = Live();
            if (!model) return EffectReach::Fail(kind_.notFound);
            return EffectReach{0, {kind_.target, model}};
        };
    }
    const ModelKind& Kind() const { return kind_; }

  private:
    const ModelKind& kind_;
    void* model_;
};

} // namespace vesk::cvo
