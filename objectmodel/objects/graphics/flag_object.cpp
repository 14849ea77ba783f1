// CvFlag and CvPole: a flag of a flag model on a graphic, found again on every call through the
// graphic and the model; the pole that joins it to its graphic.
#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "graphic_factories.h"
#include "graphic_members.h"
#include "graphics_layers.h"
#include "own_effects.h"
#include "vesk/vesk.h"

#include <array>

namespace vesk::cvo {
namespace {

using com::HResult;
namespace docs = documents;

// Gives hosts a flag and its pole as objects that look up their engine counterparts before using
// them. CvFlag keeps the graphic and flag model objects, and Find turns them into engine pointers
// by type and name, so an engine flag pointer lives for one call only. GetPole goes from the flag
// to a CvPole, which keeps raw engine pointers and has Target compare them with what the engine
// reports now. Both classes expose Owner, which hands their current target to the shared effect
// members. After Delete the flag object is empty and its members answer their not-found errors.
constexpr int kPoleFlagEnd = 2042, kPoleObjectEnd = 2043;

class CvPole final
    : public OwnEffectMembers<CvPole, com::DispatchObject<CvPole, ICvPole, com::IDispatch,
                                                          com::SupportsErrorInfoFor<ICvPole>>> {
  public:
    static constexpr const com::Guid& kClass = kCvPoleClass;
    static constexpr std::int32_t kNotFound = 1272;

    CvPole(void* pole, void* model, void* object) : pole_(pole), model_(model), object_(object) {}

    EffectOwner Owner() const { return {kClass, kNotFound, Target()}; }
    // The pole while its flag still stands; found again, never followed blindly.
    void* Target() const {
        // The null test comes first so that an empty pole, made with three null pointers, never
        // reaches the engine. The flag must be there before the engine is asked for its pole.
        if (pole_ == nullptr || FGetObjectFlag(object_, model_) == nullptr) return nullptr;
        // The stored pointer is compared and not followed: if the flag was deleted and made again
        // with a different pole, this object answers 1272 and does not switch to the new one.
        return FGetObjectPole(model_, object_) == pole_ ? pole_ : nullptr;
    }

    HResult GetOriginPoint(ICvView* view, ICvPoint** out) override {
        return EndPoint(view, kPoleObjectEnd, out);
    }
    HResult GetExtremityPoint(ICvView* view, ICvPoint** out) override {
        return EndPoint(view, kPoleFlagEnd, out);
    }

    static const com::DispatchTable<CvPole>& Table() {
        static const com::DispatchTable<CvPole> table{
            std::initializer_list<com::DispatchMember<CvPole>>{}};
        return table;
    }

  private:
    HResult EndPoint(ICvView* view, int end, ICvPoint** out) {
        if (out == nullptr) return com::E_POINTER;
        void* pole = Target();
        if (pole == nullptr) return graphic::Fail(kClass, kNotFound);
        // Without a view the first space showing the pole's net is used. A view that has no space
        // gives 1255 and does not fall back to that first space.
        void* space = view != nullptr ? SpaceOfView(view) : FirstSpaceOf(pole);
        if (space == nullptr) return graphic::Fail(kClass, 1255);
        std::array<double, 2> xy{};
        FGetPoleEndpointXY(space, pole, end, xy.data());
        *out = NewPointObject(xy[0], xy[1]).Detach();
        return com::S_OK;
    }

    void* pole_;
    void* model_;
    void* object_;
};

class CvFlag final
    : public OwnEffectMembers<CvFlag, com::DispatchObject<CvFlag, ICvFlag, com::IDispatch,
                                                          com::SupportsErrorInfoFor<ICvFlag>>> {
  public:
    static constexpr const com::Guid& kClass = kCvFlagClass;
    static constexpr std::int32_t kNotFound = 1264;

    CvFlag(com::Ptr<ICvGraphic> graphic, com::Ptr<ICvFlagModel> model)
        : graphic_(std::move(graphic)), model_(std::move(model)) {}

    EffectOwner Owner() const { return {kClass, kNotFound, Target()}; }
    // The engine flag of the model on the graphic; null when any of them is gone.
    void* Target() const {
        void* object = nullptr;
        void* model = nullptr;
        // Only the flag is wanted here; object and model are there because Find fills them on the
        // way.
        return Find(object, model);
    }

    HResult GetFlagModel(ICvFlagModel** out) override {
        if (out == nullptr) return com::E_POINTER;
        // Tests only the kept model object, not the engine, so a flag already gone from the engine
        // still hands out its model.
        if (!model_) return graphic::Fail(kClass, 1263);
        *out = com::Ptr<ICvFlagModel>(model_).Detach();
        return com::S_OK;
    }
    HResult GetX(double* out) override { return Coordinate(1168, out); }
    HResult GetY(double* out) override { return Coordinate(1169, out); }
    HResult GetGraphic(ICvGraphic** out) override {
        if (out == nullptr) return com::E_POINTER;
        if (!graphic_) return graphic::Fail(kClass, 1265);
        *out = com::Ptr<ICvGraphic>(graphic_).Detach();
        return com::S_OK;
    }
    HResult GetPole(ICvPole** out) override {
        if (out == nullptr) return com::E_POINTER;
        void* object = nullptr;
        void* model = nullptr;
        void* flag = Find(object, model);
        if (flag == nullptr) return graphic::Fail(kClass, kNotFound);
        // The pole is looked up with the model and object that the flag itself reports, which
        // replace the ones Find got by name. If the engine answers null for the pole, the CvPole
        // is still made and its members answer 1272.
        model = FGetFlagModel(flag);
        object = FGetFlagObject(flag);
        *out = com::Ptr<ICvPole>(com::Make<CvPole>(FGetObjectPole(model, object), model, object))
                   .Detach();
        return com::S_OK;
    }
    HResult Move(double x, double y, std::int32_t moveMode) override {
        void* flag = Target();
        if (flag == nullptr) return graphic::Fail(kClass, kNotFound);
        FMoveFlag(flag, x, y, FMoveMode, moveMode, 0);
        return com::S_OK;
    }
    HResult Delete() override {
        void* flag = Target();
        if (flag == nullptr) return graphic::Fail(kClass, kNotFound);
        // The flag is asked for its model and object as the arguments are evaluated, so before the
        // deletion; flag must not be used after this line.
        FDeleteFlag(FGetFlagModel(flag), FGetFlagObject(flag));
        // Dropping both references makes Find return null at once, so a second Delete or Move
        // answers 1264 even if a new flag of the same model is put on the graphic.
        graphic_.Reset();
        model_.Reset();
        return com::S_OK;
    }

    static const com::DispatchTable<CvFlag>& Table() {
        static const com::DispatchTable<CvFlag> table = {
            {u"Graphic", nullptr, &GraphicMember},
            {u"FlagModel", nullptr, &ModelMember},
        };
        return table;
    }

  private:
    // Fills object and model on the way to the flag and returns null as soon as a link is missing.
    // Either may be left null or unset then, so callers rely on the result alone.
    void* Find(void*& object, void*& model) const {
        if (!graphic_ || !model_) return nullptr;
        const std::optional<GraphicIdentity> id = IdentityOf(graphic_.Get());
        // A graphic without an identity or without an engine object leaves null here, which is
        // tested together with the model below.
        object = id ? id->FindEngineObject() : nullptr;
        const std::optional<std::u16string> name = NameOf(model_.Get());
        model = name ? docs::FindByName(F_FLAG_MODEL_TYPE, *name) : nullptr;
        if (object == nullptr || model == nullptr) return nullptr;
        return FGetObjectFlag(object, model);
    }
    HResult Coordinate(int code, double* out) {
        if (out == nullptr) return com::E_POINTER;
        void* flag = Target();
        if (flag == nullptr) return graphic::Fail(kClass, kNotFound);
        *out = RealAttribute(flag, code).value_or(0.0);
        return com::S_OK;
    }
    static HResult GraphicMember(CvFlag& self, std::span<const com::Variant>, com::Variant* r) {
        // Unlike GetGraphic, the dispatch member does not fail on an empty flag: it passes the
        // kept pointer on, null or not, and answers S_OK. A null r is accepted and skipped.
        if (r) *r = com::Variant::Dispatch(com::Ptr<com::IUnknown>(self.graphic_));
        return com::S_OK;
    }
    static HResult ModelMember(CvFlag& self, std::span<const com::Variant>, com::Variant* r) {
        if (r) *r = com::Variant::Dispatch(com::Ptr<com::IUnknown>(self.model_));
        return com::S_OK;
    }

    com::Ptr<ICvGraphic> graphic_;
    com::Ptr<ICvFlagModel> model_;
};

} // namespace

com::Ptr<ICvFlag> MakeFlag(com::Ptr<ICvGraphic> graphic, com::Ptr<ICvFlagModel> model) {
    return com::Ptr<ICvFlag>(com::Make<CvFlag>(std::move(graphic), std::move(model)));
}

com::Ptr<ICvFlag> FlagOfEngineFlag(void* engineObject, void* engineFlag) {
    if (engineObject == nullptr || engineFlag == nullptr) return nullptr;
    com::Ptr<ICvGraphic> graphic = GraphicOfEngineObject(engineObject);
    // The model comes from the engine flag, while the graphic comes from the object the caller
    // passed; the flag is not checked to be on that object.
    com::Ptr<ICvFlagModel> model = FlagModelObjectOf(FGetFlagModel(engineFlag));
    if (!graphic || !model) return nullptr;
    return MakeFlag(std::move(graphic), std::move(model));
}

com::IUnknown* NewEmptyFlag() {
    // With both pointers null, Find stops at its first test, so no engine call is made for this
    // object.
    return static_cast<ICvFlag*>(new (std::nothrow) CvFlag(nullptr, nullptr));
}

com::IUnknown* NewEmptyPole() {
    return static_cast<ICvPole*>(new (std::nothrow) CvPole(nullptr, nullptr, nullptr));
}

} // namespace vesk::cvo
