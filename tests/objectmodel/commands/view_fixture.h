// An open engine on a headless host with documents shown in views, and fake
// documents and workspace layers installed in the command hooks that record
// what the commands asked of them.
#pragma once

#include "commands/command_hooks.h"
#include "commands/engine_view.h"
#include "platform/text/utf.h"
#include "platform/win/headless_host.h"
#include "platform/win/message_queue.h"
#include "recording_command.h"
#include "session/context_store.h"
#include "session/session.h"
#include "temp_dir.h"
#include "vesk/vesk.h"
#include "vesk/vesk_host.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vesk::objectmodel::commands::testing {

// Keeps the handles of one view together so a test can reach its net, space and window after the
// helper returns. It has no destructor and owns none of them, so copying it is harmless.
struct ShownView {
    std::u16string name;
    void* net = nullptr;
    void* space = nullptr;
    int window = 0;
    std::uint32_t hwnd = 0;
};

// The hook lambdas capture this, so they must not stay installed once the fixture is gone: SetUp
// keeps the hooks it replaces and TearDown puts them back first. A derived fixture calls
// ViewTest::SetUp before adding hooks of its own, because the session and the base hooks have to
// exist by then.
class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_ = std::make_unique<win::HeadlessHost>();
        InstallSessionClasses();
        // A session without files opens the engine with its defaults.
        std::ofstream(dir_ / "plant.ini", std::ios::binary) << "VERSION = 220\r\nEND\r\n";
        // The session file has just been written, since OpenSession reads it by name. The stream
        // was a temporary, so it is already closed and flushed here.
        Session::GetInstance().OpenSession(SessionFile());
        ASSERT_TRUE(Session::GetInstance().IsOpen());
        CommandHooks hooks;
        hooks.documents.documentOfNet =
            [this](std::u16string_view net) -> std::optional<DocumentRef> {
            // The lookup uses the full net name, such as "Plant::#::North", which is the key
            // OpenDocument stores. Another name gives nullopt.
            const auto found = documents_.find(std::u16string(net));
            if (found == documents_.end()) return std::nullopt;
            return found->second;
        };
        hooks.documents.viewNames = [this] {
            std::vector<std::u16string> names;
            for (const ShownView& v : views_)
                names.push_back(v.name);
            return names;
        };
        // The close fakes only record the request. documents_ and views_ stay as they were, so
        // viewNames still lists a view after closeView was called for it.
        hooks.documents.closeDocument = [this](const DocumentRef& d) {
            calls_.push_back(u"closeDocument " + d.typeName + u"::" + d.name);
        };
        hooks.documents.closeView = [this](std::u16string_view v) {
            calls_.push_back(u"closeView " + std::u16string(v));
        };
        hooks.documents.markModified = [this](const DocumentRef& d) {
            calls_.push_back(u"markModified " + d.name);
        };
        hooks.workspace.onRefreshToolbar = [this] { calls_.push_back(u"OnRefreshToolbar"); };
        previous_ = SetCommandHooks(std::move(hooks));
        ContextStore::Release();
    }

    void TearDown() override {
        // Goes first, while the members captured by the fakes are still alive.
        SetCommandHooks(std::move(previous_));
        ContextStore::Release();
        Session::Delete();
        host_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::u16string SessionFile() const { return text::FromUtf8((dir_ / "plant.ini").string()); }

    // A document's net ("type::#::name") and its first view, a 201 x 201
    // pixel window over the world (0, 100) x (0, 100).
    ShownView& OpenDocument(std::u16string_view type, std::u16string_view name) {
        // For type Plant and name North the key is "Plant::#::North" and the first view is named
        // "Plant::#::North::1".
        const std::u16string key = std::u16string(type) + u"::#::" + std::u16string(name);
        void* net = FCreateNet(FObjectName, key.c_str(), 0);
        documents_[key] = {std::u16string(type), std::u16string(name)};
        return AddView(net, key + u"::1");
    }

    ShownView& AddView(void* net, std::u16string_view viewName) {
        ShownView v;
        v.name = viewName;
        v.net = net;
        // A width of 201 pixels gives 200 steps across 100 world units, so a unit takes two pixels
        // and world positions fall on whole pixels.
        v.window = FCreateWindow(0, FVeskWindow, 0, 0, 201, 201, 0);
        v.space =
            FCreateSpace(0, 100, 0, 100, FWindowNumber, v.window, FObjectName, v.name.c_str(), 0);
        // The net is tied to the space before the space is displayed, so the display already has
        // its content.
        FAssociateNetWithSpace(net, v.space);
        FDisplayNet(nullptr, v.space, 0);
        v.hwnd = FGetWindowHandle(v.window);
        FSetCurrentNet(net);
        win::Pump();
        views_.push_back(v);
        return views_.back();
    }

    // A file of the test's folder in UTF-16LE with its mark.
    void WriteUtf16(const char* leaf, std::u16string_view text) const {
        std::string bytes = "\xFF\xFE";
        // The low byte goes first: 'V' (0x56) is written as 56 00. The stream is binary, so line
        // ends pass unchanged and a test controls the exact bytes.
        for (char16_t c : text)
            bytes += static_cast<char>(c & 0xFF), bytes += static_cast<char>(c >> 8);
        std::ofstream(dir_ / leaf, std::ios::binary) << bytes;
    }

    static std::u16string Context(std::u16string_view key) {
        return ContextStore::GetInstance().GetValue(key);
    }
    static void SetContext(std::u16string_view key, std::u16string_view value) {
        ContextStore::GetInstance().SetValue(key, value);
    }

    std::filesystem::path dir_ = vesk::testing::MakeTempDir("objectmodel_commands");
    std::unique_ptr<win::HeadlessHost> host_;
    std::map<std::u16string, DocumentRef> documents_;
    std::deque<ShownView> views_; // references stay valid
    std::vector<std::u16string> calls_;
    // The hooks in force before SetUp ran, held until TearDown moves them back.
    CommandHooks previous_;
};

} // namespace vesk::objectmodel::commands::testing
