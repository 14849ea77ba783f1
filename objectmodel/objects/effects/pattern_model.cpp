// The pattern model object. The engine takes a pattern's positioning as one attribute per mode
// carrying that mode's numbers; hosts set the mode and each number alone, so every change
// rewrites the mode's attribute from the state read back from the engine.
#include "model_object.h"
#include "models.h"
#include "vesk/vesk.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace vesk::cvo {
namespace {

// Answers what type a pattern model has and sets its positioning in the engine. SetEffect converts
// the host's value, reads the whole positioning back with ReadPositioning, changes one number and
// lets Write send the mode's attribute with each number that mode carries. kModes ties a mode to
// its engine code and to the numbers it carries, and both SetEffect and Write branch on that. The
// positioning lives in the engine alone, in a local copy for the length of one call. Effects other
// than the four positioning codes go to SetEffectOn.
constexpr std::int32_t kPositioningMode = 1087;
constexpr std::int32_t kMaxItems = 1088;
constexpr std::int32_t kSpacing = 1089;
constexpr std::int32_t kPatternShiftDistance = 1094;
constexpr std::int32_t kPatternText = 1109;
constexpr std::int32_t kPatternSymbol = 1021;
constexpr std::int32_t kInvalidPositioningMode = 1223;
constexpr std::int32_t kPatternTypeAndValueIncompatible = 1224;

const ModelKind kPatternModel{kCvPatternModelClass, 1222, F_PATTERN_MODEL_TYPE,
                              EffectTargetKind::PatternModel, EffectSet::PatternModel};

// Which numbers a mode's attribute carries.
enum class Carries { Nothing, ItemsAndSpacing, SpacingAndShift };

// A row joins the mode number that hosts set and ReadPositioning gets back to the engine attribute
// that Write sets for it.
struct Mode {
    std::int32_t mode;
    std::int32_t engineCode;
    Carries carries;
};
constexpr Mode kModes[] = {
    {2047, FExtremity, Carries::Nothing},
    {2048, FOrigin, Carries::Nothing},
    {2067, FSegmentRelativeSpacing, Carries::ItemsAndSpacing},
    {2095, FRelativeSpacing, Carries::ItemsAndSpacing},
    {2068, FAbsoluteSpacing, Carries::SpacingAndShift},
    {2069, FSegmentAbsoluteSpacing, Carries::SpacingAndShift},
    {2096, FPatternWidthSpacing, Carries::SpacingAndShift},
};

// Null means the number has no row in the table; SetEffect answers that differently for each
// effect.
const Mode* ModeOf(std::int32_t mode) {
    const auto* it = std::find_if(std::begin(kModes), std::end(kModes),
                                  [mode](const Mode& m) { return m.mode == mode; });
    return it == std::end(kModes) ? nullptr : it;
}

// Starting values for whatever the engine does not answer: a model without positioning counts as
// mode 2048 with one item, spacing 0.5 and shift 1000.
struct Positioning {
    std::int32_t mode = 2048;
    std::int32_t maxItems = 1;
    double spacing = 0.5;
    double shift = 1000.0;
};

// Keeps the default when the model has no value of the code's kind.
template <typename T> void Read(void* model, std::int32_t code, T& out) {
    FEventParameter v{};
    // -1 stands for no answer: if the engine leaves v alone, both kind tests below fail and out
    // keeps its default.
    v.kind = -1;
    FGetPatternModelAttribute(model, code, &v);
    // Kinds must match exactly: an integer answer (kind 1) to a double is ignored, not widened.
    if constexpr (std::is_same_v<T, double>) {
        if (v.kind == 2) out = v.real;
    } else {
        if (v.kind == 1) out = v.integer;
    }
}

Positioning ReadPositioning(void* model) {
    Positioning p;
    Read(model, kPositioningMode, p.mode);
    Read(model, kMaxItems, p.maxItems);
    Read(model, kSpacing, p.spacing);
    Read(model, kPatternShiftDistance, p.shift);
    return p;
}

void Write(void* model, const Mode& m, const Positioning& p) {
    switch (m.carries) {
    case Carries::Nothing:
        FSetPatternModelAttribute(model, m.engineCode, 0);
        break;
    case Carries::ItemsAndSpacing:
        // If a host sets spacing 2.0 while the engine holds mode 2067 and 3 items, this sends
        // FSegmentRelativeSpacing with 3 and 2.0, so the item count survives the change.
        FSetPatternModelAttribute(model, m.engineCode, static_cast<int>(p.maxItems), p.spacing, 0);
        break;
    case Carries::SpacingAndShift:
        FSetPatternModelAttribute(model, m.engineCode, p.spacing, p.shift, 0);
        break;
    }
}

class CvPatternModel final : public ModelObject<CvPatternModel, ICvPatternModel> {
  public:
    explicit CvPatternModel(void* model) : ModelObject(kPatternModel, model) {}

    static const com::DispatchTable<CvPatternModel>& Table() {
        static const com::DispatchTable<CvPatternModel> table = {
            VESK_CVO_MODEL_MEMBERS(CvPatternModel),
            {u"Type", nullptr,
             [](CvPatternModel& s, dispatch::Args, com::Variant* r) {
                 return dispatch::Out<CvPatternModel, std::int32_t>(
                     s, r, [](CvPatternModel& o, std::int32_t* v) { return o.GetType(v); });
             }},
        };
        return table;
    }

    com::HResult GetType(std::int32_t* out) override {
        if (!out) return com::E_POINTER;
        void* model = Live();
        if (!model) return NotFound();
        FEventParameter v{};
        v.kind = -1;
        // Any kind but -1 means the model has a text attribute, which gives 1109; otherwise the
        // answer is 1021.
        FGetPatternModelAttribute(model, kPatternText, &v);
        *out = v.kind != -1 ? kPatternText : kPatternSymbol;
        return com::S_OK;
    }

    com::HResult SetEffect(std::int32_t effect, const com::Variant& value) override {
        if (effect != kPositioningMode && effect != kMaxItems && effect != kSpacing &&
            effect != kPatternShiftDistance)
            return SetEffectOn(Family(), Finder(), effect, value);
        void* model = Live();
        if (!model) return NotFound();
        const bool integer = effect == kPositioningMode || effect == kMaxItems;
        com::Variant v;
        // Mode and item count become whole numbers, spacing and shift become reals. A value that
        // cannot be converted ends with 1224 before the positioning is read.
        if (com::Failed(com::ChangeType(value, integer ? com::VarType::I4 : com::VarType::R8, v)))
            return Fail(kPatternTypeAndValueIncompatible);
        Positioning p = ReadPositioning(model);
        const Mode* current = ModeOf(p.mode);
        switch (effect) {
        case kPositioningMode: {
            // An unknown mode is no positioning at all: nothing to write.
            const Mode* next = ModeOf(static_cast<std::int32_t>(v.IntegerValue()));
            // The numbers read under the old mode go along: a change from 2067 to 2095 keeps both
            // item count and spacing.
            if (next) Write(model, *next, p);
            return com::S_OK;
        }
        case kMaxItems:
            p.maxItems = static_cast<std::int32_t>(v.IntegerValue());
            // A mode without an item count has no attribute to hold the number, so it is dropped
            // with S_OK and not kept for a later mode change.
            if (current && current->carries == Carries::ItemsAndSpacing) Write(model, *current, p);
            return com::S_OK;
        case kSpacing:
            // Of the cases here, only spacing reports a current mode that has no row; item count
            // and shift pass over it with S_OK.
            if (!current) return Fail(kInvalidPositioningMode);
            p.spacing = v.RealValue();
            if (current->carries != Carries::Nothing) Write(model, *current, p);
            return com::S_OK;
        default: // the shift distance
            p.shift = v.RealValue();
            if (current && current->carries == Carries::SpacingAndShift) Write(model, *current, p);
            return com::S_OK;
        }
    }

  private:
    static com::HResult Fail(std::int32_t number) {
        // The text is dereferenced without a test, so number must be one that OwnMessageText has a
        // text for.
        return ReportErrorText(kCvPatternModelClass, *OwnMessageText(number));
    }
};

} // namespace

com::Ptr<ICvPatternModel> NewPatternModelObject(void* engineModel) {
    if (!engineModel) return nullptr;
    return com::Make<CvPatternModel>(engineModel);
}

com::IUnknown* NewEmptyPatternModel() {
    // The cast selects the ICvPatternModel base as the way to IUnknown; a null from the nothrow
    // new stays null.
    return static_cast<ICvPatternModel*>(new (std::nothrow) CvPatternModel(nullptr));
}

} // namespace vesk::cvo
