// The vector-file device as the dispatch layer reaches it: each drawing call becomes records of
// a vector picture (big-endian words and single-precision reals), preceded by the attributes
// that changed since they were last written. The setters keep their value in the current block
// (the character spacing and expansion are ignored), and each object header gets the next
// number of the picture.
#pragma once

#include <string>

#include "display/devices/device_dispatch.h"

namespace vesk {

// Where the records go while the device is selected; null writes nothing.
void SetVectorFileOutput(std::string* out);

// The text angle in degrees of an up vector: straight up 90, straight down -90, nothing 0,
// else the vector's direction in [0, 360).
double VectorFileTextAngle(double x, double y);

void BeginVectorFileDrawing(Record* space);
void EndVectorFileDrawing(Record* space);
int WriteVectorFileObjectHeader(Record* record);
void SetVectorFileGraphicState(const GraphicAttributes& block, const PlacementTransform* t);

void SetVectorFileLineColor(int index);
void SetVectorFileLineStyle(int style);
void SetVectorFileLineWidth(double width);
void SetVectorFileMarkerColor(int index);
void SetVectorFileMarkerType(int type);
void SetVectorFileMarkerSize(double size);
void SetVectorFileFillColor(int index);
void SetVectorFileFillStyle(int style);
void SetVectorFileHatchIndex(int index);
void SetVectorFileTextColor(int index);
void SetVectorFileTextBackground(int index);
void SetVectorFileTextSize(double size);
void SetVectorFileTextFont(int font);
// The angle in degrees.
void SetVectorFileTextOrientation(double angle);
void SetVectorFileTextAlignment(int horizontal, int vertical);
void SetVectorFileTextPrecision(int precision);
void SetVectorFileTextPath(int path);
void SetVectorFileTextSeparator(char16_t separator);
void SetVectorFileLineSpacing(double spacing);
void IgnoreVectorFileCharExpansion(double value);
void IgnoreVectorFileCharSpacing(double value);

void SkipVectorFileMarkers(const Record* item, const PlacementTransform& t);
void WriteVectorFileArc(const Record* item, const PlacementTransform& t);
void WriteVectorFileClosedArc(const Record* item, const PlacementTransform& t);
void WriteVectorFileCircle(const Record* item, const PlacementTransform& t);
void WriteVectorFilePolygon(const Record* item, const PlacementTransform& t);
void WriteVectorFilePolyline(const Record* item, const PlacementTransform& t);
void WriteVectorFilePointChain(const Record* item, const PlacementTransform& t);
void WriteVectorFileRectangle(const Record* item, const PlacementTransform& t);
void WriteVectorFileText(const Record* item, const PlacementTransform& t);
void WriteVectorFileLabel(const Record* label, const PlacementTransform& t);

} // namespace vesk
