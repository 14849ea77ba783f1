// CvLegend: the legend of a view, found again through the view's name on
// every call.
#include "cvo/errors.h"
#include "objects/views/engine_reads.h"
#include "objects/views/view_objects.h"
#include "platform/com/error_info.h"
#include "vesk/vesk.h"

#include <optional>

namespace vesk::objectmodel::views {
namespace {

// The view reference is the only state. Visibility is read from the engine each time, so a legend
// shown or hidden by other means is still reported correctly.
class CvLegend final
    : public com::Object<CvLegend, cvo::ICvLegend, com::SupportsErrorInfoFor<cvo::ICvLegend>> {
  public:
    explicit CvLegend(com::Ptr<cvo::ICvView> view) : view_(std::move(view)) {}

    // Does not look for the space, so it succeeds even when the view is gone; a legend made
    // without a view hands out null with S_OK.
    com::HResult GetView(cvo::ICvView** out) override {
        if (out == nullptr) return com::E_POINTER;
        *out = com::Ptr<cvo::ICvView>(view_).Detach();
        return com::S_OK;
    }
    com::HResult GetIsVisible(cvo::VariantBool* out) override {
        void* space = Space();
        // The space is tested before out, so a missing view is reported even to a caller that
        // passed null.
        if (space == nullptr) return NotFound();
        if (out == nullptr) return com::E_POINTER;
        *out = FIsLegendVisible(space) ? -1 : 0;
        return com::S_OK;
    }
    com::HResult Hide() override {
        void* space = Space();
        if (space == nullptr) return NotFound();
        // Hiding a hidden legend is no error: the engine is left alone and the answer is S_OK.
        if (FIsLegendVisible(space)) FHideLegend(space);
        return com::S_OK;
    }
    com::HResult Show(std::int32_t mode) override {
        void* space = Space();
        if (space == nullptr) return NotFound();
        FDisplayLegend(space, mode);
        return com::S_OK;
    }
    com::HResult Refresh(std::int32_t mode) override {
        void* space = Space();
        if (space == nullptr) return NotFound();
        // Differs from Show only in this test: a hidden legend stays hidden, while Show would
        // bring it up.
        if (FIsLegendVisible(space)) FDisplayLegend(space, mode);
        return com::S_OK;
    }

  private:
    static com::HResult NotFound() { return cvo::ReportError(cvo::kCvLegendClass, 1255); }
    // No session is asked for: without one the space is simply not there.
    void* Space() const {
        std::u16string name;
        // Three ways to have no view: none was given, its GetName failed because its space is
        // gone, or the name is empty. All of them end in error 1255.
        if (!view_ || com::Failed(view_->GetName(&name)) || name.empty()) return nullptr;
        return FindSpace(name);
    }

    com::Ptr<cvo::ICvView> view_;
};

} // namespace

com::Ptr<cvo::ICvLegend> NewLegendObject(com::Ptr<cvo::ICvView> view) {
    return com::Ptr<cvo::ICvLegend>(new CvLegend(std::move(view)));
}

com::IUnknown* NewEmptyLegend() {
    return static_cast<cvo::ICvLegend*>(new (std::nothrow) CvLegend(nullptr));
}

} // namespace vesk::objectmodel::views
