#include "display/render/background_images.h"
#include "display/interaction/space_graphics_standin.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "display/devices/bitmap_file.h"
#include "display/devices/device_dispatch.h"
#include "display/devices/transform_slots.h"
#include "display/devices/window_device.h"
#include "display/interaction/space_redraw.h"
#include "display/render/symbol_drawing.h"
#include "files/symbols/cgm_vector_image.h"
#include "graph/graphic_status_chain.h"
#include "platform/gdi/bitmap.h"
#include "platform/text/path.h"
#include "store/destructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

struct RasterBitmap {
    gdi::Dib dib;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    int slot = 0; // the picture slot its pixels hold
};

int SpaceBackground(const Record* space) {
    return space != nullptr ? GetTransformBackground(RecGetInt(space, A_ESPACE_NUMTRANS)) : 7;
}

// The image's attribute entries as the device's current attributes, each locked against the
// symbol's own attribute items; rotation and scaling turn the placement.
unsigned ApplyVectorImageAttributes(Record* image, PlacementTransform& t) {
    unsigned locks = 0;
    std::vector<Record*> entries;
    ForEachMember(R_FONDPLAN_EFFETFOND, image, [&](Record* e) { entries.push_back(e); });
    double degrees = 0, scale = 1;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const int i = RecGetInt(*it, A_EFFETFOND_VALINT);
        const double d = RecGetDouble(*it, A_EFFETFOND_VALFLOAT);
        switch (RecGetInt(*it, A_EFFETFOND_TYPEEFF)) {
        case FLineColor:
            SetLineColor(i), locks |= kOverrideLineColor;
            break;
        case FLineStyle:
            SetLineStyle(i), locks |= kOverrideLineType;
            break;
        case FLineWidth:
            SetLineWidth(d), locks |= kOverrideLineWidth;
            break;
        case FMarkerColor:
            SetMarkerColor(i), locks |= kOverrideMarkerColor;
            break;
        case FMarkerStyle:
            SetMarkerType(i), locks |= kOverrideMarkerType;
            break;
        case FMarkerSize:
            SetMarkerSize(d), locks |= kOverrideMarkerSize;
            break;
        case FFillColor:
            SetFillColor(i), locks |= kOverrideFillColor;
            break;
        case FFillStyle:
            SetFillStyle(i), locks |= kOverrideInteriorStyle;
            break;
        case FHatchIndex:
            SetHatchIndex(i), locks |= kOverrideHatchIndex;
            break;
        case FTextColor:
            SetCurrentTextColor(i), locks |= kOverrideTextColor;
            break;
        case FTextSize:
            SetTextSize(d), locks |= kOverrideCharHeight;
            break;
        case FTextFont:
            SetTextFont(i), locks |= kOverrideTextFont;
            break;
        case FTextAngle: {
            const double a = d * std::numbers::pi / 180.0;
            SetTextOrientation(std::cos(a), std::sin(a), t), locks |= kOverrideCharOrientation;
            break;
        }
        case FTextPrecision:
            SetTextPrecision(i), locks |= kOverrideTextPrecision;
            break;
        case FCharExpansion:
            SetCharExpansion(d), locks |= kOverrideCharExpansion;
            break;
        case FTextAlignment:
            SetTextAlignment(i / 10, i % 10), locks |= kOverrideTextAlignment;
            break;
        case FCharSpacing:
            SetCharSpacing(d), locks |= kOverrideCharSpacing;
            break;
        case FTextPath:
            SetTextPath(i), locks |= kOverrideTextPath;
            break;
        case FRotation:
            degrees = d;
            break;
        case FXYScaling:
            scale = d;
            break;
        default:
            break;
        }
    }
    if (degrees != 0 || scale != 1) {
        const double a = degrees * std::numbers::pi / 180.0;
        t.m11 = scale * std::cos(a), t.m12 = -scale * std::sin(a);
        t.m21 = scale * std::sin(a), t.m22 = scale * std::cos(a);
        t.mode |= kTransformLinear;
    }
    return locks;
}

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
    if (RecGetInt(image, A_FONDPLAN_FORMATDXF) != 0) {
        DrawSymbolItems(symbol, t, locks);
        return;
    }
    const char16_t* file = RecGetString(image, A_FONDPLAN_NOMFIC);
    if (symbol != nullptr) LoadCgmVectorImage(file != nullptr ? file : u"", symbol, t, locks);
}

} // namespace

void* LoadRasterImage(const char16_t* file, Record* /*space*/, double xmin, double ymin,
                      double xmax, double ymax) {
    if (file == nullptr || GetDeviceSelector() != kWindowDevice) return nullptr;
    SetImageRasterRelease(&FreeRasterImage);
    auto raster = std::make_unique<RasterBitmap>();
    std::string error;
    if (!gdi::ReadBmpFile(text::ToOsPath(file), &raster->dib, &error)) return nullptr;
    raster->slot = TakePictureSlot();
    if (raster->slot == 0) return nullptr;
    SetRasterImageRectangle(raster.get(), xmin, ymin, xmax, ymax);
    return raster.release();
}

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
    if (WorldToPixels(numfen, world, px, 0) != 2) return;
    DrawingContext dc = PrepareDrawingContext(numfen, 0);
    if (dc)
        gdi::StretchDIBits(dc.dc, px[0].x, px[1].y, px[1].x - px[0].x + 1, px[0].y - px[1].y + 1, 0,
                           0, r->dib.width, r->dib.height, r->dib, gdi::DIB_RGB_COLORS,
                           gdi::SRCCOPY);
    ReleaseDrawingContext(numfen, dc);
    if (AddRefreshPoint(numfen, px[0].x, px[0].y) == 0) AddRefreshPoint(numfen, px[1].x, px[1].y);
}

void EraseRasterImage(Record* image) {
    if (GetDeviceSelector() != kWindowDevice || CurrentWindowRecord() == nullptr) return;
    const GraphicAttributes saved = CurrentGraphicAttributes();
    const int background = SpaceBackground(RecGetOwner(R_ESPACE_IMAGE, image));
    SetFillStyle(1);
    SetFillColor(background);
    SetLineColor(background);
    const double x1 = RecGetDouble(image, A_IMAGE_XMIN), y1 = RecGetDouble(image, A_IMAGE_YMIN);
    const double x2 = RecGetDouble(image, A_IMAGE_XMAX), y2 = RecGetDouble(image, A_IMAGE_YMAX);
    const Point corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    DrawWindowPolygon(corners, 4, IdentityTransform());
    SetGraphicState(saved, nullptr);
}

void DrawVectorImage(Record* image) {
    PlacementTransform t = ImagePlacement(image);
    SetGraphicState(DefaultGraphicAttributes(), &t);
    const unsigned locks = ApplyVectorImageAttributes(image, t);
    if (Record* symbol = RecGetOwner(R_FIGURINE_FONDPLAN, image)) {
        const Point a = TransformPoint(RecGetDouble(symbol, A_FIGURINE_XMIN),
                                       RecGetDouble(symbol, A_FIGURINE_YMIN), t);
        const Point b = TransformPoint(RecGetDouble(symbol, A_FIGURINE_XMAX),
                                       RecGetDouble(symbol, A_FIGURINE_YMAX), t);
        ExtendRefreshArea(a.x, a.y, b.x, b.y);
    }
    ShowVectorImage(image, t, locks);
}

void EraseVectorImage(Record* image) {
    PlacementTransform t = ImagePlacement(image);
    SetGraphicState(DefaultGraphicAttributes(), &t);
    unsigned locks = ApplyVectorImageAttributes(image, t);
    const int background = SpaceBackground(RecGetOwner(R_ESPACE_FONDPLAN, image));
    SetLineColor(background);
    SetFillColor(background);
    SetCurrentTextColor(background);
    SetMarkerColor(background);
    SetLineStyle(1);
    locks |= kOverrideLineColor | kOverrideFillColor | kOverrideTextColor | kOverrideMarkerColor |
             kOverrideLineType;
    ShowVectorImage(image, t, locks);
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
    if (GetDeviceSelector() == kWindowDevice) BeginWindowDrawing(space);
    DrawSpaceBackgroundImages(space);
    RedrawSpaceContents(space);
    DrawSpaceGraphics(space);
}

} // namespace vesk
