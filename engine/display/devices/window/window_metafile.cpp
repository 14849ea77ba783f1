// Recording a space's window into an enhanced metafile and handing it to the clipboard.
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_state.h"
#include "graph/graphic_status_chain.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/objects.h"
#include "platform/win/clipboard.h"
#include "platform/win/ui_services.h"
#include "store/store.h"

namespace vesk {

// Measures the world rectangle in window pixels, turns that into a physical size for the metafile,
// and installs a device transform that maps the rectangle onto it. CopyMetafileToClipboard ends
// the recording.
bool BeginMetafile(Record* space, int number, const std::filesystem::path& file, double x1,
                   double y1, double x2, double y2) {
    const Record* numfen = space != nullptr ? FirstMemberOrNull(R_ESPACE_NUMFEN, space) : nullptr;
    // Equal coordinates would make the divisions for m11 and m22 below divide by zero.
    if (numfen == nullptr || x1 == x2 || y1 == y2) return false;
    WindowDeviceState& s = WindowDevice();
    const Point corners[2] = {{x1, y1}, {x2, y2}};
    gdi::Point p[2];
    WorldToPixels(numfen, corners, p, 0);
    // Pixel y grows downwards while world y grows upwards, so the height is taken the other way
    // round.
    const int w = p[1].x - p[0].x, h = p[0].y - p[1].y;

    const gdi::HDC screen = gdi::GetScreenDC();
    const int sizeX = gdi::GetDeviceCaps(screen, gdi::HORZSIZE);
    const int sizeY = gdi::GetDeviceCaps(screen, gdi::VERTSIZE);
    const int resX = gdi::GetDeviceCaps(screen, gdi::HORZRES);
    const int resY = gdi::GetDeviceCaps(screen, gdi::VERTRES);
    // Hundredths of a millimetre per pixel, kept exact rather than truncated.
    s.scale = resX > 0 ? sizeX * 100.0 / resX : 1.0;
    // Hundredths of a millimetre, the unit CreateEnhMetaFile expects for its frame. On a screen
    // 480 mm and 1920 pixels wide, 400 pixels give 480 * 400 * 100 / 1920 = 10000, or 100 mm.
    const int width = resX > 0 ? sizeX * w * 100 / resX : 0;
    const int height = resY > 0 ? sizeY * h * 100 / resY : 0;

    s.metafileDc = gdi::CreateEnhMetaFile(screen, file, gdi::Rect{0, -height, width, 0});
    if (s.metafileDc == 0) {
        win::MessageBox(0, u"CreateEnhMetaFile failed", u"Error", win::MB_ICONEXCLAMATION);
    } else {
        // The frame in device units: the drawing's y runs up from 0 to -height.
        const gdi::HRGN clip = gdi::CreateRectRgn(0, 1, width, -height);
        const int kind = gdi::SelectClipRgn(s.metafileDc, clip);
        // SelectClipRgn works on a copy, so the region can go at once.
        gdi::DeleteObject(clip);
        if (kind == gdi::NULLREGION || kind == gdi::ERROR)
            win::MessageBox(0, u"SelectClipRgn failed", u"Warning", win::MB_ICONEXCLAMATION);
        gdi::SetMapMode(s.metafileDc, gdi::MM_HIMETRIC);
    }
    s.metafileWidth = width;
    s.metafileHeight = height;
    PlacementTransform t;
    // Sends x1 to 0 and x2 to width. With x1 = 10, x2 = 60 and width 10000, m11 is 200 and tx is
    // -2000, so 10 gives 0 and 60 gives 10000.
    t.m11 = width / (x2 - x1);
    t.m22 = height / (y2 - y1);
    t.m12 = t.m21 = 0;
    t.tx = -t.m11 * x1;
    t.ty = -t.m22 * y1;
    t.mode = 3;
    SetDeviceTransform(t);
    s.currentSpace = space;
    s.metafileWindow = number;
    s.metafileMode = true;
    return s.metafileDc != 0;
}

// Closes the recording and resets the recording state before anything can fail, so every return
// leaves metafile mode off. A zero metafileDc is accepted and gives false.
bool CopyMetafileToClipboard(Record*, const std::filesystem::path& file) {
    WindowDeviceState& s = WindowDevice();
    const gdi::HENHMETAFILE metafile = s.metafileDc != 0 ? gdi::CloseEnhMetaFile(s.metafileDc) : 0;
    s.metafileDc = 0;
    s.currentSpace = nullptr;
    s.metafileWindow = -1;
    s.metafileMode = false;
    s.scale = 1.0;
    if (metafile == 0) return false;
    if (!file.empty()) {
        // The file is written; the handle is not needed any more.
        gdi::DeleteEnhMetaFile(metafile);
        return true;
    }
    if (!win::OpenClipboard(0)) {
        gdi::DeleteEnhMetaFile(metafile);
        return false;
    }
    win::EmptyClipboard();
    // Once the clipboard accepts the metafile the system owns the handle; it is deleted here only
    // when refused.
    const bool taken = gdi::SetClipboardMetafile(metafile);
    if (!taken) gdi::DeleteEnhMetaFile(metafile);
    win::CloseClipboard();
    return taken;
}

} // namespace vesk
