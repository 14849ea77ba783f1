// Device contexts: creation, state and coordinate mapping.
#pragma once

#include "platform/gdi/types.h"

#include "platform/win/types.h"

namespace vesk::win {
struct Framebuffer;
}

namespace vesk::gdi {

// Physical size of the screen; scale factors derive from it.
struct ScreenMetrics {
    int widthPixels = 1920;
    int heightPixels = 1080;
    int widthMm = 508;
    int heightMm = 286;
};
void SetScreenMetrics(const ScreenMetrics& metrics);
ScreenMetrics GetScreenMetrics();

// Screen DC: device capabilities and metafile reference; draws nothing.
HDC GetScreenDC();
// A DC over a window's client pixels. The framebuffer must outlive the DC;
// it may be resized between calls.
HDC CreateWindowDC(win::Framebuffer& framebuffer);
// A DC over a window's client area, found through the windowing layer;
// 0 for a stale window. Drawing after the window is gone does nothing.
HDC GetDC(win::Hwnd hwnd);
bool ReleaseDC(win::Hwnd hwnd, HDC dc);
// A memory DC holding a 1x1 bitmap until another is selected.
HDC CreateCompatibleDC(HDC reference);
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
// A bitmap kept as the picture of a window's client area at (left, top), which must lie at or
// right of and below its top left corner: it lives in the window's own pixels, so that the
// window shows what is drawn in it without a copy, until anything else writes where it lies
// in the window (or the window changes size or goes); from then on it keeps those pixels as
// its own and the window gets a copy. Starts black, as a compatible bitmap; where the window
// refuses (a stale id, pixels lent already, a picture left of or above the client) it is one.
HBITMAP CreateWindowBitmap(win::Hwnd hwnd, int left, int top, int width, int height);
// Whether the bitmap lives in that window's pixels: copying it there changes nothing.
bool BitmapLivesInWindow(HBITMAP bitmap, win::Hwnd hwnd);
bool DeleteDC(HDC dc);
bool IsDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);

int SaveDC(HDC dc);
bool RestoreDC(HDC dc, int saved);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int rop);
int GetROP2(HDC dc);
// Anti-aliased drawing on a raster DC (off by default, so that pixels follow the exact
// end-point rules); copies only: lines and fills in another raster operation stay hard-edged.
// Returns the previous setting. Vector devices are always smooth.
bool SetSmoothing(HDC dc, bool on);
bool GetSmoothing(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
unsigned SetTextAlign(HDC dc, unsigned align);
unsigned GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool background);
// True colour everywhere: nothing to realise; returns the entries mapped.
int RealizePalette(HDC dc);

int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
bool SetWindowOrgEx(HDC dc, int x, int y, Point* old);
bool SetViewportOrgEx(HDC dc, int x, int y, Point* old);
bool LPtoDP(HDC dc, Point* points, int count);
bool DPtoLP(HDC dc, Point* points, int count);

// Clip in device coordinates; region 0 removes it. Returns the region kind.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, Rect* box);

} // namespace vesk::gdi
