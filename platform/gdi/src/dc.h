// The DC record: state, device description and target.
#pragma once

#include "objects.h"
#include "target.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vesk::gdi::detail {

struct Device {
    int widthPixels = 0;
    int heightPixels = 0;
    int widthMm = 0;
    int heightMm = 0;
    double pixelsPerMmX = 1;
    double pixelsPerMmY = 1;
    int bitsPixel = 32;
};

struct DcState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    HBITMAP bitmap = 0;
    COLORREF textColor = 0;
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    bool smooth = false; // anti-aliased edges on raster devices
    unsigned textAlign = TA_LEFT | TA_TOP;
    int charExtra = 0;
    int mapMode = MM_TEXT;
    Point windowOrg;
    Point viewportOrg;
    std::optional<Region> clip;
    Point position;
};

enum class DcKind { Screen, Window, Memory, Printer, Metafile, Recording };

struct Dc {
    DcKind kind = DcKind::Screen;
    Device device;
    DcState state;
    std::vector<DcState> saved;
    std::unique_ptr<Target> target;
    // Cosmetic dash phase carried along a chain of LineTo calls.
    int dashPhase = 0;
    // The 1x1 bitmap a memory DC starts with, deleted with it.
    HBITMAP ownBitmap = 0;
};

Dc* FindDc(HDC id);
HDC AddDc(std::unique_ptr<Dc> dc);
Device ScreenDevice();
// A document or page step on a recording DC, written as a line; false for any other DC.
bool RecordDocumentStep(HDC id, const std::string& line);

// Logical to device, truncated toward zero.
Point ToDevice(const Dc& dc, Point p);
double ScaleX(const Dc& dc);
double ScaleY(const Dc& dc); // negative when y goes up
const PaletteObject& PaletteOf(const Dc& dc);
Attrs MakeAttrs(const Dc& dc);
DevBrush ResolveBrush(const Dc& dc, const LogBrush& brush);

} // namespace vesk::gdi::detail
