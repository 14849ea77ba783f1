// Each test starts the thread's map commands afresh over a fake workspace and a recording
// layout-algorithm object, with the real commands wrapper between them and the commands.
#pragma once

#include "library/tool_classes.h"
#include "platform/win/scripted_ui.h"
#include "spatial/commands/framework.h"
#include "spatial_fakes.h"

#include <gtest/gtest.h>

namespace vesk::spatial::testing {

// Sessions are made on demand through the part makers installed here, so a test can prepare the
// fakes before the first request.
class SpatialFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        tools::RegisterToolClasses();
        workspace = com::Make<FakeWorkspace>();
        algo = com::Ptr<FakeAlgo>(new FakeAlgo(log, "algo"));
        // The makers capture this fixture, so the earlier parts are saved and put back before it
        // is destroyed.
        previous_ = SetSessionParts({
            [this](com::Ptr<cvo::ICvWorkspace>* out) {
                // Every session gets the same workspace object; the counter shows how many
                // sessions asked.
                ++workspacesMade;
                *out = workspace;
                return com::S_OK;
            },
            [this](com::Ptr<com::IDispatch>* out) {
                // Counted before the failure check, so failed attempts count too.
                ++algosMade;
                if (failAlgo) return com::ReportError(u"test", u"No algorithms", com::E_FAIL);
                *out = algo;
                return com::S_OK;
            },
            {},
        });
        Application::Reset();
        host = std::make_shared<FakeHost>();
    }
    void TearDown() override {
        // Reset comes first, while the fakes still exist.
        Application::Reset();
        SetSessionParts(previous_);
    }
    // Makes the session on first use.
    Session& TheSession() {
        Session* session = nullptr;
        EXPECT_EQ(framework::GetCVO(&session), com::S_OK);
        return *session;
    }

    // Declared before algo, which refers to it: members are destroyed in reverse order.
    std::vector<std::string> log;
    com::Ptr<FakeWorkspace> workspace;
    com::Ptr<FakeAlgo> algo;
    std::shared_ptr<FakeHost> host;
    Application app;
    int workspacesMade = 0, algosMade = 0;
    bool failAlgo = false;

  private:
    SessionParts previous_;
};

} // namespace vesk::spatial::testing
