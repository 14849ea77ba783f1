/*
 * Opens views on a document with OpenFirstView and NewView and checks the space, window, title,
 * area, scalings and context values that result. The hooks append to log_, so comparing the whole
 * list checks both which steps ran and their order. Opening also writes back into the
 * DocumentViewState it is given, so a later view of the same document starts from what an earlier
 * one left there. The final test opens nothing and covers the parsing of image lists.
 */
#include "views_fixture.h"

#include "platform/win/styles.h"

#include <cairo.h>

namespace vesk::objectmodel::testing {
namespace {

using DocumentViewsTest = ViewsTest;

// The same count for a PNG file; -1 when it cannot be read.
int PictureDrawnPixels(const std::filesystem::path& png) {
    // Cairo returns a surface even on failure, never null, so the status has to be checked before
    // the pixels are read, and the surface is destroyed in both cases.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    int drawn = -1;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const auto at = [&](int x, int y) {
            // The stride is in bytes, so it is added before the cast to 32-bit pixels. The mask
            // drops the top byte, which holds alpha or nothing useful, so that only colours are
            // compared.
            return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFFu;
        };
        // Counting starts at 0 only once the file has been read, which keeps a blank picture (0)
        // apart from an unreadable one (-1). The top left pixel serves as the background, so
        // nothing may be drawn there.
        drawn = 0;
        for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
                drawn += at(x, y) != at(0, 0);
    }
    cairo_surface_destroy(surface);
    return drawn;
}

TEST_F(DocumentViewsTest, TheFirstViewShowsTheNetLoadedIntoItsSpace) {
    DocumentViewState document = Document(u"Plan", u"North");
    void* loadedInto = nullptr;
    const std::optional<OpenedView> view = OpenFirstView(document, true, [&](void* space) {
        loadedInto = space;
        // Makes the document's net current first, because the nodes and the link are created in
        // the current net.
        FSetCurrentNet(document.net);
        void* a = FCreateNode(40.0, 40.0, 0);
        void* b = FCreateNode(500.0, 300.0, 0);
        FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
        Log(u"load");
    });
    ASSERT_TRUE(view);
    EXPECT_EQ(view->name, u"Plan::#::North");
    EXPECT_EQ(view->space, Space(u"Plan::#::North"));
    EXPECT_EQ(loadedInto, view->space);
    // The title leaves out the "#" part of the view name: Plan::#::North is shown as Plan::North.
    EXPECT_EQ(win::GetWindowText(view->window->GetHwnd()), u"Plan::North");
    // Loading comes first, so the procedures and the fit find the nodes already there, and the
    // view is announced last.
    EXPECT_EQ(log_, (std::vector<std::u16string>{u"load", u"procedures Plan::#::North",
                                                 u"fit Plan::#::North", u"open Plan::#::North"}));
    // The area is the window's client area, and the engine drew on that window.
    win::Rect client;
    win::GetClientRect(view->window->GetHwnd(), &client);
    // The caller's document is updated: its area now matches the new window's client size,
    // starting at 0, 0.
    EXPECT_EQ(document.area, (ViewArea{0, 0, double(client.Width()), double(client.Height())}));
    EXPECT_EQ(FGetWindowHandle(view->window->EngineWindow()), view->window->GetHwnd());
    EXPECT_EQ(FGetSpaceAssociatedWithWindow(view->window->EngineWindow()), view->space);
    EXPECT_EQ(GetFirstSpace(document.net), view->space);
    EXPECT_EQ(GetWindowHandle(document.net), view->window->GetHwnd());
    EXPECT_GT(DrawnPixels(view->window->GetHwnd()), 100);

    ContextStore& context = ContextStore::GetInstance();
    EXPECT_EQ(context.GetValue(u"CVG_NetName"), u"Plan::#::North");
    EXPECT_EQ(context.GetValue(u"CVG_DocumentType"), u"Plan");
    EXPECT_EQ(context.GetValue(u"CVG_DocumentName"), u"North");

    const std::filesystem::path png = root_ / "north.png";
    ASSERT_TRUE(WriteViewPicture(u"Plan::#::North", png));
    // The picture must have as many drawn pixels as the window. The two calls after it fail for
    // different reasons: no view is called South, and the folder for the last file does not exist.
    EXPECT_EQ(PictureDrawnPixels(png), DrawnPixels(view->window->GetHwnd()));
    EXPECT_FALSE(WriteViewPicture(u"Plan::#::South", root_ / "south.png"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "south.png"));
    EXPECT_FALSE(WriteViewPicture(u"Plan::#::North", root_ / "no folder" / "north.png"));
}

TEST_F(DocumentViewsTest, AnEmptyNetLeavesTheViewBlankAndNoDisplayDrawsNothing) {
    DocumentViewState shown = Document(u"T", u"A");
    // A null loader is allowed and leaves the net as it is, here empty.
    const std::optional<OpenedView> view = OpenFirstView(shown, true, nullptr);
    ASSERT_TRUE(view);
    EXPECT_EQ(DrawnPixels(view->window->GetHwnd()), 0);
}

TEST_F(DocumentViewsTest, FurtherViewsTakeTheFirstFreeNumber) {
    DocumentViewState document = Document();
    ASSERT_TRUE(OpenFirstView(document, true, nullptr));
    // The first view carries no number, so numbering starts at 2. The next two views get ::2 and
    // ::3, and once ::2 is closed its number is free again, so the view after that becomes ::2 and
    // not ::4.
    EXPECT_EQ(MakeViewSuffix(u"T::#::D"), u"::2");
    const std::optional<OpenedView> second = NewView(document);
    const std::optional<OpenedView> third = NewView(document);
    ASSERT_TRUE(second && third);
    EXPECT_EQ(second->name, u"T::#::D::2");
    EXPECT_EQ(third->name, u"T::#::D::3");
    EXPECT_EQ(win::GetWindowText(third->window->GetHwnd()), u"T::D::3");
    EXPECT_EQ(SpaceCount(document.net), 3);

    EXPECT_TRUE(CloseView(u"T::#::D::2"));
    EXPECT_EQ(Space(u"T::#::D::2"), nullptr);
    EXPECT_EQ(FindViewWindow(u"T::#::D::2"), nullptr);
    const std::optional<OpenedView> again = NewView(document);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name, u"T::#::D::2");
}

TEST_F(DocumentViewsTest, ATitleAttributeNamesTheViews) {
    DocumentViewState document = Document();
    // The attribute replaces the type and document name in the title, but not the view number, so
    // the second window still ends in ::2. Returning nullopt means the attribute is not set.
    document.attributes = [](std::u16string_view name) -> std::optional<std::u16string> {
        if (name == u"CVG_ViewTitle") return u"Network north";
        return std::nullopt;
    };
    const std::optional<OpenedView> first = OpenFirstView(document, true, nullptr);
    const std::optional<OpenedView> second = NewView(document);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(win::GetWindowText(first->window->GetHwnd()), u"Network north");
    EXPECT_EQ(win::GetWindowText(second->window->GetHwnd()), u"Network north::2");
}

TEST_F(DocumentViewsTest, ARestoredViewKeepsItsAreaScalingsAndPlacementAndIsNotFitted) {
    DocumentViewState document = Document();
    // While restoring, the saved area is used as it stands instead of being taken from the window,
    // which is why no "fit" entry appears in the log below.
    document.restoring = true;
    document.area = {-50, -20, 150, 80};
    document.symbolScaling = 2.5;
    document.labelScaling = 0.5;
    win::WindowPlacement saved;
    saved.showCmd = win::SW_SHOWNORMAL;
    // This rectangle is left, top, right, bottom, whereas GetRect gives a position and a size: 530
    // - 30 = 500 wide and 340 - 40 = 300 high.
    saved.normalPosition = {30, 40, 530, 340};
    document.savedPlacement = saved;
    document.attributes = [](std::u16string_view name) -> std::optional<std::u16string> {
        // The attribute asks for 9, but the saved symbol scaling of 2.5 must win during a restore.
        if (name == u"CVG_SpaceSymbolScaling") return u"9";
        return std::nullopt;
    };
    const std::optional<OpenedView> view = OpenFirstView(document, false, nullptr);
    ASSERT_TRUE(view);
    EXPECT_EQ(document.area, (ViewArea{-50, -20, 150, 80}));
    EXPECT_EQ(view->window->GetRect(), (WindowBox{30, 40, 500, 300}));
    EXPECT_DOUBLE_EQ(Real(view->space, FSymbolScaling), 2.5);
    EXPECT_DOUBLE_EQ(Real(view->space, FLabelScaling), 0.5);
    EXPECT_EQ(log_, (std::vector<std::u16string>{u"procedures T::#::D", u"open T::#::D"}));

    // A further view while restoring takes the same placement; otherwise none.
    const std::optional<OpenedView> restored = NewView(document);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->window->GetRect(), (WindowBox{30, 40, 500, 300}));
    document.restoring = false;
    const std::optional<OpenedView> plain = NewView(document);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->window->GetRect(), (WindowBox{0, 200, 594, 420}));
    // The plain view has set the area anew from its own window, so xmin has moved from the
    // restored -50 back to 0.
    EXPECT_EQ(document.area.xmin, 0.0);
}

TEST_F(DocumentViewsTest, AViewThatCannotHaveASpaceLeavesNothingBehind) {
    // A restored area without width gives no space.
    DocumentViewState document = Document();
    // The area keeps its initial value, so restoring has nothing usable to make a space from. The
    // opening must stop before the loader or any hook is called.
    document.restoring = true;
    bool loaded = false;
    EXPECT_FALSE(OpenFirstView(document, true, [&](void*) { loaded = true; }));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(ViewWindowCount(), 0);
    EXPECT_EQ(Space(u"T::#::D"), nullptr);
    EXPECT_TRUE(log_.empty());
    // An engine window number that is not in use has type 0, so this scan finds an engine window
    // that was opened and then forgotten.
    for (int number = 1; number <= 99; ++number)
        EXPECT_EQ(FGetWindowType(number), 0) << number;
    // A document whose net is gone has no view either.
    document.net = nullptr;
    EXPECT_FALSE(NewView(document));
}

TEST_F(DocumentViewsTest, AViewClosedWhileItLoadsIsNotShownOrAnnounced) {
    DocumentViewState document = Document();
    // The loader closes the very view that is being opened. After it returns, the opening code
    // cannot assume that its window or space still exists; the log must hold the close alone, with
    // no procedures, fit or open entry.
    const auto closeDocument = [&](void*) { CloseDocumentViews(document.net, true); };
    EXPECT_FALSE(OpenFirstView(document, true, closeDocument));
    EXPECT_EQ(FindViewWindow(u"T::#::D"), nullptr);
    EXPECT_EQ(log_, (std::vector<std::u16string>{u"close T::#::D api"}));
}

TEST_F(DocumentViewsTest, ViewAttributesSetUpTheSpace) {
    DocumentViewState document = Document();
    document.attributes = [](std::u16string_view name) -> std::optional<std::u16string> {
        // The transparent comparison std::less<> lets find take the string_view directly, without
        // building a string for each lookup.
        static const std::map<std::u16string, std::u16string, std::less<>> values{
            {u"CVG_SpaceSymbolScaling", u"1,5"}, {u"CVG_SpaceLabelScaling", u"0.75"},
            {u"CVG_ViewColor", u"12"},           {u"CVG_SpacePaperScale", u"500"},
            {u"CVG_SymbolPaperScale", u"2"},     {u"CVG_LabelPaperScale", u"3.5"}};
        const auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
    const std::optional<OpenedView> view = OpenFirstView(document, true, nullptr);
    ASSERT_TRUE(view);
    struct Case {
        int code;
        double value;
    };
    // Every expected value is different, so a setting sent to the wrong code shows up. The paper
    // scales 500, 2 and 3.5 are read back under 1230, 1228 and 1229, in that order.
    for (const Case& c :
         {Case{FSymbolScaling, 1.5}, Case{FLabelScaling, 0.75}, Case{FBackgroundColor, 12},
          Case{1230, 500}, Case{1228, 2}, Case{1229, 3.5}})
        EXPECT_DOUBLE_EQ(Real(view->space, c.code), c.value) << c.code;
}

TEST(ViewAttributeListsTest, ImageItemsTakeDefaultsForMissingFields) {
    const ViewArea area{0, 0, 800, 600};
    EXPECT_EQ(ParseRasterImages(u"plan.bmp", area),
              (std::vector<RasterImageItem>{{u"plan.bmp", area}}));
    // "#" separates images and "," their fields. The first image gives only its left and top, so
    // right and bottom come from the area as 800 and 600. The "#" at the end adds no image.
    EXPECT_EQ(
        ParseRasterImages(u"a.bmp,10,20#b.bmp,1,2,3,4#", area),
        (std::vector<RasterImageItem>{{u"a.bmp", {10, 20, 800, 600}}, {u"b.bmp", {1, 2, 3, 4}}}));
    EXPECT_EQ(ParseVectorImages(u"plan.dxf,10,20"),
              (std::vector<VectorImageItem>{{u"plan.dxf", 10, 20, 1.0, {}, {}}}));
    // Blanks around a number are ignored, and the blank piece after "#" gives no item. In the
    // shorter list above, the missing third number becomes 1.0 and the last two fields stay unset.
    EXPECT_EQ(ParseVectorImages(u"a.cgm, 1.5 ,2,0.5,4,7 # "),
              (std::vector<VectorImageItem>{{u"a.cgm", 1.5, 2, 0.5, 4, 7}}));
    EXPECT_TRUE(ParseVectorImages(u"").empty());
}

} // namespace
} // namespace vesk::objectmodel::testing
