/*
 * Hides the engine's separate flag and pattern calls behind functions that choose by the kind's
 * target. Callers pass their stored handle through LiveModel first and hand the result on; the
 * name functions report a null as not found, whereas deletion expects a live model.
 */
#include "model_object.h"

#include "objectmodel/schema/names.h"
#include "vesk/vesk.h"

namespace vesk::cvo {
namespace {

constexpr std::int32_t kInvalidIdentifier = 1321;

int Read(const ModelKind& kind, void* model, int code, FEventParameter& value) {
    // Set beforehand so that a read the engine leaves unanswered is not taken for a value.
    value.kind = -1;
    return kind.target == EffectTargetKind::FlagModel
               ? FGetFlagModelAttribute(model, code, &value)
               : FGetPatternModelAttribute(model, code, &value);
}

} // namespace

// A handle that now belongs to an object of another type gives null as well, since the type code
// has to match the kind.
void* LiveModel(const ModelKind& kind, void* model) {
    // The engine answers 0 for a handle it no longer holds; nothing is probed.
    return model && FGetObjectType(model) == kind.engineType ? model : nullptr;
}

com::HResult GetModelName(const ModelKind& kind, void* model, std::u16string* out) {
    if (!out) return com::E_POINTER;
    if (!model) return ReportError(kind.clsid, kind.notFound);
    FEventParameter value{};
    Read(kind, model, FObjectName, value);
    *out = TextOfValue(value);
    return com::S_OK;
}

com::HResult PutModelName(const ModelKind& kind, void* model, std::u16string_view name) {
    if (!model) return ReportError(kind.clsid, kind.notFound);
    // The model is checked first, so a bad name on a deleted model reports the missing model.
    if (!schema::IsValidModelName(name)) return ReportError(kind.clsid, kInvalidIdentifier);
    // A view need not end in a null character; the copy supplies one and lives until the engine
    // call returns.
    const std::u16string text(name);
    const auto* chars = reinterpret_cast<const FChar*>(text.c_str());
    if (kind.target == EffectTargetKind::FlagModel)
        FSetFlagModelAttribute(model, FObjectName, chars, 0);
    else
        FSetPatternModelAttribute(model, FObjectName, chars, 0);
    return com::S_OK;
}

// There is no null check here: the model must come from LiveModel and be non-null.
void DeleteModel(const ModelKind& kind, void* model) {
    if (kind.target == EffectTargetKind::FlagModel)
        FDeleteFlagModel(model);
    else
        FDeletePatternModel(model);
}

} // namespace vesk::cvo
