// The PostScript device as the dispatch layer reaches it. Until PostScript files are written
// the primitives write nothing; the setters keep the value in the shared block, which the
// device reads when it writes.
#pragma once

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

void BeginPostscriptDrawing(Record* space);
void EndPostscriptDrawing(Record* space);
void SetPostscriptDeviceTransform(const double box[4], const double area[4], int x, int y,
                                  int width, int height, int number, int background);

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
