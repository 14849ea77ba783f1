// The application object on the sample session: the trace log beside the session, the view
// windows it keeps for the object model, and what closing a session does.
#include "shell_fixture.h"

#include <fstream>
#include <sstream>

#include "cvo/data_source.h"
#include "cvo/document.h"
#include "cvo/types.h"
#include "cvo/views.h"
#include "designer/shell/pointer_position.h"
#include "vesk/vesk.h"
#include "vesk/vesk_host.h"

namespace vesk::designer::shell::testing {
namespace {

using cvo::WorkspaceEvent;

// The tests share one route: Open brings up a designer with the sample session, Fire hands events
// straight to the application object, and the checks read the log file in dir_ or the view windows
// that ui_ holds.
class ApplicationTest : public ShellTest {
  protected:
    // Makes the designer, loads it with an empty command line and then opens the session as a
    // separate step. The reference returned belongs to the designer, so it must not be used after
    // designer_.reset(). The checks are EXPECT and not ASSERT because an ASSERT can stand only in
    // a function returning void, so a failed open still goes on to the return.
    Application& Open(bool realWrapper = false) {
        Designer& d = Make(realWrapper);
        d.Load(u"");
        EXPECT_EQ(d.OpenSessionFile(session_), std::nullopt);
        EXPECT_TRUE(SessionOpen());
        return *d.App();
    }
    // Calls the handler directly with the event's number, as if the workspace had raised it.
    // Result stays null for events whose answer the test does not read.
    static com::HResult Fire(Application& app, WorkspaceEvent event,
                             std::vector<com::Variant> args = {}, com::Variant* result = nullptr) {
        return app.OnEvent(static_cast<std::int32_t>(event), args, result);
    }
    // Collects the view names in the collection's order, counting from 1. A view that cannot be
    // fetched still adds an empty name, so the size equals the count the collection gave; with no
    // collection the list is empty.
    std::vector<std::u16string> OpenViews() {
        std::vector<std::u16string> names;
        com::Ptr<cvo::ICvViews> views;
        Workspace().GetOpenedViews(views.Put());
        std::int32_t count = 0;
        if (views) views->Count(&count);
        for (std::int32_t i = 1; i <= count; ++i) {
            com::Ptr<cvo::ICvView> view;
            views->GetItem(i, view.Put());
            std::u16string name;
            if (view) view->GetName(&name);
            names.push_back(name);
        }
        return names;
    }
    // Gives a null pointer when the document type is not found or the open yields nothing, so
    // callers assert the result before they use it.
    com::Ptr<cvo::ICvDocument> OpenNorth() {
        com::Ptr<cvo::ICvDocumentType> type;
        Workspace().GetDocumentType(u"Network", type.Put());
        com::Ptr<cvo::ICvDocument> document;
        if (type) Workspace().OpenDocument(type.Get(), u"North", -1, document.Put());
        return document;
    }
};

TEST_F(ApplicationTest, WithRecordingOffTheLogIsEmptiedAtOpeningAndSignedAtTheEnd) {
    { std::ofstream(dir_ / "plant.log") << "an old run\n"; }
    Application& app = Open();
    // Recording is off after a plain open, yet the old content is already gone: emptying the log
    // does not depend on recording.
    EXPECT_FALSE(app.TraceOn());
    EXPECT_EQ(FileText(dir_ / "plant.log"), "");
    // Neither a trace nor a status text may reach the file while recording is off. Both are fired
    // because they are logged by separate events.
    Fire(app, WorkspaceEvent::OnTrace, {com::Variant(std::int32_t{1}), com::Variant(u"unseen")});
    Fire(app, WorkspaceEvent::OnStatusChange, {com::Variant(u"unseen")});
    EXPECT_EQ(FileText(dir_ / "plant.log"), "");
    // Ending the designer ends the application object, which writes the closing line even with
    // recording off. From here on app refers to an object that is gone.
    designer_.reset();
    EXPECT_EQ(FileText(dir_ / "plant.log"), "Class Terminate\r\n");
}

// The counterpart of the test above: the closing line needs a log file, and a log file comes only
// with an opened session. Loading and ending the designer alone must not create one.
TEST_F(ApplicationTest, NoSessionEverOpenedWritesNothing) {
    Make().Load(u"");
    designer_.reset();
    EXPECT_FALSE(fs::exists(dir_ / "plant.log"));
}

TEST_F(ApplicationTest, ALinkWhereTheLogGoesIsNeitherFollowedNorEmptied) {
    { std::ofstream(dir_ / "precious.txt") << "keep me"; }
    // The link has to be in place before Open, since opening the session is the moment when the
    // log is emptied.
    fs::create_symlink(dir_ / "precious.txt", dir_ / "plant.log");
    Open();
    // The designer is ended before the check so that the closing line, too, has had its chance to
    // go through the link into precious.txt.
    designer_.reset();
    EXPECT_EQ(FileText(dir_ / "precious.txt"), "keep me");
}

// Taking four characters off "plant.cfg" leaves "plant", which gives "plant.log". For "plant.log"
// the same rule would give the session file itself, so there the log becomes "plant.log.log".
TEST_F(ApplicationTest, TheLogTakesTheSessionsNameLessItsLastFourCharactersButNeverItsFile) {
    const std::string text = FileText(dir_ / "plant.ini");
    const struct {
        const char* session;
        const char* log;
    } cases[] = {{"plant.cfg", "plant.log"}, {"plant.log", "plant.log.log"}};
    for (const auto& c : cases) {
        // Overwriting is needed in the second round: the first one left its log as plant.log, and
        // that name now has to hold a session.
        fs::copy_file(dir_ / "plant.ini", dir_ / c.session, fs::copy_options::overwrite_existing);
        Designer& d = Make();
        d.Load(u"");
        ASSERT_EQ(d.OpenSessionFile(text::FromUtf8((dir_ / c.session).string())), std::nullopt);
        ASSERT_TRUE(SessionOpen()) << c.session;
        EXPECT_EQ(U8(d.App()->TraceLogFile()), (dir_ / c.log).string());
        // The session file must still equal the text read before the loop. Had the log been opened
        // under the same name, the file would have been emptied.
        EXPECT_EQ(FileText(dir_ / c.session), text) << c.session;
        EXPECT_TRUE(fs::exists(dir_ / c.log)) << c.log;
        // Ends this round's designer, and with it the writing to its log, before the next round
        // copies a session over plant.log.
        designer_.reset();
    }
}

TEST_F(ApplicationTest, WithRecordingOnTracesAndStatusTextsAreLoggedMaskedAndOnce) {
    Application& app = Open();
    // The switch is an effect of the workspace, set here when the session is already open. The
    // open event is therefore fired again before TraceOn is checked.
    ASSERT_TRUE(
        com::Succeeded(Workspace().SetEffect(kLogRecordingEffect, com::Variant(std::int32_t{1}))));
    Fire(app, WorkspaceEvent::OnOpenSession);
    ASSERT_TRUE(app.TraceOn());
    // Drops the boxes shown so far, so that the list compared at the end comes from the traces
    // alone.
    boxes_.ClearCalls();
    // Level 0 is logged as Error, 1 as Warning and 2 as Information. The second entry repeats the
    // one before it in level and text and is left out; the fifth equals the first but is logged
    // again, because other lines came between. The empty message and the one of level 7 together
    // leave a single blank line.
    const struct {
        int level;
        const char16_t* message;
    } traces[] = {
        {1, u"same"}, {1, u"same"}, {0, u"same"}, {2, u"other"},
        {1, u"same"}, {0, u""},     {7, u"odd"},  {2, u"connected to postgresql://ann:pw@db/plant"},
    };
    for (const auto& t : traces)
        EXPECT_EQ(Fire(app, WorkspaceEvent::OnTrace,
                       {com::Variant(std::int32_t{t.level}), com::Variant(t.message)}),
                  com::S_OK);
    // The line feed is dropped while the lone carriage return stays, so "two\nlines\r end" becomes
    // "twolines\r end", both in the status panel and in the log.
    Fire(app, WorkspaceEvent::OnStatusChange, {com::Variant(u"two\nlines\r end")});
    EXPECT_EQ(U8(designer_->GetFrame().status.Text(kStatusPanel)), "twolines\r end");
    // The password in the address is replaced by three asterisks while the user, host and path
    // stay readable.
    EXPECT_EQ(FileText(dir_ / "plant.log"),
              "-- Warning     - same\r\n"
              "-- Error       - same\r\n"
              "-- Information - other\r\n"
              "-- Warning     - same\r\n"
              "\r\n"
              "-- Information - connected to postgresql://ann:***@db/plant\r\n"
              "Status twolines\r end\r\n");
    // Only the error shows, whatever the recording, in a system-modal box.
    ASSERT_EQ(Boxes(), std::vector<std::string>{"same"});
    // All bits of the flag are compared, not just whether one of them is set.
    EXPECT_EQ(boxes_.Calls()[0].flags & win::MB_SYSTEMMODAL, win::MB_SYSTEMMODAL);
}

TEST_F(ApplicationTest, ASecondSessionStartsItsOwnLogAndTheFirstKeepsItsLines) {
    fs::create_directory(dir_ / "second");
    // The second folder gets its own copies of the session's companion files, so that it can be
    // opened under the same base name.
    for (const char* ext : {".mdl", ".par", ".ctx", ".db"})
        fs::copy_file(dir_ / (std::string("plant") + ext),
                      dir_ / "second" / (std::string("plant") + ext));
    // The changed case of the name shows that the log takes over the session's own spelling:
    // Plant.INI gives Plant.log.
    fs::copy_file(dir_ / "plant.ini", dir_ / "second" / "Plant.INI");
    { std::ofstream(dir_ / "second" / "Plant.log") << "stale"; }
    Application& app = Open();
    Workspace().SetEffect(kLogRecordingEffect, com::Variant(std::int32_t{1}));
    Fire(app, WorkspaceEvent::OnOpenSession);
    Fire(app, WorkspaceEvent::OnTrace, {com::Variant(std::int32_t{2}), com::Variant(u"first")});
    app.CloseSession();
    // Closing changes neither the log nor the recording: lines after it still go there.
    Fire(app, WorkspaceEvent::OnTrace, {com::Variant(std::int32_t{2}), com::Variant(u"late")});
    // The same application object goes on to the second session, and this is the moment when its
    // log moves to the new folder and the stale text there is cleared.
    ASSERT_EQ(designer_->OpenSessionFile(text::FromUtf8((dir_ / "second" / "Plant.INI").string())),
              std::nullopt);
    ASSERT_TRUE(SessionOpen());
    EXPECT_EQ(U8(app.TraceLogFile()), (dir_ / "second" / "Plant.log").string());
    EXPECT_EQ(FileText(dir_ / "second" / "Plant.log"), "");
    const std::string first = FileText(dir_ / "plant.log");
    // Only the start of the first log and the presence of the late line are checked, so lines that
    // closing the session may add between them do not matter.
    EXPECT_TRUE(first.starts_with("-- Information - first\r\n")) << first;
    EXPECT_NE(first.find("-- Information - late\r\n"), std::string::npos) << first;
}

// The real wrapper is used here because the New View command has to create an actual second view,
// not just be recorded.
TEST_F(ApplicationTest, ViewWindowsKeepTheirViewsAndCloseOnlyTheirOwn) {
    Application& app = Open(/*realWrapper=*/true);
    const com::Ptr<cvo::ICvDocument> north = OpenNorth();
    ASSERT_TRUE(north);
    std::int32_t saveMode = 0;
    north->GetSaveMode(&saveMode);
    EXPECT_EQ(saveMode, 1);
    ASSERT_EQ(ui_.windows.size(), 1u);
    EXPECT_EQ(app.ViewWindowCount(), 1u);
    // The enabled states are worked out on a refresh, so one is run before the tiling item is
    // read; with one view window it must be enabled.
    designer_->RefreshCommandStates();
    EXPECT_TRUE(Item(u"mnuDocumentTileVertically").enabled);

    forms::MenuItem& newView = Item(u"mnuDocumentNewView");
    ASSERT_TRUE(newView.enabled);
    designer_->GetFrame().menus.Choose(newView);
    ASSERT_EQ(ui_.windows.size(), 2u);
    // The shared pointers are copied because closing a window takes it out of ui_.windows, while
    // the test still reads both windows afterwards.
    const std::shared_ptr<ViewWindow> first = ui_.windows[0], second = ui_.windows[1];
    EXPECT_NE(first->ViewName(), second->ViewName());
    EXPECT_EQ(first->Caption().empty(), false);
    ASSERT_EQ(OpenViews().size(), 2u);

    // The pointer over the first window is measured in the first view, active or not.
    com::Ptr<cvo::ICvView> firstView;
    {
        com::Ptr<cvo::ICvViews> views;
        Workspace().GetOpenedViews(views.Put());
        // The view is looked up by its name, the link between a window and its view, so the test
        // does not rely on the order of the collection.
        for (std::int32_t i = 1; i <= 2; ++i) {
            com::Ptr<cvo::ICvView> v;
            views->GetItem(i, v.Put());
            std::u16string name;
            v->GetName(&name);
            if (name == first->ViewName()) firstView = v;
        }
    }
    ASSERT_TRUE(firstView);
    com::Ptr<cvo::ICvPoint> ul, lr;
    // The first view's display area is read before the other view is zoomed. Its upper left corner
    // is what the status bar must show later.
    firstView->GetDisplayArea(ul.Put(), lr.Put());
    double left = 0, top = 0, right = 0, bottom = 0;
    ul->GetX(&left);
    ul->GetY(&top);
    lr->GetX(&right);
    lr->GetY(&bottom);
    // The second view, the active one, shows the lower left quarter.
    {
        com::Ptr<cvo::ICvView> active;
        Workspace().GetActiveView(active.Put());
        std::u16string name;
        active->GetName(&name);
        ASSERT_EQ(U8(name), U8(second->ViewName()));
        com::Ptr<cvo::ICvPoint> a, b;
        active->GetDisplayArea(a.Put(), b.Put());
        // Moving the upper corner down to half height and the lower corner left to half width
        // keeps the lower left quarter. With x from 0 to 200 and y from 100 to 0, the area becomes
        // x 0 to 100 and y 50 to 0.
        a->PutY((top + bottom) / 2);
        b->PutX((left + right) / 2);
        ASSERT_EQ(active->ZoomIn(a.Get(), b.Get(), 2057), com::S_OK);
    }
    // Position 0, 0 lies at the upper left of the view. After the zoom the active view has its
    // corner at half height, so measuring in the wrong view would give a different Y and fail the
    // check.
    designer_->ViewPointerMoved(*first, 0, 0, 3000, 2000);
    const forms::StatusBar& status = designer_->GetFrame().status;
    EXPECT_EQ(U8(status.Text(kScreenPanel)), "Screen X= 0 / Y= 0 ");
    EXPECT_EQ(U8(status.Text(kUserSpacePanel)),
              U8(UserSpaceText({static_cast<float>(left), static_cast<float>(top)})));

    // Closing the first window by hand closes the first view, once; the second stays.
    ui_.Close(*first);
    ui_.Settle();
    EXPECT_EQ(OpenViews(), std::vector<std::u16string>{second->ViewName()});
    EXPECT_EQ(app.ViewWindowCount(), 1u);
    // A count of one shows that closing the view did not come back to close the same window a
    // second time.
    EXPECT_EQ(ui_.closedWindows, 1);

    // Closing the session closes the remaining window with its view.
    app.CloseSession();
    ui_.Settle();
    EXPECT_TRUE(ui_.windows.empty());
    EXPECT_EQ(app.ViewWindowCount(), 0u);
    // Set on the window that went with its session. The pointer kept in second makes it readable
    // after the window has left the list.
    EXPECT_TRUE(second->unloadByCvo);
}

// The sample document's view as the engine drew it: white, its three stations discs of their
// group's blue at the drawing's scale, its two mains red lines.
TEST_F(ApplicationTest, TheSampleDocumentShowsItsStationsAndMainsOnAWhiteView) {
    Open(/*realWrapper=*/true);
    ASSERT_TRUE(OpenNorth());
    // The drawing engine is asked directly from here on: from the net to its space, from the space
    // to its window, and from the window to the picture.
    void* net = FGetObjectByName(F_NET_TYPE, u"Network::#::North");
    ASSERT_NE(net, nullptr);
    FObjectList* spaces = FGetSpacesAssociatedWithNet(net);
    ASSERT_TRUE(spaces != nullptr && spaces->first != nullptr);
    // The value is taken out before the list is freed; the list is only the carrier, and the space
    // is still needed for the search below.
    void* space = spaces->first->value;
    FDeleteList(spaces);
    std::uint32_t hwnd = 0;
    // Window numbers from 1 to 99 are tried until one belongs to the space. The handle stays 0
    // when none does, which the next check catches.
    for (int number = 1; number < 100 && hwnd == 0; ++number)
        if (FGetSpaceAssociatedWithWindow(number) == space) hwnd = FGetWindowHandle(number);
    ASSERT_NE(hwnd, 0u);
    // The host gets to run before the picture is taken, so that what is counted is the drawn view.
    FHostPump();
    FHostPicture picture{};
    ASSERT_EQ(FHostGetPicture(hwnd, &picture), 1);
    std::map<std::uint32_t, int> colours;
    // The stride is in bytes and a pixel takes four, so stride / 4 is the step from row to row.
    // With a stride of 1600, pixel 5 of row 2 is at 2 * 400 + 5 = 805. The mask drops the top byte
    // and leaves red, green and blue.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            ++colours[picture.pixels[y * (picture.stride / 4) + x] & 0xFFFFFFu];
    const int all = picture.width * picture.height;
    // More than half the picture must be white. A colour that does not occur reads as 0 from the
    // map, so the checks below fail when nothing was drawn.
    EXPECT_GT(colours[0xFFFFFF], all / 2);
    // A disc of the symbol's radius, four units at the view's scale, is some 300 pixels.
    EXPECT_GT(colours[0x0000FF], 3 * 150);
    EXPECT_GT(colours[0xFF0000], 300);
}

TEST_F(ApplicationTest, AViewWithoutAWindowOfTheDesignersIsNoFailure) {
    Application& app = Open();
    // Starts as true so that the 0 checked below can only come from the handler having written its
    // answer.
    com::Variant answer = com::Variant::Boolean(true);
    EXPECT_EQ(Fire(app, WorkspaceEvent::IsViewDestroyedByCorvane,
                   {com::Variant::Dispatch(nullptr), com::Variant::Boolean(true)}, &answer),
              com::S_OK);
    EXPECT_EQ(answer.IntegerValue(), 0);
}

TEST_F(ApplicationTest, ClosingAModifiedSessionAsksAndTheDataSourcesGoAfterTheClose) {
    Application& app = Open();
    // Begins at -1 so that a list that could not be had is told apart from an empty one.
    const auto sources = [&] {
        com::Ptr<cvo::ICvDataSources> list;
        Workspace().GetDataSources(list.Put());
        std::int32_t count = -1;
        if (list) list->Count(&count);
        return count;
    };
    // Without sources at the start, the later check for 0 would prove nothing.
    ASSERT_GT(sources(), 0);
    app.SetModified(true);
    boxes_.ClearCalls();
    // The answer is laid down beforehand because CloseSession shows the question and waits for it
    // within the call.
    boxes_.AnswerMessageBox(win::IDNO);
    app.CloseSession();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Do You Want To Save The Workspace?"});
    EXPECT_EQ(boxes_.Calls()[0].flags & win::MB_TYPEMASK, win::MB_YESNO);
    // Answering No drops the change: the flag is cleared although nothing was saved, and the close
    // goes through.
    EXPECT_FALSE(app.Modified());
    EXPECT_EQ(sources(), 0);
    // Unmodified: nothing is asked.
    EXPECT_EQ(designer_->OpenSessionFile(session_), std::nullopt);
    boxes_.ClearCalls();
    app.CloseSession();
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
} // namespace vesk::designer::shell::testing
