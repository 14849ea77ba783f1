// CvView: names one view (its engine space and view window) and the document
// it shows, and finds both again on every call, so an object that outlives
// its view answers "View not found".
#pragma once

#include "cvo/views.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"

#include <string>

namespace vesk::objectmodel {
// Only pointers to ViewWindow are used here, so the declaration is enough and its header need not
// be included.
class ViewWindow;
}

namespace vesk::objectmodel::views {

// Serves callers of ICvView and, through IDispatch and Table(), late-bound ones. Because the view
// is known by name alone, an object whose view was closed works again if a new view with that name
// appears. The object takes no part in the view's lifetime: releasing it closes nothing.
class CvView final
    : public com::DispatchObject<CvView, cvo::ICvView, com::SupportsErrorInfoFor<cvo::ICvView>,
                                 com::IDispatch> {
  public:
    // Only stores its arguments; a wrong name shows up at the first call that looks for the space.
    CvView(std::u16string name, std::u16string documentType, std::u16string document,
           com::Ptr<cvo::ICvDocument> documentObject);
    static const com::DispatchTable<CvView>& Table();

    // Effects are chosen by number and apply to the view's space. Failures inside the effect table
    // come back as error texts, not as numbers.
    com::HResult GetEffect(std::int32_t effect, com::Variant* out) override;
    com::HResult SetEffect(std::int32_t effect, const com::Variant& value) override;
    com::HResult RemoveEffect(std::int32_t effect) override;
    // Answers -1 for set and 0 for not set, the COM convention, so test against 0 and not against
    // 1.
    com::HResult IsEffectSet(std::int32_t effect, cvo::VariantBool* out) override;
    com::HResult FitSelection() override;
    com::HResult FitGraphics(cvo::ICvGraphics* graphics) override;
    // Both points must be given; a missing upper-left one is reported first, as 1281, then a
    // missing lower-right one, as 1280.
    com::HResult ZoomIn(cvo::ICvPoint* upperLeft, cvo::ICvPoint* lowerRight,
                        std::int32_t mode) override;
    com::HResult GetLegend(cvo::ICvLegend** out) override;
    com::HResult GetDocument(cvo::ICvDocument** out) override;
    com::HResult GetName(std::u16string* out) override;
    com::HResult GetSelectedGraphics(cvo::ICvGraphics** out) override;
    // The image is placed by its corners and named by imageName, which is the only link the
    // returned object has to it. Give each image of a view its own name, or objects will find the
    // last one of that name.
    com::HResult CreateRasterImage(std::u16string_view imageName, std::u16string_view fileName,
                                   cvo::ICvPoint* upperLeft, cvo::ICvPoint* lowerRight,
                                   cvo::ICvRasterImage** out) override;
    com::HResult CreateVectorImage(std::u16string_view imageName, std::u16string_view fileName,
                                   cvo::ICvVectorImage** out) override;
    com::HResult GetRasterImages(cvo::ICvRasterImages** out) override;
    com::HResult GetVectorImages(cvo::ICvVectorImages** out) override;
    com::HResult PrintView(std::u16string_view title, cvo::VariantBool hideSetupDialog) override;
    com::HResult PrintWithTitleBlock(std::int32_t position, cvo::ICvDrawing* titleBlock,
                                     std::u16string_view title,
                                     cvo::VariantBool hideSetupDialog) override;
    // Both out pointers are required, even by a caller interested in one corner; if either is
    // null, neither is filled.
    com::HResult GetDisplayArea(cvo::ICvPoint** upperLeft, cvo::ICvPoint** lowerRight) override;
    // Success does not mean that there is a box: graphics without one give two points at (0, 0).
    com::HResult GetGraphicsBoundingBox(cvo::ICvGraphics* graphics, cvo::ICvPoint** upperLeft,
                                        cvo::ICvPoint** lowerRight) override;
    // The points are the vertices of a polygon in the order of the collection. With none of them
    // usable, no search is made.
    com::HResult GetGraphicsInZone(cvo::ICvPoints* points, cvo::ICvGraphics** out) override;
    // The object keeps its name, so closing twice reports 1255 the second time, unless a view of
    // that name was opened meanwhile.
    com::HResult Close() override;
    com::HResult SetActive() override;
    com::HResult BringToTop(cvo::VariantBool topMost) override;
    com::HResult IsMinimized(cvo::VariantBool* out) override;
    com::HResult IsMaximized(cvo::VariantBool* out) override;
    com::HResult Minimize() override;
    com::HResult Maximize() override;
    com::HResult GetPosition(cvo::ICvPoint** upperLeft, cvo::ICvPoint** lowerRight) override;
    com::HResult Move(cvo::ICvPoint* upperLeft, cvo::ICvPoint* lowerRight) override;
    com::HResult FitAll() override;
    com::HResult Restore() override;
    // Returns S_OK with a null graphic when the point hits nothing.
    com::HResult GetGraphicAtPoint(cvo::ICvPoint* point, cvo::ICvGraphic** out) override;
    com::HResult Redraw(std::int32_t mode) override;
    com::HResult ExportAs(std::int32_t fileType, std::u16string_view fileName) override;
    com::HResult UnselectAll() override;
    com::HResult GetSelectedFlags(cvo::ICvFlags** out) override;
    com::HResult GetTitle(std::u16string* out) override;
    com::HResult PutTitle(std::u16string_view title) override;
    com::HResult PaintOnDC(std::int32_t dc) override;
    com::HResult GetHandle(std::int32_t* out) override;

  private:
    static com::HResult Fail(std::int32_t number);
    // The view's space; null without an open session or when the view is gone.
    void* Space() const;
    // The view window, only while the space exists too.
    ViewWindow* Window() const;
    // The show command written into the window's placement.
    com::HResult Show(std::uint32_t command);
    // True runs the fit command for the selection, false the one for everything; both act on the
    // names kept below.
    com::HResult RunFit(bool selection);
    com::HResult Print(std::u16string_view title, cvo::VariantBool hideSetupDialog,
                       void* titleBlock, std::int32_t position);

    // Late-bound reads.
    std::u16string NameValue() const { return name_; }
    com::Variant DocumentValue() const;

    // The key by which the space and the window are found. Empty only means that no view was
    // named, and Space() then answers null without a search.
    std::u16string name_;
    // Needed by RunFit, which hands it to the commands together with the view's name.
    std::u16string documentType_;
    std::u16string document_;
    // May be null. A reference is held, so the document object lives at least as long as this one,
    // whether or not the view is still open.
    com::Ptr<cvo::ICvDocument> documentObject_;
};

} // namespace vesk::objectmodel::views
