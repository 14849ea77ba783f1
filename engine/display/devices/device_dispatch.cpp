#include "display/devices/device_dispatch.h"

namespace vesk {
namespace {

DrawingDevice*& Installed() {
    static DrawingDevice* device = nullptr;
    return device;
}

void Draw(DeviceDraw what, const Record* item, const PlacementTransform& t) {
    if (DrawingDevice* d = Installed()) d->Draw(what, item, t);
}

void Set(DeviceSet what, int i1, int i2 = 0, double d1 = 0, double d2 = 0) {
    if (DrawingDevice* d = Installed()) d->Set(what, i1, i2, d1, d2);
}

void SetDouble(DeviceSet what, double value) {
    Set(what, 0, 0, value);
}

void SetColour(DeviceSet what, int index) {
    if (index >= 0 && index <= 255) Set(what, index);
}

} // namespace

DrawingDevice* InstallDrawingDevice(DrawingDevice* device) {
    DrawingDevice* previous = Installed();
    Installed() = device;
    return previous;
}

void DrawPolyline(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::Polyline, item, t);
}
void DrawMarkers(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::Markers, item, t);
}
void DrawPolygon(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::Polygon, item, t);
}
void DrawTextItem(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::Text, item, t);
}
void DrawRectangle(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::Rectangle, item, t);
}
void DrawCircle(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::Circle, item, t);
}
void DrawOpenArc(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::OpenArc, item, t);
}
void DrawClosedArc(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::ClosedArc, item, t);
}

void SetLineColor(int index) {
    SetColour(DeviceSet::LineColor, index);
}
void SetLineStyle(int style) {
    Set(DeviceSet::LineStyle, style);
}
void SetLineWidth(double width) {
    SetDouble(DeviceSet::LineWidth, width);
}
void SetMarkerColor(int index) {
    SetColour(DeviceSet::MarkerColor, index);
}
void SetMarkerType(int type) {
    Set(DeviceSet::MarkerType, type);
}
void SetMarkerSize(double size) {
    SetDouble(DeviceSet::MarkerSize, size);
}
void SetFillColor(int index) {
    SetColour(DeviceSet::FillColor, index);
}
void SetFillStyle(int style) {
    Set(DeviceSet::FillStyle, style);
}
void SetHatchIndex(int index) {
    Set(DeviceSet::HatchIndex, index);
}
void SetCurrentTextColor(int index) {
    SetColour(DeviceSet::TextColor, index);
}
void SetTextSize(double size) {
    SetDouble(DeviceSet::TextSize, size);
}
void SetTextFont(int font) {
    Set(DeviceSet::TextFont, font);
}
void SetTextOrientation(double x, double y, const PlacementTransform& t) {
    const Point origin = TransformPoint(0, 0, t);
    const Point tip = TransformPoint(x, y, t);
    Set(DeviceSet::TextOrientation, 0, 0, tip.x - origin.x, tip.y - origin.y);
}
void SetTextAlignment(int horizontal, int vertical) {
    Set(DeviceSet::TextAlignment, horizontal, vertical);
}
void SetCharSpacing(double spacing) {
    SetDouble(DeviceSet::CharSpacing, spacing);
}
void SetCharExpansion(double expansion) {
    SetDouble(DeviceSet::CharExpansion, expansion);
}
void SetTextPath(int path) {
    Set(DeviceSet::TextPath, path);
}
void SetTextPrecision(int precision) {
    Set(DeviceSet::TextPrecision, precision);
}

} // namespace vesk
