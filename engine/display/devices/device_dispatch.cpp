/*
 * Routes drawing calls and attribute changes to one of three output devices, window, PostScript or
 * vector file, picked by a shared selector. An installed test device takes precedence for
 * primitives and single attribute setters, while windows and the begin and end of drawing still
 * follow the selector. Window and PostScript output share the current attribute block; the
 * vector-file device is given values through its own setters. ResetGraphicAttributes loads the
 * default block, copies it to the current one and returns the selector and transform to their
 * starting values.
 */
#include "display/devices/device_dispatch.h"

#include <cmath>

#include "display/devices/default_graphic_attributes.h"
#include "display/devices/postscript/postscript_device.h"
#include "display/devices/vector_file_device.h"
#include "display/devices/window/window_device.h"
#include "store/store.h"

namespace vesk {
namespace {

using Primitive = void (*)(const Record*, const PlacementTransform&);

// Null means that the selector decides. The pointer is only stored and never deleted here, so the
// device must outlive its installation.
DrawingDevice*& Installed() {
    static DrawingDevice* device = nullptr;
    return device;
}

int g_selector = kWindowDevice;
PlacementTransform g_device_transform;

GraphicAttributes& Block() {
    return CurrentGraphicAttributes();
}

// The primitive of each device; null where the device draws nothing.
void Draw(DeviceDraw what, const Record* item, const PlacementTransform& t, Primitive window,
          Primitive postscript, Primitive vectorFile) {
    // An installed device gets every primitive, even those for which the selected device has no
    // function, so it sees calls that would otherwise draw nothing.
    if (DrawingDevice* d = Installed()) {
        d->Draw(what, item, t);
        return;
    }
    // A selector that matches none of the three devices ends in null and draws nothing, without an
    // error.
    const Primitive p = g_selector == kWindowDevice       ? window
                        : g_selector == kPostscriptDevice ? postscript
                        : g_selector == kVectorFileDevice ? vectorFile
                                                          : nullptr;
    if (p != nullptr) p(item, t);
}

// Hands the value to an installed test device; true when one took it.
bool ToTestDevice(DeviceSet what, int i1, int i2 = 0, double d1 = 0, double d2 = 0) {
    // Setters with a real value leave the two integers at 0 and pass it as d1. The result tells
    // the caller that the normal dispatch must be skipped; storing the value in the block remains
    // the caller's task.
    DrawingDevice* d = Installed();
    if (d != nullptr) d->Set(what, i1, i2, d1, d2);
    return d != nullptr;
}

// The bounds match the 256 entries of the colour table. Setters that use this drop a bad index
// silently and keep the earlier colour.
bool IsColour(int index) {
    return index >= 0 && index <= 255;
}

// An integer setter whose value the window and PostScript devices keep in the block and the
// vector-file device stores through its own operation.
template <class T, class Field, class VectorFile>
void Store(DeviceSet what, T value, Field field, VectorFile vectorFile) {
    // The block is written as well as the test device, so code that reads the current attributes
    // sees the same value in a test as on the window.
    if (ToTestDevice(what, static_cast<int>(value))) {
        Block().*field = value;
        return;
    }
    // Under the vector-file device the block is not written here; the value goes to that device's
    // function alone.
    if (g_selector == kWindowDevice || g_selector == kPostscriptDevice)
        Block().*field = value;
    else if (g_selector == kVectorFileDevice)
        vectorFile(value);
}

// An integer setter with a GDI setting on the window device.
template <class T, class Field>
void StoreOrWindow(DeviceSet what, T value, Field field, void (*window)(T), void (*vectorFile)(T)) {
    // Differs from Store only on the window device, where the value goes through a window function
    // instead of straight into the block.
    if (ToTestDevice(what, static_cast<int>(value))) {
        Block().*field = value;
        return;
    }
    if (g_selector == kWindowDevice)
        window(value);
    else if (g_selector == kPostscriptDevice)
        Block().*field = value;
    else if (g_selector == kVectorFileDevice)
        vectorFile(value);
}

// The functions from here to WindowStoreAlignment only write the block. They stand beside the
// WindowSet functions so that SetGraphicState can apply a whole block as one uniform list of
// calls.
void WindowStoreMarkerType(int v) {
    Block().markerType = v;
}
void WindowStoreMarkerSize(double v) {
    Block().markerSize = v;
}
void WindowStoreTextColor(int v) {
    Block().textColor = v;
}
void WindowStoreTextBackground(int v) {
    Block().textBackground = v;
}
void WindowStoreTextSize(double v) {
    Block().textSize = v;
}
void WindowStoreTextFont(int v) {
    Block().textFont = v;
}
void WindowStoreCharExpansion(double v) {
    Block().charExpansion = v;
}
void WindowStoreCharSpacing(double v) {
    Block().charSpacing = v;
}
void WindowStoreTextPath(int v) {
    Block().textPath = v;
}
void WindowStoreTextPrecision(int v) {
    Block().textPrecision = v;
}
void WindowStoreSeparator(char16_t v) {
    Block().separator = v;
}
void WindowStoreLineSpacing(double v) {
    Block().interlineSpacing = v;
}
void WindowStoreAlignment(int h, int v) {
    Block().horizontal = h;
    Block().vertical = v;
}

} // namespace

// Returns the device it replaces, so a caller can put that one back afterwards; passing null
// returns to dispatch by the selector.
DrawingDevice* InstallDrawingDevice(DrawingDevice* device) {
    DrawingDevice* previous = Installed();
    Installed() = device;
    return previous;
}

int GetDeviceSelector() {
    return g_selector;
}

void SetDeviceSelector(int selector) {
    // Takes effect from the next call on and moves nothing between devices: values given to the
    // vector-file device do not appear in the shared block, nor the other way round.
    g_selector = selector;
}

GraphicAttributes& CurrentGraphicAttributes() {
    // Built on first use with the initial values of GraphicAttributes; the engine defaults arrive
    // only with ResetGraphicAttributes.
    static GraphicAttributes block;
    return block;
}

GraphicAttributes& DefaultGraphicAttributes() {
    static GraphicAttributes block;
    return block;
}

void ResetGraphicAttributes() {
    // Must come before the copy, because it is what fills the default block from the engine
    // defaults. An installed test device stays installed through the reset.
    FollowEngineDefaults();
    CurrentGraphicAttributes() = DefaultGraphicAttributes();
    g_selector = kWindowDevice;
    g_device_transform = IdentityTransform();
}

void GetGraphicState(GraphicAttributes* out) {
    if (out != nullptr) *out = Block();
}

// Applies a whole block at once. A test device gets no Set call for it, unlike with the single
// setters, and the transform is not used in that case.
void SetGraphicState(const GraphicAttributes& b, const PlacementTransform* t) {
    if (Installed() != nullptr) {
        // A test device reads the block as it stands.
        const int mark = Block().markColor;
        Block() = b;
        Block().markColor = mark;
        return;
    }
    if (g_selector == kVectorFileDevice) {
        SetVectorFileGraphicState(b, t);
        return;
    }
    // Checked before any setter runs, so an unknown selector leaves the block untouched.
    if (g_selector != kWindowDevice && g_selector != kPostscriptDevice) return;
    // The PostScript device reads the shared block, so the window setters serve it too.
    WindowSetLineColor(b.lineColor);
    WindowSetLineStyle(b.lineStyle);
    WindowSetLineWidth(b.lineWidth);
    WindowSetMarkerColor(b.markerColor);
    WindowStoreMarkerType(b.markerType);
    WindowStoreMarkerSize(b.markerSize);
    WindowSetFillColor(b.fillColor);
    WindowSetFillStyle(b.fillStyle);
    WindowSetHatchIndex(b.hatchIndex);
    WindowStoreTextColor(b.textColor);
    WindowStoreTextBackground(b.textBackground);
    WindowStoreTextSize(b.textSize);
    WindowStoreTextFont(b.textFont);
    // Orientation is the one attribute here that depends on the placement, as text has to turn
    // with the item. A null transform counts as the identity, which leaves the direction as given.
    WindowSetTextOrientation(b.orientationX, b.orientationY,
                             t != nullptr ? *t : IdentityTransform());
    WindowStoreCharExpansion(b.charExpansion);
    WindowStoreAlignment(b.horizontal, b.vertical);
    WindowStoreCharSpacing(b.charSpacing);
    WindowStoreTextPath(b.textPath);
    WindowStoreTextPrecision(b.textPrecision);
    WindowStoreSeparator(b.separator);
    WindowStoreLineSpacing(b.interlineSpacing);
}

const PlacementTransform& GetDeviceTransform() {
    return g_device_transform;
}

void SetDeviceTransform(const PlacementTransform& t) {
    // Only kept for those who ask for it: the drawing functions below work with the transform
    // passed to them and do not read this one.
    g_device_transform = t;
}

// Only the window device can report failure. PostScript just records the placement for its later
// output, and with other selectors there is nothing to create, which counts as success.
bool CreateDeviceWindow(const DeviceWindowRequest& r) {
    switch (g_selector) {
    case kWindowDevice:
        return WindowCreateDeviceWindow(r);
    case kPostscriptDevice:
        SetPostscriptDeviceTransform(r.box, r.area, r.x, r.y, r.width, r.height, r.number,
                                     r.background);
        return true;
    default:
        return true;
    }
}

void BeginDeviceDrawing(Record* space) {
    switch (g_selector) {
    case kWindowDevice:
        // The current space is set before drawing begins, so it is already in place while
        // BeginWindowDrawing runs.
        SetCurrentDrawingSpace(space);
        BeginWindowDrawing(space);
        break;
    case kPostscriptDevice:
        BeginPostscriptDrawing(space);
        break;
    case kVectorFileDevice:
        BeginVectorFileDrawing(space);
        break;
    default:
        break;
    }
}

void EndDeviceDrawing(Record* space) {
    // Goes by the selector alone, so it must be the same as at BeginDeviceDrawing; a change in
    // between would end the drawing on a device that never began it.
    switch (g_selector) {
    case kWindowDevice:
        WindowEndDrawing(space);
        break;
    case kPostscriptDevice:
        EndPostscriptDrawing(space);
        break;
    case kVectorFileDevice:
        EndVectorFileDrawing(space);
        break;
    default:
        break;
    }
}

// Only the vector-file device numbers its objects. The number is stored in graphic records alone,
// and drawing on another device puts 0 there, which clears the number left by an earlier
// vector-file output.
int BeginDeviceObject(Record* record) {
    const int number = g_selector == kVectorFileDevice ? WriteVectorFileObjectHeader(record) : 0;
    if (record != nullptr && record->tag == T_OBJGRAPH) RecSetInt(record, A_OBJGRAPH_NUM, number);
    return number;
}

void EndDeviceObject(Record*) {}

// This and the following functions differ only in the kind reported to a test device and in the
// three primitives offered to Draw. A new primitive needs its own DeviceDraw value and one
// function, or null, for each device.
void DrawPolyline(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::Polyline, item, t, WindowDrawPolyline, WritePostscriptPolyline,
         WriteVectorFilePolyline);
}
void DrawPointChainPolyline(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::PointChainPolyline, item, t, WindowDrawPointChainPolyline,
         WritePostscriptPointChain, WriteVectorFilePointChain);
}
void DrawMarkers(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::Markers, item, t, WindowDrawMarkers, WritePostscriptMarkers,
         SkipVectorFileMarkers);
}
void DrawPolygon(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::Polygon, item, t, WindowDrawPolygon, WritePostscriptPolygon,
         WriteVectorFilePolygon);
}
void DrawTextItem(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::Text, item, t, WindowDrawTextItem, WritePostscriptText, WriteVectorFileText);
}
void DrawLabelText(const Record* label, const PlacementTransform& t) {
    Draw(DeviceDraw::LabelText, label, t, WindowDrawLabelText, WritePostscriptLabel,
         WriteVectorFileLabel);
}
void DrawRectangle(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::Rectangle, item, t, WindowDrawRectangle, WritePostscriptRectangle,
         WriteVectorFileRectangle);
}
void DrawCircle(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::Circle, item, t, WindowDrawCircle, WritePostscriptCircle,
         WriteVectorFileCircle);
}
void DrawOpenArc(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::OpenArc, item, t, WindowDrawOpenArc, WritePostscriptOpenArc,
         WriteVectorFileArc);
}
void DrawClosedArc(const Record* item, const PlacementTransform& t) {
    Draw(DeviceDraw::ClosedArc, item, t, WindowDrawClosedArc, WritePostscriptClosedArc,
         WriteVectorFileClosedArc);
}

// The window device has one marker function for all kinds of point, so a lambda without captures
// supplies the kind and still converts to the plain function pointer Draw expects. The null in
// last place means that these markers do not appear in vector files. The next three functions work
// alike.
void DrawAttachPointMarker(const Record* point, const PlacementTransform& t) {
    Draw(
        DeviceDraw::AttachPointMarker, point, t,
        [](const Record* p, const PlacementTransform& u) {
            WindowDrawPointMarker(kAttachPoint, p, u);
        },
        WritePostscriptAttachPointMarker, nullptr);
}
void DrawConnectionPointMarker(const Record* point, const PlacementTransform& t) {
    Draw(
        DeviceDraw::ConnectionPointMarker, point, t,
        [](const Record* p, const PlacementTransform& u) {
            WindowDrawPointMarker(kConnectionPoint, p, u);
        },
        WritePostscriptConnectionPointMarker, nullptr);
}
void DrawPolePointMarker(const Record* point, const PlacementTransform& t) {
    Draw(
        DeviceDraw::PolePointMarker, point, t,
        [](const Record* p, const PlacementTransform& u) {
            WindowDrawPointMarker(kPolePoint, p, u);
        },
        WritePostscriptPolePointMarker, nullptr);
}
void DrawIntermediatePointMarker(const Record* point, const PlacementTransform& t) {
    Draw(
        DeviceDraw::IntermediatePointMarker, point, t,
        [](const Record* p, const PlacementTransform& u) {
            WindowDrawPointMarker(kIntermediatePoint, p, u);
        },
        WritePostscriptIntermediatePointMarker, nullptr);
}

void DrawWindowPolygon(const Point* points, int count, const PlacementTransform& t) {
    // Window polygons exist only on the screen: PostScript and vector-file output skip them. The 0
    // fills the mode argument, which has a use only for selection handles.
    if (DrawingDevice* d = Installed())
        d->DrawPoints(DeviceDraw::WindowPolygon, points, count, 0, t);
    else if (g_selector == kWindowDevice)
        WindowDrawWindowPolygon(points, count, t);
}
void DrawSelectionHandles(int mode, int count, const Point* points) {
    // The handle points come without a transform, so a test device is given the identity.
    if (DrawingDevice* d = Installed())
        d->DrawPoints(DeviceDraw::SelectionHandles, points, count, mode, IdentityTransform());
    else if (g_selector == kWindowDevice)
        WindowDrawSelectionHandles(mode, count, points);
}
void ExtendRefreshArea(double x1, double y1, double x2, double y2) {
    // A test device is not told about refresh areas, and while one is installed the window's area
    // does not grow either.
    if (Installed() == nullptr && g_selector == kWindowDevice)
        WindowExtendRefreshArea(x1, y1, x2, y2);
}

void SetLineColor(int index) {
    if (IsColour(index))
        StoreOrWindow(DeviceSet::LineColor, index, &GraphicAttributes::lineColor,
                      WindowSetLineColor, SetVectorFileLineColor);
}
void SetLineStyle(int style) {
    StoreOrWindow(DeviceSet::LineStyle, style, &GraphicAttributes::lineStyle, WindowSetLineStyle,
                  SetVectorFileLineStyle);
}
void SetLineWidth(double width) {
    // Spelled out here because Store and StoreOrWindow hand their value over as an integer, which
    // would cut a width of 0.5 to 0.
    if (ToTestDevice(DeviceSet::LineWidth, 0, 0, width)) {
        Block().lineWidth = width;
        return;
    }
    if (g_selector == kWindowDevice)
        WindowSetLineWidth(width);
    else if (g_selector == kPostscriptDevice)
        Block().lineWidth = width;
    else if (g_selector == kVectorFileDevice)
        SetVectorFileLineWidth(width);
}
void SetMarkerColor(int index) {
    if (IsColour(index))
        StoreOrWindow(DeviceSet::MarkerColor, index, &GraphicAttributes::markerColor,
                      WindowSetMarkerColor, SetVectorFileMarkerColor);
}
void SetMarkerType(int type) {
    // Uses Store rather than StoreOrWindow, since on the window device the marker type is only a
    // value in the block.
    Store(DeviceSet::MarkerType, type, &GraphicAttributes::markerType, SetVectorFileMarkerType);
}
void SetMarkerSize(double size) {
    if (ToTestDevice(DeviceSet::MarkerSize, 0, 0, size)) {
        Block().markerSize = size;
        return;
    }
    if (g_selector == kWindowDevice || g_selector == kPostscriptDevice)
        Block().markerSize = size;
    else if (g_selector == kVectorFileDevice)
        SetVectorFileMarkerSize(size);
}
void SetFillColor(int index) {
    if (IsColour(index))
        StoreOrWindow(DeviceSet::FillColor, index, &GraphicAttributes::fillColor,
                      WindowSetFillColor, SetVectorFileFillColor);
}
void SetFillStyle(int style) {
    // The style is converted before it is stored, so the block holds the PostScript form. A test
    // device is left out of this and receives the style as the caller gave it.
    if (Installed() == nullptr && g_selector == kPostscriptDevice)
        style = PostscriptFillStyle(style);
    StoreOrWindow(DeviceSet::FillStyle, style, &GraphicAttributes::fillStyle, WindowSetFillStyle,
                  SetVectorFileFillStyle);
}
void SetHatchIndex(int index) {
    StoreOrWindow(DeviceSet::HatchIndex, index, &GraphicAttributes::hatchIndex, WindowSetHatchIndex,
                  SetVectorFileHatchIndex);
}
void SetCurrentTextColor(int index) {
    if (IsColour(index))
        Store(DeviceSet::TextColor, index, &GraphicAttributes::textColor, SetVectorFileTextColor);
}
void SetTextBackgroundColor(int index) {
    // Unlike the other colours, the background also accepts -1 and -2; anything lower or above 255
    // leaves the setting as it was.
    if (index < -2 || index > 255) return;
    if (ToTestDevice(DeviceSet::TextBackground, index)) {
        Block().textBackground = index;
        return;
    }
    if (g_selector == kWindowDevice)
        Block().textBackground = index;
    else if (g_selector == kVectorFileDevice)
        SetVectorFileTextBackground(index);
}
void SetTextSize(double size) {
    if (ToTestDevice(DeviceSet::TextSize, 0, 0, size)) {
        Block().textSize = size;
        return;
    }
    if (g_selector == kWindowDevice || g_selector == kPostscriptDevice)
        Block().textSize = size;
    else if (g_selector == kVectorFileDevice)
        SetVectorFileTextSize(size);
}
void SetTextFont(int font) {
    Store(DeviceSet::TextFont, font, &GraphicAttributes::textFont, SetVectorFileTextFont);
}
void SetTextOrientation(double x, double y, const PlacementTransform& t) {
    if (DrawingDevice* d = Installed()) {
        // Transforming both ends and subtracting removes the shift and keeps scale and rotation.
        // With a scale of 2 and a shift of 100 in x, the direction (1, 0) gives an origin at 100
        // and a tip at 102, hence (2, 0). The length is not brought back to 1.
        const Point origin = TransformPoint(0, 0, t);
        const Point tip = TransformPoint(x, y, t);
        d->Set(DeviceSet::TextOrientation, 0, 0, tip.x - origin.x, tip.y - origin.y);
        Block().orientationX = tip.x - origin.x, Block().orientationY = tip.y - origin.y;
        return;
    }
    if (g_selector == kWindowDevice || g_selector == kPostscriptDevice) {
        // Serves PostScript as well, because that device reads the orientation from the shared
        // block.
        WindowSetTextOrientation(x, y, t);
    } else if (g_selector == kVectorFileDevice) {
        // The same difference as for a test device, but the vector-file device takes an angle, so
        // the direction goes through VectorFileTextAngle first.
        const Point origin = TransformPoint(0, 0, t);
        const Point tip = TransformPoint(x, y, t);
        SetVectorFileTextOrientation(VectorFileTextAngle(tip.x - origin.x, tip.y - origin.y));
    }
}
void SetTextAlignment(int horizontal, int vertical) {
    // The only setter that uses both integers of Set: horizontal first, then vertical.
    if (ToTestDevice(DeviceSet::TextAlignment, horizontal, vertical)) {
        WindowStoreAlignment(horizontal, vertical);
        return;
    }
    if (g_selector == kWindowDevice || g_selector == kPostscriptDevice)
        WindowStoreAlignment(horizontal, vertical);
    else if (g_selector == kVectorFileDevice)
        SetVectorFileTextAlignment(horizontal, vertical);
}
void SetCharSpacing(double spacing) {
    if (ToTestDevice(DeviceSet::CharSpacing, 0, 0, spacing)) {
        Block().charSpacing = spacing;
        return;
    }
    if (g_selector == kWindowDevice || g_selector == kPostscriptDevice)
        Block().charSpacing = spacing;
    else if (g_selector == kVectorFileDevice)
        IgnoreVectorFileCharSpacing(spacing);
}
void SetCharExpansion(double expansion) {
    if (ToTestDevice(DeviceSet::CharExpansion, 0, 0, expansion)) {
        Block().charExpansion = expansion;
        return;
    }
    if (g_selector == kWindowDevice || g_selector == kPostscriptDevice)
        Block().charExpansion = expansion;
    else if (g_selector == kVectorFileDevice)
        IgnoreVectorFileCharExpansion(expansion);
}
void SetTextPath(int path) {
    Store(DeviceSet::TextPath, path, &GraphicAttributes::textPath, SetVectorFileTextPath);
}
void SetTextPrecision(int precision) {
    Store(DeviceSet::TextPrecision, precision, &GraphicAttributes::textPrecision,
          SetVectorFileTextPrecision);
}
void SetTextSeparator(char16_t separator) {
    // The test device receives the character as its integer code, while the block keeps it as a
    // char16_t.
    Store(DeviceSet::TextSeparator, separator, &GraphicAttributes::separator,
          SetVectorFileTextSeparator);
}
void SetTextLineSpacing(double spacing) {
    if (ToTestDevice(DeviceSet::TextLineSpacing, 0, 0, spacing)) {
        Block().interlineSpacing = spacing;
        return;
    }
    if (g_selector == kWindowDevice || g_selector == kPostscriptDevice)
        Block().interlineSpacing = spacing;
    else if (g_selector == kVectorFileDevice)
        SetVectorFileLineSpacing(spacing);
}
void SetMarkColor(int index) {
    // The order of the conditions matters, as ToTestDevice also delivers the value: a bad index is
    // stopped before it, and the window is reached only when no test device took it. The block is
    // not written here, and the PostScript and vector-file devices ignore the mark colour.
    if (IsColour(index) && !ToTestDevice(DeviceSet::MarkColor, index) &&
        g_selector == kWindowDevice)
        WindowSetMarkColor(index);
}

} // namespace vesk
