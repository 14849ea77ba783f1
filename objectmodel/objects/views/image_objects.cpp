// CvRasterImage and CvVectorImage: one class over the two kinds of background
// image. An image object keeps its view and the image's name and finds the
// image among the images of the view's space on every call.
#include "automation/effect_table.h"
#include "commands/engine_view.h"
#include "cvo/errors.h"
#include "objects/views/engine_reads.h"
#include "objects/views/view_objects.h"
#include "platform/com/error_info.h"
#include "vesk/vesk.h"

namespace vesk::objectmodel::views {
namespace {

// What sets raster images apart from vector ones, as static members. ImageObject takes such a
// struct as its template argument, so a member added here needs a twin of the same name in
// VectorKind or the other instantiation stops compiling.
struct RasterKind {
    using Interface = cvo::ICvRasterImage;
    // Image() lists the space's objects by this code. CvView::GetRasterImages passes the same
    // 2012, and the two must stay equal, or an object handed out by that list would not find its
    // image again.
    static constexpr int kType = 2012;
    static constexpr std::int32_t kNotFound = 1273;
    static constexpr cvo::EffectTargetKind kTarget = cvo::EffectTargetKind::RasterImage;
    static constexpr const com::Guid& Class() { return cvo::kCvRasterImageClass; }
    static int Read(void* image, int code, FEventParameter* value) {
        return FGetRasterImageAttribute(image, code, value);
    }
    static void Delete(void* image) { FDeleteRasterImage(image); }
    static void Move(void* image, double x, double y, std::int32_t mode) {
        FMoveRasterImage(image, x, y, FMoveMode, mode, 0);
    }
};

struct VectorKind {
    using Interface = cvo::ICvVectorImage;
    static constexpr int kType = 2018;
    static constexpr std::int32_t kNotFound = 1274;
    static constexpr cvo::EffectTargetKind kTarget = cvo::EffectTargetKind::VectorImage;
    static constexpr const com::Guid& Class() { return cvo::kCvVectorImageClass; }
    static int Read(void* image, int code, FEventParameter* value) {
        return FGetVectorImageAttribute(image, code, value);
    }
    static void Delete(void* image) { FDeleteVectorImage(image); }
    static void Move(void* image, double x, double y, std::int32_t mode) {
        FMoveVectorImage(image, x, y, FMoveMode, mode, 0);
    }
};

// Holds no engine pointer between calls: a method that needs the image gets it from Image() and
// uses it only within that call. An image deleted elsewhere therefore leads to an error result and
// not to a stale pointer.
template <typename Kind>
class ImageObject final : public com::Object<ImageObject<Kind>, typename Kind::Interface,
                                             com::SupportsErrorInfoFor<typename Kind::Interface>> {
  public:
    ImageObject(com::Ptr<cvo::ICvView> view, std::u16string name)
        : view_(std::move(view)), name_(std::move(name)) {}

    com::HResult GetView(cvo::ICvView** out) override {
        // A lost image is reported with the view's number 1255 here, not with Kind::kNotFound as
        // in the other methods, and this test comes before the one for a null out.
        if (Image() == nullptr) return cvo::ReportError(Kind::Class(), 1255);
        // The temporary copy of view_ takes a reference of its own, and Detach passes that one to
        // the caller, who must release it. view_ keeps its reference.
        if (out == nullptr) return com::E_POINTER;
        *out = com::Ptr<cvo::ICvView>(view_).Detach();
        return com::S_OK;
    }
    // Answers from the kept name without looking for the image, so it still succeeds when the
    // image is gone. After Delete the name is empty.
    com::HResult GetName(std::u16string* out) override {
        if (out == nullptr) return com::E_POINTER;
        *out = name_;
        return com::S_OK;
    }
    com::HResult GetEffect(std::int32_t effect, com::Variant* out) override {
        void* image = Image();
        if (image == nullptr) return NotFound();
        if (out == nullptr) return com::E_POINTER;
        // The effect table answers with an error text, and Answer turns an empty text into S_OK.
        return Answer(cvo::GetEngineEffect(Target(image), effect, *out));
    }
    com::HResult SetEffect(std::int32_t effect, const com::Variant& value) override {
        void* image = Image();
        if (image == nullptr) return NotFound();
        return Answer(cvo::SetEngineEffect(Target(image), effect, value));
    }
    // Takes nothing away: an image that exists gives E_NOTIMPL, a missing one its not-found error.
    com::HResult RemoveEffect(std::int32_t) override {
        return Image() != nullptr ? com::E_NOTIMPL : NotFound();
    }
    com::HResult Delete() override {
        void* image = Image();
        if (image == nullptr) return NotFound();
        Kind::Delete(image);
        // Dropping the name and the view makes Image() stop at its first test. Without this, a
        // second Delete could hit another image that carries the same name.
        name_.clear();
        view_.Reset();
        return com::S_OK;
    }
    com::HResult IsEffectSet(std::int32_t effect, cvo::VariantBool* out) override {
        void* image = Image();
        if (image == nullptr) return NotFound();
        if (out == nullptr) return com::E_POINTER;
        *out = cvo::IsEngineEffectSet(Target(image), effect) ? -1 : 0;
        return com::S_OK;
    }
    com::HResult Move(double x, double y, std::int32_t mode) override {
        void* image = Image();
        if (image == nullptr) return NotFound();
        Kind::Move(image, x, y, mode);
        return com::S_OK;
    }

  private:
    static com::HResult NotFound() { return cvo::ReportError(Kind::Class(), Kind::kNotFound); }
    static com::HResult Answer(const std::u16string& error) {
        return error.empty() ? com::S_OK : cvo::ReportErrorText(Kind::Class(), error);
    }
    static cvo::EffectTarget Target(void* image) { return {Kind::kTarget, image}; }

    // The last image of the space with exactly the kept name; no session is
    // asked for, as a closed session leaves no space.
    void* Image() const {
        // CvView::GetName fails once its space is gone, which ends the search here before the
        // engine is asked for images.
        std::u16string view;
        if (!view_ || com::Failed(view_->GetName(&view))) return nullptr;
        void* space = FindSpace(view);
        if (space == nullptr) return nullptr;
        // Only the list is released at the end of the scope; the image pointer returned below is
        // still used by the caller afterwards.
        const commands::OwnedList images(FGetObjectsAssociatedWithSpace(space, Kind::kType));
        void* found = nullptr;
        for (void* image : commands::Elements(images.get())) {
            // Reset for each image, so that a read that writes nothing cannot leave the previous
            // image's name to be compared again.
            FEventParameter value{};
            value.kind = F_EVENT_NONE;
            Kind::Read(image, FObjectName, &value);
            // The kind and null tests must stay in front, as a string may not be compared with a
            // null pointer. The loop does not stop at a hit: with images named A, B, A and the
            // kept name A, the third is returned.
            if (value.kind == F_EVENT_STRING && value.text != nullptr && name_ == value.text)
                found = image;
        }
        return found;
    }

    com::Ptr<cvo::ICvView> view_;
    std::u16string name_;
};

} // namespace

com::Ptr<cvo::ICvRasterImage> NewRasterImageObject(com::Ptr<cvo::ICvView> view,
                                                   std::u16string name) {
    return com::Ptr<cvo::ICvRasterImage>(
        new ImageObject<RasterKind>(std::move(view), std::move(name)));
}

com::Ptr<cvo::ICvVectorImage> NewVectorImageObject(com::Ptr<cvo::ICvView> view,
                                                   std::u16string name) {
    return com::Ptr<cvo::ICvVectorImage>(
        new ImageObject<VectorKind>(std::move(view), std::move(name)));
}

// Answers null when there is no memory for the object, where NewRasterImageObject would throw.
// Without a view the object finds no image, so Delete, Move and the effect methods report 1273.
// The cast fixes the interface through which IUnknown is reached.
com::IUnknown* NewEmptyRasterImage() {
    return static_cast<cvo::ICvRasterImage*>(new (std::nothrow)
                                                 ImageObject<RasterKind>(nullptr, u""));
}

com::IUnknown* NewEmptyVectorImage() {
    return static_cast<cvo::ICvVectorImage*>(new (std::nothrow)
                                                 ImageObject<VectorKind>(nullptr, u""));
}

} // namespace vesk::objectmodel::views
