// The members of CvView that send the view elsewhere than its window: the
// printer (with a title and a title block), BMP and metafile exports, and a
// host's device context.
#include "commands/engine_view.h"
#include "cvo/errors.h"
#include "objects/views/engine_reads.h"
#include "objects/views/view_object.h"
#include "objects/views/view_object_layers.h"
#include "vesk/vesk.h"

#include <optional>

namespace vesk::objectmodel::views {
namespace {

constexpr std::int32_t kViewNotFound = 1255;
constexpr std::int32_t kDrawingNotFound = 1254;
constexpr std::int32_t kGraphicTypeNotFound = 1229;
constexpr std::int32_t kBmpFailed = 1283;
constexpr std::int32_t kWmfFailed = 1316;
constexpr std::u16string_view kNoPrinter = u"No printer available";

std::u16string MessageOf(std::int32_t number) {
    const auto text = cvo::OwnMessageText(number);
    return text ? std::u16string(*text) : std::u16string();
}

// True when the engine has a printer to print on without asking.
bool HasPrinter() {
    int width = 0, height = 0;
    FGetPrintableArea(&width, &height);
    return width > 0 && height > 0;
}

} // namespace

com::HResult CvView::Print(std::u16string_view title, cvo::VariantBool hideSetupDialog,
                           void* titleBlock, std::int32_t position) {
    void* space = Space();
    const bool dialog = hideSetupDialog == 0;
    // Without the dialog nothing would say that the page went nowhere.
    if (!dialog && !HasPrinter()) return cvo::ReportErrorText(cvo::kCvViewClass, kNoPrinter);
    const std::u16string terminated(title);
    const FChar* text = terminated.c_str();
    commands::WaitCursor wait;
    if (titleBlock == nullptr && title.empty())
        FPrint(nullptr, space, dialog, 0);
    else if (titleBlock == nullptr)
        FPrint(nullptr, space, dialog, FTitle, text, 0);
    else if (title.empty())
        FPrint(nullptr, space, dialog, FPrintDrawing, position, titleBlock, 0);
    else
        FPrint(nullptr, space, dialog, FTitle, text, FPrintDrawing, position, titleBlock, 0);
    return com::S_OK;
}

com::HResult CvView::PrintView(std::u16string_view title, cvo::VariantBool hideSetupDialog) {
    if (Space() == nullptr) return Fail(kViewNotFound);
    return Print(title, hideSetupDialog, nullptr, 0);
}

com::HResult CvView::PrintWithTitleBlock(std::int32_t position, cvo::ICvDrawing* titleBlock,
                                         std::u16string_view title,
                                         cvo::VariantBool hideSetupDialog) {
    if (titleBlock == nullptr) return Fail(kDrawingNotFound);
    if (Space() == nullptr) return Fail(kViewNotFound);
    const std::optional<GraphicName> name = GraphicNameOf(titleBlock);
    if (!name) return Fail(kDrawingNotFound);
    if (!name->typeName) return Fail(kGraphicTypeNotFound);
    void* drawing = EngineObjectOfGraphic(*name->typeName, name->name);
    if (drawing == nullptr) return Fail(kDrawingNotFound);
    return Print(title, hideSetupDialog, drawing, position);
}

com::HResult CvView::ExportAs(std::int32_t fileType, std::u16string_view fileName) {
    void* space = Space();
    if (space == nullptr) return Fail(kViewNotFound);
    if (fileType != 0 && fileType != 1) return com::S_OK;
    const std::int32_t message = fileType == 0 ? kBmpFailed : kWmfFailed;
    const std::u16string terminated(fileName);
    // The engine writes aside and renames, so a failed export keeps the old file;
    // its error code tells whether the export went through.
    FErrorCode = 0;
    if (fileType == 0)
        FCreateBmpFile(space, terminated.c_str());
    else
        FCreateEmfFile(space, terminated.c_str());
    const int error = FErrorCode;
    if (error == 0 && !fileName.empty()) return com::S_OK;
    const FChar* detail = FGetErrorMessage(error != 0 ? error : FERR_IO);
    Trace(1, MessageOf(message) + u" : " + std::u16string(detail != nullptr ? detail : u""));
    return Fail(message);
}

com::HResult CvView::PaintOnDC(std::int32_t dc) {
    void* space = Space();
    if (space == nullptr) return Fail(kViewNotFound);
    FPaint(space, static_cast<std::uint32_t>(dc));
    return com::S_OK;
}

} // namespace vesk::objectmodel::views
