/*
 * Gives the PostScript entry points empty bodies, so a drawing sent through them produces no
 * output and leaves no state behind.
 */
#include "display/devices/postscript_device.h"

namespace vesk {

// The space is not looked at, so null is accepted, and a begin without its end has no effect.
void BeginPostscriptDrawing(Record*) {}
void EndPostscriptDrawing(Record*) {}
// The box, the area and the sizes are dropped here, so no later call can depend on them.
void SetPostscriptDeviceTransform(const double*, const double*, int, int, int, int, int, int) {}

// The primitives read neither the record nor the transform, so their order does not matter.
void WritePostscriptPolyline(const Record*, const PlacementTransform&) {}
void WritePostscriptPointChain(const Record*, const PlacementTransform&) {}
void WritePostscriptMarkers(const Record*, const PlacementTransform&) {}
void WritePostscriptPolygon(const Record*, const PlacementTransform&) {}
void WritePostscriptText(const Record*, const PlacementTransform&) {}
void WritePostscriptLabel(const Record*, const PlacementTransform&) {}
void WritePostscriptRectangle(const Record*, const PlacementTransform&) {}
void WritePostscriptCircle(const Record*, const PlacementTransform&) {}
void WritePostscriptOpenArc(const Record*, const PlacementTransform&) {}
void WritePostscriptClosedArc(const Record*, const PlacementTransform&) {}
void WritePostscriptAttachPointMarker(const Record*, const PlacementTransform&) {}
void WritePostscriptConnectionPointMarker(const Record*, const PlacementTransform&) {}
void WritePostscriptPolePointMarker(const Record*, const PlacementTransform&) {}
void WritePostscriptIntermediatePointMarker(const Record*, const PlacementTransform&) {}

} // namespace vesk
