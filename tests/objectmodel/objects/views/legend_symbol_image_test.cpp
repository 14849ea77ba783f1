/*
 * Checks legend, symbol and image objects against a live view, mainly for what they answer once
 * the thing behind them is hidden, closed, deleted or was never there. The objects outlive what
 * they stand for: calls that need it fail with a numbered error, while a few, such as the legend's
 * view or a symbol's name, still answer. Lists and objects from getters arrive with a reference
 * that the test has to give back, by adopting it, by releasing it or through a helper that does
 * so.
 */
#include "view_objects_fixture.h"

namespace vesk::objectmodel::views::testing {
namespace {

using LegendTest = ViewObjectsTest;
using ImageTest = ViewObjectsTest;

// Releases the list as well as each image, so the caller must fetch a new list for each use. The
// list must not be null; images are counted from 1.
std::vector<std::string> ImageNames(cvo::ICvRasterImages* images) {
    std::vector<std::string> names;
    std::int32_t count = 0;
    images->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        cvo::ICvRasterImage* image = nullptr;
        images->GetItem(i, &image);
        std::u16string name;
        image->GetName(&name);
        names.push_back(Utf8(name));
        image->Release();
    }
    images->Release();
    return names;
}

TEST_F(LegendTest, ShowHideAndRefresh) {
    cvo::ICvLegend* raw = nullptr;
    ASSERT_EQ(view_->GetLegend(&raw), com::S_OK);
    const auto legend = com::Ptr<cvo::ICvLegend>::Adopt(raw);
    // Starts as true, so the 0 expected below can only come from the call.
    cvo::VariantBool visible = -1;
    EXPECT_EQ(legend->GetIsVisible(&visible), com::S_OK);
    EXPECT_EQ(visible, 0);
    // A hidden legend stays hidden on refresh and on hide.
    EXPECT_EQ(legend->Refresh(1), com::S_OK);
    EXPECT_EQ(legend->Hide(), com::S_OK);
    // Asks the engine directly, so the legend object's own answer is not the only evidence.
    EXPECT_EQ(FIsLegendVisible(Space()), 0);
    EXPECT_EQ(legend->Show(0), com::S_OK);
    EXPECT_EQ(legend->GetIsVisible(&visible), com::S_OK);
    EXPECT_EQ(visible, -1);
    EXPECT_EQ(legend->Refresh(1), com::S_OK);
    EXPECT_NE(FIsLegendVisible(Space()), 0);
    EXPECT_EQ(legend->Hide(), com::S_OK);
    EXPECT_EQ(FIsLegendVisible(Space()), 0);

    // Closing the view does not end the legend object. Showing it or asking for its visibility now
    // gives 1255, yet it still hands out the same view object, with a reference to release.
    EXPECT_EQ(view_->Close(), com::S_OK);
    EXPECT_EQ(Number(legend->Show(0)), 1255);
    EXPECT_EQ(Number(legend->GetIsVisible(&visible)), 1255);
    cvo::ICvView* kept = nullptr;
    EXPECT_EQ(legend->GetView(&kept), com::S_OK);
    EXPECT_EQ(kept, view_.Get());
    kept->Release();
}

TEST_F(LegendTest, SymbolsTheEngineCannotLoad) {
    for (const char16_t* name : {u"NoSuchSymbol", u""}) {
        const auto symbol = NewSymbolObject(name);
        cvo::ICvPoint *upperLeft = nullptr, *lowerRight = nullptr;
        // The bounding box needs a loaded symbol and fails with 1275. The list of sub-symbols does
        // not fail: it comes back empty and still has to be released.
        EXPECT_EQ(Number(symbol->GetBoundingBox(&upperLeft, &lowerRight)), 1275);
        cvo::ICvSymbols* subSymbols = nullptr;
        ASSERT_EQ(symbol->GetSubSymbols(&subSymbols), com::S_OK);
        EXPECT_TRUE(NamesOf(subSymbols).empty());
        subSymbols->Release();
        std::u16string kept;
        EXPECT_EQ(symbol->GetName(&kept), com::S_OK);
        EXPECT_EQ(kept, name);
    }
}

TEST_F(ImageTest, RasterImagesAreFoundByNameAndDeleted) {
    const std::u16string file = text::FromUtf8((dir_ / "plan.bmp").string());
    // The view is exported first to provide a picture the engine can read, so the image creation
    // below depends on this step.
    ASSERT_EQ(view_->ExportAs(0, file), com::S_OK);
    cvo::ICvRasterImage* raw = nullptr;
    ASSERT_EQ(
        view_->CreateRasterImage(u"plan", file, Point(0, 100).Get(), Point(100, 0).Get(), &raw),
        com::S_OK);
    const auto image = com::Ptr<cvo::ICvRasterImage>::Adopt(raw);
    cvo::ICvRasterImages* images = nullptr;
    ASSERT_EQ(view_->GetRasterImages(&images), com::S_OK);
    EXPECT_EQ(ImageNames(images), std::vector<std::string>{"plan"});

    EXPECT_EQ(image->SetEffect(1025, com::Variant(std::int32_t{3})), com::S_OK);
    com::Variant value;
    EXPECT_EQ(image->GetEffect(1025, &value), com::S_OK);
    EXPECT_EQ(value.IntegerValue(), 3);
    // Effects of a raster image can be set and read but not removed.
    EXPECT_EQ(image->RemoveEffect(1025), com::E_NOTIMPL);
    EXPECT_EQ(image->Move(5, 5, 2084), com::S_OK);
    cvo::ICvView* view = nullptr;
    EXPECT_EQ(image->GetView(&view), com::S_OK);
    view->Release();

    EXPECT_EQ(image->Delete(), com::S_OK);
    // Filled beforehand, so the empty name expected after the deletion proves that GetName wrote
    // it.
    std::u16string name = u"x";
    EXPECT_EQ(image->GetName(&name), com::S_OK);
    EXPECT_EQ(name, u"");
    // A deleted image has no view any more (1255), and its effects answer as for an image that is
    // not found (1273).
    EXPECT_EQ(Number(image->GetView(&view)), 1255);
    EXPECT_EQ(Number(image->GetEffect(1025, &value)), 1273);
    ASSERT_EQ(view_->GetRasterImages(&images), com::S_OK);
    EXPECT_TRUE(ImageNames(images).empty());
}

// A file the engine cannot read makes no image: the creation says so and hands out nothing.
TEST_F(ImageTest, ImagesThatNeverCameAnswerNotFound) {
    // Starts as null and must still be null after the failed creation, so there is nothing to
    // release.
    cvo::ICvRasterImage* raster = nullptr;
    EXPECT_EQ(Number(view_->CreateRasterImage(u"ghost", u"no-such.bmp", Point(0, 10).Get(),
                                              Point(10, 0).Get(), &raster)),
              1273);
    EXPECT_EQ(raster, nullptr);
    cvo::ICvVectorImage* vector = nullptr;
    EXPECT_EQ(Number(view_->CreateVectorImage(u"ghost", u"no-such.dxf", &vector)), 1274);
    EXPECT_EQ(vector, nullptr);
    cvo::ICvRasterImages* images = nullptr;
    ASSERT_EQ(view_->GetRasterImages(&images), com::S_OK);
    EXPECT_TRUE(ImageNames(images).empty()); // which releases the list
    // Missing corner points have an error number of their own, 1281, distinct from the 1273 of an
    // unreadable file.
    EXPECT_EQ(Number(view_->CreateRasterImage(u"x", u"y", nullptr, nullptr, &raster)), 1281);

    // Made by class: no view.
    const auto empty =
        com::Ptr<cvo::ICvVectorImage>(static_cast<cvo::ICvVectorImage*>(NewEmptyVectorImage()));
    cvo::ICvView* view = nullptr;
    EXPECT_EQ(Number(empty->GetView(&view)), 1255);
    // Moving a vector image that was never created gives 1274, the same number as a failed
    // creation.
    EXPECT_EQ(Number(empty->Move(1, 1, 2084)), 1274);
}

} // namespace
} // namespace vesk::objectmodel::views::testing
