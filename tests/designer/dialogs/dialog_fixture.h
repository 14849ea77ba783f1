// A session for the dialogs: a host over its workspace that keeps the modified flag, a model
// tree stand-in that records what the dialogs ask of it, and scripted message boxes.
#pragma once

#include "designer/dialogs/frame/dialog_frame.h"
#include "platform/win/scripted_ui.h"
#include "tree_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vesk::designer::dialogs::testing {

using tree::testing::Utf8;
namespace fs = std::filesystem;

// Workspace() hands out whatever the fixture's pointer holds at the moment of the call, so a
// session opened after the host was built is seen at once.
class Host final : public DialogHost {
  public:
    explicit Host(com::Ptr<cvo::ICvWorkspace>& workspace) : workspace_(workspace) {}
    com::Ptr<cvo::ICvWorkspace> Workspace() override { return workspace_; }
    void SetModified(bool value) override {
        modified = value;
        ++modifiedCalls;
    }
    bool modified = false;
    // Counts calls with either value, so a second SetModified(true), which leaves the flag as it
    // was, can still be told apart from none.
    int modifiedCalls = 0;

  private:
    // A reference rather than a copy, since DialogTest builds the host before the test opens its
    // session. The pointer lives in the base fixture, which is built before the host and destroyed
    // after it.
    com::Ptr<cvo::ICvWorkspace>& workspace_;
};

// Records each call as one line: "refresh", "edit graphic Station", ...
class RecordingTree final : public TreeAccess {
  public:
    void RefreshTree() override { log.push_back("refresh"); }
    ProposedParent CurrentParent() override { return parent; }
    void SetCaption(std::u16string_view caption) override {
        log.push_back("caption " + Utf8(caption));
    }
    void EditDocumentType(std::u16string_view name) override {
        log.push_back("edit document " + Utf8(name));
    }
    void EditGraphicType(std::u16string_view name) override {
        log.push_back("edit graphic " + Utf8(name));
    }
    void EditGraphicTypeFromAssociation(std::u16string_view g, std::u16string_view d) override {
        log.push_back("edit association " + Utf8(g) + " " + Utf8(d));
    }
    void EditProperty(cvo::ICvGraphicType* type, std::u16string_view label) override {
        log.push_back("edit property " + Owner(type) + " " + Utf8(label));
    }
    void EditUserData(cvo::ICvGraphicType* type, std::u16string_view label) override {
        log.push_back("edit userdata " + Owner(type) + " " + Utf8(label));
    }
    void EditFlagModel(std::u16string_view name) override {
        log.push_back("edit flag " + Utf8(name));
    }
    void EditPatternModel(std::u16string_view name) override {
        log.push_back("edit pattern " + Utf8(name));
    }
    void EditAttribute(cvo::ICvElementType* type, std::u16string_view name) override {
        log.push_back("edit attribute " + Owner(type) + " " + Utf8(name));
    }
    void EditBehavior(std::u16string_view label, std::int32_t meta) override {
        log.push_back("edit behavior " + Utf8(label) + " " + std::to_string(meta));
    }

    // Set by a test to choose what CurrentParent() answers. The answer is a copy, so changes a
    // dialog makes to it do not come back here.
    ProposedParent parent;
    std::vector<std::string> log;

  private:
    // Takes the type's name for the log line. A null type gives an empty name, so the line then
    // has two spaces in a row, as in "edit property  Load".
    template <typename T> static std::string Owner(T* type) {
        std::u16string name;
        if (type != nullptr) type->GetName(&name);
        return Utf8(name);
    }
};

class DialogTest : public tree::testing::SessionTest {
  protected:
    DialogTest() : host_(workspace_) {}

    // The texts of the message boxes shown so far.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const win::UiCall& call : ui_.Calls())
            if (call.kind == win::UiKind::MessageBox) out.push_back(Utf8(call.text));
        return out;
    }
    // Opens the dialog as the tree window does: the container, then loading.
    void Show(DialogFrame& dialog) {
        // With the container set first, the dialog can reach the host and its workspace while it
        // loads.
        dialog.SetContainer(&host_);
        dialog.Load();
    }
    std::vector<std::u16string> Entries(const forms::ComboBox& combo) const {
        std::vector<std::u16string> out;
        for (int i = 0; i < combo.ListCount(); ++i)
            out.push_back(combo.List(i));
        return out;
    }
    bool HasGraphicType(std::u16string_view name) {
        com::Ptr<cvo::ICvGraphicType> type;
        workspace_->GetGraphicType(name, type.Put());
        // A miss may leave error info behind; taking it here keeps it out of the message of a
        // later failure. The answer rests on the pointer, not on the call's result.
        com::TakeErrorInfo();
        return static_cast<bool>(type);
    }

    win::ScriptedUi ui_;
    Host host_;
    RecordingTree tree_;
};

} // namespace vesk::designer::dialogs::testing
