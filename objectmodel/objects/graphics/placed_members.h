// What nodes and drawings share: position, own and current effects, sub-symbol effects, ports,
// recorded position and rotation, restoring, master and slaves. The two classes differ in
// their identity, their "not found" error and a few tests, which Placed carries.
#pragma once

#include "graphic_members.h"
#include "own_effects.h"

namespace vesk::cvo::placed {

using com::HResult;

struct Placed {
    const GraphicIdentity& id;
    const com::Guid& clsid;
    std::int32_t notFound; // 1252 node, 1254 drawing
    bool drawing;

    HResult Fail(std::int32_t number) const { return graphic::Fail(clsid, number); }
    EffectOwner Owner() const { return {clsid, notFound, id.FindEngineObject()}; }
    // The engine object, or the "not found" error.
    HResult Find(void*& object) const;
};

HResult Coordinate(const Placed& p, int code, double* out);
HResult PortPosition(const Placed& p, ICvView* view, std::int32_t numPort, std::int32_t type,
                     ICvPoint** point, VariantBool* found);
HResult GetInitialPosition(const Placed& p, ICvPoint** out);
HResult PutInitialPosition(const Placed& p, ICvPoint* point);
HResult GetInitialRotation(const Placed& p, double* out);
HResult PutInitialRotation(const Placed& p, double angle);
HResult Restore(const Placed& p, std::int32_t modeIfNotSet, std::int32_t modeIfSet);
HResult GetMaster(const Placed& p, ICvGraphic** out);
HResult PutMaster(const Placed& p, ICvGraphic* master);
HResult Slaves(const Placed& p, ICvGraphics** out);
HResult AddSlave(const Placed& p, ICvGraphic* slave);
HResult RemoveSlave(const Placed& p, ICvGraphic* slave);

// The members of ICvNode and ICvDrawing beyond identity and moves, forwarded to the functions
// above. Derived gives Placement().
template <typename Derived, typename Base> class PlacedClass : public Base {
  public:
    using Base::Base;

    HResult GetX(double* out) override { return Coordinate(P(), 1168, out); }
    HResult GetY(double* out) override { return Coordinate(P(), 1169, out); }
    HResult GetEffect(std::int32_t effect, com::Variant* out) override {
        return GetOwnEffect(P().Owner(), effect, out);
    }
    HResult SetEffect(std::int32_t effect, const com::Variant& value) override {
        return SetOwnEffect(P().Owner(), effect, value);
    }
    HResult RemoveEffect(std::int32_t effect) override {
        return RemoveOwnEffect(P().Owner(), effect);
    }
    HResult IsEffectSet(std::int32_t effect, VariantBool* out) override {
        return IsOwnEffectSet(P().Owner(), effect, out);
    }
    HResult SetSubSymbolEffect(std::u16string_view subName, std::int32_t effect,
                               const com::Variant& value) override {
        return SetOwnEffect(P().Owner(), effect, value, subName);
    }
    // An empty sub-symbol name changes nothing.
    HResult RemoveSubSymbolEffect(std::u16string_view subName, std::int32_t effect) override {
        const EffectOwner owner = P().Owner();
        if (subName.empty() && owner.target != nullptr) return com::S_OK;
        return RemoveOwnEffect(owner, effect, subName);
    }
    HResult GetPortPosition(ICvView* view, std::int32_t numPort, std::int32_t type,
                            ICvPoint** point, VariantBool* found) override {
        return PortPosition(P(), view, numPort, type, point, found);
    }
    HResult GetInitialPosition(ICvPoint** out) override {
        return placed::GetInitialPosition(P(), out);
    }
    HResult PutRefInitialPosition(ICvPoint* point) override {
        return PutInitialPosition(P(), point);
    }
    HResult GetInitialRotation(double* out) override {
        return placed::GetInitialRotation(P(), out);
    }
    HResult PutInitialRotation(double angle) override {
        return placed::PutInitialRotation(P(), angle);
    }
    HResult RestoreInitialPosition(std::int32_t modeIfNotSet, std::int32_t modeIfSet) override {
        return Restore(P(), modeIfNotSet, modeIfSet);
    }
    HResult GetGraphicMaster(ICvGraphic** out) override { return GetMaster(P(), out); }
    HResult PutRefGraphicMaster(ICvGraphic* master) override { return PutMaster(P(), master); }
    HResult GetGraphicSlaves(ICvGraphics** out) override { return Slaves(P(), out); }
    HResult AddGraphicSlave(ICvGraphic* slave) override { return AddSlave(P(), slave); }
    HResult RemoveGraphicSlave(ICvGraphic* slave) override { return RemoveSlave(P(), slave); }
    HResult GetCurrentEffect(std::int32_t effect, com::Variant* out) override {
        return GetOwnEffect(P().Owner(), effect, out, EffectTargetKind::CurrentValue);
    }

  protected:
    Placed P() const { return static_cast<const Derived*>(this)->Placement(); }
};

} // namespace vesk::cvo::placed
