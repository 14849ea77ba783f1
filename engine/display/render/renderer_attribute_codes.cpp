// One attribute entry code as the current attribute of the devices, with the lock that keeps
// the symbol's own item for it off.
#include <cmath>

#include "display/devices/device_dispatch.h"
#include "display/render/renderer.h"
#include "vesk/codes.h"

namespace vesk {

// Maps one attribute entry code to one setter of the device layer and returns the lock that
// belongs to it; the comma operator makes the setter run before the lock is returned. Integer
// attributes read i and real ones read d, so a caller can pass both values of an entry without
// knowing which one counts. Callers OR the result into their locks, so the 0 of an unlisted code,
// a frame code for example, leaves them as they were.
AttributeLocks SetAttributeByCode(int code, int i, double d, const PlacementTransform& t) {
    switch (code) {
    case FLineColor:
        return SetLineColor(i), kOverrideLineColor;
    case FLineStyle:
        return SetLineStyle(i), kOverrideLineType;
    case FLineWidth:
        return SetLineWidth(d), kOverrideLineWidth;
    case FMarkerColor:
        return SetMarkerColor(i), kOverrideMarkerColor;
    case FMarkerStyle:
        return SetMarkerType(i), kOverrideMarkerType;
    case FMarkerSize:
        return SetMarkerSize(d), kOverrideMarkerSize;
    case FFillColor:
        return SetFillColor(i), kOverrideFillColor;
    case FFillStyle:
        return SetFillStyle(i), kOverrideInteriorStyle;
    case FHatchIndex:
        return SetHatchIndex(i), kOverrideHatchIndex;
    case FTextColor:
        return SetCurrentTextColor(i), kOverrideTextColor;
    case FTextSize:
        return SetTextSize(d), kOverrideCharHeight;
    case FTextFont:
        return SetTextFont(i), kOverrideTextFont;
    case FTextAngle: {
        const double a = d * kDegreesToRadians;
        // The angle becomes a direction vector: 90 degrees gives about (0, 1), 180 about (-1, 0).
        return SetTextOrientation(std::cos(a), std::sin(a), t), kOverrideCharOrientation;
    }
    case FTextPrecision:
        return SetTextPrecision(i), kOverrideTextPrecision;
    case FCharExpansion:
        return SetCharExpansion(d), kOverrideCharExpansion;
    case FTextAlignment:
        // Two alignment values share one integer as decimal digits: 23 is passed on as 2 and 3.
        return SetTextAlignment(i / 10, i % 10), kOverrideTextAlignment;
    case FCharSpacing:
        return SetCharSpacing(d), kOverrideCharSpacing;
    case FTextPath:
        return SetTextPath(i), kOverrideTextPath;
    case FSeparator:
        return SetTextSeparator(static_cast<char16_t>(i)), kOverrideSeparator;
    case FInterlineSpacing:
        return SetTextLineSpacing(d), kOverrideLineSpacing;
    default:
        return 0;
    }
}

} // namespace vesk
