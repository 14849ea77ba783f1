/*
 * Drives one view object through its interface and checks what reaches the engine, the window, the
 * context store and the call log. Each test starts from the fixture's open session with one
 * document, one window and the nodes A and B. Tests of failures usually close the session first
 * and compare message numbers through Number. The last tests reach objects by other roads: calls
 * by member name, creation by class name and the factories the workspace is given.
 */
#include "view_objects_fixture.h"

#include "objects/views/workspace_objects.h"
#include "workspace/workspace_layers.h"

#include <functional>

namespace vesk::objectmodel::views::testing {
namespace {

using ViewObjectTest = ViewObjectsTest;

TEST_F(ViewObjectTest, AViewWhoseSessionClosedAnswersViewNotFound) {
    CloseSession();
    std::u16string text;
    cvo::VariantBool flag = 0;
    com::Variant value;
    cvo::ICvGraphics* graphics = nullptr;
    cvo::ICvPoint *a = nullptr, *b = nullptr;
    // The lambdas share the out variables above by reference, so only the returned result of each
    // call is checked. The name beside a call is printed when its number differs.
    const std::vector<std::pair<const char*, std::function<com::HResult()>>> calls = {
        {"GetEffect", [&] { return view_->GetEffect(1166, &value); }},
        {"RemoveEffect", [&] { return view_->RemoveEffect(1166); }},
        {"IsEffectSet", [&] { return view_->IsEffectSet(1166, &flag); }},
        {"FitSelection", [&] { return view_->FitSelection(); }},
        {"GetName", [&] { return view_->GetName(&text); }},
        {"SelectedGraphics", [&] { return view_->GetSelectedGraphics(&graphics); }},
        {"DisplayArea", [&] { return view_->GetDisplayArea(&a, &b); }},
        {"Redraw", [&] { return view_->Redraw(1); }},
        {"IsMinimized", [&] { return view_->IsMinimized(&flag); }},
        {"Title", [&] { return view_->GetTitle(&text); }},
        {"ExportAs", [&] { return view_->ExportAs(0, u"x.bmp"); }},
        {"PrintView", [&] { return view_->PrintView(u"", -1); }},
        {"PaintOnDC", [&] { return view_->PaintOnDC(1); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(Number(call()), 1255) << name;
    // Kept out of the table because it answers 1237 instead of 1255 once the session is closed.
    cvo::ICvFlags* flags = nullptr;
    EXPECT_EQ(Number(view_->GetSelectedFlags(&flags)), 1237);
    // ExportAs in the table got a relative name, and the fixture made dir_ the current folder, so
    // a picture written in spite of the error would turn up here.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x.bmp"));
    // Fitting everything needs only the document's type.
    EXPECT_EQ(view_->FitAll(), com::S_OK);
    // The fixture's model knows only the type "Plan". With any other type FitAll fails with 1228,
    // even though the view name is a real one.
    auto untyped = NewViewObject(viewName_, u"Unknown", u"North");
    EXPECT_EQ(Number(untyped->FitAll()), 1228);
}

TEST_F(ViewObjectTest, ErrorsCarryTheClassAndTheText) {
    CloseSession();
    // The failing call comes directly before TakeErrorInfo, so that the information read belongs
    // to it.
    EXPECT_EQ(Number(view_->Redraw(1)), 1255);
    const std::optional<com::ErrorInfo> info = com::TakeErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, u"View not found");
    EXPECT_NE(info->source.find(u"CvView"), std::u16string::npos);
}

TEST_F(ViewObjectTest, EffectsReachTheSpace) {
    // Effect 1166 takes an integer and hands it back as one: 255 goes in and an I4 of 255 comes
    // out.
    EXPECT_EQ(view_->SetEffect(1166, com::Variant(std::int32_t{255})), com::S_OK);
    com::Variant value;
    EXPECT_EQ(view_->GetEffect(1166, &value), com::S_OK);
    EXPECT_EQ(value.Type(), com::VarType::I4);
    EXPECT_EQ(value.IntegerValue(), 255);
    cvo::VariantBool set = 0;
    EXPECT_EQ(view_->IsEffectSet(1166, &set), com::S_OK);
    // A true VariantBool is -1, not 1, so the exact value is compared.
    EXPECT_EQ(set, -1);
    // With the session open, removal is answered with E_NOTIMPL even for an effect that is set. On
    // a closed session the same call gives 1255, so the view is looked for first.
    EXPECT_EQ(view_->RemoveEffect(1166), com::E_NOTIMPL);

    // Three refusals of SetEffect, each with its own text: a negative number, a value of the wrong
    // type and an unknown effect. Description has to be read before the next call, which would
    // leave its own error.
    EXPECT_EQ(view_->SetEffect(1066, com::Variant(-1.0)), com::DISP_E_EXCEPTION);
    EXPECT_EQ(Description(), "Invalid value");
    EXPECT_EQ(view_->SetEffect(1066, com::Variant(std::u16string(u"big"))), com::DISP_E_EXCEPTION);
    EXPECT_EQ(Description(), "Type and value incompatible");
    EXPECT_EQ(view_->SetEffect(2000, com::Variant(1.0)), com::DISP_E_EXCEPTION);
    EXPECT_EQ(Description(), "Effect not implemented");
    // An integer is accepted for effect 1066 but stored as a real: I4 2 comes back as R8 2.0.
    EXPECT_EQ(view_->SetEffect(1066, com::Variant(std::int32_t{2})), com::S_OK);
    EXPECT_EQ(view_->GetEffect(1066, &value), com::S_OK);
    EXPECT_EQ(value.Type(), com::VarType::R8);
    EXPECT_DOUBLE_EQ(value.RealValue(), 2.0);
}

TEST_F(ViewObjectTest, ZoomInShowsTheRectangleAndChecksCornersFirst) {
    // The first corner is the upper left and y grows upwards, so (10, 90) and (90, 10) span a
    // square of 80 by 80.
    EXPECT_EQ(view_->ZoomIn(Point(10, 90).Get(), Point(90, 10).Get(), 2057), com::S_OK);
    // The window is wider than high: the rectangle fills its height.
    const auto shown = Shown();
    // Shown gives x min, y min, x max, y max. The height matches the square exactly, from 10 to
    // 90. The width is larger but centred on x = 50, so the two sides add up to 100 and the left
    // one lies below 10.
    EXPECT_NEAR(shown[1], 10, 1e-6);
    EXPECT_NEAR(shown[3], 90, 1e-6);
    EXPECT_NEAR(shown[0] + shown[2], 100, 1e-6);
    EXPECT_LT(shown[0], 10);
    CloseSession();
    // With the session closed, the order of the checks shows: two null corners give 1281, a single
    // null one 1280, and only two usable corners get as far as the missing view, 1255.
    EXPECT_EQ(Number(view_->ZoomIn(nullptr, nullptr, 2056)), 1281);
    EXPECT_EQ(Number(view_->ZoomIn(Point(0, 1).Get(), nullptr, 2056)), 1280);
    EXPECT_EQ(Number(view_->ZoomIn(Point(0, 1).Get(), Point(1, 0).Get(), 2056)), 1255);
}

TEST_F(ViewObjectTest, FitGraphicsFramesTheResolvedGraphicsOnly) {
    // Starts from an area far larger than the nodes need, so that any framing would visibly change
    // it.
    EXPECT_EQ(view_->ZoomIn(Point(-500, 500).Get(), Point(500, -500).Get(), 2056), com::S_OK);
    const auto before = Shown();
    // An empty collection and one whose names resolve to nothing both succeed and leave the
    // display as it was.
    EXPECT_EQ(view_->FitGraphics(Graphics({}).Get()), com::S_OK);
    EXPECT_EQ(view_->FitGraphics(Graphics({u"nowhere"}).Get()), com::S_OK);
    EXPECT_EQ(Shown(), before);

    // The unknown name is skipped and the other two are framed. A is at (20, 20) and B at (80,
    // 60), so the area has to reach past these points on every side. The last two bounds rule out
    // the wide area shown before.
    EXPECT_EQ(view_->FitGraphics(Graphics({u"A", u"B", u"nowhere"}).Get()), com::S_OK);
    const auto shown = Shown();
    EXPECT_LT(shown[0], 20);
    EXPECT_LT(shown[1], 20);
    EXPECT_GT(shown[2], 80);
    EXPECT_GT(shown[3], 60);
    EXPECT_GT(shown[0], -100);
    EXPECT_LT(shown[2], 200);
}

TEST_F(ViewObjectTest, BoundingBoxOfGraphics) {
    cvo::ICvPoint *upperLeft = nullptr, *lowerRight = nullptr;
    // The box reaches beyond the node positions: its left edge is below 20 and its top above 60,
    // so it covers more than the two points themselves.
    ASSERT_EQ(view_->GetGraphicsBoundingBox(Graphics({u"A", u"B"}).Get(), &upperLeft, &lowerRight),
              com::S_OK);
    const auto [left, top] = XY(upperLeft);
    const auto [right, bottom] = XY(lowerRight);
    EXPECT_LT(left, 20);
    EXPECT_GT(top, 60);
    EXPECT_GT(right, 80);
    EXPECT_LT(bottom, 20);

    // XY released the earlier points, so both variables can be filled again. When no graphic
    // resolves, the call still succeeds and gives (0, 0) twice; only a null collection is an
    // error.
    ASSERT_EQ(view_->GetGraphicsBoundingBox(Graphics({u"nowhere"}).Get(), &upperLeft, &lowerRight),
              com::S_OK);
    EXPECT_EQ(XY(upperLeft), std::make_pair(0.0, 0.0));
    EXPECT_EQ(XY(lowerRight), std::make_pair(0.0, 0.0));
    EXPECT_EQ(Number(view_->GetGraphicsBoundingBox(nullptr, &upperLeft, &lowerRight)), 1278);
}

TEST_F(ViewObjectTest, SelectionAndPicking) {
    // The selection is made in the engine, in the space of this view. The view object then has to
    // turn the engine's node back into a graphic through the fixture's layers.
    FSelectObject(nodes_[u"B"], Space());
    cvo::ICvGraphics* selected = nullptr;
    ASSERT_EQ(view_->GetSelectedGraphics(&selected), com::S_OK);
    EXPECT_EQ(NamesOf(selected), std::vector<std::string>{"B"});
    // The returned collection belongs to the caller and has to be released before the variable is
    // filled again.
    selected->Release();
    EXPECT_EQ(view_->UnselectAll(), com::S_OK);
    ASSERT_EQ(view_->GetSelectedGraphics(&selected), com::S_OK);
    EXPECT_TRUE(NamesOf(selected).empty());
    selected->Release();

    cvo::ICvGraphic* graphic = nullptr;
    // The point (50, 90) is away from both nodes. Hitting nothing is a success with a null
    // graphic, while a null point is an error.
    ASSERT_EQ(view_->GetGraphicAtPoint(Point(50, 90).Get(), &graphic), com::S_OK);
    EXPECT_EQ(graphic, nullptr);
    EXPECT_EQ(Number(view_->GetGraphicAtPoint(nullptr, &graphic)), 1282);
}

TEST_F(ViewObjectTest, GraphicsInZoneComeFromTheViewsOwnNet) {
    // The corners enclose the square from 0 to 40, which holds A at (20, 20) and leaves out B at
    // (80, 60).
    auto zone = com::Ptr<cvo::ICvPoints>(new com::Collection<cvo::ICvPoints>);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {40.0, 0.0}, {40.0, 40.0}, {0.0, 40.0}})
        zone->Add(Point(x, y).Get());
    // Another net made current must not be searched instead.
    void* other = FCreateNet(FObjectName, u"other", 0);
    // The stranger at (10, 10) lies inside the zone too. It would appear in the result if the
    // search followed the current net instead of the view's.
    FSetCurrentNet(other);
    FCreateNode(10.0, 10.0, FObjectName, u"stranger", 0);
    cvo::ICvGraphics* found = nullptr;
    ASSERT_EQ(view_->GetGraphicsInZone(zone.Get(), &found), com::S_OK);
    EXPECT_EQ(NamesOf(found), std::vector<std::string>{"A"});
    found->Release();
    // Whatever net the search needs, the one that was current before the call has to be current
    // after it.
    EXPECT_EQ(FGetCurrentNet(), other);
    EXPECT_EQ(Number(view_->GetGraphicsInZone(nullptr, &found)), 1279);
}

TEST_F(ViewObjectTest, SelectedFlagsNameTheirCarriers) {
    FSetCurrentNet(Net());
    FCreateFlag(FDefaultFlagModel, 2056, nodes_[u"A"], 0);
    // Creation gives no pointer here, so the flag is fetched by its carrier and model to have
    // something to select.
    void* flag = FGetObjectFlag(nodes_[u"A"], FDefaultFlagModel);
    ASSERT_NE(flag, nullptr);
    FDisplayNet(nullptr, Space(), 0);
    FSelectObject(flag, Space());
    cvo::ICvFlags* flags = nullptr;
    ASSERT_EQ(view_->GetSelectedFlags(&flags), com::S_OK);
    // The fixture's flag layer builds this name from the carrier it receives, so the text shows
    // that node A was passed and not just that a flag was found.
    EXPECT_EQ(NamesOf(flags), std::vector<std::string>{"flag on A"});
    flags->Release();
}

TEST_F(ViewObjectTest, WindowOperations) {
    cvo::VariantBool flag = 0;
    // Each step starts from the state the last one left: minimized, then maximized from there,
    // then restored, after which IsMaximized has to answer 0.
    EXPECT_EQ(view_->Minimize(), com::S_OK);
    EXPECT_EQ(view_->IsMinimized(&flag), com::S_OK);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(view_->Maximize(), com::S_OK);
    EXPECT_EQ(view_->IsMaximized(&flag), com::S_OK);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(view_->Restore(), com::S_OK);
    EXPECT_EQ(view_->IsMaximized(&flag), com::S_OK);
    EXPECT_EQ(flag, 0);

    // Fractions are cut off, not rounded: 10.7 becomes 10 and 300.9 becomes 300. Here y grows
    // downwards, so the upper left corner has the smaller y, unlike in ZoomIn.
    EXPECT_EQ(view_->Move(Point(10.7, 20.2).Get(), Point(300.9, 250).Get()), com::S_OK);
    cvo::ICvPoint *upperLeft = nullptr, *lowerRight = nullptr;
    ASSERT_EQ(view_->GetPosition(&upperLeft, &lowerRight), com::S_OK);
    EXPECT_EQ(XY(upperLeft), std::make_pair(10.0, 20.0));
    EXPECT_EQ(XY(lowerRight), std::make_pair(300.0, 250.0));
    // Both corners at x = 10 would leave a window without width, which is refused with 1280. The
    // position read afterwards shows that neither refused call moved the window.
    EXPECT_EQ(Number(view_->Move(Point(10, 20).Get(), Point(10, 400).Get())), 1280);
    EXPECT_EQ(Number(view_->Move(nullptr, nullptr)), 1281);
    ASSERT_EQ(view_->GetPosition(&upperLeft, &lowerRight), com::S_OK);
    EXPECT_EQ(XY(upperLeft), std::make_pair(10.0, 20.0));
    // Called only to release the point.
    XY(lowerRight);

    // The argument -1 makes the window topmost and 1 does not keep it there, so the two must not
    // be treated alike.
    EXPECT_EQ(view_->BringToTop(-1), com::S_OK);
    EXPECT_TRUE(win::IsTopMost(Window()->GetHwnd()));
    EXPECT_EQ(view_->BringToTop(1), com::S_OK);
    EXPECT_FALSE(win::IsTopMost(Window()->GetHwnd()));

    EXPECT_EQ(view_->PutTitle(u"North plan"), com::S_OK);
    std::u16string title;
    EXPECT_EQ(view_->GetTitle(&title), com::S_OK);
    EXPECT_EQ(title, u"North plan");
    std::int32_t handle = 0;
    EXPECT_EQ(view_->GetHandle(&handle), com::S_OK);
    // The interface hands out the window handle as a 32 bit integer, so it is cast back before the
    // comparison.
    EXPECT_EQ(static_cast<win::Hwnd>(handle), Window()->GetHwnd());
    EXPECT_EQ(view_->SetActive(), com::S_OK);
    // Activating a view also publishes its name in the context store, under this key.
    EXPECT_EQ(ContextStore::GetInstance().GetValue(u"CVG_ViewName"), viewName_);
}

TEST_F(ViewObjectTest, CloseTakesOneViewOrTheWholeDocument) {
    // Opened on the fixture's own document state, so that both views belong to the same document.
    const std::optional<OpenedView> second = NewView(document_);
    ASSERT_TRUE(second);
    auto other = NewViewObject(second->name, u"Plan", u"North");
    // While another view of the document is left, closing takes only this window and the document
    // stays open.
    EXPECT_EQ(other->Close(), com::S_OK);
    EXPECT_EQ(FindViewWindow(second->name), nullptr);
    EXPECT_NE(Window(), nullptr);
    EXPECT_TRUE(log_.empty() || log_.back() == "refresh toolbar");

    EXPECT_EQ(view_->Close(), com::S_OK);
    // The log covers both calls. The first entry is from closing the second view. Closing the last
    // one then goes through the closeDocument hook, which logs and destroys the document's views,
    // and the toolbar is refreshed after that.
    EXPECT_EQ(log_, (std::vector<std::string>{"refresh toolbar", "close document North",
                                              "refresh toolbar"}));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(Number(view_->Close()), 1255);
}

TEST_F(ViewObjectTest, LateBoundNameAndDocument) {
    auto dispatch = As<com::IDispatch>(view_.Get());
    ASSERT_TRUE(dispatch);
    com::Variant name;
    // Member names are matched without regard to case: "name" finds the same member as "Name"
    // would.
    EXPECT_EQ(com::CallByName(dispatch.Get(), u"name", {}, &name), com::S_OK);
    EXPECT_EQ(name.Text(), viewName_);
    EXPECT_EQ(com::CallByName(dispatch.Get(), u"FitAll", {}, nullptr), com::S_OK);

    // With one argument the call sets the title, and without arguments it reads it.
    const com::Variant title[] = {com::Variant(u"Scripted")};
    EXPECT_EQ(com::CallByName(dispatch.Get(), u"title", title, nullptr), com::S_OK);
    com::Variant read;
    EXPECT_EQ(com::CallByName(dispatch.Get(), u"Title", {}, &read), com::S_OK);
    EXPECT_EQ(read.Text(), u"Scripted");
    // The picture type is passed as text and converted, so "0" works like the number 0 and writes
    // a bitmap. "zero" below cannot be converted and is a type mismatch.
    const com::Variant picture[] = {com::Variant(u"0"),
                                    com::Variant(text::FromUtf8((dir_ / "s.bmp").string()))};
    EXPECT_EQ(com::CallByName(dispatch.Get(), u"ExportAs", picture, nullptr), com::S_OK);
    EXPECT_TRUE(StartsWith(dir_ / "s.bmp", "BM"));
    const com::Variant wrong[] = {com::Variant(u"zero"), com::Variant(u"x.bmp")};
    EXPECT_EQ(com::CallByName(dispatch.Get(), u"ExportAs", wrong, nullptr),
              com::DISP_E_TYPEMISMATCH);
    // Failures reach the caller by name as they do through the interface.
    CloseSession();
    const com::Variant all[] = {com::Variant(std::int32_t{1})};
    EXPECT_EQ(Number(com::CallByName(dispatch.Get(), u"Redraw", all, nullptr)), 1255);
}

TEST_F(ViewObjectTest, ObjectsMadeByClassNameNothing) {
    // Creates an object from its registered name and takes over the reference it comes with.
    // EXPECT is used because ASSERT needs a function that returns nothing.
    const auto made = [](const char16_t* progId) {
        void* out = nullptr;
        EXPECT_EQ(com::CreateInstance(progId, com::IUnknown::kIid, &out), com::S_OK)
            << Utf8(progId);
        return com::Ptr<com::IUnknown>::Adopt(static_cast<com::IUnknown*>(out));
    };
    // An object made this way has neither a view name nor a document type. The session is open
    // here, so 1255 comes from the missing name and 1228 from the missing type.
    const auto view = As<cvo::ICvView>(made(u"CVO.CvView").Get());
    ASSERT_TRUE(view);
    std::u16string name;
    EXPECT_EQ(Number(view->GetName(&name)), 1255);
    EXPECT_EQ(Number(view->FitAll()), 1228);
    // The name with a version creates an object just as the names without one do.
    const auto legend = As<cvo::ICvLegend>(made(u"CVO.CvLegend.2.2").Get());
    ASSERT_TRUE(legend);
    EXPECT_EQ(Number(legend->Show(0)), 1255);
    const auto symbol = As<cvo::ICvSymbol>(made(u"CVO.CvSymbol").Get());
    ASSERT_TRUE(symbol);
    cvo::ICvPoint *upperLeft = nullptr, *lowerRight = nullptr;
    EXPECT_EQ(Number(symbol->GetBoundingBox(&upperLeft, &lowerRight)), 1275);
    const auto raster = As<cvo::ICvRasterImage>(made(u"CVO.CvRasterImage").Get());
    ASSERT_TRUE(raster);
    com::Variant value;
    EXPECT_EQ(Number(raster->GetEffect(1025, &value)), 1273);
}

TEST_F(ViewObjectTest, TheWorkspaceMakesViewsLegendsAndSymbols) {
    WorkspaceObjects objects;
    // Fills in the factories of the workspace; the calls below go through them instead of
    // NewViewObject.
    ProvideWorkspaceViewObjects(objects);
    const auto view = As<cvo::ICvView>(objects.view(viewName_, u"Plan", u"North").Get());
    ASSERT_TRUE(view);
    std::u16string name;
    EXPECT_EQ(view->GetName(&name), com::S_OK);
    EXPECT_EQ(name, viewName_);
    // The order differs from the view factory: here the view name comes last, after the document's
    // type and name.
    const auto legend = As<cvo::ICvLegend>(objects.legend(u"Plan", u"North", viewName_).Get());
    ASSERT_TRUE(legend);
    EXPECT_EQ(legend->Show(1), com::S_OK);
    // Read from the engine's space, so the legend object has to have reached the same view that
    // the fixture opened.
    EXPECT_NE(FIsLegendVisible(Space()), 0);
    const auto symbol = As<cvo::ICvSymbol>(objects.symbol(u"station").Get());
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->GetName(&name), com::S_OK);
    EXPECT_EQ(name, u"station");
}

} // namespace
} // namespace vesk::objectmodel::views::testing
