// An object-model session opened in a temporary folder, with a few types and behaviours, for
// the page's tests: what the page composes is given to the object model's commands.
#pragma once

#include "cvo/command.h"
#include "cvo/workspace.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"
#include "temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace vesk::designer::behaviour::testing {

namespace fs = std::filesystem;

// Turns UTF-16 into UTF-8, so that tests can compare names with plain literals and a failed check
// prints readable text.
inline std::string A(std::u16string_view s) {
    return text::ToUtf8(s);
}

class SessionTest : public ::testing::Test {
  protected:
    // The working directory is recorded before the session opens, so that the destructor can
    // return to it. The fatal checks sit in Open, because ASSERT macros return from a void
    // function and cannot be used in a constructor. When one of them fails, construction still
    // goes on, derived constructors included.
    SessionTest() : dir_(vesk::testing::MakeTempDir("vesk_behaviour")), cwd_(fs::current_path()) {
        workspace_ = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
        builder_ = workspace_.As<cvo::ICvWorkspaceBuilder>();
        Open();
    }
    ~SessionTest() override {
        // The session ends before its folder goes, and the process steps out of the folder before
        // it is removed.
        Close();
        fs::current_path(cwd_);
        fs::remove_all(dir_);
    }

    void Close() {
        // Reopen and the destructor both come through here; the null test makes a second Close do
        // nothing.
        if (!workspace_) return;
        workspace_->PutSaveMode(1);
        workspace_->CloseSession();
        if (builder_) {
            builder_->DeleteDataSources();
            builder_->DeleteAttributeSets();
            builder_->DeleteProcedureSets();
        }
        workspace_->Terminate();
        workspace_ = nullptr;
        builder_ = nullptr;
    }
    // Closes the session and opens the one of that ini file in a new workspace.
    void Reopen(const fs::path& ini) {
        Close();
        workspace_ = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
        builder_ = workspace_.As<cvo::ICvWorkspaceBuilder>();
        // A failed ASSERT returns from Reopen only. The test that called it runs on unless it
        // checks for fatal failures itself.
        ASSERT_EQ(workspace_->Initialize(text::FromUtf8(ini.string())), com::S_OK);
        workspace_->OpenSession(0, 0);
        // Starts as false, so a query that fails and leaves it alone counts as a closed session.
        cvo::VariantBool open = 0;
        workspace_->IsSessionOpen(&open);
        ASSERT_TRUE(open);
    }

    void Open() {
        const std::string log = (dir_ / "engine.log").string();
        // The ini names the other three files by their stem, plant, so all four are written before
        // Initialize is given its path.
        Write("plant.ini", "VERSION = 220\r\n[FILES]\r\nPAR = plant\r\nCTX = plant\r\nMDL = "
                           "plant\r\nEND\r\n");
        Write("plant.par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log +
                               "\"\nFLogFile \"" + log + "\"\n");
        Write("plant.ctx", "FVERSION 610\nFKeyType F_NAME\n");
        Write("plant.mdl", "VERSION = 220\nEND\n");
        ASSERT_EQ(workspace_->Initialize(text::FromUtf8((dir_ / "plant.ini").string())), com::S_OK);
        workspace_->OpenSession(0, 0);
        cvo::VariantBool open = 0;
        workspace_->IsSessionOpen(&open);
        ASSERT_TRUE(open);
    }
    void Write(const std::string& leaf, const std::string& bytes) {
        // Binary mode keeps the \r\n and \n endings as given. The temporary stream closes at the
        // end of the statement, so the file is complete before the next step.
        std::ofstream(dir_ / leaf, std::ios::binary) << bytes;
    }

    // "" when the object model sets up the command with that name and parameter, else why not.
    std::string SetsUp(std::u16string_view name, std::u16string_view parameter) {
        com::Ptr<cvo::ICvCommand> command;
        if (com::Failed(workspace_->CreateCommand(command.Put()))) return "no command object";
        if (com::Failed(command->PutParameter(parameter))) return "parameter refused";
        if (com::Failed(command->PutName(name))) return "refused: " + A(parameter);
        return "";
    }

    com::Ptr<cvo::ICvBehavior> Behavior(std::u16string_view event, std::int32_t meta,
                                        std::u16string_view typeName = u"") {
        com::Ptr<cvo::ICvBehavior> out;
        // EXPECT, since ASSERT cannot return a value; after a failure the caller may get a null
        // pointer.
        EXPECT_EQ(builder_->CreateBehavior(event, meta, typeName, out.Put()), com::S_OK);
        return out;
    }
    com::Ptr<cvo::ICvGraphicType> GraphicType(std::u16string_view name, std::int32_t cls = 2006,
                                              bool group = true) {
        com::Ptr<cvo::ICvGraphicType> out;
        // -1 is true and 0 is false for an automation boolean.
        EXPECT_EQ(builder_->CreateGraphicType(name, cls, nullptr, group ? -1 : 0, out.Put()),
                  com::S_OK);
        return out;
    }

    fs::path dir_;
    fs::path cwd_;
    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<cvo::ICvWorkspaceBuilder> builder_;
};

} // namespace vesk::designer::behaviour::testing
