// The view event procedures driven by input injected through the headless
// host: the context they fill, the behaviours and workspace events they run,
// the navigation keys, closing views and the engine's actions.
#include "commands/event_procedures.h"
#include "commands/interactor.h"
#include "commands/popup_menu.h"
#include "view_fixture.h"

#include "../session/trace_recorder.h"
#include "platform/text/format.h"

namespace vesk::objectmodel::commands {
namespace {

using testing::Log;
using Strings = std::vector<std::u16string>;

// Drives one view through the headless host and compares the text left behind by everything that
// reacted. SetUp installs hooks that append to Log(), the list the bound Rec commands also write
// to, so one expected list proves both what ran and in which order. Document-level effects such as
// markModified or closeView arrive in calls_ instead. Tests inject input with Click, Key, Focus or
// FSendEvent, and Pump has to run before the results are compared. The variable below only lends
// its address as user data for a node.
int g_graphicMark = 0;

class EventProcedureTest : public testing::ViewTest {
  protected:
    // The base SetUp runs first, because the hooks copied below already carry recorders that this
    // class keeps and extends.
    void SetUp() override {
        ViewTest::SetUp();
        FSetVeskDefault(FVeskEventGeneration, 0xFFFF, 0);
        // This is a copy: nothing assigned below takes effect until SetCommandHooks hands the
        // whole set back.
        CommandHooks hooks = Hooks();
        auto& ws = hooks.workspace;
        ws.onClickOnGraphic = [](std::u16string_view e, std::u16string_view t,
                                 std::u16string_view o, const DocumentRef& d, std::u16string_view v,
                                 double x, double y) {
            Log().push_back(u"OnClickOnGraphic " + Join({e, t, o, d.name, v}) + Xy(x, y));
        };
        ws.onClickOnView = [](std::u16string_view e, const DocumentRef& d, std::u16string_view v,
                              double x, double y) {
            Log().push_back(u"OnClickOnView " + Join({e, d.name, v}) + Xy(x, y));
        };
        ws.onKeyDownOnView = [](std::u16string_view e, const DocumentRef& d,
                                std::u16string_view v) {
            Log().push_back(u"OnKeyDownOnView " + Join({e, d.name, v}));
        };
        ws.onSelectionChange = [](const DocumentRef& d, std::u16string_view v) {
            Log().push_back(u"OnSelectionChange " + Join({d.name, v}));
        };
        // A null list is logged as -1, which keeps it apart from an empty list, logged as 0.
        ws.onMoveObjects = [](const DocumentRef& d, std::u16string_view v, FObjectList* list,
                              double dx, double dy) {
            Log().push_back(u"OnMoveObjects " + Join({d.name, v}) +
                            text::Format(u" %d", list ? list->count : -1) + Xy(dx, dy));
        };
        ws.onDropObjects = [](const DocumentRef& d, std::u16string_view, FObjectList* list,
                              double x, double y, double dx, double dy) {
            Log().push_back(u"OnDropObjects " + d.name +
                            text::Format(u" %d", list ? list->count : -1) + Xy(x, y) + Xy(dx, dy));
        };
        // The lambda captures this rather than node_, because the node is created further down in
        // SetUp. A copy taken here would be null and every link would be logged as "?".
        ws.onConnectionChange = [this](const DocumentRef& d, std::u16string_view, void* link) {
            Log().push_back(u"OnConnectionChange " + d.name + (link == node_ ? u" node" : u" ?"));
        };
        hooks.documents.completeDigitising = [this](int mode, void* object) {
            Log().push_back(text::Format(u"digitised in mode %d", mode) +
                            (object == node_ ? u" node" : u" ?"));
        };
        ws.onClickOnLegendEntry = [](std::u16string_view e, const DocumentRef& d,
                                     std::u16string_view v, std::u16string_view t,
                                     std::u16string_view p, std::u16string_view f) {
            Log().push_back(u"OnClickOnLegendEntry " + Join({e, d.name, v, t, p, f}));
        };
        // Only the first label is logged, so the hook relies on the menu having at least one item.
        ws.trackPopupMenu = [](const std::vector<MenuItem>& items, win::Point) {
            Log().push_back(u"menu " + items.front().label);
        };
        // Answers "Pump" whatever the object, while the group is called "Pumps". The final s
        // therefore tells a test whether a type name came from this hook or from the group's name.
        hooks.documents.graphicTypeOfObject = [](void*) -> std::optional<std::u16string> {
            return u"Pump";
        };
        hooks.documents.graphicTypeOfGroup = [](std::u16string_view, std::u16string_view g) {
            return g == u"Pumps" ? std::optional<std::u16string>(u"Pump") : std::nullopt;
        };
        // From here on ws refers to a moved-from object, so further hooks must be set above this
        // line.
        SetCommandHooks(std::move(hooks));

        // The address is kept for the whole test, so the ShownView has to stay in place even when
        // a test adds a second view.
        view_ = &OpenDocument(u"Plant", u"North");
        // Registration goes by space name. A view added later needs its own call, as the closing
        // test does for its second view.
        RegisterSpaceEventProcedures(view_->name);
        group_ = FCreateGroup(F_NODE_TYPE, FObjectName, u"Pumps", 0);
        // The node sits at (50, 50), the point the tests click to hit an object. Clicks at (10,
        // 90) and (10, 10) miss it.
        node_ = FCreateNode(50.0, 50.0, FSymbol, u"#79", FObjectName, u"P1", 0);
        FInsertObjectInGroup(group_, node_);
        FDisplayNet(nullptr, view_->space, 0);
        // Opening and drawing the view can leave events and log lines behind. They are drained and
        // thrown away here because the tests compare complete lists, not just the last entries.
        Pump();
        Log().clear();
        calls_.clear();
    }
    // The interactor mode is shared state that outlives the test, so select is put back before the
    // base class cleans up.
    void TearDown() override {
        InstallInteractorMode(kModeSelect);
        ViewTest::TearDown();
    }

    // The separator is added only once the result holds text. Empty parts at the front therefore
    // vanish, while later ones keep their place: Pump followed by two empty parts gives "Pump||".
    static std::u16string Join(std::initializer_list<std::u16string_view> parts) {
        std::u16string out;
        for (std::u16string_view p : parts)
            out.append(out.empty() ? u"" : u"|").append(p);
        return out;
    }
    // %g drops trailing zeros, so 2.5 and -1 give " (2.5,-1)", including the leading space the
    // expected strings rely on.
    static std::u16string Xy(double x, double y) { return text::Format(u" (%g,%g)", x, y); }
    // Handling one event may queue another, so the loop goes on until a pump reports nothing more
    // to do.
    static void Pump() {
        while (FHostPump() > 0) {
        }
    }
    // The arguments come back in the log. Binding LeftClick with meta type 0, type Pumps and name
    // "node" logs "node Event 0/Pumps/P1/LeftClick", where P1 is the object that was hit.
    static void Bind(std::u16string_view event, int metaType, std::u16string_view type,
                     std::u16string_view className, std::u16string_view name) {
        Session::GetInstance().Events().BindCommandByName(event, metaType, type, className, name,
                                                          0);
    }
    // A press and release at a world point of the view (two pixels a unit).
    void Click(double x, double y, int button = F_HOST_BUTTON_LEFT) {
        // The host takes whole pixels, so the reported world point is that of the pixel and need
        // not equal (x, y). Expected strings use At for that reason.
        int px = 0, py = 0;
        FConvertPointToPixel(view_->space, x, y, &px, &py);
        FHostMouseButton(view_->hwnd, button, 1, px, py);
        FHostMouseButton(view_->hwnd, button, 0, px, py);
        Pump();
    }
    // Control goes down before the key and comes up only after its release, so the view handles
    // the key with Control held.
    void Key(std::uint32_t key, bool control = false) {
        if (control) FHostKey(view_->hwnd, F_HOST_KEY_CONTROL, 1);
        FHostKey(view_->hwnd, key, 1);
        FHostKey(view_->hwnd, key, 0);
        if (control) FHostKey(view_->hwnd, F_HOST_KEY_CONTROL, 0);
        Pump();
    }
    // The world point the engine gives the pixel a click at (x, y) lands on.
    std::u16string At(double x, double y) const {
        // Makes the same trip to the pixel and back as a real click, with the engine's own
        // conversions, so the expected text can be compared exactly.
        int px = 0, py = 0;
        double wx = 0, wy = 0;
        FConvertPointToPixel(view_->space, x, y, &px, &py);
        FConvertPixelToPoint(view_->space, px, py, &wx, &wy);
        return Xy(wx, wy);
    }
    // The view takes the focus anew, which fills the context.
    void Focus() {
        // Focus is dropped first so that gaining it is a real change even if the view already had
        // it.
        FHostFocus(view_->hwnd, 0);
        FHostFocus(view_->hwnd, 1);
        Pump();
        EXPECT_EQ(Context(u"CVG_NetName"), u"Plant::#::North");
        // Exactly one toolbar refresh is expected. It is then cleared so that the test's own list
        // starts empty.
        EXPECT_EQ(calls_, Strings{u"OnRefreshToolbar"});
        calls_.clear();
    }
    // value() throws when the space gives no visible area, so a test stops there instead of
    // comparing meaningless bounds.
    Area Visible() const { return VisibleArea(view_->space).value(); }

    const testing::ShownView* view_ = nullptr;
    void* group_ = nullptr;
    void* node_ = nullptr;
};

TEST_F(EventProcedureTest, AClickOnANodeFillsTheContextAndRunsTheBehaviourBeforeTheHostEvent) {
    Bind(u"LeftClick", 0, u"Pumps", u"Rec", u"node");
    Click(50, 50);
    EXPECT_EQ(Log(),
              (Strings{u"node Event 0/Pumps/P1/LeftClick",
                       u"OnClickOnGraphic LeftClick|Pumps|P1|North|" + view_->name + At(50, 50)}));
    // The screen x follows from the scale: 50 units at two pixels each give 100. The net name
    // joins type and name around "#", which is why CVG_DocumentType is Plant and CVG_DocumentName
    // is North.
    const struct {
        std::u16string_view key, value;
    } expected[] = {
        {u"CVG_X", u"50"},
        {u"CVG_Y", u"50"},
        {u"CVG_XScreen", u"100"},
        {u"CVG_YScreen", u"101"},
        {u"CVG_NetName", u"Plant::#::North"},
        {u"CVG_DocumentName", u"North"},
        {u"CVG_DocumentType", u"Plant"},
        {u"CVG_TypeName", u"Pumps"}, // no graphic object: its group's name
        {u"CVG_GroupName", u"Pumps"},
        {u"CVG_ObjectName", u"P1"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Context(e.key), e.value) << text::ToUtf8(e.key);
    EXPECT_EQ(Context(u"CVG_ViewName"), view_->name);

    // With the object layer's mark, the type comes from its graphic object.
    FSetUserData(node_, u"CVG_GRO", 6, &g_graphicMark);
    host_->Advance(1000); // not a double click
    Click(50, 50);
    EXPECT_EQ(Context(u"CVG_TypeName"), u"Pump");
}

TEST_F(EventProcedureTest, AClickBesideTheObjectsIsAViewClickNamedByItsButton) {
    // Meta type 3 binds to views through the document type, so the type here is Plant, and the
    // name reported with the event is the view's rather than an object's.
    Bind(u"RightClick", 3, u"Plant", u"Rec", u"view");
    Click(10, 90, F_HOST_BUTTON_RIGHT);
    EXPECT_EQ(Log(), (Strings{u"view Event 3/Plant/" + view_->name + u"/RightClick",
                              u"OnClickOnView RightClick|North|" + view_->name + At(10, 90)}));
    // With no object under the pointer these two entries must be empty, or a behaviour could act
    // on an object from an earlier click.
    EXPECT_EQ(Context(u"CVG_ObjectName"), u"");
    EXPECT_EQ(Context(u"CVG_TypeName"), u"");
    EXPECT_EQ(calls_, Strings{u"OnRefreshToolbar"}); // the release
}

TEST_F(EventProcedureTest, DigitisingClicksAreSilentAndTheDoubleClickStillNamesItsOwnPlace) {
    Bind(u"LeftDblClick", 0, u"Pumps", u"Rec", u"dbl");
    InstallInteractorMode(kDigitNode);
    // This has to follow InstallInteractorMode, which puts the mode's own tool on the views. The
    // tool becomes 0x2, the one select mode uses, while the current mode stays kDigitNode, and the
    // event procedures go by the mode.
    FSetDefaultEventProcedure(view_->space, 0x2); // no node is created by the test's clicks
    // A value no click could produce: if it survives the first click, that click did not write the
    // context.
    SetContext(u"CVG_ObjectName", u"stale");
    int px = 0, py = 0;
    FConvertPointToPixel(view_->space, 50, 50, &px, &py);
    FHostMouseButton(view_->hwnd, F_HOST_BUTTON_LEFT, 1, px, py);
    FHostMouseButton(view_->hwnd, F_HOST_BUTTON_LEFT, 0, px, py);
    Pump();
    EXPECT_EQ(Context(u"CVG_ObjectName"), u"stale");
    EXPECT_TRUE(Log().empty());
    // No host time has passed since the first click, so this press makes a double click. It must
    // fill the context itself, because the first click left "stale" there.
    FHostMouseButton(view_->hwnd, F_HOST_BUTTON_LEFT, 1, px, py);
    FHostMouseButton(view_->hwnd, F_HOST_BUTTON_LEFT, 0, px, py);
    Pump();
    // front() needs a non-empty list, hence an assertion that ends the test.
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), u"dbl Event 0/Pumps/P1/LeftDblClick");
    EXPECT_EQ(Context(u"CVG_ObjectName"), u"P1");
}

TEST_F(EventProcedureTest, ZoomKeysZoomWithoutReachingBehaviours) {
    // The empty log at the end covers this binding and also the OnKeyDownOnView recorder from
    // SetUp, which would log any key passed on.
    Bind(u"Key0/19/0", 3, u"Plant", u"Rec", u"key");
    Focus();
    const Area before = Visible();
    // Every later width is measured against this one. A width of 200 would go to 100, back to 200,
    // and then to 196 with Control held.
    const double width = before.xMax - before.xMin;
    Key(0x21); // page up: zoom in by half
    EXPECT_NEAR(Visible().xMax - Visible().xMin, width * 0.5, 1e-6);
    Key(0x22); // page down: back out
    EXPECT_NEAR(Visible().xMax - Visible().xMin, width, 1e-6);
    Key(0x21, true); // with Ctrl: the fine factor
    EXPECT_NEAR(Visible().xMax - Visible().xMin, width * 0.98, 1e-6);
    // The middle of the visible range has not moved, so zooming keeps the centre and changes only
    // the extent.
    EXPECT_NEAR((Visible().xMin + Visible().xMax) / 2, (before.xMin + before.xMax) / 2, 1e-6);
    EXPECT_TRUE(Log().empty());
}

TEST_F(EventProcedureTest, ArrowKeysPanOnlyWhileNothingIsSelected) {
    Bind(u"Key0/14/0", 3, u"Plant", u"Rec", u"right");
    Focus();
    const Area before = Visible();
    Key(0x27); // right arrow
    // One key press pans by a quarter of the visible width: with 200 units in view, xMin grows by
    // 50 while yMin stays.
    EXPECT_NEAR(Visible().xMin - before.xMin, 0.25 * (before.xMax - before.xMin), 1e-6);
    EXPECT_NEAR(Visible().yMin, before.yMin, 1e-6);
    EXPECT_TRUE(Log().empty());

    // Selecting through the engine call logs no OnSelectionChange, so the list below holds nothing
    // but the key's two lines.
    FSelectObject(node_, nullptr);
    // Measured again because the first arrow key has already panned the view.
    const Area moved = Visible();
    Key(0x27);
    EXPECT_NEAR(Visible().xMin, moved.xMin, 1e-6);
    EXPECT_EQ(Log(), (Strings{u"right Event 3/Plant/" + view_->name + u"/Key0/14/0",
                              u"OnKeyDownOnView Key0/14/0|North|" + view_->name}));
    // The select tool moved the selected node: the document is modified.
    EXPECT_EQ(calls_, Strings{u"markModified North"});
}

TEST_F(EventProcedureTest, ClosingTheLastViewClosesTheDocumentAndOneOfSeveralOnlyTheView) {
    // Both views show the same net. Closing one while the other remains must give closeView, not
    // closeDocument.
    const testing::ShownView& second = AddView(view_->net, u"Plant::#::North::2");
    RegisterSpaceEventProcedures(second.name);
    FHostClose(second.hwnd);
    Pump();
    EXPECT_EQ(calls_, (Strings{u"closeView " + second.name, u"OnRefreshToolbar"}));

    calls_.clear();
    // The second space has to leave the net before the first view can count as its last. The same
    // close request then ends in closeDocument.
    FDissociateNetFromSpace(view_->net, second.space);
    FHostClose(view_->hwnd);
    Pump();
    EXPECT_EQ(calls_, (Strings{u"closeDocument Plant::North", u"OnRefreshToolbar"}));
}

TEST_F(EventProcedureTest, SelectionChangesLeaveTheDocumentUnmodifiedAndMovesMarkIt) {
    // No click or focus has filled the context yet, so the test names the document and view
    // itself.
    SetContext(u"CVG_NetName", u"Plant::#::North");
    SetContext(u"CVG_ViewName", view_->name);
    FSendEvent(view_->space, 8196, 0, nullptr);
    Pump();
    // Selecting is no edit: the event reaches its handler, yet markModified must not be called.
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(Log(), Strings{u"OnSelectionChange North|" + view_->name});

    Log().clear();
    FObjectList* moved = FCreateList();
    FInsertObjectInList(node_, moved, 0);
    // The handler reads the parameters by position: the list of moved objects, then dx and dy.
    // They come out as " 1 (2.5,-1)".
    FEventParameter p[3] = {};
    p[0].kind = F_EVENT_LIST, p[0].list = moved;
    p[1].kind = F_EVENT_DOUBLE, p[1].real = 2.5;
    p[2].kind = F_EVENT_DOUBLE, p[2].real = -1;
    FSendEvent(view_->space, 8197, 3, p);
    // The test owns the list and deletes it before pumping, so the handler must have read it
    // during FSendEvent. The logged count of 1 depends on that.
    FDeleteList(moved);
    Pump();
    EXPECT_EQ(calls_, Strings{u"markModified North"});
    EXPECT_EQ(Log(), Strings{u"OnMoveObjects North|" + view_->name + u" 1 (2.5,-1)"});
}

TEST_F(EventProcedureTest, DropsConnectionsAndCreationsMarkTheDocumentAndReachTheirHandlers) {
    SetContext(u"CVG_NetName", u"Plant::#::North");
    SetContext(u"CVG_ViewName", view_->name);
    FEventParameter p[5] = {};
    p[0].kind = F_EVENT_OBJECT, p[0].object = node_;
    FSendEvent(view_->space, 8201, 1, p);
    // A creation completes the digitising of the current mode only.
    FSendEvent(view_->space, 8199, 1, p);
    Pump();
    // The same creation event is sent again, now in a digitising mode. Only this one logs
    // "digitised in mode 9", though both mark the document.
    InstallInteractorMode(kDigitNode);
    FSendEvent(view_->space, 8199, 1, p);
    Pump();
    InstallInteractorMode(kModeSelect);
    FObjectList* dropped = FCreateList();
    FInsertObjectInList(node_, dropped, 0);
    // Clears the node pointer left from the events above before the slot is reused for a list.
    p[0] = {};
    p[0].kind = F_EVENT_LIST, p[0].list = dropped;
    // Parameters 1 to 4 get the values 1 to 4, so the log shows which goes where: (1,2) is the
    // drop point and (3,4) the displacement.
    for (int i = 1; i < 5; ++i)
        p[i].kind = F_EVENT_DOUBLE, p[i].real = i;
    FSendEvent(view_->space, 8194, 5, p);
    FDeleteList(dropped);
    Pump();
    EXPECT_EQ(Log(), (Strings{u"OnConnectionChange North node", u"digitised in mode 9 node",
                              u"OnDropObjects North 1 (1,2) (3,4)"}));
    // One mark for each event sent: the connection, the creation in select mode, the creation
    // while digitising, and the drop.
    EXPECT_EQ(calls_, Strings(4, u"markModified North"));
}

TEST_F(EventProcedureTest, ALegendClickNamesTheGroupsGraphicType) {
    // The behaviour is bound to the type "Pump", but the event carries the group "Pumps". It can
    // run only after graphicTypeOfGroup has translated one into the other.
    Bind(u"LeftClick", 2, u"Pump", u"Rec", u"legend");
    FEventParameter p[4] = {};
    p[0].kind = F_EVENT_INT, p[0].integer = 7;
    p[1].kind = F_EVENT_INT, p[1].integer = 9;
    p[2].kind = F_EVENT_INT, p[2].integer = 1;
    // The group travels as an object in the last parameter, and its name ends up in
    // CVG_LegendGroupName. The first parameter, 7, becomes CVG_XScreen.
    p[3].kind = F_EVENT_OBJECT, p[3].object = group_;
    FSendEvent(view_->space, 16385, 4, p);
    Pump();
    EXPECT_EQ(Log(),
              (Strings{u"legend Event 2/Pump//LeftClick",
                       u"OnClickOnLegendEntry LeftClick|North|" + view_->name + u"|Pump||"}));
    EXPECT_EQ(Context(u"CVG_LegendGroupName"), u"Pumps");
    EXPECT_EQ(Context(u"CVG_XScreen"), u"7");
    EXPECT_TRUE(calls_.empty()); // a legend click changes nothing
}

TEST_F(EventProcedureTest, ARightClickMenuShowsAtTheReleaseAndFailuresStayInTheView) {
    // The menu text is a label followed by the command it runs: Fit, then Rec with the text "fit".
    Bind(u"RightClick", 3, u"Plant", u"CVGCommandPopupMenu", u"Fit#Rec#fit");
    Click(10, 10, F_HOST_BUTTON_RIGHT);
    // Behaviours otherwise log before the host event. The menu comes second here because it is
    // held back until the button is released.
    EXPECT_EQ(Log(), (Strings{u"OnClickOnView RightClick|North|" + view_->name + At(10, 10),
                              u"menu Fit"}));
    EXPECT_NE(ShownPopupMenu(), nullptr);

    objectmodel::testing::TraceRecorder traces;
    Log().clear();
    // Rec throws when it runs with this text. The exception is caught inside the view's event
    // handling and becomes a trace line at level 1, and the rest of that event, including
    // OnClickOnGraphic, is skipped.
    Bind(u"LeftClick", 0, u"Pumps", u"Rec", u"throw");
    Click(50, 50);
    EXPECT_TRUE(Log().empty()); // the host event is not reached after the throw
    ASSERT_FALSE(traces.Lines().empty());
    EXPECT_EQ(traces.Lines().back(), (objectmodel::testing::TraceLine{1, u"View event : thrown"}));
}

} // namespace
} // namespace vesk::objectmodel::commands
