// Every layer joined over a folder of the test's own: a workspace on the headless host whose
// events a sink records, and the session files naming the SQLite file net.db as the source
// "Net" (the test makes the database).
#pragma once

#include "assembly/object_layers.h"
#include "platform/win/headless_host.h"
#include "session/folder_test.h"
#include "workspace_fixture.h"

#include <string>
#include <string_view>

namespace vesk::objectmodel::testing {

class LayersTest : public FolderTest {
  protected:
    LayersTest() {
        InstallObjectLayers();
        workspace_ = com::Make<CvWorkspace>();
        sink_ = com::Make<RecordingSink>();
        workspace_->Advise(sink_, &cookie_);
    }
    ~LayersTest() override {
        workspace_->PutSaveMode(kNotSaveByHost);
        workspace_->Terminate();
        workspace_ = nullptr;
        Session::Delete();
        Session::InstallLayers({});
        SetCurrentWorkspace(nullptr);
    }

    // net.ini, net.par and net.mdl holding the model.
    void WriteSessionFiles(std::string_view model) {
        WriteBytes("net.ini", "VERSION = 220\n[FILES]\nPAR = net\nMDL = net\n[CONNECTIONS]\n"
                              "0000 = Net, net.db, cvDAOJetEngineDatabase\n"
                              "[PLUGINS]\nFOLDER = plugins\nEND\n");
        const std::string log = (dir_ / "engine.log").string();
        WriteBytes("net.par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log +
                                  "\"\nFLogFile \"" + log + "\"\n");
        WriteBytes("net.mdl", model);
    }

    // Traces reach the host as the workspace's OnTrace events.
    bool Traced(std::u16string_view part) const {
        const std::string wanted = text::ToUtf8(part);
        for (const auto& seen : sink_->All())
            for (const std::string& arg : seen.args)
                if (seen.event == "OnTrace" && arg.find(wanted) != std::string::npos) return true;
        return false;
    }

    win::HeadlessHost host_;
    com::Ptr<CvWorkspace> workspace_;
    com::Ptr<RecordingSink> sink_;
    std::uint32_t cookie_ = 0;
};

} // namespace vesk::objectmodel::testing
