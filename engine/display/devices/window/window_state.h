// The window device's engine-wide drawing state: the memory context and palette, the targets
// other than backings (printer, metafile), the device scale, the point buffers and the GDI
// settings made from the current graphic attributes.
#pragma once

#include <compare>
#include <map>
#include <vector>

#include "graph/transform.h"
#include "platform/gdi/text.h"
#include "platform/gdi/types.h"
#include "store/record.h"

namespace vesk {

// What a kept pen or brush is made of.
struct KeptObjectKey {
    int kind = 0;
    int style = 0;
    int width = 0;
    gdi::COLORREF color = 0;
    int extra = 0;
    auto operator<=>(const KeptObjectKey&) const = default;
};

// The memory context as the held drawing calls left it: the palette, pen and brush they
// selected, and what was selected before, given back when the hold is dropped. The backing's
// bitmap is selected for each call only, so that it stays free for other contexts between them.
struct HeldContext {
    bool active = false;
    gdi::HGDIOBJ pen = 0, brush = 0;
    gdi::HGDIOBJ oldPalette = 0, oldPen = 0, oldBrush = 0;
};

struct WindowDeviceState {
    gdi::HDC memoryDc = 0;
    // Backing pixels a pass is cut to, while it draws a cleared area again; 0: none.
    gdi::HRGN passClip = 0;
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

    // Drawing on a backing keeps the memory context prepared between calls, and pens and
    // brushes by what they are made of, instead of making and deleting them for every item.
    HeldContext held;
    std::map<KeptObjectKey, gdi::HGDIOBJ> kept;
};

WindowDeviceState& WindowDevice();

// The pens and brushes made from the kept settings for drawing on the target.
gdi::HPEN MakeLinePen(gdi::HDC dc);
gdi::HBRUSH MakeFillBrush(gdi::HDC dc);

// A palette index as GDI takes it on the current target: palette-relative on the screen, the
// colour table's red, green and blue on the printer and in a metafile.
gdi::COLORREF DeviceColor(int index, gdi::HDC target);
bool IsRgbTarget(gdi::HDC dc);

} // namespace vesk
