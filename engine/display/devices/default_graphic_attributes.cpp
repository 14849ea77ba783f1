// The default block of graphic attributes is the engine's default text, line, marker and fill
// settings: loaded when the devices start, and kept up with every later change of those
// settings, from FSetVeskDefault or the parameter file.
#include "display/devices/default_graphic_attributes.h"

#include "display/devices/device_dispatch.h"
#include "graph/open/engine_defaults.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

struct IntField {
    int code;
    int GraphicAttributes::*field;
};
struct DoubleField {
    int code;
    double GraphicAttributes::*field;
};

constexpr IntField kIntFields[] = {
    {FLineColor, &GraphicAttributes::lineColor},
    {FLineStyle, &GraphicAttributes::lineStyle},
    {FMarkerColor, &GraphicAttributes::markerColor},
    {FMarkerStyle, &GraphicAttributes::markerType},
    {FFillColor, &GraphicAttributes::fillColor},
    {FFillStyle, &GraphicAttributes::fillStyle},
    {FHatchIndex, &GraphicAttributes::hatchIndex},
    {FTextColor, &GraphicAttributes::textColor},
    {FTextFont, &GraphicAttributes::textFont},
    {FTextPrecision, &GraphicAttributes::textPrecision},
    {FTextPath, &GraphicAttributes::textPath},
};

constexpr DoubleField kDoubleFields[] = {
    {FLineWidth, &GraphicAttributes::lineWidth},
    {FMarkerSize, &GraphicAttributes::markerSize},
    {FTextSize, &GraphicAttributes::textSize},
    {FCharExpansion, &GraphicAttributes::charExpansion},
    {FCharSpacing, &GraphicAttributes::charSpacing},
    {FInterlineSpacing, &GraphicAttributes::interlineSpacing},
};

// The settings kept in their own form: the angle as a direction, the alignment as two parts.
constexpr int kOtherCodes[] = {FTextAngle, FTextAlignment, FSeparator};

void Reload(int /*code*/) {
    const GraphicAttributes& d = DefaultGraphicAttributes();
    DefaultGraphicAttributes() = EngineDefaultGraphicAttributes(d.markColor, d.textBackground);
}

} // namespace

GraphicAttributes EngineDefaultGraphicAttributes(int markColor, int textBackground) {
    GraphicAttributes b;
    for (const IntField& f : kIntFields)
        b.*f.field = DefaultInt(f.code);
    for (const DoubleField& f : kDoubleFields)
        b.*f.field = DefaultDouble(f.code);
    const DefaultValue& direction = DefaultValueOf(*FindDefaultRow(FTextAngle));
    b.orientationX = direction.d[0];
    b.orientationY = direction.d[1];
    b.textAngle = DefaultTextAngleDegrees();
    const DefaultValue& alignment = DefaultValueOf(*FindDefaultRow(FTextAlignment));
    b.horizontal = alignment.i[0];
    b.vertical = alignment.i[1];
    b.separator = static_cast<char16_t>(DefaultInt(FSeparator));
    b.markColor = markColor;
    b.textBackground = textBackground;
    return b;
}

void FollowEngineDefaults() {
    for (const IntField& f : kIntFields)
        SetDefaultObserver(f.code, &Reload);
    for (const DoubleField& f : kDoubleFields)
        SetDefaultObserver(f.code, &Reload);
    for (int code : kOtherCodes)
        SetDefaultObserver(code, &Reload);
    const GraphicAttributes fresh;
    DefaultGraphicAttributes() =
        EngineDefaultGraphicAttributes(fresh.markColor, fresh.textBackground);
}

} // namespace vesk
