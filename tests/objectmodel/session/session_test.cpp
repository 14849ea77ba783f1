#include "folder_test.h"
#include "platform/text/utf.h"
#include "platform/win/scripted_ui.h"
#include "session/engine_session.h"
#include "session/session.h"
#include "session/workspace.h"
#include "trace_recorder.h"
#include "vesk/vesk.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

namespace fs = std::filesystem;
using testing::TraceLine;
using testing::TraceRecorder;

class Nothing : public Command {};

class FakeWorkspace : public Workspace {
  public:
    void FireOnStatusChange(std::u16string_view text) override {
        if (throwOnStatus) throw std::runtime_error("host gone");
        statuses.emplace_back(text);
    }
    void FireOnCloseSession() override { ++closes; }
    bool FireIsSessionSaveByCorvane() override { return hostSaves; }
    int SaveMode() const override { return saveMode; }
    win::Hwnd HiddenWindow() const override { return 0; }
    void SetSessionFileName(std::u16string_view name) override { sessionFileName = name; }

    std::vector<std::u16string> statuses;
    int closes = 0;
    bool hostSaves = true;
    int saveMode = kSaveByHost;
    bool throwOnStatus = false;
    std::u16string sessionFileName = u"set by host";
};

// Whether the engine is open, leaving it as it was.
bool EngineIsOpen() {
    if (FOpenVesk(nullptr) > 0) {
        FCloseVesk();
        return false;
    }
    return FErrorCode == 100;
}

constexpr const char* kIni =
    "VERSION = 220\r\n[FILES]\r\nPAR = plant\r\nCTX = plant\r\nMDL = plant\r\nEND\r\n";
// The engine's errors go to standard output, so the callback sees them.
constexpr const char* kPar =
    "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"stdout\"\nFLogFile \"stdout\"\n";
constexpr const char* kCtx = "FVERSION 610\nFKeyType F_NAME\nBEGIN_GROUP\nFGroupObjectType F_NODE\n"
                             "FObjectName \"stations\"\nEND_GROUP\n";

class SessionTest : public testing::FolderTest {
  protected:
    SessionTest() {
        previous_ = SetCurrentWorkspace(&workspace_);
        Session::GetInstance().SetLayers(Layers());
    }
    ~SessionTest() override {
        Session::Delete();
        SetCurrentWorkspace(previous_);
        EXPECT_FALSE(EngineIsOpen());
    }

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

    void WriteSession(const std::map<std::string, std::string>& files = {}) {
        std::map<std::string, std::string> all = {
            {"plant.ini", kIni}, {"plant.par", kPar}, {"plant.ctx", kCtx}, {"plant.mdl", ""}};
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
    EXPECT_NE(S().Classes().Find(u"Nothing"), nullptr);
}

} // namespace
} // namespace vesk::objectmodel
