/*
 * Passes a tool's stored preferences on to the object or drawing item it has just made. Each apply
 * function walks a list of codes, looks each one up for the tool's bit, and makes one attribute
 * call per value found, so codes without a preference leave the new object or item as it was
 * created.
 */
#include "display/tools/creation_preferences.h"

#include "display/tools/tool_preferences.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Calls set with the preference's value as the C type of its kind; nothing for a code the tool
// has no value of.
template <class Set> void WithToolPreference(int bit, int code, Set&& set) {
    // The callback is generic because the value's C type must survive up to the attribute call.
    FEventParameter v{};
    if (!FindToolPreference(bit, code, &v)) return;
    switch (v.kind) {
    case F_EVENT_INT:
        return set(v.integer);
    case F_EVENT_DOUBLE:
        return set(v.real);
    case F_EVENT_STRING:
        return set(v.text);
    case F_EVENT_OBJECT:
        return set(v.object);
    case F_EVENT_CHAR:
        // The mask keeps the character in 0..65535, so a stored -1 is passed as 65535.
        return set(static_cast<int>(v.shortValue & 0xFFFFu));
    default:
        return;
    }
}

} // namespace

// The bound is repeated in the header; a list shorter than it would be padded with zeros, which
// would then be looked up as codes.
const int kObjectPreferenceCodes[28] = {
    FDetectability, FVisibility,    FHighlighting, FPriority,   FSelectability, FMobility,
    FResizing,      FSymbol,        FRotation,     FSymmetry,   FXYScaling,     FXScaling,
    FYScaling,      FFillColor,     FFillStyle,    FHatchIndex, FLineColor,     FLineStyle,
    FLineWidth,     FTextColor,     FTextSize,     FTextFont,   FTextAngle,     FTextPrecision,
    FCharExpansion, FTextAlignment, FCharSpacing,  FTextPath};

const int kRerouterPreferenceCodes[13] = {
    FDetectability, FVisibility, FHighlighting, FPriority,  FSelectability, FMobility, FResizing,
    FFillColor,     FFillStyle,  FHatchIndex,   FLineColor, FLineStyle,     FLineWidth};

void ApplyObjectPreferences(int bit, void* object, std::span<const int> codes) {
    for (const int code : codes)
        WithToolPreference(bit, code,
                           [&](auto value) { FSetObjectAttribute(object, code, value, 0); });
}

void ApplyItemPreferences(int bit, void* drawing, int item, std::span<const int> codes) {
    for (const int code : codes)
        WithToolPreference(bit, code, [&](auto value) {
            FSetDrawingItemAttribute(drawing, item, code, value, 0);
        });
}

// A preference held as another kind of value also gives null.
void* ToolPreferenceObject(int bit, int code) {
    FEventParameter v{};
    return FindToolPreference(bit, code, &v) && v.kind == F_EVENT_OBJECT ? v.object : nullptr;
}

} // namespace vesk
