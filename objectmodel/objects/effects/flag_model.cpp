// The flag model object. The engine keeps a flag's shift as two pairs (distance and angle,
// x and y); hosts set each number alone, so the other of its pair is read and written back.
#include "model_object.h"
#include "models.h"
#include "vesk/vesk.h"

#include <new>

namespace vesk::cvo {
namespace {

constexpr std::int32_t kShiftDistance = 1094;
constexpr std::int32_t kShiftAngle = 1095;
constexpr std::int32_t kTypeAndValueIncompatible = 1224;

const ModelKind kFlagModel{kCvFlagModelClass, 1263, F_FLAG_MODEL_TYPE, EffectTargetKind::FlagModel,
                           EffectSet::FlagModel};

struct ShiftPair {
    std::int32_t first, second; // the automation codes, in the engine's order
    std::int32_t engineCode;
    double firstDefault, secondDefault;
};
constexpr ShiftPair kPolar{kShiftDistance, kShiftAngle, FPolarShift, 1.0, 0.0};
constexpr ShiftPair kCartesian{FXShift, FYShift, FXYShift, 1.0, 1.0};

double ReadReal(void* model, std::int32_t code, double fallback) {
    FEventParameter value{};
    value.kind = -1;
    FGetFlagModelAttribute(model, code, &value);
    return value.kind == 2 ? value.real : fallback;
}

// The engine reads a model without a shift as a zero shift; the other number of a pair then
// takes its default, so that setting one number alone gives a visible shift.
double OtherOfPair(void* model, std::int32_t code, double fallback) {
    const bool shifted =
        ReadReal(model, FXShift, 0.0) != 0.0 || ReadReal(model, FYShift, 0.0) != 0.0;
    return shifted ? ReadReal(model, code, fallback) : fallback;
}

class CvFlagModel final : public ModelObject<CvFlagModel, ICvFlagModel> {
  public:
    explicit CvFlagModel(void* model) : ModelObject(kFlagModel, model) {}

    static const com::DispatchTable<CvFlagModel>& Table() {
        static const com::DispatchTable<CvFlagModel> table = {VESK_CVO_MODEL_MEMBERS(CvFlagModel)};
        return table;
    }

    com::HResult SetEffect(std::int32_t effect, const com::Variant& value) override {
        const ShiftPair* pair = effect == kShiftDistance || effect == kShiftAngle ? &kPolar
                                : effect == FXShift || effect == FYShift          ? &kCartesian
                                                                                  : nullptr;
        if (!pair) return SetEffectOn(Family(), Finder(), effect, value);
        void* model = Live();
        if (!model) return NotFound();
        com::Variant real;
        if (com::Failed(com::ChangeType(value, com::VarType::R8, real)))
            return ReportError(kCvFlagModelClass, kTypeAndValueIncompatible);
        double first = real.RealValue();
        double second = first;
        if (effect == pair->first)
            second = OtherOfPair(model, pair->second, pair->secondDefault);
        else
            first = OtherOfPair(model, pair->first, pair->firstDefault);
        FSetFlagModelAttribute(model, pair->engineCode, first, second, 0);
        return com::S_OK;
    }
};

} // namespace

com::Ptr<ICvFlagModel> NewFlagModelObject(void* engineModel) {
    if (!engineModel) return nullptr;
    return com::Make<CvFlagModel>(engineModel);
}

com::IUnknown* NewEmptyFlagModel() {
    return static_cast<ICvFlagModel*>(new (std::nothrow) CvFlagModel(nullptr));
}

} // namespace vesk::cvo
