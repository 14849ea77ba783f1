// The device dispatch layer: the drawing primitives and attribute setters every drawing goes
// through, handed to the one installed device. With no device installed they draw nothing.
#pragma once

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

enum class DeviceDraw {
    Polyline,
    Markers,
    Polygon,
    Text,
    Rectangle,
    Circle,
    OpenArc,
    ClosedArc,
};

enum class DeviceSet {
    LineColor,
    LineStyle,
    LineWidth,
    MarkerColor,
    MarkerType,
    MarkerSize,
    FillColor,
    FillStyle,
    HatchIndex,
    TextColor,
    TextSize,
    TextFont,
    TextOrientation,
    TextAlignment,
    CharSpacing,
    CharExpansion,
    TextPath,
    TextPrecision,
};

// What a device implements: each primitive gets the item to draw and the placement transform;
// each setter its integer or double value (orientation: the base direction's two doubles,
// alignment: the horizontal and vertical integers).
struct DrawingDevice {
    virtual ~DrawingDevice() = default;
    virtual void Draw(DeviceDraw what, const Record* item, const PlacementTransform& t) = 0;
    virtual void Set(DeviceSet what, int i1, int i2, double d1, double d2) = 0;
};

// Installs the device that the operations below reach (null: none); returns the previous one.
DrawingDevice* InstallDrawingDevice(DrawingDevice* device);

void DrawPolyline(const Record* item, const PlacementTransform& t);
void DrawMarkers(const Record* item, const PlacementTransform& t);
void DrawPolygon(const Record* item, const PlacementTransform& t);
void DrawTextItem(const Record* item, const PlacementTransform& t);
void DrawRectangle(const Record* item, const PlacementTransform& t);
void DrawCircle(const Record* item, const PlacementTransform& t);
void DrawOpenArc(const Record* item, const PlacementTransform& t);
void DrawClosedArc(const Record* item, const PlacementTransform& t);

// The colour setters ignore an index outside 0..255.
void SetLineColor(int index);
void SetLineStyle(int style);
void SetLineWidth(double width);
void SetMarkerColor(int index);
void SetMarkerType(int type);
void SetMarkerSize(double size);
void SetFillColor(int index);
void SetFillStyle(int style);
void SetHatchIndex(int index);
void SetCurrentTextColor(int index);
void SetTextSize(double size);
void SetTextFont(int font);
// The base direction, carried by the placement's linear part.
void SetTextOrientation(double x, double y, const PlacementTransform& t);
void SetTextAlignment(int horizontal, int vertical);
void SetCharSpacing(double spacing);
void SetCharExpansion(double expansion);
void SetTextPath(int path);
void SetTextPrecision(int precision);

} // namespace vesk
