/*
 * Loads, draws and erases the pictures behind a space's diagram. A raster is a decoded bitmap with
 * a world rectangle and a picture slot, handed out as an opaque pointer and drawn through the
 * window device. A vector image starts from a translation, replays its attribute entries over the
 * default graphic state, and is then drawn from its symbol or from its CGM file. Erasing repeats
 * the same geometry in the background colour. The space-level functions pick the visible images of
 * both kinds and draw them by priority.
 */
#include "display/render/background_images.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "display/devices/bitmap_file.h"
#include "display/devices/device_dispatch.h"
#include "display/devices/transform_slots.h"
#include "display/devices/window/window_device.h"
#include "display/interaction/space_redraw.h"
#include "display/render/renderer.h"
#include "files/symbols/cgm_vector_image.h"
#include "graph/graphic_status_chain.h"
#include "platform/gdi/bitmap.h"
#include "platform/text/path.h"
#include "store/destructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Callers hold this as a void pointer, so its memory and its slot have to be given back together
// through FreeRasterImage.
struct RasterBitmap {
    gdi::Dib dib;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    int slot = 0; // the picture slot its pixels hold
};

} // namespace

// Both t and locks are in-out: entries build on the placement passed in, and lock bits are added
// to those already set. The attributes themselves go into the current graphic state, so the caller
// must reset that state beforehand.
void ApplyVectorImageAttributes(Record* image, PlacementTransform& t, AttributeLocks& locks) {
    if (image == nullptr) return;
    // Oldest first; separator and interline spacing are set without a lock.
    for (Record* e = RecLastMember(R_FONDPLAN_EFFETFOND, image); e != nullptr && e != image;
         e = RecPrevMember(R_FONDPLAN_EFFETFOND, e)) {
        const int code = RecGetInt(e, A_EFFETFOND_TYPEEFF);
        const int i = RecGetInt(e, A_EFFETFOND_VALINT);
        const double d = RecGetDouble(e, A_EFFETFOND_VALFLOAT);
        // These three codes change the placement and add no lock; other codes set an attribute and
        // may return lock bits.
        if (code == FRotation || code == FSymmetry || code == FXYScaling)
            ApplyPlacementEntry(t, code, i, d);
        else
            locks |=
                SetAttributeByCode(code, i, d, t) & ~(kOverrideSeparator | kOverrideLineSpacing);
    }
}

namespace {

PlacementTransform ImagePlacement(const Record* image) {
    PlacementTransform t;
    t.tx = RecGetDouble(image, A_FONDPLAN_X);
    t.ty = RecGetDouble(image, A_FONDPLAN_Y);
    t.mode = kTransformTranslation;
    return t;
}

// Draws the image's symbol, or reads its CGM file again and draws it as it is read. The
// devices place world points themselves.
void ShowVectorImage(Record* image, const PlacementTransform& t, unsigned locks) {
    Record* symbol = RecGetOwner(R_FIGURINE_FONDPLAN, image);
    // A nonzero flag means the picture is drawn from its stored symbol, with the device transform
    // composed in here; the CGM branch passes the image's placement alone.
    if (RecGetInt(image, A_FONDPLAN_FORMATDXF) != 0) {
        // Only the bands on screen.
        if (SetVectorImageBandMasks(image, t))
            DrawSymbolItems(nullptr, symbol, ComposeTransforms(GetDeviceTransform(), t), locks);
        // Runs whether or not something was drawn, so masks set for this image do not outlast it.
        SetItemBandMasks(0, 0);
        return;
    }
    const char16_t* file = RecGetString(image, A_FONDPLAN_NOMFIC);
    if (symbol != nullptr) LoadCgmVectorImage(file != nullptr ? file : u"", symbol, t, locks);
}

} // namespace

void* LoadRasterImage(const char16_t* file, Record* /*space*/, double xmin, double ymin,
                      double xmax, double ymax) {
    if (file == nullptr || GetDeviceSelector() != kWindowDevice) return nullptr;
    // Installed before a raster can be handed out, so the release function is known by the time an
    // image record has one to free.
    SetImageRasterRelease(&FreeRasterImage);
    auto raster = std::make_unique<RasterBitmap>();
    std::string error;
    if (!gdi::ReadBmpFile(text::ToOsPath(file), &raster->dib, &error)) return nullptr;
    // The slot is taken after the file has decoded, so a failed read uses none up. Slot 0 means
    // none was obtained, and the unique pointer then frees the bitmap.
    raster->slot = TakePictureSlot();
    if (raster->slot == 0) return nullptr;
    SetRasterImageRectangle(raster.get(), xmin, ymin, xmax, ymax);
    return raster.release();
}

// Changes the rectangle alone; pixels and slot stay. The corners are stored as given, without
// sorting, and a null raster is ignored.
void SetRasterImageRectangle(void* raster, double xmin, double ymin, double xmax, double ymax) {
    auto* r = static_cast<RasterBitmap*>(raster);
    if (r == nullptr) return;
    r->xmin = xmin, r->ymin = ymin, r->xmax = xmax, r->ymax = ymax;
}

void FreeRasterImage(void* raster) {
    auto* r = static_cast<RasterBitmap*>(raster);
    if (r != nullptr) FreePictureSlot(r->slot);
    delete r;
}

void DrawRasterImage(Record* image) {
    const auto* r = static_cast<const RasterBitmap*>(RecGetPointer(image, A_IMAGE_RASTER));
    const Record* numfen = CurrentWindowRecord();
    if (r == nullptr || numfen == nullptr || GetDeviceSelector() != kWindowDevice) return;
    const Point world[2] = {{r->xmin, r->ymin}, {r->xmax, r->ymax}};
    gdi::Point px[2];
    // Both corners must convert, since the stretch below needs the complete rectangle.
    if (WorldToPixels(numfen, world, px, 0) != 2) return;
    // Pixel y grows downwards, so the world maximum gives the top edge. Corners at pixels (10, 90)
    // and (110, 40) give a target at (10, 40) of 101 by 51 pixels; the + 1 includes both edge
    // pixels.
    DrawingContext dc = PrepareDrawingContext(numfen, 0);
    if (dc)
        gdi::StretchDIBits(dc.dc, px[0].x, px[1].y, px[1].x - px[0].x + 1, px[0].y - px[1].y + 1, 0,
                           0, r->dib.width, r->dib.height, r->dib, gdi::DIB_RGB_COLORS,
                           gdi::SRCCOPY);
    // Reached even when no context was obtained and the stretch was skipped, which keeps prepare
    // and release paired.
    ReleaseDrawingContext(numfen, dc);
    // The second corner is added just when the first call returns 0.
    if (AddRefreshPoint(numfen, px[0].x, px[0].y) == 0) AddRefreshPoint(numfen, px[1].x, px[1].y);
}

// Takes the rectangle from the image record, not from the loaded bitmap, so it also works for an
// image whose file did not load. The graphic state is saved first and restored at the end, because
// the fill changes its colours and style.
void EraseRasterImage(Record* image) {
    if (GetDeviceSelector() != kWindowDevice || CurrentWindowRecord() == nullptr) return;
    const GraphicAttributes saved = CurrentGraphicAttributes();
    const int background = SpaceBackgroundColour(RecGetOwner(R_ESPACE_IMAGE, image));
    SetFillStyle(1);
    SetFillColor(background);
    SetLineColor(background);
    const double x1 = RecGetDouble(image, A_IMAGE_XMIN), y1 = RecGetDouble(image, A_IMAGE_YMIN);
    const double x2 = RecGetDouble(image, A_IMAGE_XMAX), y2 = RecGetDouble(image, A_IMAGE_YMAX);
    // Listed around the rectangle, so the polygon's edges do not cross.
    const Point corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    DrawWindowPolygon(corners, 4, IdentityTransform());
    SetGraphicState(saved, nullptr);
}

void DrawVectorImage(Record* image) {
    PlacementTransform t = ImagePlacement(image);
    // The reset must come before the entries are applied, or it would wipe out the attributes they
    // set.
    SetGraphicState(DefaultGraphicAttributes(), &t);
    AttributeLocks locks = 0;
    ApplyVectorImageAttributes(image, t, locks);
    if (Record* symbol = RecGetOwner(R_FIGURINE_FONDPLAN, image)) {
        const Point a = TransformPoint(RecGetDouble(symbol, A_FIGURINE_XMIN),
                                       RecGetDouble(symbol, A_FIGURINE_YMIN), t);
        const Point b = TransformPoint(RecGetDouble(symbol, A_FIGURINE_XMAX),
                                       RecGetDouble(symbol, A_FIGURINE_YMAX), t);
        // The symbol's box is moved by the final placement, after the entries, so the refresh area
        // matches where the picture is drawn.
        ExtendRefreshArea(a.x, a.y, b.x, b.y);
    }
    // A vector picture announces the plan as an object of its own.
    if (RecGetInt(image, A_FONDPLAN_FORMATDXF) != 0) BeginDeviceObject(image);
    ShowVectorImage(image, t, locks);
}

void EraseVectorImage(Record* image) {
    if (image == nullptr) return;
    // Placement and entries are replayed exactly as for drawing, so that the background colour
    // covers the same shape.
    PlacementTransform t = ImagePlacement(image);
    SetGraphicState(DefaultGraphicAttributes(), &t);
    AttributeLocks locks = 0;
    ApplyVectorImageAttributes(image, t, locks);
    const int background = SpaceBackgroundColour(RecGetOwner(R_ESPACE_FONDPLAN, image));
    // Set after the entries, so that a colour or line style among them does not win over the
    // background.
    SetLineColor(background);
    SetFillColor(background);
    SetCurrentTextColor(background);
    SetMarkerColor(background);
    SetLineStyle(1);
    // Marks the four colours and the line style just set as overridden, in addition to the locks
    // the entries produced.
    locks |= kOverrideLineColor | kOverrideFillColor | kOverrideTextColor | kOverrideMarkerColor |
             kOverrideLineType;
    ShowVectorImage(image, t, locks);
}

bool ShowsBackgroundImages(Record* space) {
    bool shown = false;
    ForEachMember(R_ESPACE_IMAGE, space,
                  [&](Record* i) { shown = shown || RecGetInt(i, A_IMAGE_VISIB) == 1; });
    ForEachMember(R_ESPACE_FONDPLAN, space,
                  [&](Record* i) { shown = shown || RecGetInt(i, A_FONDPLAN_VISIB) == 1; });
    return shown;
}

void DrawSpaceBackgroundImages(Record* space) {
    struct Shown {
        Record* image;
        int priority;
        bool raster;
    };
    std::vector<Shown> shown;
    ForEachMember(R_ESPACE_IMAGE, space, [&](Record* i) {
        if (RecGetInt(i, A_IMAGE_VISIB) == 1)
            shown.push_back({i, RecGetInt(i, A_IMAGE_PRIOR), true});
    });
    ForEachMember(R_ESPACE_FONDPLAN, space, [&](Record* i) {
        if (RecGetInt(i, A_FONDPLAN_VISIB) == 1)
            shown.push_back({i, RecGetInt(i, A_FONDPLAN_PRIOR), false});
    });
    // At equal priority the collected order holds, rasters before vectors. Rasters of priority 2
    // and 1 and a vector of priority 1 are drawn as raster 1, vector 1, raster 2, so a higher
    // priority ends up on top.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Shown& a, const Shown& b) { return a.priority < b.priority; });
    for (const Shown& s : shown) {
        if (s.raster)
            DrawRasterImage(s.image);
        else
            DrawVectorImage(s.image);
    }
}

void ComputeSpaceProjection(Record* space) {
    if (space == nullptr) return;
    // The window has to be set up for this space before its contents are drawn; other devices go
    // straight to the redraw.
    if (GetDeviceSelector() == kWindowDevice) BeginWindowDrawing(space);
    RedrawSpaceContents(space);
}

} // namespace vesk
