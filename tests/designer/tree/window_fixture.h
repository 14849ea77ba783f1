// The model tree window's logic over a session, with pages that record what they are given
// and a settings store in a folder of the test's own.
#pragma once

#include "designer/tree/window/tree_window.h"
#include "platform/win/scripted_ui.h"
#include "tree_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace vesk::designer::tree::testing {

// An object as the pages' record shows it: its kind and name.
inline std::string Describe(const com::Ptr<com::IUnknown>& object) {
    // The first interface the object answers to decides the prefix, so the order of these tests
    // matters for an object that supports several. A null pointer gives "none" and an object that
    // matches no test gives "object".
    if (!object) return "none";
    std::u16string name;
    // The comma operator runs GetName first, so name is filled before Utf8 reads it for the
    // returned text.
    if (auto t = object.As<cvo::ICvGraphicType>())
        return t->GetName(&name), "graphic:" + Utf8(name);
    if (auto t = object.As<cvo::ICvDocumentType>())
        return t->GetName(&name), "document:" + Utf8(name);
    if (auto p = object.As<cvo::ICvProperty>()) return p->GetName(&name), "property:" + Utf8(name);
    if (auto a = object.As<cvo::ICvAttribute>())
        return a->GetName(&name), "attribute:" + Utf8(name);
    if (auto d = object.As<cvo::ICvUserData>()) return d->GetName(&name), "userdata:" + Utf8(name);
    if (auto f = object.As<cvo::ICvFlagModel>()) return f->GetName(&name), "flag:" + Utf8(name);
    if (auto p = object.As<cvo::ICvPatternModel>())
        return p->GetName(&name), "pattern:" + Utf8(name);
    // A behaviour is told apart by event, type and meta type together, so the three are joined, in
    // that order; WorkspaceCommandsTest::Behaviors puts the meta type before the type.
    if (auto b = object.As<cvo::ICvBehavior>()) {
        std::u16string type;
        std::int32_t meta = 0;
        b->GetEventName(&name);
        b->GetTypeName(&type);
        b->GetMetaType(&meta);
        return "behavior:" + Utf8(name) + "/" + Utf8(type) + "/" + std::to_string(meta);
    }
    if (auto s = object.As<cvo::ICvUserSet>()) return s->GetName(&name), "set:" + Utf8(name);
    if (auto d = object.As<cvo::ICvDataSource>()) return d->GetName(&name), "source:" + Utf8(name);
    if (object.As<cvo::ICvWorkspace>()) return "workspace";
    return "object";
}

// Turns the window's page calls into lines of text that a test can compare in order. HideEditors
// is counted apart from the log, and HasButtons leaves no trace.
class RecordingPages final : public PageSet {
  public:
    void Init(Page page, const PageArgs& args) override {
        // A null first object shows as "none", while a null second one adds nothing, so a page
        // given one object has no trailing word.
        log.push_back("Init " + Utf8(InfoName(page)) + " " + Describe(args.first) +
                      (args.second ? " " + Describe(args.second) : ""));
    }
    void Save(Page page) override {
        log.push_back("Save " + Utf8(InfoName(page)));
        // The hook runs after the line is logged, so it already finds this save as the last entry.
        if (onSave) onSave();
    }
    bool HasButtons(Page page) const override {
        return page != Page::AssociatedProperty && page != Page::DocumentType;
    }
    void ClickOnAdd(Page page) override { log.push_back("Add " + Utf8(InfoName(page))); }
    void ClickOnEdit(Page page) override { log.push_back("Edit " + Utf8(InfoName(page))); }
    void ClickOnDelete(Page page) override { log.push_back("Delete " + Utf8(InfoName(page))); }
    void ClickOnFlag(Page page) override { log.push_back("Flag " + Utf8(InfoName(page))); }
    void HideEditors() override { ++hidden; }

    // An empty log gives an empty text, because back() on an empty vector is undefined.
    std::string Last() const { return log.empty() ? "" : log.back(); }

    std::vector<std::string> log;
    std::function<void()> onSave;
    int hidden = 0;
};

class Flag final : public ModifiedFlag {
  public:
    bool Modified() const override { return modified; }
    void SetModified(bool m) override { modified = m; }
    bool modified = false;
};

// Points the settings store at the test's folder for its lifetime.
class SettingsFolder {
  public:
    explicit SettingsFolder(const fs::path& folder) {
        // The value is copied into old_ at once, since the pointer from getenv may stop being
        // valid when setenv changes the variable.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
        fs::create_directories(folder);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~SettingsFolder() {
        // A variable that was unset and one that was set but empty both leave old_ empty, and both
        // end up unset here.
        if (old_.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    }

  private:
    std::string old_;
};

class WindowTest : public SessionTest {
  protected:
    // dir_ is inherited, so it is ready before settings_ is built from it.
    WindowTest() : settings_(dir_ / "config") {}

    // Opens a session with the full model and loads the window on it.
    void Load() {
        // The session and its model come first, since the window is constructed with workspace_
        // and then loads from it.
        Open();
        BuildFullModel();
        window_ = std::make_unique<TreeWindow>(workspace_, pages_, flag_);
        window_->Load();
    }
    forms::Tree& Nodes() { return window_->Nodes(); }
    ModelTree& Model() { return window_->MdlTree(); }
    // The node at a path of texts from the root, "Workspace/Graphic Types/Station".
    int NodeAt(std::u16string_view path) const {
        // Node 0 is the root and also the answer for a path that is not found, so an empty path
        // and a failed one look alike.
        int node = 0;
        while (!path.empty()) {
            // For "Workspace/Graphic Types/Station" the slash is at 9: the step is "Workspace" and
            // "Graphic Types/Station" remains. At "Station" find gives npos, the step is the whole
            // rest and the path becomes empty, which ends the loop.
            const auto slash = path.find(u'/');
            const std::u16string_view step = path.substr(0, slash);
            int found = 0;
            // The loop does not stop at a match, so among siblings with equal texts the last one
            // is taken.
            for (int c = window_->Nodes().Child(node); c != 0; c = window_->Nodes().Next(c))
                if (window_->Nodes().Text(c) == step) found = c;
            if (found == 0) return 0;
            node = found;
            // Without the npos case, npos + 1 would wrap to 0 and the last step would be searched
            // for again one level down.
            path =
                slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
        }
        return node;
    }

    SettingsFolder settings_;
    RecordingPages pages_;
    Flag flag_;
    win::ScriptedUi ui_;
    // Declared last and so destroyed first, while the pages and the flag it was built with still
    // exist.
    std::unique_ptr<TreeWindow> window_;
};

} // namespace vesk::designer::tree::testing
