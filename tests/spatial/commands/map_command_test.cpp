/*
 * Drives the map commands the way a host program does: make one by class name, ask for its texts
 * and state, click it. A command is built from one table row and passes most questions and clicks
 * on to the application's workspace, algorithm object, document builder or map host, which the
 * fixture and the tests replace with fakes. A test therefore sets the fakes first, acts through a
 * command and then reads what they recorded, clearing those records between steps. Calls answer
 * with a result code, and details of a failure are fetched separately with TakeErrorInfo.
 */
#include "platform/com/registry.h"
#include "spatial/commands/command.h"
#include "spatial_fixture.h"

namespace vesk::spatial::testing {
namespace {

using MapCommand = SpatialFixture;

// Makes a new command on each call, so what one command changes and another sees must lie in the
// shared application state.
std::unique_ptr<spatial::MapCommand> Make(std::u16string_view className) {
    const CommandRow* row = FindCommandRow(className);
    EXPECT_NE(row, nullptr) << Utf8(className);
    return std::make_unique<spatial::MapCommand>(*row);
}

bool EnabledOf(std::u16string_view className) {
    // A result other than S_OK fails the test, so a false from here does not hide an error. Tests
    // that expect a failure call Enabled directly.
    bool on = false;
    EXPECT_EQ(Make(className)->Enabled(&on), com::S_OK) << Utf8(className);
    return on;
}

bool CheckedOf(std::u16string_view className) {
    bool on = false;
    EXPECT_EQ(Make(className)->Checked(&on), com::S_OK) << Utf8(className);
    return on;
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(std::span<const unsigned char> png) {
    // A PNG opens with an 8-byte signature whose bytes 1 to 3 spell PNG, then the header chunk's
    // length and type, 8 bytes more, which puts the width at 16 and the height at 20. Shorter or
    // other data gives 0 by 0, which matches no expected size.
    if (png.size() < 24 || png[1] != 'P' || png[2] != 'N' || png[3] != 'G') return {0, 0};
    const auto word = [&](std::size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    return {word(16), word(20)};
}

TEST_F(MapCommand, EveryClassHasItsConstantsNameCaptionAndPicture) {
    std::set<int> bitmaps;
    for (const CommandRow& row : kCommands) {
        SCOPED_TRACE(Utf8(row.className));
        spatial::MapCommand command(row);
        std::u16string name, category, caption, tooltip;
        ASSERT_EQ(command.Name(&name), com::S_OK);
        EXPECT_EQ(name, u"Pallimor Varoroviro_" + std::u16string(row.nameLiteral));
        command.Category(&category);
        EXPECT_EQ(category, u"Pallimor Varoroviro");
        std::int32_t help = 0, bitmap = 0;
        command.HelpContextID(&help);
        EXPECT_EQ(help, row.helpContextId);
        const bool algorithm = row.commandText.starts_with(u"Algo");
        const bool betweenMapAndViews =
            row.className == u"CvDocFromSel" || row.className == u"CvDocFromTra" ||
            row.className == u"CvSelectFromCorvane" || row.className == u"CvSelectInCorvane" ||
            row.className == u"CvDocDelete";
        // Help ids fall in ranges by group: 100 to 110 for layout commands, 300 to 304 for the
        // five named above, 200 to 244 for the rest. A row outside its group's range fails here.
        if (algorithm)
            EXPECT_TRUE(help >= 100 && help <= 110);
        else if (betweenMapAndViews)
            EXPECT_TRUE(help >= 300 && help <= 304);
        else
            EXPECT_TRUE(help >= 200 && help <= 244);
        ASSERT_EQ(command.Bitmap(&bitmap), com::S_OK);
        EXPECT_EQ(bitmap, row.bitmapId);
        bitmaps.insert(bitmap);
        const auto [width, height] = PngSize(BitmapPng(bitmap));
        const bool short15 = std::set<int>{115, 116, 129, 130, 131, 137, 160}.count(bitmap) != 0;
        EXPECT_EQ(width, bitmap == 161 ? 20 : 16);
        EXPECT_EQ(height, bitmap == 161 ? 13 : short15 ? 15 : 16);
        ASSERT_EQ(command.Caption(&caption), com::S_OK);
        command.Tooltip(&tooltip);
        EXPECT_EQ(caption, tooltip);
        // Starts true, so that a false below has to be written by the command.
        bool checked = true;
        command.Checked(&checked);
        if (!row.checkedAsks) {
            EXPECT_FALSE(checked);
        }
    }
    // Ids 101 to 161 make 61 values, so 61 distinct ones with these ends leave no gap.
    EXPECT_EQ(bitmaps.size(), 61u);
    EXPECT_EQ(*bitmaps.begin(), 101);
    EXPECT_EQ(*bitmaps.rbegin(), 161);
}

TEST_F(MapCommand, CommandsAskTheWrapperWithTheirWholeText) {
    // The part after # belongs to the name the wrapper is asked about, so the two symmetry
    // commands are enabled apart from each other.
    workspace->enabled = {u"CVGCommandSymmetry#cvSymmetryCentered"};
    const auto centered = Make(u"CvSymmetryCentered");
    std::u16string tip, status;
    centered->Tooltip(&tip);
    centered->Message(&status);
    EXPECT_EQ(tip, u"tip CVGCommandSymmetry#cvSymmetryCentered");
    EXPECT_EQ(status, u"status CVGCommandSymmetry#cvSymmetryCentered");
    EXPECT_TRUE(EnabledOf(u"CvSymmetryCentered"));
    EXPECT_FALSE(EnabledOf(u"CvSymmetryHorizontal"));
    // Clicking a disabled command succeeds but executes nothing, so the list below holds the
    // centered one alone.
    EXPECT_EQ(Make(u"CvSymmetryHorizontal")->OnClick(), com::S_OK);
    EXPECT_EQ(centered->Execute(), com::S_OK);
    EXPECT_EQ(workspace->executed,
              std::vector<std::string>{"CVGCommandSymmetry#cvSymmetryCentered"});
}

TEST_F(MapCommand, AFailureOfTheWrapperReachesTheCaller) {
    workspace->unknownNames = {u"CVGCommandPrint"};
    // Starts true: a failing call still has to write false.
    bool enabled = true;
    EXPECT_EQ(Make(u"CvPrint")->Enabled(&enabled), 0x80040201);
    EXPECT_FALSE(enabled);
    const auto error = com::TakeErrorInfo();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description, u"Unknown command name on CVGCommandPrint");
    EXPECT_EQ(Make(u"CvPrint")->Execute(), 0x80040201);
}

TEST_F(MapCommand, HelpFileIsEmptyUntilTheSessionObjectExists) {
    const auto print = Make(u"CvPrint");
    std::u16string file = u"x";
    print->HelpFile(&file);
    EXPECT_EQ(file, u"");
    bool enabled = false;
    // Asking for the state brings the session object into being, and from then on the help file
    // has its default name.
    print->Enabled(&enabled);
    print->HelpFile(&file);
    EXPECT_EQ(file, kHelpFile);
    // The command made earlier reads the application's value on each request, so a later change
    // reaches it.
    app.PutHelpFile(u"/help/other.chm");
    print->HelpFile(&file);
    EXPECT_EQ(file, u"/help/other.chm");
}

TEST_F(MapCommand, OnCreateKeepsTheLastHostAndRefusesNone) {
    auto second = std::make_shared<FakeHost>();
    // The host is stored in the application, not per command: the second call replaces the first,
    // and the refused null leaves it alone.
    EXPECT_EQ(Make(u"CvPrint")->OnCreate(host), com::S_OK);
    EXPECT_EQ(Make(u"CvFit")->OnCreate(second), com::S_OK);
    EXPECT_EQ(Make(u"CvFit")->OnCreate(nullptr), com::E_NOINTERFACE);
    EXPECT_EQ(app.osApp(), second);
}

TEST_F(MapCommand, HostToolModesAreAvailableOnceTheSessionExistsAndRunTheHostTool) {
    app.PutOsApp(host);
    EXPECT_FALSE(EnabledOf(u"CvPan")) << "the first request asks the wrapper";
    // The wrapper enables nothing here; these six are on because a host tool stands behind them.
    // The three asked after them follow the wrapper and stay off.
    for (const auto* name :
         {u"CvZoomIn", u"CvZoomOut", u"CvZoomInL", u"CvZoomOutL", u"CvPan", u"CvSelectMode"})
        EXPECT_TRUE(EnabledOf(name)) << Utf8(name);
    for (const auto* name : {u"CvEditAndMove", u"CvMoveText", u"CvDigit"})
        EXPECT_FALSE(EnabledOf(name)) << Utf8(name);

    // Zooming has two commands per direction and both run the same host tool, so six classes share
    // four tools.
    const struct {
        const char16_t* className;
        const char* tool;
    } clicks[] = {
        {u"CvZoomIn", "{4F8F7E18-50CB-42C3-B33B-556C0779CB53}"},
        {u"CvZoomInL", "{4F8F7E18-50CB-42C3-B33B-556C0779CB53}"},
        {u"CvZoomOut", "{129F8A8E-D472-495B-9B62-591220000623}"},
        {u"CvZoomOutL", "{129F8A8E-D472-495B-9B62-591220000623}"},
        {u"CvPan", "{8BF04764-7AF3-434A-93D2-5BE88DFF0929}"},
        {u"CvSelectMode", "{A66C8756-E7BB-4B8E-A88B-5F486D58BB96}"},
    };
    for (const auto& c : clicks) {
        host->hostCommands.clear();
        EXPECT_EQ(Make(c.className)->OnClick(), com::S_OK);
        EXPECT_EQ(host->hostCommands, std::vector<std::string>{c.tool}) << Utf8(c.className);
    }
    EXPECT_TRUE(workspace->executed.empty()) << "disabled schematic modes stay as they were";

    workspace->enabled = {u"CVGCommandSetPanMode", u"CVGCommandSetEditAndMoveMode"};
    Make(u"CvPan")->OnClick();
    EXPECT_EQ(workspace->mode, u"CVGCommandSetPanMode");
    // The checked mark follows the workspace's current mode, and the whole table is asked to show
    // that it sits on one command at a time.
    for (const CommandRow& row : kCommands)
        EXPECT_EQ(CheckedOf(row.className), row.className == u"CvPan") << Utf8(row.className);
    // A mode without a host tool runs its schematic command only.
    host->hostCommands.clear();
    EXPECT_EQ(Make(u"CvEditAndMove")->OnClick(), com::S_OK);
    EXPECT_TRUE(host->hostCommands.empty());
    EXPECT_TRUE(CheckedOf(u"CvEditAndMove"));
    EXPECT_FALSE(CheckedOf(u"CvPan"));
}

TEST_F(MapCommand, OpenAndCloseFollowTheSessionAndCloseAlwaysTerminates) {
    app.PutOsApp(host);
    host->documentFile = u"/data/plan.map";
    // Before a session is open the open command is on and the save command off; the two swap once
    // it is open.
    EXPECT_TRUE(EnabledOf(u"CvOpenSession"));
    EXPECT_FALSE(EnabledOf(u"CvSaveWorkspace"));
    workspace->enabled = {u"CVGCommandOpenSession"};
    win::ScriptedUi ui;
    workspace->open = true; // as if the object model opened it
    ASSERT_EQ(Make(u"CvOpenSession")->OnClick(), com::S_OK);
    // The session file is the document's path with its extension changed: plan.map gives plan.ini.
    EXPECT_EQ(workspace->sessionFiles.back(), u"/data/plan.ini");
    EXPECT_EQ(workspace->executed, std::vector<std::string>{"CVGCommandOpenSession"});
    EXPECT_TRUE(ui.Calls().empty());
    EXPECT_FALSE(EnabledOf(u"CvOpenSession"));
    EXPECT_TRUE(EnabledOf(u"CvSaveWorkspace"));
    ASSERT_EQ(Make(u"CvCloseSession")->OnClick(), com::S_OK);
    EXPECT_EQ(workspace->terminated, 1) << "closed although its command was not enabled";
    // Still the one entry from opening: closing terminates the workspace directly and does not run
    // a wrapper command.
    EXPECT_EQ(workspace->executed.size(), 1u);
}

TEST_F(MapCommand, OpenReportsASessionFileThatIsMissing) {
    app.PutOsApp(host);
    host->documentFile = u"/nonexistent/folder/plan.map";
    workspace->enabled = {u"CVGCommandOpenSession"};
    win::ScriptedUi ui;
    // The click returns S_OK; the user learns of the missing file from the one message box instead
    // of the caller from a result code.
    ASSERT_EQ(Make(u"CvOpenSession")->OnClick(), com::S_OK);
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_NE(Utf8(ui.Calls()[0].text).find("/nonexistent/folder/plan.ini"), std::string::npos);
    EXPECT_NE(Utf8(ui.Calls()[0].text).find("does not exist"), std::string::npos);
}

TEST_F(MapCommand, SaveWorkspaceSplitsThePathSavesTheWorkspaceInUseAndShowsAFailure) {
    workspace->open = true;
    // The path splits at its last slash and the fake joins folder and name with a bar:
    // /data/model.ini is recorded as /data|model.ini. A bare name has an empty folder, and a
    // backslash inside a folder name is kept. nullopt stands for a dismissed dialog.
    const struct {
        std::optional<const char16_t*> chosen;
        const char* saved; // empty: nothing saved
    } cases[] = {
        {u"/data/model.ini", "/data|model.ini"},
        {u"model.ini", "|model.ini"},
        {u"/data/a\\b/model.ini", "/data/a\\b|model.ini"},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        win::ScriptedUi ui;
        workspace->saves.clear();
        ui.AnswerFile(c.chosen ? std::optional(win::FileDialogResult{*c.chosen, 1}) : std::nullopt);
        EXPECT_EQ(Make(u"CvSaveWorkspace")->OnClick(), com::S_OK);
        EXPECT_EQ(workspace->saves,
                  *c.saved ? std::vector<std::string>{c.saved} : std::vector<std::string>{});
        ASSERT_EQ(ui.Calls().size(), 1u) << "only the dialog, nothing shown after it";
        EXPECT_EQ(ui.Calls()[0].caption, u"Texte(*.ini)|*.ini");
    }
    // Made before the workspace changed, it saves the one in use when clicked.
    const auto command = Make(u"CvSaveWorkspace");
    // Takes the first workspace's place after the command was made. refuseSave makes the save fail
    // though it is still recorded, so both the attempt and the message can be checked.
    const auto second = com::Make<FakeWorkspace>();
    second->open = true;
    second->refuseSave = true;
    app.PutCvWorkspace(second);
    win::ScriptedUi ui;
    ui.AnswerFile(win::FileDialogResult{u"/data/model.ini", 1});
    EXPECT_EQ(command->OnClick(), com::S_OK);
    EXPECT_EQ(second->saves, std::vector<std::string>{"/data|model.ini"});
    ASSERT_EQ(ui.Calls().size(), 2u);
    EXPECT_NE(Utf8(ui.Calls()[1].text).find("Disk full"), std::string::npos);
}

TEST_F(MapCommand, DocumentCommandsGoThroughTheRegisteredBuilder) {
    const auto builder = std::make_shared<FakeBuilder>();
    const char16_t* builderCommands[] = {u"CvDocFromSel", u"CvDocFromTra", u"CvDocDelete"};
    // Outside a session the delete, and with a builder the refresh, fail with the workspace's
    // error; the generate commands do nothing.
    const auto sessionNotOpen = [](const char16_t* name) {
        EXPECT_EQ(Make(name)->Execute(), com::E_FAIL) << Utf8(name);
        const auto error = com::TakeErrorInfo();
        ASSERT_TRUE(error) << Utf8(name);
        EXPECT_EQ(error->description, u"Session not open") << Utf8(name);
    };
    for (const auto* name : builderCommands) {
        EXPECT_FALSE(EnabledOf(name)) << "no builder: " << Utf8(name);
        if (std::u16string_view(name) == u"CvDocDelete")
            sessionNotOpen(name);
        else
            EXPECT_EQ(Make(name)->OnClick(), com::S_OK);
    }
    EXPECT_EQ(Make(u"CvReloadDocument")->Execute(), com::S_OK) << "the engine's refresh";
    workspace->executed.clear();
    app.PutISpatialDocument(builder);
    for (const auto* name : builderCommands)
        EXPECT_FALSE(EnabledOf(name)) << "no session: " << Utf8(name);
    sessionNotOpen(u"CvDocDelete");
    sessionNotOpen(u"CvReloadDocument");
    EXPECT_TRUE(builder->calls.empty());

    workspace->enabled = {u"CVGCommandCloseSession", u"CVGCommandRefreshDocument"};
    workspace->open = true;
    EXPECT_TRUE(EnabledOf(u"CvDocFromSel"));
    EXPECT_TRUE(EnabledOf(u"CvDocFromTra"));
    EXPECT_FALSE(EnabledOf(u"CvDocDelete")) << "no active view";
    // With no active view the refresh succeeds without calling the builder, which is why the list
    // further down holds a single refresh although it is clicked twice while the builder is
    // registered.
    EXPECT_EQ(Make(u"CvReloadDocument")->OnClick(), com::S_OK);
    EXPECT_TRUE(builder->calls.empty());
    Make(u"CvDocFromSel")->OnClick();
    Make(u"CvDocFromTra")->OnClick();
    const auto view = com::Make<FakeView>();
    view->document = com::Make<FakeDocument>();
    workspace->activeView = view;
    EXPECT_TRUE(EnabledOf(u"CvDocDelete"));
    Make(u"CvReloadDocument")->OnClick();
    Make(u"CvDocDelete")->OnClick();
    EXPECT_EQ(builder->calls,
              (std::vector<std::string>{"create selection", "create trace", "refresh", "delete"}));
    EXPECT_TRUE(workspace->executed.empty()) << "the engine's refresh only without a builder";
    app.PutISpatialDocument(nullptr);
    Make(u"CvReloadDocument")->OnClick();
    EXPECT_EQ(workspace->executed, std::vector<std::string>{"CVGCommandRefreshDocument"});

    std::u16string tip, status;
    Make(u"CvDocDelete")->Tooltip(&tip);
    Make(u"CvDocDelete")->Message(&status);
    // The texts of this command are fetched by number, 1314 for the tooltip and 1315 for the
    // status line.
    EXPECT_EQ(tip, u"string 1314");
    EXPECT_EQ(status, u"string 1315");
}

TEST_F(MapCommand, ExportShapeFileNeedsAnOpenSessionAndAnActiveView) {
    EXPECT_FALSE(EnabledOf(u"CvExportShapeFile")) << "no session";
    workspace->open = true;
    EXPECT_FALSE(EnabledOf(u"CvExportShapeFile")) << "no active view";
    const auto view = com::Make<FakeView>();
    view->document = com::Make<FakeDocument>();
    workspace->activeView = view;
    EXPECT_TRUE(EnabledOf(u"CvExportShapeFile"));
    // The view stays set, so the closed session alone turns the command off.
    workspace->open = false;
    EXPECT_FALSE(EnabledOf(u"CvExportShapeFile")) << "the session closed";
}

TEST_F(MapCommand, SelectInSchematicViewsNeedsTheMapSelection) {
    // The first row meets the conditions; the later ones break one each: an empty selection, a
    // disabled wrapper, no host, no focus map.
    const struct {
        bool wrapperEnabled;
        bool hasHost;
        std::optional<std::size_t> selected; // nullopt: no focus map
        bool expected;
    } cases[] = {
        {true, true, 1, true},
        {true, true, 0, false},
        {false, true, 3, false},
        {true, false, 1, false},
        {true, true, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Drops the host given by the case before; otherwise the row without a host would still
        // find one.
        Application::Reset();
        host->selected = c.selected;
        if (c.hasHost) app.PutOsApp(host);
        workspace->enabled.clear();
        if (c.wrapperEnabled) workspace->enabled = {u"CVGCommandSelectInCorvane"};
        EXPECT_EQ(EnabledOf(u"CvSelectInCorvane"), c.expected);
    }
    // A document that is no map document fails the question rather than answer it.
    host->mapDocument = false;
    host->selected = 1;
    bool enabled = true;
    EXPECT_EQ(Make(u"CvSelectInCorvane")->Enabled(&enabled), com::DISP_E_TYPEMISMATCH);
    EXPECT_FALSE(enabled);
    const auto error = com::TakeErrorInfo();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description, u"Type mismatch");
    // The wrapper is asked first: once it says no, the document is not looked at, and the same
    // wrong document no longer causes an error.
    workspace->enabled.clear();
    EXPECT_EQ(Make(u"CvSelectInCorvane")->Enabled(&enabled), com::S_OK) << "the wrapper says no";
}

TEST_F(MapCommand, TilingTurnsTheHostSettingOnFirstAndNeedsAHost) {
    EXPECT_EQ(Make(u"CvTileCascade")->OnClick(), com::E_FAIL);
    com::TakeErrorInfo();
    app.PutOsApp(host);
    EXPECT_EQ(Make(u"CvTileCascade")->OnClick(), com::S_OK);
    EXPECT_EQ(host->tileSetting, std::vector<bool>{true});
    EXPECT_TRUE(workspace->executed.empty()) << "no view windows: nothing tiled";
    workspace->enabled = {u"CVGCommandTileWindows#cvTileVertically"};
    Make(u"CvTileVertically")->OnClick();
    EXPECT_EQ(workspace->executed,
              std::vector<std::string>{"CVGCommandTileWindows#cvTileVertically"});
}

TEST_F(MapCommand, LayoutCommandsRunWhenClickedEvenDisabledAndFollowTheAlgorithmObject) {
    // Not enabled, and still run when clicked: its parameters first, then the layout.
    algo->enabled = false;
    EXPECT_FALSE(EnabledOf(u"CvAlgoFindLoops"));
    // Removes whatever the state question logged, since the next check compares the entire log.
    log.clear();
    EXPECT_EQ(Make(u"CvAlgoFindLoops")->OnClick(), com::S_OK);
    EXPECT_EQ(log, (std::vector<std::string>{"command1 InitParametersFromDialog",
                                             "command1 ExecuteOnActiveView"}));
    EXPECT_EQ(Make(u"CvAlgoFindLoops")->Execute(), com::S_OK);
    EXPECT_EQ(std::count(log.begin(), log.end(), "command1 ExecuteOnActiveView"), 2)
        << "the object obtained first is used again";

    log.clear();
    EXPECT_FALSE(CheckedOf(u"CvAlgoReset"));
    EXPECT_TRUE(log.empty()) << "the reset's checked state is not asked";
    algo->dialogChecked = true;
    EXPECT_TRUE(CheckedOf(u"CvAlgoDialogParameters"));

    ASSERT_EQ(app.PutCvAlgo(nullptr), com::S_OK);
    log.clear();
    // With no algorithm object the layout commands answer rather than fail: off, unchecked, empty
    // texts, and a click that succeeds and does nothing. The x values prove that the texts are
    // overwritten.
    for (const CommandRow& row : kCommands) {
        if (!row.commandText.starts_with(u"Algo")) continue;
        const auto command = Make(row.className);
        std::u16string tip = u"x", status = u"x";
        command->Tooltip(&tip);
        command->Message(&status);
        EXPECT_FALSE(EnabledOf(row.className));
        EXPECT_FALSE(CheckedOf(row.className));
        EXPECT_EQ(tip, u"");
        EXPECT_EQ(status, u"");
        EXPECT_EQ(command->OnClick(), com::S_OK);
    }
    EXPECT_TRUE(log.empty());
}

// A resource library whose FindBMP fails for 105, gives no picture for 106, else 5000 + id.
class FakeResources final : public com::DispatchObject<FakeResources, com::IDispatch> {
  public:
    // The table maps method names to functions taking an argument span and a result. It is a local
    // static, built on the first call and shared by the instances.
    static const com::DispatchTable<FakeResources>& Table() {
        static const com::DispatchTable<FakeResources> table = {
            {u"FindBMP",
             [](FakeResources&, std::span<const com::Variant> args, com::Variant* r) {
                 const auto id = args[0].IntegerValue();
                 // A failure leaves the result unset, while 0 for 106 is a success with no usable
                 // picture; the command must fall back in both cases. Another id such as 104 gives
                 // 5104.
                 if (id == 105) return com::E_FAIL;
                 *r = com::Variant(static_cast<std::int32_t>(id == 106 ? 0 : 5000 + id));
                 return com::S_OK;
             }},
            {u"FindString",
             [](FakeResources&, std::span<const com::Variant> args, com::Variant* r) {
                 *r =
                     com::Variant(u"res " + text::FromUtf8(std::to_string(args[0].IntegerValue())));
                 return com::S_OK;
             }},
        };
        return table;
    }
};

TEST_F(MapCommand, PicturesAndStringsComeFromTheResourceLibraryWhenInstalledElseOurOwn) {
    const auto bitmapOf = [](std::u16string_view name) {
        std::int32_t handle = 0;
        Make(name)->Bitmap(&handle);
        return handle;
    };
    std::u16string tip;
    Make(u"CvSaveWorkspace")->Tooltip(&tip);
    EXPECT_EQ(tip, u"Save Workspace");
    EXPECT_EQ(bitmapOf(u"CvPrint"), 104);

    com::ClassEntry entry;
    entry.clsid = com::Guid::FromName("test.ResCvSpatial22");
    // Commands find the library under this identifier; progId is the same with .1 added.
    entry.independentProgId = kResourceFinderProgId;
    entry.progId = std::u16string(kResourceFinderProgId) + u".1";
    entry.create = [] {
        return static_cast<com::IUnknown*>(static_cast<com::IDispatch*>(new FakeResources));
    };
    ASSERT_EQ(com::RegisterClass(entry), com::S_OK);
    EXPECT_EQ(bitmapOf(u"CvPrint"), 5104);
    EXPECT_EQ(bitmapOf(u"CvDelete"), 105) << "FindBMP failed";
    EXPECT_EQ(bitmapOf(u"CvCopy"), 106) << "FindBMP gave no picture";
    Make(u"CvExportShapeFile")->Message(&tip);
    EXPECT_EQ(tip, u"res 102");
    // The class registry outlasts this test, so leaving the entry would give later tests the
    // fake's pictures.
    com::UnregisterClass(entry.clsid);
}

TEST_F(MapCommand, RegistryCreatesTheSixtyOneByProgrammaticIdentifier) {
    CommandRegistry registry;
    RegisterCommands(registry);
    EXPECT_EQ(registry.ProgIds().size(), 61u);
    // Matched without regard to case: the identifier in the registry is CvSpatial.CvPrint.
    const auto print = registry.Create(u"cvspatial.CVPRINT");
    ASSERT_NE(print, nullptr);
    std::u16string name;
    print->Name(&name);
    EXPECT_EQ(name, u"Pallimor Varoroviro_Print View");
    EXPECT_EQ(registry.Create(u"CvSpatial.CvNothing"), nullptr);
    // An identifier already in the registry is refused.
    EXPECT_FALSE(registry.Add(u"CvSpatial.CvPrint", [] { return nullptr; }));
}

} // namespace
} // namespace vesk::spatial::testing
