// The device dispatch layer: the drawing primitives and attribute setters every drawing goes
// through, routed by the device selector to the window device (0), the PostScript device (1)
// or the vector-file device (2); the one block of current graphic attributes they all read;
// the device transform. A test device, when installed, takes every call instead.
#pragma once

#include <cstdint>
#include <string>

#include "graph/transform.h"
#include "platform/win/types.h"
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
    PointChainPolyline,
    LabelText,
    AttachPointMarker,
    ConnectionPointMarker,
    PolePointMarker,
    IntermediatePointMarker,
    WindowPolygon,
    SelectionHandles,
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
    TextBackground,
    TextSeparator,
    TextLineSpacing,
    MarkColor,
};

// What a test device implements: each primitive gets the item to draw and the placement
// transform; each setter its integer or double value (orientation: the base direction's two
// doubles, alignment: the horizontal and vertical integers).
struct DrawingDevice {
    virtual ~DrawingDevice() = default;
    virtual void Draw(DeviceDraw what, const Record* item, const PlacementTransform& t) = 0;
    virtual void Set(DeviceSet what, int i1, int i2, double d1, double d2) = 0;
    // The window polygon (with its placement) and the selection handles (with their mode).
    virtual void DrawPoints(DeviceDraw /*what*/, const Point* /*points*/, int /*count*/,
                            int /*mode*/, const PlacementTransform& /*t*/) {}
};

// Installs the test device that the operations below reach instead of the selected one (null:
// none); returns the previous one.
DrawingDevice* InstallDrawingDevice(DrawingDevice* device);

inline constexpr int kWindowDevice = 0;
inline constexpr int kPostscriptDevice = 1;
inline constexpr int kVectorFileDevice = 2;
int GetDeviceSelector();
// Any other value makes the selector-dependent operations do nothing.
void SetDeviceSelector(int selector);

// The current graphic attributes, in the order the devices read them.
struct GraphicAttributes {
    double lineWidth = 1.0;
    int lineColor = 0;
    int markerType = 1;
    double markerSize = 1.0;
    int markerColor = 0;
    int fillStyle = 0; // 0 hollow, 1 solid, 3 hatched, 4 empty
    int hatchIndex = 1;
    int fillColor = 0;
    double textSize = 1.0;
    int textColor = 0;
    double orientationX = 1.0, orientationY = 0.0;
    double textAngle = 0.0; // degrees, for the vector-file device
    int horizontal = 1;     // 1 left, 2 centre, 3 right
    int vertical = 4;       // 1 baseline, 2 top, 3 half, 4 bottom
    double charSpacing = 0.0;
    double charExpansion = 1.0;
    int textPath = 0;
    int textFont = 0;
    int textPrecision = 0;
    char16_t separator = 0;
    double interlineSpacing = 0.0;
    int markColor = 0;
    int textBackground = -2; // -1 the space's background, -2 none
    int lineStyle = 1;       // 1 solid, 2 dashed, 3 dotted, 4 dash-dot, 5 dash-dot-dot
};

// The engine-wide current block, and the defaults it is reset from.
GraphicAttributes& CurrentGraphicAttributes();
GraphicAttributes& DefaultGraphicAttributes();
// The default block from the engine defaults (and following them from now on), the current
// block from it, the selector to the window device.
void ResetGraphicAttributes();
void GetGraphicState(GraphicAttributes* out);
// Applies every field through the selected device's setters (null: the identity placement).
// The mark colour is not applied.
void SetGraphicState(const GraphicAttributes& block, const PlacementTransform* t);

// World to device units of the space being drawn.
const PlacementTransform& GetDeviceTransform();
void SetDeviceTransform(const PlacementTransform& t);

// An engine window to create, or a host window to adopt, under a reference number.
struct DeviceWindowRequest {
    double box[4] = {};                          // projection box: xmin, xmax, ymin, ymax
    double area[4] = {0, 1, 0, 1};               // effective display area
    int x = 0, y = 0, width = 100, height = 100; // client position and size
    std::u16string title;
    bool adopting = false; // adopt the host window `adopt` (0 names none) instead of creating one
    win::Hwnd adopt = 0;
    int number = 0;
    int background = 7;
    win::Hwnd parent = 0; // the host window to create a child window of
};
// The window device creates or adopts the window (nothing when the number already has one);
// false when nothing could be created or the window to adopt is not a live host window (or
// is an engine window already). The PostScript device takes the projection for its page.
bool CreateDeviceWindow(const DeviceWindowRequest& request);

void BeginDeviceDrawing(Record* space);
void EndDeviceDrawing(Record* space);
// A header for the record on the vector-file device; 0 elsewhere. A graphic object's NUM
// takes the result.
int BeginDeviceObject(Record* record);
void EndDeviceObject(Record* record);

void DrawPolyline(const Record* item, const PlacementTransform& t);
void DrawPointChainPolyline(const Record* item, const PlacementTransform& t);
void DrawMarkers(const Record* item, const PlacementTransform& t);
void DrawPolygon(const Record* item, const PlacementTransform& t);
void DrawTextItem(const Record* item, const PlacementTransform& t);
void DrawLabelText(const Record* label, const PlacementTransform& t);
void DrawRectangle(const Record* item, const PlacementTransform& t);
void DrawCircle(const Record* item, const PlacementTransform& t);
void DrawOpenArc(const Record* item, const PlacementTransform& t);
void DrawClosedArc(const Record* item, const PlacementTransform& t);
void DrawAttachPointMarker(const Record* point, const PlacementTransform& t);
void DrawConnectionPointMarker(const Record* point, const PlacementTransform& t);
void DrawPolePointMarker(const Record* point, const PlacementTransform& t);
void DrawIntermediatePointMarker(const Record* point, const PlacementTransform& t);
// Window device only.
void DrawWindowPolygon(const Point* points, int count, const PlacementTransform& t);
void DrawSelectionHandles(int mode, int count, const Point* points);
void ExtendRefreshArea(double x1, double y1, double x2, double y2);

// The colour setters ignore an index outside 0..255, the text background one outside -2..255.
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
void SetTextBackgroundColor(int index);
void SetTextSize(double size);
void SetTextFont(int font);
// The base direction, carried by the placement's linear part.
void SetTextOrientation(double x, double y, const PlacementTransform& t);
void SetTextAlignment(int horizontal, int vertical);
void SetCharSpacing(double spacing);
void SetCharExpansion(double expansion);
void SetTextPath(int path);
void SetTextPrecision(int precision);
void SetTextSeparator(char16_t separator);
void SetTextLineSpacing(double spacing);
void SetMarkColor(int index);

} // namespace vesk
