/*
 * Checks how the raster and vector image attributes of a document become image objects in the
 * space of an opened view. Each test passes attribute strings to a helper that opens the first
 * view of a fresh document and collects the objects of one type from its space. Another helper
 * then reads single attributes of those objects through the engine's getters, so that expected
 * positions, sizes, scales and colours can be listed in a table. The image files are written anew
 * for each test, in the fixture's temporary directory.
 */
#include "views_fixture.h"

#include "platform/gdi/bitmap.h"
#include "platform/text/utf.h"

#include <fstream>

namespace vesk::objectmodel::testing {
namespace {

class ViewImagesTest : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        gdi::Dib dib;
        dib.width = 4;
        dib.height = 2;
        dib.bitCount = 24;
        // Stride() is the byte length of one row, so the factor 2 has to match the height set
        // above.
        dib.bits.assign(dib.Stride() * 2, 0x80);
        ASSERT_TRUE(gdi::WriteBmpFile(root_ / "plan.bmp", dib, nullptr));
        std::ofstream(root_ / "site.dxf") << "0\nEOF\n";
    }
    std::u16string Path(const char* name) const { return text::FromUtf8((root_ / name).string()); }

    // The images of a view opened with the two image attributes.
    std::vector<void*> Images(std::u16string raster, std::u16string vector, int type) {
        document_ = Document();
        // The strings are captured by value because document_ keeps this callback after Images
        // returns. An empty string is answered like an attribute that was never set.
        document_.attributes = [raster,
                                vector](std::u16string_view name) -> std::optional<std::u16string> {
            if (name == u"CVG_RasterImages" && !raster.empty()) return raster;
            if (name == u"CVG_VectorImages" && !vector.empty()) return vector;
            return std::nullopt;
        };
        const std::optional<OpenedView> view = OpenFirstView(document_, true, nullptr);
        EXPECT_TRUE(view);
        std::vector<void*> out;
        if (!view) return out;
        FObjectList* list = FGetObjectsAssociatedWithSpace(view->space, type);
        for (const FListCell* cell = list != nullptr ? list->first : nullptr; cell != nullptr;
             cell = cell->next)
            out.push_back(cell->value);
        // Only the list is deleted here. The collected pointers refer to objects in the view's
        // space and stay usable for the getters.
        if (list != nullptr) FDeleteList(list);
        return out;
    }
    static double Value(int (*get)(void*, int, FEventParameter*), void* image, int code) {
        FEventParameter value{};
        // A failed call and a negative kind both give -1.0, which lets a table expect -1 for an
        // attribute that has no value.
        if (get(image, code, &value) != 1 || value.kind < 0) return -1.0;
        return value.kind == 2 ? value.real : value.integer;
    }
    DocumentViewState document_;
};

TEST_F(ViewImagesTest, ARasterImageNamedAloneCoversTheDocumentsArea) {
    // Entries are separated by # and fields by commas. The second entry gives two corners, 10,20
    // and 110,70, so its width is 110 - 10 = 100 and its height 70 - 20 = 50.
    const std::vector<void*> images =
        Images(Path("plan.bmp") + u"#" + Path("plan.bmp") + u",10,20,110,70", u"", 2012);
    ASSERT_EQ(images.size(), 2u);
    struct Case {
        int code;
        double whole;
        double given;
    };
    for (const Case& c :
         {Case{1168, 0, 10}, Case{1169, 0, 20}, Case{FWidth, document_.area.xmax, 100},
          Case{FHeight, document_.area.ymax, 50}}) {
        EXPECT_DOUBLE_EQ(Value(FGetRasterImageAttribute, images[0], c.code), c.whole) << c.code;
        EXPECT_DOUBLE_EQ(Value(FGetRasterImageAttribute, images[1], c.code), c.given) << c.code;
    }
}

TEST_F(ViewImagesTest, AVectorImageIsShiftedAndScaledAndColouredOnlyWhenAsked) {
    // The first entry has only a shift, so its scale stays 1 and it has no colours. The second
    // reads as shift 0,0, scale 2, line colour 5 and text colour 7.
    const std::vector<void*> images =
        Images(u"", Path("site.dxf") + u",10,20#" + Path("site.dxf") + u",0,0,2,5,7", 2018);
    ASSERT_EQ(images.size(), 2u);
    struct Case {
        int code;
        double first;
        double second;
    };
    for (const Case& c : {Case{1168, 10, 0}, Case{1169, 20, 0}, Case{FXYScaling, 1, 2},
                          Case{FLineColor, -1, 5}, Case{FTextColor, -1, 7}}) {
        EXPECT_DOUBLE_EQ(Value(FGetVectorImageAttribute, images[0], c.code), c.first) << c.code;
        EXPECT_DOUBLE_EQ(Value(FGetVectorImageAttribute, images[1], c.code), c.second) << c.code;
    }
}

} // namespace
} // namespace vesk::objectmodel::testing
