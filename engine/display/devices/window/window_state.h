// The window device's engine-wide drawing state: the memory context and palette, the targets
// other than backings (printer, metafile), the device scale, the point buffers and the GDI
// settings made from the current graphic attributes.
#pragma once

#include <vector>

#include "graph/transform.h"
#include "platform/gdi/text.h"
#include "platform/gdi/types.h"
#include "store/record.h"

namespace vesk {

struct WindowDeviceState {
    gdi::HDC memoryDc = 0;
    gdi::HPALETTE palette = 0;
    gdi::HDC testDc = 0;
    gdi::HDC printerDc = 0;
    gdi::HDC metafileDc = 0;
    int metafileWindow = -1;
    int metafileWidth = 0, metafileHeight = 0; // culling bounds, hundredths of a millimetre
    bool metafileMode = false;
    Record* currentSpace = nullptr;
    double scale = 1.0;
    std::vector<gdi::Point> pixels;
    std::vector<Point> world;

    // GDI settings kept between calls.
    int lineColor = 0;
    int markerColor = 0;
    int fillColor = 0;
    int markColor = 0;
    int brushStyle = 0; // 0 none, 1 solid, 3 hatched
    int hatch = -1;     // a system hatch, -1 solid
    int pixelWidth = 1;
    int systemStyle = 0;
    gdi::LogFont font;
};

WindowDeviceState& WindowDevice();

// A palette index as GDI takes it on the current target: palette-relative on the screen, the
// colour table's red, green and blue on the printer and in a metafile.
gdi::COLORREF DeviceColor(int index, gdi::HDC target);
bool IsRgbTarget(gdi::HDC dc);

} // namespace vesk
