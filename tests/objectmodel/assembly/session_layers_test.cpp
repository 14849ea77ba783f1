/*
 * Writes real session folders, opens and saves them through the session layers, and checks what
 * comes out in the model, the data source table, the engine's log setting and the files. Opening
 * goes from plant.ini to the data link net.udl, which fills DataSourceTable, and to plant.mdl,
 * which fills SessionModel() and runs the behaviour bound to OnInitApplication. Commands report
 * their runs through the static Seen(), while traces and message boxes are caught by recorders
 * made before the call under test. Session, data source table and Seen() are shared by the whole
 * process, so the fixture resets them around each test.
 */
#include "assembly/session_layers.h"
#include "assembly/session_model.h"
#include "data/data_source_object.h"
#include "data/data_source_table.h"
#include "objectmodel/schema/model_file.h"
#include "platform/data/connection.h"
#include "platform/data/data_link.h"
#include "platform/text/utf.h"
#include "platform/win/scripted_ui.h"
#include "session/folder_test.h"
#include "session/trace_recorder.h"
#include "vesk/vesk.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

namespace fs = std::filesystem;
using testing::TraceLine;
using testing::TraceRecorder;

// What the behaviours bound by the model saw when they ran.
struct Runs {
    // One entry per run, in the order of the runs, so the length also tells how often behaviours
    // ran.
    std::vector<std::u16string> parameters;
    // Filled by Recorder alone; a run of Reopener adds to parameters but not here.
    std::vector<bool> sessionOpen;
};
// The commands are registered by class and made out of the tests' reach, so they leave their
// results in this one static object. The fixture's constructor empties it, and a test that loops
// over several opens must empty it itself if it compares the whole list each time.
Runs& Seen() {
    static Runs runs;
    return runs;
}

// Notes its parameters and whether the session was open when it ran. In the model it is written
// "Recorder#hello": the part before # is the registered class name, the part after it reaches
// Initialize.
class Recorder : public Command {
  public:
    bool Initialize(std::u16string_view parameters) override {
        // Kept as a copy, since the view need not outlive the call and Execute runs later.
        parameters_ = parameters;
        return true;
    }
    void Execute() override {
        Seen().parameters.push_back(parameters_);
        Seen().sessionOpen.push_back(Session::GetInstance().IsOpen());
    }

  private:
    std::u16string parameters_;
};

// A behaviour that asks for the session to be opened, as a model's command may.
class Reopener : public Command {
  public:
    bool Initialize(std::u16string_view parameters) override {
        file_ = parameters;
        return true;
    }
    void Execute() override {
        // Noted before the nested open, so that a model read a second time would show as a second
        // entry.
        Seen().parameters.push_back(file_);
        Session::GetInstance().OpenSession(file_);
    }

  private:
    std::u16string file_;
};

// The CTX and MDL entries name their files without extension, and so does the connection: source
// "Net" is read through the data link net.udl. WriteSession must therefore write all of plant.par,
// plant.ctx, plant.mdl and net.udl.
constexpr const char* kIni =
    "VERSION = 220\r\n[FILES]\r\nPAR = plant\r\nCTX = plant\r\nMDL = plant\r\n"
    "[CONNECTIONS]\r\n0000 = Net, net, cvADOConnectionWithoutParameters\r\n"
    "END\r\n";
constexpr const char* kCtx = "FVERSION 610\nFKeyType F_NAME\n";

std::string Model(const std::string& version = "220", const std::string& record = "enabled",
                  const std::string& command = "Recorder#hello") {
    return "VERSION = " + version +
           "\n"
           "DOCUMENT_TYPE\n{\n Network\n CVGDocument\n NULL\n Net::networks\n id\n}\n"
           "GRAPHIC_TYPE\n{\n Station\n CVGNode\n NULL\n Net::nodes\n id\n"
           " ATTRIBUTE\n {\n  CVGAttributeField#Name#name\n }\n}\n"
           "GRAPHIC_TYPE\n{\n Pump\n CVGNode\n Station\n NULL\n NULL\n}\n"
           "ASSOCIATION\n{\n Network\n Station\n}\n"
           "BEHAVIOR\n{\n OnInitApplication\n NULL\n NULL\n " +
           command +
           "\n}\n"
           "PARAMETER\n{\n GRAPHIC_FOLDER = Archives\n GRAPHIC_BACKUP = Old\n"
           " GRAPHIC_RECORD = " +
           record + "\n EXECUTE_MODE = cvDebug\n}\nEND\n";
}

// Asks the engine, not the session, so it shows that the model's GRAPHIC_RECORD got through to the
// engine's own default.
int LogRecording() {
    FEventParameter value{};
    EXPECT_EQ(FGetVeskDefault(FLogRecording, &value), 1);
    return value.integer;
}

class SessionLayersTest : public testing::FolderTest {
  protected:
    SessionLayersTest() {
        // The callback collects the source names reported as changed, for the renaming test to
        // compare.
        InstallSessionLayers({.dataSourceChanged = [this](std::u16string_view source) {
            changedSources_.emplace_back(source);
        }});
        // The standard session layers with only registerClasses replaced. This has to be installed
        // before a session opens, because a model naming a class that is not registered fails the
        // open.
        SessionLayers layers = MakeSessionLayers();
        layers.registerClasses = [](ClassRegistry& registry) {
            RegisterCommandClass<Recorder>(registry, u"Recorder");
            RegisterCommandClass<Reopener>(registry, u"Reopener");
        };
        Session::InstallLayers(std::move(layers));
        Seen() = {};
        // Data sources outlive a session, so a "Net" left by an earlier test would still be found
        // here.
        DataSourceTable::Instance().Clear();
    }
    ~SessionLayersTest() override {
        // The session goes first, while its layers are still installed; after that the layers, the
        // renamer and the table are put back to empty for the next test.
        Session::Delete();
        Session::InstallLayers({});
        SetDataSourceRenamer({});
        DataSourceTable::Instance().Clear();
    }

    // Writes the whole folder anew. The table is made by a plain CREATE TABLE, so a test that
    // calls this more than once removes net.db in between.
    void WriteSession(const std::string& model = Model()) {
        WriteBytes("plant.ini", kIni);
        const std::string log = (dir_ / "engine.log").string();
        WriteBytes("plant.par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log +
                                    "\"\nFLogFile \"" + log + "\"\n");
        WriteBytes("plant.ctx", kCtx);
        WriteBytes("plant.mdl", model);
        data::Options options;
        options.create = true;
        auto db = data::Connection::Open("sqlite:" + (dir_ / "net.db").string(), options);
        db->Execute("CREATE TABLE nodes (id INTEGER PRIMARY KEY, name TEXT)");
        // The link names its database relative to the folder; the saving tests expect it back as a
        // full path.
        ASSERT_TRUE(data::WriteDataLink(dir_ / "net.udl", "sqlite:net.db"));
    }
    Session& S() { return Session::GetInstance(); }

    std::vector<std::u16string> changedSources_;
};

TEST_F(SessionLayersTest, OpeningReadsTheDataSourcesAndTheModel) {
    WriteSession();
    TraceRecorder traces;
    S().OpenSession(Name("plant.ini"));
    // Level 0 is the level at which a failed model is reported, so no line of this open may carry
    // it.
    for (const TraceLine& line : traces.Lines())
        EXPECT_NE(line.level, 0) << text::ToUtf8(line.text);
    ASSERT_TRUE(S().IsOpen());

    const DataSourceEntry* net = DataSourceTable::Instance().Find(u"Net");
    ASSERT_NE(net, nullptr);
    ASSERT_NE(net->connection, nullptr);
    // Only "nodes" exists in the database. The model's document type also names "networks", and
    // the session opens without that table.
    EXPECT_EQ(net->connection->Tables().size(), 1u);

    const schema::Model& model = SessionModel();
    ASSERT_NE(model.FindGraphicType(u"Pump"), nullptr);
    // Pump has no source of its own; "Net" comes from its parent Station.
    EXPECT_EQ(model.FindGraphicType(u"Pump")->DataSourceName(), u"Net");
    EXPECT_EQ(model.Associations().size(), 1u);
    EXPECT_EQ(S().GetModelFileVersion(), 220);
    EXPECT_EQ(S().GetFolderPath(), u"Archives");
    // The folder is kept as the model wrote it and joined to the session's folder only by
    // ResolvePath.
    EXPECT_EQ(S().ResolvePath(S().GetFolderPath()), Name("Archives"));
    EXPECT_EQ(S().GetBackupPath(), u"Old");
    EXPECT_EQ(S().GetExecutionMode(), 2);
    EXPECT_EQ(LogRecording(), 1);
    // Behaviours of graphic types are found through their parents.
    EXPECT_EQ(S().Events().FindAction(u"OnInitApplication", 6, u""),
              S().Events().FindBinding(u"OnInitApplication", 6, u""));

    // The model's "OnInitApplication" ran once, while the model was read.
    EXPECT_EQ(Seen().parameters, std::vector<std::u16string>{u"hello"});
    // IsOpen() turns true only after the model is read, so a behaviour of OnInitApplication runs
    // in a session that does not yet count as open.
    EXPECT_EQ(Seen().sessionOpen, std::vector<bool>{false});

    S().CloseSession();
    EXPECT_TRUE(SessionModel().GraphicTypes().empty());
    EXPECT_TRUE(SessionModel().Associations().empty());
    // Data sources outlive the session.
    EXPECT_NE(DataSourceTable::Instance().Find(u"Net"), nullptr);
}

TEST_F(SessionLayersTest, TypesInheritBehavioursThroughTheModel) {
    WriteSession();
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().IsOpen());
    ASSERT_TRUE(S().Events().BindCommandByName(u"OnSelect", kMetaTypeGraphic, u"Station",
                                               u"Recorder", u"station", 0));
    // The behaviour is bound to Station but the event is fired for Pump, so it can only be found
    // through the parent. "hello" precedes "station" in the list because the model's own behaviour
    // ran during the open.
    S().Events().Fire(u"OnSelect", kMetaTypeGraphic, u"Pump", u"P1");
    EXPECT_EQ(Seen().parameters, (std::vector<std::u16string>{u"hello", u"station"}));
}

TEST_F(SessionLayersTest, GraphicRecordSwitchesTheEngineLog) {
    // The case of the letters does not matter and the "cv" prefix may be missing; a value that is
    // not known, such as "yes", leaves the log off.
    const struct {
        const char* value;
        int logging;
    } cases[] = {{"enabled", 1}, {"CVENABLED", 1}, {"yes", 0}, {"cvDisabled", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WriteSession(Model("220", c.value));
        S().OpenSession(Name("plant.ini"));
        ASSERT_TRUE(S().IsOpen());
        EXPECT_EQ(LogRecording(), c.logging);
        S().CloseSession();
        fs::remove(dir_ / "net.db");
    }
}

// A model that cannot be read, or whose behaviours cannot be bound, fails the
// open whole: engine closed, no types. An "OnInitApplication" read before the
// fault has run all the same.
TEST_F(SessionLayersTest, AModelThatFailsLeavesNothingOpen) {
    const struct {
        const char* label;
        std::string model;
        std::u16string trace;
        std::vector<std::u16string> runs;
    } cases[] = {
        {"text after END", Model() + "STRAY\n", u"File Error - line 50 - End error", {u"hello"}},
        {"cut short", Model().substr(0, 60), u"File Error - line 7 - Incomplet file", {}},
        {"unknown command",
         Model("220", "enabled", "NoSuchCommand"),
         u"File Error - line 40 -  invalid behavior",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteSession(c.model);
        TraceRecorder traces;
        // Emptied for each case, as the runs are compared whole.
        Seen() = {};
        S().OpenSession(Name("plant.ini"));
        EXPECT_FALSE(S().IsOpen());
        EXPECT_TRUE(SessionModel().GraphicTypes().empty());
        EXPECT_EQ(Seen().parameters, c.runs);
        ASSERT_FALSE(traces.Lines().empty());
        // The error is the last thing traced; earlier lines are not checked.
        EXPECT_EQ(traces.Lines().back(), (TraceLine{0, c.trace}));
        fs::remove(dir_ / "net.db");
    }
}

// An "OnInitApplication" that opens a session while the model is read leaves the open under way
// as it stands: the model is not read again, and the behaviour runs once.
TEST_F(SessionLayersTest, AnOpenAskedForWhileTheModelIsReadDoesNothing) {
    // The command's parameter is this very session's path, in UTF-8 as the model file is written
    // from narrow text.
    const std::string ini = text::ToUtf8(Name("plant.ini"));
    WriteSession(Model("220", "enabled", "Reopener#" + ini));
    S().OpenSession(Name("plant.ini"));
    EXPECT_TRUE(S().IsOpen());
    EXPECT_EQ(S().GetSessionFileName(), Name("plant.ini"));
    EXPECT_EQ(Seen().parameters, std::vector<std::u16string>{Name("plant.ini")});
    // Station and Pump, once each.
    EXPECT_EQ(SessionModel().GraphicTypes().size(), 2u);
}

TEST_F(SessionLayersTest, SavingWritesTheModelAndTheDataSources) {
    WriteSession();
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().IsOpen());
    // Emptied on purpose, to have the save fill in the default folder.
    S().SetFolderPath(u"");
    fs::create_directories(dir_ / "copy");
    S().SaveWorkspace(Name("copy"), u"second");
    EXPECT_EQ(S().GetSessionFileName(), Name("copy/second.ini"));

    // The data source is listed as the session file named it; its data link goes beside.
    EXPECT_NE(Bytes("copy/second.ini").find("0001 = Net,net.udl,cvADOConnectionWithoutParameters"),
              std::string::npos);
    // The link read was relative to the first folder. Written unchanged into "copy" it would point
    // at copy/net.db, so the saved one holds the full path.
    EXPECT_EQ(data::ReadDataLink(dir_ / "copy" / "net.udl"),
              "sqlite:" + (dir_ / "net.db").string());
    // An empty graphic folder takes its default, made beside the model.
    EXPECT_EQ(S().GetFolderPath(), u"GraphicFolder");
    // Relative folders follow the session to where it was saved.
    EXPECT_EQ(S().ResolvePath(S().GetFolderPath()), Name("copy/GraphicFolder"));
    EXPECT_TRUE(fs::is_directory(dir_ / "copy" / "GraphicFolder"));
    EXPECT_TRUE(fs::is_directory(dir_ / "copy" / "Old"));

    schema::Model reread;
    std::vector<schema::ModelFileMessage> messages;
    ASSERT_TRUE(schema::ReadModelFile(dir_ / "copy" / "second.mdl", reread, messages));
    // Comparing the written texts checks all that the model file holds at once; the lines after it
    // pin single values.
    EXPECT_EQ(schema::WriteModelText(reread), schema::WriteModelText(SessionModel()));
    EXPECT_EQ(reread.Parameters().graphicFolder, u"GraphicFolder");
    EXPECT_EQ(reread.Parameters().executeMode, 2);
    EXPECT_EQ(reread.Behaviors().size(), 1u);
}

TEST_F(SessionLayersTest, AnOlderModelIsWrittenOnlyWhenConverted) {
    for (const int answer : {win::IDNO, win::IDYES}) {
        SCOPED_TRACE(answer);
        WriteSession(Model("210"));
        S().OpenSession(Name("plant.ini"));
        ASSERT_TRUE(S().IsOpen());
        EXPECT_EQ(S().GetModelFileVersion(), 210);
        const std::string before = Bytes("plant.mdl");
        // Made before the save, so that the question is answered from the script.
        win::ScriptedUi ui;
        ui.AnswerMessageBox(answer);
        // Empty folder and name save the session in place, over plant.mdl.
        S().SaveWorkspace(u"", u"");
        ASSERT_EQ(ui.Calls().size(), 1u);
        EXPECT_EQ(
            ui.Calls()[0].text,
            u"The workpsace file is an older version.\n Save it with the current version format ?");
        if (answer == win::IDNO) {
            // Kept as it was, not lost to its backup.
            EXPECT_EQ(Bytes("plant.mdl"), before);
        } else {
            schema::Model reread;
            std::vector<schema::ModelFileMessage> messages;
            ASSERT_TRUE(schema::ReadModelFile(dir_ / "plant.mdl", reread, messages));
            EXPECT_EQ(reread.Version(), 220);
        }
        S().CloseSession();
        fs::remove(dir_ / "net.db");
    }
}

// A data source renamed through its object takes the types and query attributes reading from
// it along, so that the saved session and model name one source, which reads back; a new
// connection points them at it again.
TEST_F(SessionLayersTest, RenamingADataSourceTakesItsReadersAlongIntoTheSavedFiles) {
    WriteSession();
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().IsOpen());
    schema::GraphicType* station = SessionModel().FindGraphicType(u"Station");
    // Three attributes for three outcomes: Owner and Path read from "Net" and must follow the
    // rename, Other reads from "Elsewhere" and must stay as it is.
    ASSERT_TRUE(station->AddAttribute(
        u"CVGAttributeExecuteQuery#Owner#Net::SELECT name FROM nodes#Id#name"));
    ASSERT_TRUE(station->AddAttribute(u"CVGAttributeExecuteQuery#Other#Elsewhere::owners#Id#name"));
    ASSERT_TRUE(station->AddAttribute(u"CVGAttributeListPoints#Path#Net::points#x#y#seq#id"));

    auto source = NewDataSource(u"Net");
    ASSERT_EQ(source->PutName(u"Grid"), com::S_OK);
    EXPECT_EQ(station->OwnDataSourceName(), u"Grid");
    EXPECT_EQ(SessionModel().FindDocumentType(u"Network")->OwnDataSourceName(), u"Grid");
    // Pump still has no source of its own; the rename must not write the inherited one into it.
    EXPECT_EQ(SessionModel().FindGraphicType(u"Pump")->OwnDataSourceName(), u"");
    const std::u16string model = schema::WriteModelText(SessionModel());
    EXPECT_NE(model.find(u"Owner#Grid::SELECT name FROM nodes#Id#name"), std::u16string::npos);
    EXPECT_NE(model.find(u"Other#Elsewhere::owners"), std::u16string::npos);
    EXPECT_NE(model.find(u"Path#Grid::points#x#y#seq#id"), std::u16string::npos);
    EXPECT_EQ(model.find(u"Net::"), std::u16string::npos);
    // The new name is reported, once. Opening the session reported nothing.
    EXPECT_EQ(changedSources_, std::vector<std::u16string>{u"Grid"});

    fs::create_directories(dir_ / "copy");
    S().SaveWorkspace(Name("copy"), u"second");
    // Only the source's name changes; its link file is still net.udl.
    EXPECT_NE(Bytes("copy/second.ini").find("0001 = Grid,net.udl,"), std::string::npos);
    EXPECT_EQ(data::ReadDataLink(dir_ / "copy" / "net.udl"),
              "sqlite:" + (dir_ / "net.db").string());
    S().CloseSession();
    // Without this the table would still hold "Grid" from before, and finding it below would not
    // prove that it came from the saved files.
    DataSourceTable::Instance().Clear();

    S().OpenSession(Name("copy/second.ini"));
    ASSERT_TRUE(S().IsOpen());
    const DataSourceEntry* grid = DataSourceTable::Instance().Find(u"Grid");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->connection, nullptr);
    EXPECT_EQ(SessionModel().FindGraphicType(u"Pump")->DataSourceName(), u"Grid");

    // A new connection is told too.
    auto connection = NewDataConnection(grid->connection);
    // The connection is the one the source already had, so what is tested is the report of the
    // change, not other data.
    ASSERT_EQ(NewDataSource(u"Grid")->Change(connection.Get(), kAdoWithoutParameters), com::S_OK);
    EXPECT_EQ(SessionModel().FindGraphicType(u"Station")->OwnDataSourceName(), u"Grid");
    EXPECT_EQ(changedSources_, (std::vector<std::u16string>{u"Grid", u"Grid"}));
}

// Attributes made but not yet defined are saved with the session, which reopens with them.
TEST_F(SessionLayersTest, ASessionWithAttributesNotYetDefinedReopens) {
    WriteSession();
    S().OpenSession(Name("plant.ini"));
    ASSERT_TRUE(S().IsOpen());
    schema::GraphicType* station = SessionModel().FindGraphicType(u"Station");
    ASSERT_NE(station, nullptr);
    // Used twice: to make the attributes, and to check after reopening that each kept its kind.
    const std::pair<const char16_t*, schema::AttributeKind> made[] = {
        {u"Label", schema::AttributeKind::Constant},
        {u"Owner", schema::AttributeKind::Query},
        {u"Path", schema::AttributeKind::ListPoints}};
    for (const auto& [name, kind] : made)
        ASSERT_NE(station->CreateAttribute(name, static_cast<int>(kind)), nullptr);
    fs::create_directories(dir_ / "copy");
    S().SaveWorkspace(Name("copy"), u"second");
    S().CloseSession();
    DataSourceTable::Instance().Clear();

    S().OpenSession(Name("copy/second.ini"));
    ASSERT_TRUE(S().IsOpen());
    // Looked up again, because closing the session emptied the model that the earlier pointer led
    // into.
    station = SessionModel().FindGraphicType(u"Station");
    ASSERT_NE(station, nullptr);
    for (const auto& [name, kind] : made) {
        const schema::Attribute* attribute = station->FindAttribute(name, false);
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->Kind(), kind);
    }
}

} // namespace
} // namespace vesk::objectmodel
