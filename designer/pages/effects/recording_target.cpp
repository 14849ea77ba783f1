/*
 * Logs changes to a wrapped target as short text lines while forwarding them. The log is held by
 * reference, so the caller's vector must outlive the recorder.
 */
#include "designer/pages/effects/recording_target.h"

#include "designer/pages/effects/effect_labels.h"
#include "platform/text/utf.h"

namespace vesk::designer::pages::effects {

std::string DescribeValue(const com::Variant& value) {
    switch (value.Type()) {
    case com::VarType::Bstr:
        return "BSTR \"" + text::ToUtf8(value.Text()) + "\"";
    case com::VarType::I2:
        return "I2 " + std::to_string(value.IntegerValue());
    case com::VarType::I4:
        return "I4 " + std::to_string(value.IntegerValue());
    case com::VarType::R8:
        return "R8 " + text::ToUtf8(ValueText(value));
    default:
        // Other types are logged by their type number alone, without the value.
        return "type " + std::to_string(static_cast<int>(value.Type()));
    }
}

void RecordingTarget::Set(std::int32_t effect, const com::Variant& value) {
    // Logged before the call is forwarded, so a Set that throws still leaves its entry.
    log_.push_back("Set(" + std::to_string(effect) + ", " + DescribeValue(value) + ")");
    inner_->Set(effect, value);
}

bool RecordingTarget::Clear(std::int32_t effect) {
    const bool changed = inner_->Clear(effect);
    // Logged afterwards, because only the inner target knows whether clearing changed anything.
    if (changed) log_.push_back("Clear(" + std::to_string(effect) + ")");
    return changed;
}

} // namespace vesk::designer::pages::effects
