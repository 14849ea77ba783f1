#include "display/devices/vector_file_device.h"

namespace vesk {
namespace {

int g_object_number = 0;

GraphicAttributes& Block() {
    return CurrentGraphicAttributes();
}

} // namespace

void BeginVectorFileDrawing(Record*) {
    g_object_number = 0;
}
void EndVectorFileDrawing(Record*) {}

int WriteVectorFileObjectHeader(Record*) {
    return ++g_object_number;
}

void SetVectorFileGraphicState(const GraphicAttributes& block, const PlacementTransform*) {
    Block() = block;
}

void SetVectorFileLineColor(int index) {
    Block().lineColor = index;
}
void SetVectorFileLineStyle(int style) {
    Block().lineStyle = style;
}
void SetVectorFileLineWidth(double width) {
    Block().lineWidth = width;
}
void SetVectorFileMarkerColor(int index) {
    Block().markerColor = index;
}
void SetVectorFileMarkerType(int type) {
    Block().markerType = type;
}
void SetVectorFileMarkerSize(double size) {
    Block().markerSize = size;
}
void SetVectorFileFillColor(int index) {
    Block().fillColor = index;
}
void SetVectorFileFillStyle(int style) {
    Block().fillStyle = style;
}
void SetVectorFileHatchIndex(int index) {
    Block().hatchIndex = index;
}
void SetVectorFileTextColor(int index) {
    Block().textColor = index;
}
void SetVectorFileTextBackground(int index) {
    Block().textBackground = index;
}
void SetVectorFileTextSize(double size) {
    Block().textSize = size;
}
void SetVectorFileTextFont(int font) {
    Block().textFont = font;
}
void SetVectorFileTextOrientation(double angle) {
    Block().textAngle = angle;
}
void SetVectorFileTextAlignment(int horizontal, int vertical) {
    Block().horizontal = horizontal;
    Block().vertical = vertical;
}
void SetVectorFileTextPrecision(int precision) {
    Block().textPrecision = precision;
}
void SetVectorFileTextPath(int path) {
    Block().textPath = path;
}
void SetVectorFileTextSeparator(char16_t separator) {
    Block().separator = separator;
}
void SetVectorFileLineSpacing(double spacing) {
    Block().interlineSpacing = spacing;
}
void IgnoreVectorFileCharExpansion(double) {}
void IgnoreVectorFileCharSpacing(double) {}

void SkipVectorFileMarkers(const Record*, const PlacementTransform&) {}
void WriteVectorFileArc(const Record*, const PlacementTransform&) {}
void WriteVectorFileClosedArc(const Record*, const PlacementTransform&) {}
void WriteVectorFileCircle(const Record*, const PlacementTransform&) {}
void WriteVectorFilePolygon(const Record*, const PlacementTransform&) {}
void WriteVectorFilePolyline(const Record*, const PlacementTransform&) {}
void WriteVectorFilePointChain(const Record*, const PlacementTransform&) {}
void WriteVectorFileRectangle(const Record*, const PlacementTransform&) {}
void WriteVectorFileText(const Record*, const PlacementTransform&) {}
void WriteVectorFileLabel(const Record*, const PlacementTransform&) {}

} // namespace vesk
