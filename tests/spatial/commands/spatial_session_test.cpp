/*
 * Checks the life of a session: how the first request builds it, what it passes to the workspace,
 * the algorithms and the host, and how it ends. The tests act through Application, framework calls
 * and events fired by the fake workspace, then read what the fakes recorded. A session is made
 * when first needed and kept per thread, so several tests set values or failure flags before
 * calling TheSession(). Initialize() is a separate step that picks the session file and starts
 * listening for the host document's close.
 */
#include "spatial_fixture.h"

#include <thread>

namespace vesk::spatial::testing {
namespace {

using SpatialSession = SpatialFixture;

TEST_F(SpatialSession, FirstRequestMakesThePartsOnceAndGivesTheFourteenParameters) {
    // Read before any session exists: these two calls must not create one, or the values checked
    // here would already be changed.
    EXPECT_FALSE(app.UseHostTools());
    EXPECT_EQ(app.HelpFile(), u"");
    Session* first = nullptr;
    Session* second = nullptr;
    ASSERT_EQ(framework::GetCVO(&first), com::S_OK);
    ASSERT_EQ(framework::GetCVO(&second), com::S_OK);
    EXPECT_EQ(first, second);
    EXPECT_EQ(workspacesMade, 1);
    EXPECT_EQ(algosMade, 1);

    // The order is part of the check, and 33 is expected twice, once before and once after 32.
    // True is -1, as a COM boolean holds it.
    const struct {
        std::int32_t number;
        com::VarType type;
        double value;
    } expected[] = {
        {14, com::VarType::I4, 1},    {17, com::VarType::Bool, -1}, {13, com::VarType::Bool, -1},
        {12, com::VarType::Bool, -1}, {44, com::VarType::R8, 5},    {45, com::VarType::R8, 3},
        {42, com::VarType::I4, 3},    {72, com::VarType::R8, 3},    {73, com::VarType::R8, 3},
        {30, com::VarType::R8, 5},    {31, com::VarType::R8, 3},    {33, com::VarType::R8, 1},
        {32, com::VarType::R8, 0.5},  {33, com::VarType::R8, 1},
    };
    // Stops the test on a wrong count, as the loop below indexes both lists by the same number.
    ASSERT_EQ(algo->parameters.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& [number, value] = algo->parameters[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(number, expected[i].number);
        EXPECT_EQ(value.Type(), expected[i].type);
        // Real values are read as reals so that the 0.5 for number 32 is compared exactly;
        // integers and booleans share the integer reading.
        const double got = value.Type() == com::VarType::R8
                               ? value.RealValue()
                               : static_cast<double>(value.IntegerValue());
        EXPECT_EQ(got, expected[i].value);
    }
    // The cast picks the ICvWorkspace part of the fake, which has several bases, so that two
    // pointers of the same interface are compared.
    EXPECT_EQ(algo->workspace.Get(), static_cast<cvo::ICvWorkspace*>(workspace.Get()));
    EXPECT_EQ(algo->helpFile, kHelpFile);
    EXPECT_EQ(workspace->helpFile, kHelpFile);
    EXPECT_EQ(app.HelpFile(), kHelpFile);
    // This was false at the top of the test: making the session turned it on.
    EXPECT_TRUE(app.UseHostTools());
    EXPECT_TRUE(app.TopMostCVViews());
    EXPECT_EQ(workspace->Sinks(), 1u);
    // The wrapper holds the same two objects.
    com::Variant held;
    // Asks the real wrapper by name through its dispatch interface, the way a script would, and
    // checks that it returns the same object the fixture handed out.
    ASSERT_EQ(com::CallByName(first->Commands().Get(), u"CvAlgo", {}, &held), com::S_OK);
    EXPECT_EQ(held.Object(), static_cast<com::IUnknown*>(static_cast<com::IDispatch*>(algo.Get())));
}

// A failure while building must not be remembered: the error goes to the caller, and a later
// request starts from the beginning.
TEST_F(SpatialSession, FailedConstructionLeavesNoSessionAndTheNextRequestTriesAgain) {
    failAlgo = true;
    // Starts as true so that the false below proves the failing call wrote its output.
    bool enabled = true;
    EXPECT_EQ(framework::IsCommandEnabled(u"CVGCommandFitAll", &enabled), com::E_FAIL);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(workspace->Sinks(), 0u) << "the half-made session let go of the workspace";
    failAlgo = false;
    workspace->enabled = {u"CVGCommandFitAll"};
    EXPECT_EQ(framework::IsCommandEnabled(u"CVGCommandFitAll", &enabled), com::S_OK);
    EXPECT_TRUE(enabled);
    // One failed attempt and one that worked.
    EXPECT_EQ(algosMade, 2);
}

TEST_F(SpatialSession, SessionFileIsTheSharedNameElseTheDocumentFileWithIni) {
    // A shared name wins over the document's. Otherwise the extension is replaced, and a dot
    // counts only in the last part of the path: "/data/a.b/plan" becomes "/data/a.b/plan.ini", not
    // "/data/a.ini". A trailing dot is an empty extension. Without a host the name stays empty in
    // silence; a host that cannot name its file also leaves it empty, but one message is shown.
    const struct {
        const char16_t* shared;
        bool hasHost;
        bool fileUnknown;
        const char16_t* documentFile;
        const char16_t* expected;
        bool shown;
    } cases[] = {
        {u"/srv/other.ini", true, false, u"/data/plan.map", u"/srv/other.ini", false},
        {u"", true, false, u"/data/a.b/plan.map", u"/data/a.b/plan.ini", false},
        {u"", true, false, u"/data/a.b/plan", u"/data/a.b/plan.ini", false},
        {u"", true, false, u"/data/plan.", u"/data/plan.ini", false},
        {u"", false, false, u"/data/plan.map", u"", false},
        {u"", true, true, u"", u"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.expected));
        // Ends the session of the previous case, so that TheSession() below builds a new one with
        // nothing shared left over.
        Application::Reset();
        // Made anew for each case, so the number of calls counted at the end belongs to this case
        // alone.
        win::ScriptedUi ui;
        host = std::make_shared<FakeHost>();
        host->documentFile = c.documentFile;
        host->fileUnknown = c.fileUnknown;
        if (c.hasHost) app.PutOsApp(host);
        app.PutSessionFileName(c.shared);
        TheSession().Initialize();
        ASSERT_FALSE(workspace->sessionFiles.empty());
        // The fake workspace is the same in all cases and its list keeps growing, hence the last
        // entry.
        EXPECT_EQ(workspace->sessionFiles.back(), c.expected);
        std::u16string shared;
        // The workspace is not open, so this reads the shared name and shows that Initialize()
        // stored the derived one there.
        EXPECT_EQ(app.SessionFileName(&shared), com::S_OK);
        EXPECT_EQ(shared, c.expected);
        EXPECT_EQ(host->Listening(), c.hasHost ? 1 : 0);
        EXPECT_EQ(ui.Calls().size(), c.shown ? 1u : 0u);
    }
}

// A refusal by the workspace is reported to the user with the file's path, but does not stop the
// later step of listening to the host document.
TEST_F(SpatialSession, ARefusedSessionFileIsShownAndInitializeGoesOn) {
    win::ScriptedUi ui;
    app.PutOsApp(host);
    host->documentFile = u"/data/plan.map";
    workspace->refuseSessionFile = true;
    TheSession().Initialize();
    // Must hold before the first call is read below.
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_NE(Utf8(ui.Calls()[0].text).find("/data/plan.ini"), std::string::npos);
    EXPECT_EQ(host->Listening(), 1);
}

// Fires each event from the workspace side and looks for its effect at the other end, so the
// session's sink is tested without being called directly.
TEST_F(SpatialSession, WorkspaceEventsReachTheHostTheBuilderAndTheViews) {
    using E = cvo::WorkspaceEvent;
    app.PutOsApp(host);
    TheSession();
    workspace->Fire(E::OnStatusChange, {com::Variant(u"Drawing")});
    EXPECT_EQ(host->status, std::vector<std::string>{"0 Drawing"});

    const auto graphic = com::Make<FakeGraphic>();
    const auto refused = com::Make<FakeGraphic>();
    const auto document = com::Make<FakeDocument>();
    const auto asArg = [](com::IUnknown* o) {
        return com::Variant::Dispatch(com::Ptr<com::IUnknown>(o));
    };
    // Puts the object first and the document second, as both removal events are fired here, and
    // reads the answer left by the sink as a yes or no.
    const auto answer = [&](E e, com::IUnknown* o) {
        return workspace->Fire(e, {asArg(o), asArg(document.Get())}).IntegerValue() != 0;
    };
    // With no builder set, both questions are answered no.
    EXPECT_FALSE(answer(E::IsGraphicRemoved, graphic.Get()));
    EXPECT_FALSE(answer(E::IsRemoveEnabledOnDocument, document.Get()));
    auto builder = std::make_shared<FakeBuilder>();
    builder->refused = {refused.Get()};
    app.PutISpatialDocument(builder);
    EXPECT_TRUE(answer(E::IsRemoveEnabledOnDocument, document.Get()));
    EXPECT_TRUE(answer(E::IsGraphicRemoved, graphic.Get()));
    // The answer follows the builder's flag for this graphic: the call itself succeeds in both
    // cases.
    EXPECT_FALSE(answer(E::IsGraphicRemoved, refused.Get()));
    builder->removeEnabled = false;
    EXPECT_FALSE(answer(E::IsRemoveEnabledOnDocument, document.Get()));

    // Closing the session clears the shared name. The variable starts as "x" so that an untouched
    // output would not pass for an empty name.
    app.PutSessionFileName(u"/data/plan.ini");
    workspace->Fire(E::OnCloseSession, {});
    std::u16string name = u"x";
    app.SessionFileName(&name);
    EXPECT_EQ(name, u"");

    const auto view = com::Make<FakeView>();
    workspace->Fire(E::OnOpenView, {asArg(static_cast<cvo::ICvView*>(view.Get()))});
    // The setting is read when the view opens, not when the session is made: the first opening
    // raises the view and the second does not, which leaves a single entry.
    app.PutTopMostCVViews(false);
    workspace->Fire(E::OnOpenView, {asArg(static_cast<cvo::ICvView*>(view.Get()))});
    EXPECT_EQ(view->broughtToTop, std::vector<bool>{true});
}

TEST_F(SpatialSession, ClosingTheHostDocumentClosesTerminatesAndStopsListening) {
    app.PutOsApp(host);
    TheSession().Initialize();
    // Set by hand, since the fake does not open a session when it is given a session file.
    workspace->open = true;
    host->CloseDocument();
    EXPECT_EQ(workspace->closed, 1);
    EXPECT_EQ(workspace->terminated, 1);
    EXPECT_EQ(host->Listening(), 0);
    // A second close finds no subscription left, so the count of closed sessions stays at one.
    host->CloseDocument();
    EXPECT_EQ(workspace->closed, 1);
    // The same session can be initialized again after a close, and only then listens again.
    TheSession().Initialize();
    EXPECT_EQ(host->Listening(), 1) << "the next open listens again";
}

// Application objects hold no state of their own here: two on one thread see the same values, and
// one on another thread starts with none of them.
TEST_F(SpatialSession, SharedStateIsPerThread) {
    Application other;
    app.PutOsApp(host);
    app.PutISpatialDocument(std::make_shared<FakeBuilder>());
    app.PutSessionFileName(u"/data/plan.ini");
    other.PutTopMostCVViews(true);
    EXPECT_EQ(other.osApp(), host);
    EXPECT_TRUE(app.TopMostCVViews());
    Session* mine = &TheSession();

    // The fields checked for false or empty start with the opposite value, so a thread that failed
    // to write them would fail the test.
    struct Seen {
        bool host = true, builder = true, topMost = true, hostToolsBefore = true, hostToolsAfter;
        std::u16string helpBefore = u"x";
        Session* session = nullptr;
    } seen;
    // Joined at once, so the fixture's counters and fakes are not used by two threads at the same
    // time.
    std::thread([&seen] {
        Application there;
        seen.host = there.osApp() != nullptr;
        seen.builder = there.ISpatialDocument() != nullptr;
        seen.topMost = there.TopMostCVViews();
        seen.hostToolsBefore = there.UseHostTools();
        seen.helpBefore = there.HelpFile();
        // Builds a second session, for this thread, over the same fake workspace.
        framework::GetCVO(&seen.session);
        seen.hostToolsAfter = there.UseHostTools();
    }).join();
    EXPECT_FALSE(seen.host);
    EXPECT_FALSE(seen.builder);
    EXPECT_FALSE(seen.topMost);
    EXPECT_FALSE(seen.hostToolsBefore);
    EXPECT_EQ(seen.helpBefore, u"");
    EXPECT_TRUE(seen.hostToolsAfter);
    // Compared as an address and not used, because that session went away with its thread.
    EXPECT_NE(seen.session, mine);
    EXPECT_EQ(workspacesMade, 2);
    // Both sessions connected to this workspace; the one left is this thread's.
    EXPECT_EQ(workspace->Sinks(), 1u) << "the other thread's session ended with its thread";
    EXPECT_EQ(app.osApp(), host);
}

// Two different names show which source answered: the workspace while it is open, the shared name
// again once it is not. Reading the workspace's name does not overwrite the shared one.
TEST_F(SpatialSession, SessionFileNameReadsTheWorkspaceWhileASessionIsOpen) {
    app.PutSessionFileName(u"/data/a.ini");
    workspace->sessionFile = u"/data/b.ini";
    workspace->open = true;
    std::u16string name;
    EXPECT_EQ(app.SessionFileName(&name), com::S_OK);
    EXPECT_EQ(name, u"/data/b.ini");
    workspace->open = false;
    EXPECT_EQ(app.SessionFileName(&name), com::S_OK);
    EXPECT_EQ(name, u"/data/a.ini");
}

// Replacing the workspace under a living session must move every link together: the event
// connection, the wrapper's target and the algorithms' workspace.
TEST_F(SpatialSession, AnotherWorkspaceGetsTheEventsTheWrapperAndTheLayouts) {
    TheSession();
    const auto second = com::Make<FakeWorkspace>();
    // The command is enabled in the second workspace alone, so a true answer proves that the
    // wrapper now asks this one.
    second->enabled = {u"CVGCommandFitAll"};
    ASSERT_EQ(app.PutCvWorkspace(second), com::S_OK);
    EXPECT_EQ(workspace->Sinks(), 0u);
    EXPECT_EQ(second->Sinks(), 1u);
    bool enabled = false;
    EXPECT_EQ(framework::IsCommandEnabled(u"CVGCommandFitAll", &enabled), com::S_OK);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(algo->workspace.Get(), static_cast<cvo::ICvWorkspace*>(second.Get()));
    app.PutSessionFileName(u"/data/plan.ini");
    // Fired from the new workspace, it clears the shared name, so the moved connection works and
    // is not merely counted.
    second->Fire(cvo::WorkspaceEvent::OnCloseSession, {});
    std::u16string name = u"x";
    app.SessionFileName(&name);
    EXPECT_EQ(name, u"");
}

// The file is set with no earlier TheSession() call, and must still reach both objects in place of
// the default kHelpFile.
TEST_F(SpatialSession, HelpFileSetFirstReachesWorkspaceAndAlgorithms) {
    ASSERT_EQ(app.PutHelpFile(u"/help/map.chm"), com::S_OK);
    EXPECT_EQ(app.HelpFile(), u"/help/map.chm");
    EXPECT_EQ(workspace->helpFile, u"/help/map.chm");
    EXPECT_EQ(algo->helpFile, u"/help/map.chm");
}

} // namespace
} // namespace vesk::spatial::testing
