// The automation face of views: the view object, its legend, the symbols the
// engine knows and the background images of a view. Each object holds names
// only (a view its view name and document, an image its view and image name)
// and finds the engine side again on every call, so an object that outlives
// what it names answers its class's "not found" error.
#pragma once

#include "cvo/collections.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::cvo {

struct ICvLegend;

struct ICvView : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvView");
    // Settings of the view's space (CvViewEffectConstants).
    virtual com::HResult GetEffect(std::int32_t effect, com::Variant* out) = 0;
    virtual com::HResult SetEffect(std::int32_t effect, const com::Variant& value) = 0;
    // E_NOTIMPL for an existing view.
    virtual com::HResult RemoveEffect(std::int32_t effect) = 0;
    virtual com::HResult IsEffectSet(std::int32_t effect, VariantBool* out) = 0;
    virtual com::HResult FitSelection() = 0;
    virtual com::HResult FitGraphics(ICvGraphics* graphics) = 0;
    // mode 2057 keeps the scale of both axes, 2056 stretches.
    virtual com::HResult ZoomIn(ICvPoint* upperLeft, ICvPoint* lowerRight, std::int32_t mode) = 0;
    virtual com::HResult GetLegend(ICvLegend** out) = 0;
    virtual com::HResult GetDocument(ICvDocument** out) = 0;
    virtual com::HResult GetName(std::u16string* out) = 0;
    virtual com::HResult GetSelectedGraphics(ICvGraphics** out) = 0;
    virtual com::HResult CreateRasterImage(std::u16string_view imageName,
                                           std::u16string_view fileName, ICvPoint* upperLeft,
                                           ICvPoint* lowerRight, ICvRasterImage** out) = 0;
    virtual com::HResult CreateVectorImage(std::u16string_view imageName,
                                           std::u16string_view fileName, ICvVectorImage** out) = 0;
    virtual com::HResult GetRasterImages(ICvRasterImages** out) = 0;
    virtual com::HResult GetVectorImages(ICvVectorImages** out) = 0;
    // The print setup dialog shows unless hideSetupDialog is true.
    virtual com::HResult PrintView(std::u16string_view title, VariantBool hideSetupDialog) = 0;
    // position: CvTitleBlockPositionConstants (12, 22, 32 top; 14, 24, 34 bottom).
    virtual com::HResult PrintWithTitleBlock(std::int32_t position, ICvDrawing* titleBlock,
                                             std::u16string_view title,
                                             VariantBool hideSetupDialog) = 0;
    virtual com::HResult GetDisplayArea(ICvPoint** upperLeft, ICvPoint** lowerRight) = 0;
    virtual com::HResult GetGraphicsBoundingBox(ICvGraphics* graphics, ICvPoint** upperLeft,
                                                ICvPoint** lowerRight) = 0;
    virtual com::HResult GetGraphicsInZone(ICvPoints* points, ICvGraphics** out) = 0;
    // Closes the view; the document's last view closes the document.
    virtual com::HResult Close() = 0;
    virtual com::HResult SetActive() = 0;
    // Topmost only for -1.
    virtual com::HResult BringToTop(VariantBool topMost) = 0;
    virtual com::HResult IsMinimized(VariantBool* out) = 0;
    virtual com::HResult IsMaximized(VariantBool* out) = 0;
    virtual com::HResult Minimize() = 0;
    virtual com::HResult Maximize() = 0;
    // The window's normal position in screen pixels.
    virtual com::HResult GetPosition(ICvPoint** upperLeft, ICvPoint** lowerRight) = 0;
    virtual com::HResult Move(ICvPoint* upperLeft, ICvPoint* lowerRight) = 0;
    virtual com::HResult FitAll() = 0;
    virtual com::HResult Restore() = 0;
    // A null graphic when nothing detectable lies under the point.
    virtual com::HResult GetGraphicAtPoint(ICvPoint* point, ICvGraphic** out) = 0;
    // mode 0 the changed objects, 1 everything.
    virtual com::HResult Redraw(std::int32_t mode) = 0;
    // type 0 a BMP file, 1 an enhanced metafile; any other type writes nothing.
    virtual com::HResult ExportAs(std::int32_t fileType, std::u16string_view fileName) = 0;
    virtual com::HResult UnselectAll() = 0;
    virtual com::HResult GetSelectedFlags(ICvFlags** out) = 0;
    virtual com::HResult GetTitle(std::u16string* out) = 0;
    virtual com::HResult PutTitle(std::u16string_view title) = 0;
    // dc: a device context id of platform/gdi.
    virtual com::HResult PaintOnDC(std::int32_t dc) = 0;
    virtual com::HResult GetHandle(std::int32_t* out) = 0;
};

struct ICvLegend : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvLegend");
    virtual com::HResult GetView(ICvView** out) = 0;
    virtual com::HResult GetIsVisible(VariantBool* out) = 0;
    virtual com::HResult Hide() = 0;
    // mode 0 standard, 1 with the object counts.
    virtual com::HResult Show(std::int32_t mode) = 0;
    // Redraws a shown legend in the mode; a hidden one stays hidden.
    virtual com::HResult Refresh(std::int32_t mode) = 0;
};

struct ICvSymbol : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvSymbol");
    virtual com::HResult GetBoundingBox(ICvPoint** upperLeft, ICvPoint** lowerRight) = 0;
    virtual com::HResult GetSubSymbols(ICvSymbols** out) = 0;
    virtual com::HResult GetName(std::u16string* out) = 0;
};

// The members both image interfaces share.
#define VESK_CVO_IMAGE_HEAD                                                                        \
    virtual com::HResult GetView(ICvView** out) = 0;                                               \
    virtual com::HResult GetName(std::u16string* out) = 0;                                         \
    virtual com::HResult GetEffect(std::int32_t effect, com::Variant* out) = 0;                    \
    virtual com::HResult SetEffect(std::int32_t effect, const com::Variant& value) = 0;            \
    virtual com::HResult RemoveEffect(std::int32_t effect) = 0;                                    \
    /* The image goes; the object then names nothing. */                                           \
    virtual com::HResult Delete() = 0;
#define VESK_CVO_IMAGE_IS_SET                                                                      \
    virtual com::HResult IsEffectSet(std::int32_t effect, VariantBool* out) = 0;
// mode 2084 moves by (x, y), 2085 puts the lower corner at (x, y).
#define VESK_CVO_IMAGE_MOVE virtual com::HResult Move(double x, double y, std::int32_t mode) = 0;

struct ICvRasterImage : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvRasterImage");
    VESK_CVO_IMAGE_HEAD
    VESK_CVO_IMAGE_IS_SET
    VESK_CVO_IMAGE_MOVE
};

struct ICvVectorImage : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvVectorImage");
    VESK_CVO_IMAGE_HEAD
    VESK_CVO_IMAGE_MOVE
    VESK_CVO_IMAGE_IS_SET
};

#undef VESK_CVO_IMAGE_HEAD
#undef VESK_CVO_IMAGE_IS_SET
#undef VESK_CVO_IMAGE_MOVE

inline constexpr com::Guid kCvViewClass = com::Guid::FromName("CVO.CvView");
inline constexpr com::Guid kCvLegendClass = com::Guid::FromName("CVO.CvLegend");
inline constexpr com::Guid kCvSymbolClass = com::Guid::FromName("CVO.CvSymbol");
inline constexpr com::Guid kCvRasterImageClass = com::Guid::FromName("CVO.CvRasterImage");
inline constexpr com::Guid kCvVectorImageClass = com::Guid::FromName("CVO.CvVectorImage");

} // namespace vesk::cvo
