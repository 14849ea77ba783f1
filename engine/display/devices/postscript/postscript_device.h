// The PostScript device as the dispatch layer reaches it. While a PostScript file is written
// (device selector 1), each primitive is written as PostScript text for every print window
// (window number 0) of the space being written, in that window's page coordinates; the
// setters keep their value in the shared block, which the device reads when it writes.
#pragma once

#include <string>
#include <vector>

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

struct PsPoint {
    int x = 0, y = 0;
};

// The device's engine-wide state; one file is written at a time.
struct PostscriptDeviceState {
    Record* space = nullptr;    // the space being written
    std::string* out = nullptr; // the text of the file being written
    std::vector<PsPoint> points;
    // Device window (xmin, xmax, ymin, ymax; all 0: none), viewport as fractions of the
    // device, origin and size in points, the clip rectangle in device units.
    double window[4] = {};
    double viewport[4] = {0, 1, 0, 1};
    int originX = 0, originY = 0;
    int width = 0, height = 0;
    int clip[4] = {};
};

PostscriptDeviceState& PostscriptDevice();

void BeginPostscriptDrawing(Record* space);
void EndPostscriptDrawing(Record* space);
void SetPostscriptDeviceTransform(const double box[4], const double area[4], int x, int y,
                                  int width, int height, int number, int background);

// The page mapping of a print window (A, B, C, D) from the space's transformation slot and
// the stored device settings; also records the device's clip rectangle.
void ComputePostscriptPageMapping(Record* space, Record* printWindow);
// World points to device points of the window, truncated toward zero, in the point buffer.
const PsPoint* MapPostscriptPoints(const Record* window, const Point* points, int count);
// Count 0 frees the buffer; a larger count than it holds replaces it.
void ReservePostscriptPointBuffer(int count);

// Fill styles other than 0, 1, 3 and 4 are stored as 0.
int PostscriptFillStyle(int style);

void WritePostscriptPolyline(const Record* item, const PlacementTransform& t);
void WritePostscriptPointChain(const Record* item, const PlacementTransform& t);
void WritePostscriptMarkers(const Record* item, const PlacementTransform& t);
void WritePostscriptPolygon(const Record* item, const PlacementTransform& t);
void WritePostscriptText(const Record* item, const PlacementTransform& t);
void WritePostscriptLabel(const Record* label, const PlacementTransform& t);
void WritePostscriptRectangle(const Record* item, const PlacementTransform& t);
void WritePostscriptCircle(const Record* item, const PlacementTransform& t);
void WritePostscriptOpenArc(const Record* item, const PlacementTransform& t);
void WritePostscriptClosedArc(const Record* item, const PlacementTransform& t);
void WritePostscriptAttachPointMarker(const Record* point, const PlacementTransform& t);
void WritePostscriptConnectionPointMarker(const Record* point, const PlacementTransform& t);
void WritePostscriptPolePointMarker(const Record* point, const PlacementTransform& t);
void WritePostscriptIntermediatePointMarker(const Record* point, const PlacementTransform& t);

} // namespace vesk
