// The members of CvView that make and list background images.
#include "commands/engine_view.h"
#include "cvo/errors.h"
#include "objects/views/engine_reads.h"
#include "objects/views/view_object.h"
#include "objects/views/view_objects.h"
#include "platform/com/collection.h"
#include "vesk/vesk.h"

namespace vesk::objectmodel::views {
namespace {

constexpr std::int32_t kImagesViewNotFound = 1255;
// An image the engine could not make (a missing or unreadable file) is not there.
constexpr std::int32_t kRasterImageNotMade = 1273;
// The same numbers as kNotFound in RasterKind and VectorKind, so a failed creation and a later
// lookup of a lost image report alike.
constexpr std::int32_t kVectorImageNotMade = 1274;

// Wraps each image of one type in an object that knows it by name only. Two images both named A
// give two objects, and each of them finds the later image when used, because ImageObject keeps
// the last match.
template <typename Coll, typename Make>
com::Ptr<Coll> ImagesOf(void* space, int type, int (*read)(void*, int, FEventParameter*),
                        Make make) {
    auto images = com::Ptr<Coll>(new com::Collection<Coll>);
    const commands::OwnedList list(FGetObjectsAssociatedWithSpace(space, type));
    for (void* image : commands::Elements(list.get()))
        images->Add(make(ObjectNameOf(image, read)).Get());
    return images;
}

} // namespace

com::HResult CvView::CreateRasterImage(std::u16string_view imageName, std::u16string_view fileName,
                                       cvo::ICvPoint* upperLeft, cvo::ICvPoint* lowerRight,
                                       cvo::ICvRasterImage** out) {
    // The points are tested before the space and out last, which decides the error when several
    // things are wrong: a null upper-left point gives 1281 even if the view is gone.
    if (upperLeft == nullptr) return Fail(1281);
    if (lowerRight == nullptr) return Fail(1280);
    void* space = Space();
    if (space == nullptr) return Fail(kImagesViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    // Corners (0, 50) and (100, 0) become left 0, top 50, right 100 and bottom 0, and reach the
    // engine in the order 0, 0, 100, 50.
    const auto [left, top] = Coordinates(upperLeft);
    const auto [right, bottom] = Coordinates(lowerRight);
    // A string view need not end in a null character, which the engine's C strings need, hence the
    // copies.
    const std::u16string file(fileName), name(imageName);
    // The engine takes the rectangle by its lower-left and upper-right corners.
    if (FCreateRasterImage(file.c_str(), space, left, bottom, right, top, FObjectName, name.c_str(),
                           0) == nullptr)
        return Fail(kRasterImageNotMade);
    *out = NewRasterImageObject(com::Ptr<cvo::ICvView>(this), name).Detach();
    return com::S_OK;
}

com::HResult CvView::CreateVectorImage(std::u16string_view imageName, std::u16string_view fileName,
                                       cvo::ICvVectorImage** out) {
    void* space = Space();
    if (space == nullptr) return Fail(kImagesViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    const std::u16string file(fileName), name(imageName);
    // The name stored here as FObjectName is what the returned object later searches by; the
    // engine's pointer is tested for null and not kept.
    if (FCreateVectorImage(file.c_str(), space, FObjectName, name.c_str(), 0) == nullptr)
        return Fail(kVectorImageNotMade);
    *out = NewVectorImageObject(com::Ptr<cvo::ICvView>(this), name).Detach();
    return com::S_OK;
}

com::HResult CvView::GetRasterImages(cvo::ICvRasterImages** out) {
    void* space = Space();
    if (space == nullptr) return Fail(kImagesViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    // Each image object gets a copy of this reference, so it keeps the view object alive after the
    // caller has released it. The lambda may capture by reference because ImagesOf calls it only
    // before returning.
    const com::Ptr<cvo::ICvView> self(this);
    *out = ImagesOf<cvo::ICvRasterImages>(
               space, 2012, FGetRasterImageAttribute,
               [&](std::u16string name) { return NewRasterImageObject(self, std::move(name)); })
               .Detach();
    return com::S_OK;
}

// The type code 2018 and the read function must match those in VectorKind, or the listed objects
// would not find their images.
com::HResult CvView::GetVectorImages(cvo::ICvVectorImages** out) {
    void* space = Space();
    if (space == nullptr) return Fail(kImagesViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    const com::Ptr<cvo::ICvView> self(this);
    *out = ImagesOf<cvo::ICvVectorImages>(
               space, 2018, FGetVectorImageAttribute,
               [&](std::u16string name) { return NewVectorImageObject(self, std::move(name)); })
               .Detach();
    return com::S_OK;
}

} // namespace vesk::objectmodel::views
