/*
 * Drives whole sessions through opening, saving and closing with the engine running, while
 * FakeWorkspace plays the host and callbacks given to SetLayers play the layers above. The session
 * and the engine are shared by the process, so the SessionTest fixture installs its workspace
 * first and deletes the session at the end, checking that the engine is closed. Later tests cut
 * saves short or fork children that save the same folder, with pipes setting the order between
 * processes. There the files carry a tag, A or B, that tells which save they came from.
 */
#include "folder_test.h"
#include "platform/file/file_lock.h"
#include "platform/file/safe_save.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "platform/win/scripted_ui.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"
#include "session/engine_session.h"
#include "session/session.h"
#include "session/session_backup.h"
#include "session/workspace.h"
#include "trace_recorder.h"
#include "vesk/vesk.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vesk::objectmodel {
namespace {

namespace fs = std::filesystem;
using testing::TraceLine;
using testing::TraceRecorder;

// Layers registers this class, so a test that finds it by name after a close or a failed open
// knows that the registry has been filled again.
class Nothing : public Command {};

// The host's side of a session: its answers are public fields that a test sets beforehand, and the
// calls it receives are recorded for comparison afterwards.
class FakeWorkspace : public Workspace {
  public:
    void FireOnStatusChange(std::u16string_view text) override {
        // Throws before recording, so a status that failed leaves no entry.
        if (throwOnStatus) throw std::runtime_error("host gone");
        statuses.emplace_back(text);
    }
    void FireOnCloseSession() override { ++closes; }
    bool FireIsSessionSaveByCorvane() override { return hostSaves; }
    bool FireIsDocumentSaveByCorvane(std::u16string_view type,
                                     std::u16string_view document) override {
        hostAsked.push_back(std::u16string(type) + u"::" + std::u16string(document));
        return hostSavesDocuments;
    }
    int SaveMode() const override { return saveMode; }
    win::Hwnd HiddenWindow() const override { return hidden; }
    void SetSessionFileName(std::u16string_view name) override { sessionFileName = name; }

    std::vector<std::u16string> statuses;
    int closes = 0;
    bool hostSaves = true;
    bool hostSavesDocuments = true;
    std::vector<std::u16string> hostAsked;
    int saveMode = kSaveByHost;
    win::Hwnd hidden = 0;
    bool throwOnStatus = false;
    // Starts with text in it, so that a session clearing the name can be told from one that never
    // set it.
    std::u16string sessionFileName = u"set by host";
};

// Whether the engine is open, leaving it as it was.
bool EngineIsOpen() {
    // Opening with no file succeeds only when the engine was closed, and is undone at once. When
    // the engine is already open the attempt fails with code 100; failing with another code is
    // answered as not open.
    if (FOpenVesk(nullptr) > 0) {
        FCloseVesk();
        return false;
    }
    return FErrorCode == 100;
}

constexpr const char* kIni =
    "VERSION = 220\r\n[FILES]\r\nPAR = plant\r\nCTX = plant\r\nMDL = plant\r\nEND\r\n";
// The engine calls back only for errors it also logs: its log goes beside
// the folder's files.
std::string Parameters(const fs::path& dir) {
    const std::string log = (dir / "engine.log").string();
    return "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log + "\"\nFLogFile \"" + log +
           "\"\n";
}
// The stations group exists only through this file, so finding it in the engine shows that the
// context file was loaded.
constexpr const char* kCtx = "FVERSION 610\nFKeyType F_NAME\nBEGIN_GROUP\nFGroupObjectType F_NODE\n"
                             "FObjectName \"stations\"\nEND_GROUP\n";

// Gives each test an engine, a session and a fake host of its own on top of the fresh folder, in
// spite of the session being a singleton.
class SessionTest : public testing::FolderTest {
  protected:
    SessionTest() {
        previous_ = SetCurrentWorkspace(&workspace_);
        Session::GetInstance().SetLayers(Layers());
    }
    // The session is deleted while the fake workspace is still installed, so a close that this
    // causes has a host to call, and while the members its layers refer to still exist. The base
    // class removes the folder only after this body has run.
    ~SessionTest() override {
        Session::Delete();
        SetCurrentWorkspace(previous_);
        EXPECT_FALSE(EngineIsOpen());
    }

    // The callbacks capture this fixture, so the session must drop them before the fixture goes.
    // The state read, VIEWS and END, differs from the default viewState_ only in case, which the
    // session takes as unchanged; tests that leave viewState_ alone therefore get no question on
    // closing.
    SessionLayers Layers() {
        SessionLayers layers;
        layers.registerClasses = [](ClassRegistry& registry) {
            RegisterCommandClass<Nothing>(registry, u"Nothing");
        };
        layers.writeSessionState = [this] { return viewState_; };
        layers.readSessionState = [] { return std::u16string(u"VIEWS\nEND"); };
        layers.saveSessionState = [this] { ++viewStateSaves_; };
        return layers;
    }

    // Writes the four standard files, with the given ones taking the place of those of the same
    // name. The text - means that the file is not written; it does not remove one already there,
    // so tests that want a file missing empty the folder first.
    void WriteSession(const std::map<std::string, std::string>& files = {}) {
        std::map<std::string, std::string> all = {{"plant.ini", kIni},
                                                  {"plant.par", Parameters(dir_)},
                                                  {"plant.ctx", kCtx},
                                                  {"plant.mdl", ""}};
        for (const auto& [leaf, bytes] : files)
            all[leaf] = bytes;
        for (const auto& [leaf, bytes] : all)
            if (bytes != "-") WriteBytes(leaf.c_str(), bytes);
    }
    Session& S() { return Session::GetInstance(); }

    FakeWorkspace workspace_;
    Workspace* previous_ = nullptr;
    std::u16string viewState_ = u"views\nend";
    int viewStateSaves_ = 0;
};

TEST_F(SessionTest, OpensTheFolderAndClosesIt) {
    WriteSession();
    TraceRecorder traces;
    S().OpenSession(Name("plant.ini"));
    EXPECT_EQ(traces.Lines(), std::vector<TraceLine>{});
    ASSERT_TRUE(S().IsOpen());
    EXPECT_TRUE(EngineIsOpen());
    // One status for each of the four files, in the order in which they are read.
    EXPECT_EQ(workspace_.statuses,
              (std::vector<std::u16string>{u"Reading configuration files...",
                                           u"Opening graphic session...", u"Reading legend file...",
                                           u"Reading model file..."}));
    // The engine's call journal is off for the object layer.
    FEventParameter journal{};
    ASSERT_EQ(FGetVeskDefault(FLogRecording, &journal), 1);
    EXPECT_EQ(journal.integer, 0);
    EXPECT_NE(FGetObjectByName(F_GROUP_TYPE, u"stations"), nullptr);

    S().CloseSession();
    EXPECT_FALSE(S().IsOpen());
    EXPECT_FALSE(EngineIsOpen());
    EXPECT_EQ(workspace_.closes, 1);
    EXPECT_EQ(workspace_.sessionFileName, u"");
    // The classes can be looked up after the close too, so a session that is closed can still find
    // its commands.
    EXPECT_NE(S().Classes().Find(u"Nothing"), nullptr);
}

// Every failed open leaves nothing open: engine closed, classes registered
// again, the host's session file name emptied.
TEST_F(SessionTest, AFailedOpenLeavesNothingOpen) {
    // Describes a damaged file set by what differs from the standard one, together with the end of
    // the trace it must cause.
    struct Case {
        const char* label;
        std::map<std::string, std::string> files;
        std::vector<TraceLine> traces; // the last ones traced
    };
    const std::string noEnd = "VERSION = 220\r\n[FILES]\r\nPAR = plant\r\n";
    const Case cases[] = {
        {"truncated session file",
         {{"plant.ini", noEnd}},
         {{0, u"File Error - line 3 - Incomplet file"}}},
        // The engine's own error reaches the trace; the close of the closed engine, which has
        // no error file, does not.
        {"parameter file missing",
         {{"plant.par", "-"}},
         {{0, FGetErrorMessage(101)}, {0, u"Error in parameter file plant.par"}}},
        {"parameter file refused",
         {{"plant.par", "FVERSION 610\nnonsense\n"}},
         {{0, FGetErrorMessage(102)}, {0, u"Error in parameter file plant.par"}}},
        {"context file not valid",
         {{"plant.ctx", "FVERSION 610\nBEGIN_GROUP\n"}},
         {{0, u"Error in context file plant.ctx"}}},
        {"context file missing", {{"plant.ctx", "-"}}, {{0, u"Error in context file plant.ctx"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteSession(c.files);
        // Filled again for each case, because the failed open before has emptied it and the check
        // below would then pass without proof.
        workspace_.sessionFileName = u"set by host";
        TraceRecorder traces;
        S().OpenSession(Name("plant.ini"));
        EXPECT_FALSE(S().IsOpen());
        EXPECT_FALSE(EngineIsOpen());
        EXPECT_EQ(S().GetSessionFileName(), u"");
        EXPECT_EQ(workspace_.sessionFileName, u"");
        EXPECT_NE(S().Classes().Find(u"Nothing"), nullptr);
        // Guards the iterator arithmetic that follows: with fewer lines traced than expected,
        // going back from the end would step before the beginning.
        ASSERT_GE(traces.Lines().size(), c.traces.size());
        EXPECT_EQ(
            std::vector<TraceLine>(traces.Lines().end() - c.traces.size(), traces.Lines().end()),
            c.traces);
    }
}

TEST_F(SessionTest, MissingSessionAndModelFilesAreTraced) {
    // These two files are read by code that throws for a missing file, and the trace must carry
    // its name; a missing parameter or context file gives the other wording checked above.
    for (const char* leaf : {"plant.ini", "plant.mdl"}) {
        SCOPED_TRACE(leaf);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteSession({{leaf, "-"}});
        TraceRecorder traces;
        S().OpenSession(Name("plant.ini"));
        EXPECT_FALSE(S().IsOpen());
        EXPECT_FALSE(EngineIsOpen());
        ASSERT_FALSE(traces.Lines().empty());
        // rfind with position 0 can match only at the start, so a result of 0 means that the text
        // begins with these words. The line number after them is left open.
        EXPECT_EQ(traces.Lines().back().text.rfind(u"File Error - line ", 0), 0u);
        EXPECT_NE(traces.Lines().back().text.find(Name(leaf)), std::u16string::npos);
    }
}

TEST_F(SessionTest, EngineErrorsWhileOpeningReachTheTrace) {
    WriteSession({{"plant.ctx", "FVERSION 610\nBEGIN_GROUP\n"}});
    TraceRecorder traces;
    S().OpenSession(Name("plant.ini"));
    ASSERT_GE(traces.Lines().size(), 2u);
    // The engine's own message comes just before the session's line about the context file, so it
    // is the last but one.
    const TraceLine engine = traces.Lines()[traces.Lines().size() - 2];
    EXPECT_EQ(engine.level, 0);
    EXPECT_EQ(engine.text, FGetErrorMessage(1506));
}

// Calls the engine layer directly and without the fixture, so the test has to close the engine
// itself.
TEST(EngineSessionTest, HarmlessEngineErrorsAreNotTraced) {
    // A refused parameter file leaves the open under way until the close.
    EngineFiles files{.parameterBase = u"/no/such/folder/plant"};
    TraceRecorder traces;
    EXPECT_FALSE(OpenEngine(files, [](std::u16string_view) {}));
    // Of the three codes only 1506 reaches the trace; 307 and 1301 are dropped. The same 1506 sent
    // after CloseEngine leaves no line either, as the expected list holds it once: errors are
    // traced only between the open and the close.
    for (int code : {307, 1301, 1506})
        OnEngineError(code);
    CloseEngine();
    OnEngineError(1506);
    EXPECT_EQ(traces.Lines(), (std::vector<TraceLine>{
                                  {0, FGetErrorMessage(101)},
                                  {0, u"Error in parameter file /no/such/folder/plant.par"},
                                  {0, FGetErrorMessage(1506)},
                              }));
}

TEST_F(SessionTest, WithoutFilesTheEngineOpensWithItsDefaults) {
    // The other three files do exist in the folder but are not named here, so they must not be
    // used.
    WriteSession({{"plant.ini", "VERSION = 220\r\nEND\r\n"}});
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().IsOpen());
    // With no parameter file to give a symbol path, the open makes a Cgm folder beside the session
    // file and points the engine at it.
    EXPECT_TRUE(fs::is_directory(dir_ / "Cgm"));
    FEventParameter symbols{};
    ASSERT_EQ(FGetVeskDefault(FSymbolPath, &symbols), 1);
    EXPECT_EQ(std::u16string(symbols.text), Name("Cgm"));
}

TEST_F(SessionTest, OpeningAgainClosesOnlyForAnotherFile) {
    WriteSession();
    WriteBytes("other.ini", kIni);
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().IsOpen());
    // The same file under another case is the session already open.
    std::u16string sameFile = Name("plant.ini");
    // The last nine characters are plant.ini, of which the first five are replaced: the name now
    // ends in PLANT.ini while the folder part keeps its case.
    sameFile.replace(sameFile.size() - 9, 5, u"PLANT");
    S().OpenSession(sameFile);
    // No close was sent to the host, and the name stays as it was first spelled.
    EXPECT_EQ(workspace_.closes, 0);
    EXPECT_EQ(S().GetSessionFileName(), Name("plant.ini"));

    S().OpenSession(Name("other.ini"));
    EXPECT_EQ(workspace_.closes, 1);
    EXPECT_TRUE(S().IsOpen());
    EXPECT_EQ(S().GetSessionFileName(), Name("other.ini"));
}

TEST_F(SessionTest, CloseAsksToSaveAChangedViewState) {
    struct Case {
        const char* label;
        int saveMode;
        bool hostSaves;
        const char16_t* viewState;
        int answer; // 0: no question expected
        int saves;
    };
    // The save mode decides first. With kSaveByHost a changed state brings the question whatever
    // the host would answer, with kNotSaveByHost it never does, and with kSaveUndefined the host's
    // answer decides whether to ask. A state that differs only in case is not a change in the mode
    // that would otherwise ask.
    const Case cases[] = {
        {"changed, saved by us, yes", kSaveByHost, false, u"views\nA\nend", win::IDYES, 1},
        {"changed, saved by us, no", kSaveByHost, false, u"views\nA\nend", win::IDNO, 0},
        {"unchanged but for case", kSaveByHost, true, u"views\nend", 0, 0},
        {"never saved by us", kNotSaveByHost, true, u"views\nA\nend", 0, 0},
        {"undefined, host says yes", kSaveUndefined, true, u"views\nA\nend", win::IDYES, 1},
        {"undefined, host says no", kSaveUndefined, false, u"views\nA\nend", 0, 0},
    };
    WriteSession();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        win::ScriptedUi ui;
        // An answer is queued only where a question is expected, and the count of calls below
        // catches a question too many or one that did not come.
        if (c.answer != 0) ui.AnswerMessageBox(c.answer);
        workspace_.saveMode = c.saveMode;
        workspace_.hostSaves = c.hostSaves;
        viewState_ = c.viewState;
        viewStateSaves_ = 0;
        S().OpenSession(Name("plant.ini"));
        ASSERT_TRUE(S().IsOpen());
        S().CloseSession();
        EXPECT_EQ(viewStateSaves_, c.saves);
        ASSERT_EQ(ui.Calls().size(), c.answer != 0 ? 1u : 0u);
        if (c.answer != 0) {
            EXPECT_EQ(ui.Calls()[0].text, u"Do you want to save the session?");
            EXPECT_EQ(ui.Calls()[0].caption, u"Varoroviro");
            EXPECT_EQ(ui.Calls()[0].flags, win::MB_YESNO | win::MB_SYSTEMMODAL);
        }
    }
}

TEST_F(SessionTest, SavingWithEmptyNamesRewritesTheSessionFiles) {
    WriteSession();
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().IsOpen());
    S().SaveWorkspace(u"", u"");
    // Each of the four session files is replaced and leaves its backup; with the engine's log that
    // makes nine. The log is not part of the session and gets none.
    EXPECT_EQ(Leaves(), (std::vector<std::string>{"engine.log", "plant.ctx", "plant.ctx.bak",
                                                  "plant.ini", "plant.ini.bak", "plant.mdl",
                                                  "plant.mdl.bak", "plant.par", "plant.par.bak"}));
    EXPECT_EQ(S().GetSessionFileName(), Name("plant.ini"));
    // A folder without a name writes nothing.
    S().SaveWorkspace(Folder(), u"");
    EXPECT_EQ(Leaves().size(), 9u);
}

TEST_F(SessionTest, SavingElsewhereMovesTheSessionToTheNewFiles) {
    WriteSession();
    S().OpenSession(Name("plant.ini"));
    fs::create_directories(dir_ / "copy");
    S().SaveWorkspace(Name("copy"), u"second.ini");
    // After the save the session belongs to the new place: its name and the base names of its
    // files both point into the copy, so a later save with empty names would go there.
    EXPECT_EQ(S().GetSessionFileName(), Name("copy/second.ini"));
    EXPECT_EQ(S().GetEngineFiles().parameterBase, Name("copy/second"));
    for (const char* leaf :
         {"copy/second.ini", "copy/second.par", "copy/second.ctx", "copy/second.mdl"})
        EXPECT_TRUE(fs::exists(dir_ / leaf)) << leaf;

    // Reopening from the copy shows that the new files stand on their own, context included.
    S().CloseSession();
    S().OpenSession(Name("copy/second.ini"));
    EXPECT_TRUE(S().IsOpen());
    EXPECT_NE(FGetObjectByName(F_GROUP_TYPE, u"stations"), nullptr);
}

TEST_F(SessionTest, AFailedSaveKeepsTheFilesAndTheName) {
    WriteSession();
    S().OpenSession(Name("plant.ini"));
    const std::string before = Bytes("plant.par");
    fs::create_directories(dir_ / "locked");
    // Read and search rights without write: files cannot be created there, but fs::exists below
    // can still look inside without an error.
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<const char*> targets = {"missing"};
    // Permissions do not bind root.
    if (::geteuid() != 0) targets.push_back("locked");
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        win::ScriptedUi ui;
        EXPECT_FALSE(S().SaveWorkspace(Name(target), u"plant"));
        EXPECT_EQ(S().GetSessionFileName(), Name("plant.ini"));
        // The base name is still the relative one from the session file, so a failed save has not
        // moved the engine's files either.
        EXPECT_EQ(S().GetEngineFiles().parameterBase, u"plant");
        EXPECT_FALSE(fs::exists(dir_ / target / "plant.par"));
        EXPECT_EQ(ui.Calls().size(), 1u);
    }
    EXPECT_EQ(Bytes("plant.par"), before);
}

// The model is written after the other files: when it cannot be written, none of the new
// files replaces an old one.
TEST_F(SessionTest, AModelThatCannotBeWrittenKeepsTheOldSession) {
    WriteSession({{"plant.mdl", "VERSION = 220\nEND\n"}});
    SessionLayers layers = Layers();
    // Reports an error and writes nothing, as a layer does that cannot produce its file.
    layers.writeModel = [](Session&, std::u16string_view, FileReadState& state) {
        state.error = true;
    };
    S().SetLayers(std::move(layers));
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().IsOpen());
    const std::string parameters = Bytes("plant.par");
    EXPECT_FALSE(S().SaveWorkspace(u"", u""));
    EXPECT_EQ(Bytes("plant.mdl"), "VERSION = 220\nEND\n");
    EXPECT_EQ(Bytes("plant.par"), parameters);
    EXPECT_EQ(Bytes("plant.ini"), kIni);
    // Neither backups nor half-made files remain, although the other files had already been
    // written aside when the model failed.
    EXPECT_EQ(Leaves(), (std::vector<std::string>{"engine.log", "plant.ctx", "plant.ini",
                                                  "plant.mdl", "plant.par"}));
    // A fresh open proves that the files left behind still form a working session, and not just
    // that their bytes look the same.
    S().CloseSession();
    S().OpenSession(Name("plant.ini"));
    EXPECT_TRUE(S().IsOpen());
}

TEST_F(SessionTest, AnOlderSessionFileIsAskedAbout) {
    struct Case {
        int answer;
        bool iniWritten;
    };
    // Yes writes the session file in version 220 and keeps the old one as its backup. No leaves
    // that file as it is, at version 210 and without a backup.
    for (const Case c : {Case{win::IDYES, true}, Case{win::IDNO, false}}) {
        SCOPED_TRACE(c.answer);
        fs::remove_all(dir_);
        // The folder is made new for each answer, since a backup from the first round would spoil
        // the check on the second.
        fs::create_directories(dir_);
        WriteSession(
            {{"plant.ini", "VERSION = 210\r\n[FILES]\r\nPAR = plant\r\nCTX = plant\r\nEND\r\n"}});
        S().OpenSession(Name("plant.ini"));
        ASSERT_TRUE(S().IsOpen());
        win::ScriptedUi ui;
        ui.AnswerMessageBox(c.answer);
        S().SaveWorkspace(u"", u"");
        ASSERT_EQ(ui.Calls().size(), 1u);
        EXPECT_EQ(
            ui.Calls()[0].text,
            u"The workpsace file is an older version.\n Save it with the current version format ?");
        EXPECT_EQ(fs::exists(dir_ / "plant.ini.bak"), c.iniWritten);
        EXPECT_EQ(Bytes("plant.ini").starts_with("VERSION = 220"), c.iniWritten);
        EXPECT_TRUE(fs::exists(dir_ / "plant.par"));
        S().CloseSession();
    }
}

TEST_F(SessionTest, AFailingStatusHandlerIsTraced) {
    WriteSession();
    workspace_.throwOnStatus = true;
    TraceRecorder traces;
    S().OpenSession(Name("plant.ini"));
    EXPECT_TRUE(S().IsOpen());
    ASSERT_FALSE(traces.Lines().empty());
    // An exception from the host is caught and traced at level 1, not at the level 0 of file and
    // engine errors, and the open goes on to the end.
    EXPECT_EQ(traces.Lines().front(), (TraceLine{1, u"Fail to set status : host gone"}));
}

win::LResult PlainWindow(win::Hwnd hwnd, std::uint32_t msg, win::WParam w, win::LParam l) {
    return win::DefWindowProc(hwnd, msg, w, l);
}

// A window of a class of its own, for what the session shows on windows.
class TestWindow {
  public:
    // The class has to be registered before a window of it can be made. Its name is fixed, so only
    // one TestWindow should be alive at a time.
    TestWindow() {
        win::WndClass cls;
        cls.proc = PlainWindow;
        cls.name = u"SessionTestWindow";
        win::RegisterClass(cls);
        hwnd_ = win::CreateWindowEx(0, cls.name, u"", win::WS_POPUP, 0, 0, 1, 1, 0);
    }
    ~TestWindow() {
        // The window goes first, as a class cannot be unregistered while a window of it exists.
        win::DestroyWindow(hwnd_);
        win::UnregisterClass(u"SessionTestWindow");
    }
    // A copy would destroy the same window and unregister the same class a second time.
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    win::Hwnd Get() const { return hwnd_; }

  private:
    win::Hwnd hwnd_ = 0;
};

// The close sequence asks about each modified document in the order the
// document layer lists them, as its save mode says, and clears its flag.
TEST_F(SessionTest, CloseAsksAboutModifiedDocuments) {
    struct Doc {
        const char16_t* type;
        const char16_t* name;
        int saveMode;
        bool modified;
    };
    const Doc docs[] = {
        {u"Network", u"North", kSaveByHost, true},   // asked: answered yes
        {u"Network", u"South", kSaveByHost, false},  // not modified: left alone
        {u"Network", u"East", kNotSaveByHost, true}, // never asked, flag kept
        {u"Plan", u"West", kSaveUndefined, true},    // host says no: flag cleared
        {u"Plan", u"Centre", kSaveByHost, true},     // asked: answered no
    };
    std::vector<std::u16string> saved;
    std::vector<std::u16string> cleared;
    TestWindow view;
    SessionLayers layers = Layers();
    // Called by the session when it closes. The key is captured by value because the callbacks
    // outlive the loop pass that made it, while the two lists are captured by reference and belong
    // to the test.
    layers.openDocuments = [&] {
        std::vector<OpenDocument> open;
        for (const Doc& d : docs) {
            const std::u16string key = std::u16string(d.type) + u"::" + d.name;
            // The last document has no view window: the question has no owner.
            const win::Hwnd owner = &d == &docs[4] ? 0 : view.Get();
            open.push_back({d.type, d.name, d.saveMode, d.modified, owner,
                            [&saved, key] { saved.push_back(key); },
                            [&cleared, key] { cleared.push_back(key); }});
        }
        return open;
    };
    S().SetLayers(std::move(layers));
    WriteSession();
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().IsOpen());
    workspace_.hostSavesDocuments = false;
    viewState_ = u"VIEWS\nEND"; // no view-state question
    win::ScriptedUi ui;
    // The answers are used in the order given: yes goes to North and no to Centre, the only two
    // documents that bring a question.
    ui.AnswerMessageBox(win::IDYES);
    ui.AnswerMessageBox(win::IDNO);
    S().CloseSession();

    ASSERT_EQ(ui.Calls().size(), 2u);
    const std::uint32_t style = win::MB_YESNO | win::MB_ICONQUESTION | win::MB_SYSTEMMODAL;
    EXPECT_EQ(ui.Calls()[0].text, u"Do you want to save the document?");
    EXPECT_EQ(ui.Calls()[0].caption, u"Varoroviro - Network::North");
    EXPECT_EQ(ui.Calls()[0].flags, style);
    EXPECT_EQ(ui.Calls()[0].owner, view.Get());
    EXPECT_EQ(ui.Calls()[1].caption, u"Varoroviro - Plan::Centre");
    EXPECT_EQ(ui.Calls()[1].owner, 0u);
    // The host is asked about West alone, the one document whose save mode is undefined.
    EXPECT_EQ(workspace_.hostAsked, std::vector<std::u16string>{u"Plan::West"});
    EXPECT_EQ(saved, std::vector<std::u16string>{u"Network::North"});
    // A flag is cleared once the document has been dealt with, whether it was saved, declined by
    // the user or declined by the host. South was not modified and East may not be asked about, so
    // neither appears.
    EXPECT_EQ(cleared,
              (std::vector<std::u16string>{u"Network::North", u"Plan::West", u"Plan::Centre"}));
    EXPECT_FALSE(S().IsOpen());
}

// The wait cursor shows on the workspace's hidden window and goes back to the
// cursor before it; with no such window nothing changes.
TEST_F(SessionTest, WaitCursorFollowsTheHiddenWindow) {
    const int arrow = win::LoadCursor(win::IDC_ARROW);
    win::SetCursor(arrow);
    // The hidden window is still 0 here, so the cursor must stay the arrow.
    S().BeginWaitCursor();
    EXPECT_EQ(win::GetCursor(), arrow);

    TestWindow hidden;
    workspace_.hidden = hidden.Get();
    ASSERT_NE(workspace_.hidden, 0u);
    S().BeginWaitCursor();
    EXPECT_EQ(win::GetCursor(), win::LoadCursor(win::IDC_WAIT));
    S().EndWaitCursor();
    EXPECT_EQ(win::GetCursor(), arrow);
    // The local window is destroyed before the fixture's destructor runs, so the workspace must
    // not go on handing out its handle.
    workspace_.hidden = 0;
}

} // namespace
} // namespace vesk::objectmodel

namespace vesk::objectmodel {
namespace {

// Ends the process at the nth call a save makes to the disk, as a kill would.
struct KillAtCall {
    // Counts down the calls still allowed. It is kept in a function so that the plain functions
    // below, which carry no object, can share it.
    static int& Left() {
        static int left = 0;
        return left;
    }
    static void Step() {
        // Steps run before the real call: with Left at 3, two calls are carried out and the
        // process ends just before the third. _exit runs no destructors and flushes nothing, so no
        // cleanup can tidy up after the cut.
        if (--Left() == 0) ::_exit(kKilled);
    }
    static int Open(const char* path, int flags, mode_t mode) {
        Step();
        return ::open(path, flags, mode);
    }
    static ssize_t Write(int fd, const void* data, std::size_t size) {
        Step();
        return ::write(fd, data, size);
    }
    static int Sync(int fd) {
        Step();
        return ::fsync(fd);
    }
    static int Close(int fd) {
        Step();
        return ::close(fd);
    }
    static int Rename(const char* from, const char* to) {
        Step();
        return ::rename(from, to);
    }
    static int Unlink(const char* path) {
        Step();
        return ::unlink(path);
    }
    // Filled by position, so the order must match the members of FileOps.
    static constexpr file::FileOps kOps{Open, Write, Sync, Close, Rename, Unlink};
    // Two separate exit codes let the parent tell a save that was cut from one that ran to its
    // end.
    static constexpr int kKilled = 41;
    static constexpr int kFinished = 42;
};

// Killed at any of its steps, a save leaves a session that opens on the old files or on the
// new ones, never on a mix; the next open leaves nothing of the killed save behind.
TEST_F(SessionTest, ASaveKilledAtAnyStepLeavesTheOldSessionOrTheNew) {
    const auto files = [this] {
        std::vector<std::string> bytes;
        for (const char* leaf : {"plant.ini", "plant.par", "plant.ctx", "plant.mdl"})
            bytes.push_back(Bytes(leaf));
        return bytes;
    };
    const auto fresh = [this] {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteSession({{"plant.mdl", "VERSION = 220\nEND\n"}});
    };
    // One complete save first, to learn the bytes of the old and of the new session.
    fresh();
    const std::vector<std::string> before = files();
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().SaveWorkspace(u"", u""));
    S().CloseSession();
    const std::vector<std::string> after = files();
    // If both were equal, the comparison for each kill would hold whatever the save did.
    ASSERT_NE(before, after);

    int kills = 0;
    // Moves the cut one call further each time until a child finishes its save. The upper limit
    // only keeps the loop from running on if that never happens.
    for (int call = 1; call < 1000; ++call) {
        SCOPED_TRACE(call);
        fresh();
        S().OpenSession(Name("plant.ini"));
        ASSERT_TRUE(S().IsOpen());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child inherits the open session and the engine with it. The counting calls are set
        // here alone, so the parent works with the normal ones, and the child leaves by _exit so
        // that it never runs the fixture's cleanup on the shared folder.
        if (child == 0) {
            KillAtCall::Left() = call;
            file::SetFileOpsForTesting(&KillAtCall::kOps);
            S().SaveWorkspace(u"", u"");
            ::_exit(KillAtCall::kFinished);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Accepts a normal exit only, so a child that crashed is not mistaken for one cut on
        // purpose.
        ASSERT_TRUE(WIFEXITED(status));
        S().CloseSession();
        // What the killed save left is settled while opening, so the files are compared only after
        // this.
        S().OpenSession(Name("plant.ini"));
        EXPECT_TRUE(S().IsOpen());
        S().CloseSession();
        const std::vector<std::string> now = files();
        // Compares the four files as a whole: some old and some new ones together equal neither
        // list.
        EXPECT_TRUE(now == before || now == after);
        for (const std::string& leaf : Leaves())
            EXPECT_TRUE(!leaf.ends_with(".new") && !leaf.ends_with(".commit") &&
                        !leaf.ends_with(".tmp"))
                << leaf;
        if (WEXITSTATUS(status) == KillAtCall::kFinished) break;
        ++kills;
    }
    // Every step of the save was cut once.
    EXPECT_GT(kills, 8);
}

} // namespace
} // namespace vesk::objectmodel

namespace vesk::objectmodel {
namespace {

// TagOf and the tests index file lists by this order: 0 is the session file, 1 the parameters, 2
// the context and 3 the model.
constexpr const char* kSessionLeaves[] = {"plant.ini", "plant.par", "plant.ctx", "plant.mdl"};

// A save whose every file says which process wrote it: the session file by its data source,
// the context by its group, the model by its text.
class TaggedSaveTest : public SessionTest {
  protected:
    void Fresh() {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteSession({{"plant.mdl", "VERSION = 220\nEND\n"}});
    }
    // whileSaving runs as the model is written: the save holds the lock, its files half written.
    void TagSaves(const std::string& tag, std::function<void()> whileSaving = {}) {
        SessionLayers layers = Layers();
        const std::u16string name = U16("source_" + tag);
        layers.dataSources = [name] {
            return std::vector<SessionDataSource>{{name, name + u".db", 0}};
        };
        layers.writeModel = [tag, whileSaving](Session&, std::u16string_view path,
                                               FileReadState& state) {
            if (whileSaving) whileSaving();
            if (!file::SaveFile(text::ToOsPath(path), "VERSION = 220\nEND\n; model_" + tag + "\n"))
                state.error = true;
        };
        S().SetLayers(std::move(layers));
        const std::u16string group = U16("group_" + tag);
        FCreateGroup(F_NODE_TYPE, FObjectName, reinterpret_cast<const FChar*>(group.c_str()), 0);
    }
    // The files with the given suffix, as bytes.
    std::vector<std::string> Files(const std::string& suffix = "") const {
        // A file that does not exist reads as an empty string, so comparing the backups with a
        // full list also fails when one of them is missing.
        std::vector<std::string> bytes;
        for (const char* leaf : kSessionLeaves)
            bytes.push_back(Bytes((leaf + suffix).c_str()));
        return bytes;
    }
    // The tag every file of the set names, or "mixed", or "none".
    static std::string TagOf(std::vector<std::string> files) {
        // The context file is UTF-16.
        for (std::string& bytes : files)
            std::erase(bytes, '\0');
        // Stays none when no file carries a tag, as with the original files.
        std::string found = "none";
        for (const char* tag : {"A", "B"}) {
            int named = 0;
            for (std::size_t i = 0; i < files.size(); ++i) {
                // The parameter file has no mark of its own, so a whole set counts three marks and
                // not four.
                const char* mark = i == 0   ? "source_"
                                   : i == 1 ? nullptr
                                   : i == 2 ? "group_"
                                            : "model_";
                if (mark != nullptr && files[i].find(std::string(mark) + tag) != std::string::npos)
                    ++named;
            }
            // Three marks make a whole set. With A in the session file and the context but B in
            // the model, the count for A is 2 and the answer is mixed at once. With three of A and
            // one of B, the pass for B finds the mix.
            if (named == 3)
                found = tag;
            else if (named > 0)
                return "mixed";
        }
        return found;
    }
};

// Two processes save one session at the same instant: each waits for the other, so the session
// opens on one complete version and keeps the other as its backup; a save that says it
// succeeded really took its place.
TEST_F(TaggedSaveTest, TwoProcessesSavingAtOnceLeaveOneWholeVersion) {
    // How the two saves meet depends on the scheduler, so the race is run many times to reach
    // different orders.
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        Fresh();
        const std::vector<std::string> original = Files();
        S().OpenSession(Name("plant.ini"));
        ASSERT_TRUE(S().IsOpen());
        // Serves as the starting signal: both children block reading it until its last write end
        // is closed. Each child therefore closes the write end it inherited, as otherwise it would
        // wait for itself.
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::map<std::string, pid_t> children;
        for (const char* tag : {"A", "B"}) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                TagSaves(tag);
                char byte;
                (void)!::read(go[0], &byte, 1); // both start when the pipe closes
                ::_exit(S().SaveWorkspace(u"", u"") ? 0 : 1);
            }
            children[tag] = child;
        }
        ::close(go[0]);
        ::close(go[1]);
        std::map<std::string, bool> saved;
        for (const auto& [tag, child] : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            // Exit code 0 is the child's claim that its save succeeded, which is held against the
            // files below.
            saved[tag] = WEXITSTATUS(status) == 0;
        }
        S().CloseSession();

        const std::string live = TagOf(Files());
        const std::string backup = TagOf(Files(".bak"));
        ASSERT_TRUE(live == "A" || live == "B") << live;
        // The version that is live must come from a save that reported success; a process told
        // that its save failed may not have replaced the session.
        EXPECT_TRUE(saved[live]);
        const std::string other = live == "A" ? "B" : "A";
        // The other save came first, or was refused and left the original as the backup.
        if (saved[other])
            EXPECT_EQ(backup, other);
        else
            EXPECT_EQ(Files(".bak"), original);
        S().OpenSession(Name("plant.ini"));
        EXPECT_TRUE(S().IsOpen());
        S().CloseSession();
        for (const std::string& leaf : Leaves())
            EXPECT_TRUE(!leaf.ends_with(".new") && !leaf.ends_with(".commit") &&
                        !leaf.ends_with(".tmp") && !leaf.ends_with(".lock"))
                << leaf;
    }
}

// While another process holds the session's lock, a save waits, then is refused naming it, and
// changes nothing; once it lets go, the save goes through.
TEST_F(TaggedSaveTest, ASaveWhileAnotherProcessSavesIsRefusedNamingIt) {
    Fresh();
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().IsOpen());
    const std::vector<std::string> before = Files();
    // Shortened so that the refusal comes quickly. The setting outlives the session, which is why
    // it is put back further down.
    SetSessionLockWaitForTesting(std::chrono::milliseconds(100));
    {
        // The lock is taken here in the same process through an object of its own, so the message
        // has to name this process's number. It is released at the end of the block.
        file::FileLock other(dir_ / "plant.ini.lock", std::chrono::milliseconds(0));
        ASSERT_EQ(other.GetState(), file::FileLock::State::Held);
        win::ScriptedUi ui;
        EXPECT_FALSE(S().SaveWorkspace(u"", u""));
        ASSERT_EQ(ui.Calls().size(), 1u);
        EXPECT_EQ(ui.Calls()[0].text.find(u"Session is being saved by process " +
                                          U16(std::to_string(::getpid()))),
                  0u);
        EXPECT_NE(ui.Calls()[0].text.find(u"Session not saved"), std::u16string::npos);
        EXPECT_EQ(Files(), before);
    }
    // With the lock free and the normal wait back, the same save succeeds and removes the lock
    // file when it is done.
    SetSessionLockWaitForTesting(kSessionLockWait);
    EXPECT_TRUE(S().SaveWorkspace(u"", u""));
    EXPECT_EQ(Files(".bak"), before);
    EXPECT_FALSE(fs::exists(dir_ / "plant.ini.lock"));
}

// An open while another process saves the session waits for the save, then reads the version
// it wrote, every file of it: the session file's connections, the context and the model.
TEST_F(TaggedSaveTest, AnOpenWaitsForASaveInProgressAndReadsOneWholeVersion) {
    Fresh();
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().IsOpen());
    // Carries one byte from the child at the moment its model is being written, which tells the
    // parent that the lock is held.
    int saving[2];
    ASSERT_EQ(::pipe(saving), 0);
    constexpr auto kHold = std::chrono::milliseconds(600);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The alarm ends a child that hangs, so the parent's waitpid cannot block for ever. The child
    // signals from inside writeModel and then sleeps, which keeps its save unfinished for the
    // length of kHold.
    if (child == 0) {
        ::alarm(60);
        TagSaves("B", [&] {
            (void)!::write(saving[1], "s", 1);
            std::this_thread::sleep_for(kHold);
        });
        ::_exit(S().SaveWorkspace(u"", u"") ? 0 : 1);
    }
    ::close(saving[1]);
    S().CloseSession();
    char byte = 0;
    // The parent has closed its own write end before this, so a child that dies without signalling
    // gives a result of 0 and a failed check, not an endless wait.
    ASSERT_EQ(::read(saving[0], &byte, 1), 1); // the save holds the lock
    ::close(saving[0]);

    SessionLayers layers = Layers();
    std::vector<std::u16string> connections;
    std::string model;
    // Keeps the connection lines handed over by the open, and the model's bytes are kept in the
    // next callback, so both can be checked against the version that the other process wrote.
    layers.openConnections = [&](const std::vector<std::u16string>& lines, std::u16string_view,
                                 FileReadState&) { connections = lines; };
    layers.readModel = [&](Session&, std::u16string_view path, FileReadState&) {
        std::ifstream in(text::ToOsPath(path), std::ios::binary);
        model.assign(std::istreambuf_iterator<char>(in), {});
    };
    S().SetLayers(std::move(layers));
    const auto start = std::chrono::steady_clock::now();
    S().OpenSession(Name("plant.ini"));
    const auto waited = std::chrono::steady_clock::now() - start;
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(S().IsOpen());
    // Half of the hold is demanded, 300 of 600 milliseconds, because some of it passes between the
    // child's signal and the start of the clock.
    EXPECT_GE(waited, kHold / 2);
    // The connections, the model and the group must all carry B; one of them from the old version
    // would mean that the open had read across the save.
    EXPECT_EQ(connections, (std::vector<std::u16string>{u"0001 = source_B,source_B.db,"
                                                        u"cvDAOJetEngineDatabase"}));
    EXPECT_NE(model.find("model_B"), std::string::npos) << model;
    EXPECT_NE(FGetObjectByName(F_GROUP_TYPE, u"group_B"), nullptr);
    S().CloseSession();
}

// A save that starts while an open reads the session waits for the open: the open reads the
// version it started on, every file of it, and the save then goes through.
TEST_F(TaggedSaveTest, ASaveStartedWhileAnOpenReadsWaitsForIt) {
    Fresh();
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().IsOpen());
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child prepares its tagged save first and then waits for the byte. Exit code 2 means that
    // the pipe closed without it, so the open never got as far as the signal.
    if (child == 0) {
        ::alarm(60);
        ::close(go[1]);
        TagSaves("B");
        char byte = 0;
        if (::read(go[0], &byte, 1) != 1) ::_exit(2);
        ::_exit(S().SaveWorkspace(u"", u"") ? 0 : 1);
    }
    ::close(go[0]);
    S().CloseSession();

    SessionLayers layers = Layers();
    std::string model;
    // Between the context and the model: the save starts and is given time to commit.
    layers.engineOpened = [&] {
        (void)!::write(go[1], "g", 1);
        // Long enough for an unhindered save to commit. If the open did not hold the save back,
        // the model read next would already be the new one.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    };
    layers.readModel = [&](Session&, std::u16string_view path, FileReadState&) {
        std::ifstream in(text::ToOsPath(path), std::ios::binary);
        model.assign(std::istreambuf_iterator<char>(in), {});
    };
    S().SetLayers(std::move(layers));
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().IsOpen());
    // The open must see the original model and no group_B, although the save was requested before
    // the model was read.
    EXPECT_EQ(model, "VERSION = 220\nEND\n");
    EXPECT_EQ(FGetObjectByName(F_GROUP_TYPE, u"group_B"), nullptr);
    S().CloseSession();
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Checked after the child has ended, when its delayed save must have replaced the whole set.
    EXPECT_EQ(TagOf(Files()), "B");
}

// A save that keeps the lock for the whole wait: the open is refused, naming it, rather than
// reading files the save may be replacing; once it lets go, the session opens.
TEST_F(TaggedSaveTest, AnOpenWhileASaveKeepsTheLockIsRefusedNamingIt) {
    Fresh();
    // Keeps the refused open short; the normal wait is restored before the last open.
    SetSessionLockWaitForTesting(std::chrono::milliseconds(100));
    {
        file::FileLock other(dir_ / "plant.ini.lock", std::chrono::milliseconds(0));
        ASSERT_EQ(other.GetState(), file::FileLock::State::Held);
        win::ScriptedUi ui;
        S().OpenSession(Name("plant.ini"));
        EXPECT_FALSE(S().IsOpen());
        EXPECT_FALSE(EngineIsOpen());
        ASSERT_EQ(ui.Calls().size(), 1u);
        const std::u16string& text = ui.Calls()[0].text;
        EXPECT_TRUE(text.starts_with(u"Session is being saved by process " +
                                     U16(std::to_string(::getpid()))));
        // The message starts like the one for a refused save but ends with the open, so the user
        // learns which action was stopped.
        EXPECT_TRUE(text.ends_with(u"\n Session not opened"));
    }
    SetSessionLockWaitForTesting(kSessionLockWait);
    S().OpenSession(Name("plant.ini"));
    EXPECT_TRUE(S().IsOpen());
    S().CloseSession();
}

// Fails one rename, the nth a save makes.
struct FailRename {
    static int& Left() {
        static int left = 0;
        return left;
    }
    static int Rename(const char* from, const char* to) {
        // With Left at 1 the next rename fails, with 2 the one after it. Past zero the count runs
        // on below it and later renames work, so exactly one fails. errno is set as a real failing
        // rename would do.
        if (--Left() == 0) {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    }
};

// A save that cannot put one of its files in place says so and leaves the old session whole,
// whichever rename failed.
TEST_F(TaggedSaveTest, ASaveThatCannotPutAFileInPlaceKeepsTheOldSession) {
    // A copy of the normal disk calls with the rename alone replaced. It is declared outside the
    // loop because the saves use it through a pointer.
    file::FileOps ops = file::SystemFileOps();
    ops.rename = FailRename::Rename;
    int failures = 0, told = 0;
    for (int call = 1; call < 100; ++call) {
        SCOPED_TRACE(call);
        Fresh();
        S().OpenSession(Name("plant.ini"));
        ASSERT_TRUE(S().IsOpen());
        TagSaves("A");
        const std::vector<std::string> before = Files();
        FailRename::Left() = call;
        file::SetFileOpsForTesting(&ops);
        win::ScriptedUi ui;
        const bool saved = S().SaveWorkspace(u"", u"");
        // Put back before the close and the next open, so that the recovery done there works with
        // normal renames.
        file::SetFileOpsForTesting(nullptr);
        S().CloseSession();
        // A count still above zero means that the save needed fewer renames than call, so none
        // failed. If a save makes N renames, this happens at call N + 1, and by then each one has
        // failed once.
        if (FailRename::Left() > 0) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(TagOf(Files()), "A");
            break;
        }
        ++failures;
        EXPECT_FALSE(saved);
        EXPECT_LE(ui.Calls().size(), 1u);
        // A file that could not be put in place is named.
        if (!ui.Calls().empty()) ++told;
        // All four files must have their old bytes, including those that had already been moved
        // into place before the failing rename.
        EXPECT_EQ(Files(), before);
        for (const std::string& leaf : Leaves())
            EXPECT_TRUE(!leaf.ends_with(".new") && !leaf.ends_with(".commit")) << leaf;
        S().OpenSession(Name("plant.ini"));
        EXPECT_TRUE(S().IsOpen());
        S().CloseSession();
    }
    // Each of the four files' write aside, the mark and both moves of each file.
    EXPECT_GE(failures, 13);
    EXPECT_GE(told, 10);
}

// A save that an older version committed but did not finish (its new files all named ".new",
// an empty mark) is finished by the next open.
TEST_F(TaggedSaveTest, AnOlderVersionsCommittedSaveIsFinishedAtOpen) {
    Fresh();
    const std::vector<std::string> before = Files();
    // Only the model has a new version waiting. The empty .commit file is what marks the save as
    // decided, so the open must carry it through and not throw it away.
    WriteBytes("plant.mdl.new", "VERSION = 220\nEND\n; newer\n");
    WriteBytes("plant.ini.commit", "");
    S().OpenSession(Name("plant.ini"));
    EXPECT_TRUE(S().IsOpen());
    S().CloseSession();
    EXPECT_EQ(Bytes("plant.mdl"), "VERSION = 220\nEND\n; newer\n");
    // Index 3 is the model. Finishing the save keeps the replaced file as a backup, just as an
    // uninterrupted save does.
    EXPECT_EQ(Bytes("plant.mdl.bak"), before[3]);
    EXPECT_FALSE(fs::exists(dir_ / "plant.ini.commit"));
    EXPECT_FALSE(fs::exists(dir_ / "plant.mdl.new"));
}

} // namespace
} // namespace vesk::objectmodel
