// The designer's logic over the real object model and a copy of the sample session, with a
// main window that records what it was asked, view windows of the headless host, an in-memory
// settings store and scripted message boxes.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "checkout.h"
#include "cvo/library.h"
#include "designer/shell/designer.h"
#include "library/tool_classes.h"
#include "memory_settings.h"
#include "platform/data/connection.h"
#include "platform/text/utf.h"
#include "platform/win/headless_host.h"
#include "platform/win/scripted_ui.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"
#include "recording_wrapper.h"
#include "sql_script.h"
#include "temp_dir.h"
#include "test_text.h"

namespace vesk::designer::shell::testing {

namespace fs = std::filesystem;

// The main window as a test sees it. Child windows close when the test lets pending work run
// (Settle), as the desktop closes them once the current event is over.
class FakeUi final : public ShellUi {
  public:
    void ShowMain() override { shown = true; }
    bool CloseMain() override {
        if (closed) return true;
        if (designer != nullptr && !designer->QueryUnload()) return false;
        closed = true;
        for (const auto& w : std::vector(windows))
            Close(*w);
        if (designer != nullptr) designer->Unload();
        return true;
    }
    void Place(const Placement& p) override { placed = p; }
    Bounds CurrentBounds() override { return bounds; }
    bool IsMinimized() override { return minimized; }
    void Arrange(MenuAction how) override { arranged.push_back(how); }
    void FrameChanged() override { ++frameChanges; }
    win::Hwnd CreateViewWindow(const std::shared_ptr<ViewWindow>& window) override {
        static constexpr char16_t kClass[] = u"ShellTestView";
        win::WndClass cls;
        if (!win::GetClassInfo(kClass, &cls)) {
            cls.proc = &win::DefWindowProc;
            cls.name = kClass;
            win::RegisterClass(cls);
        }
        const win::Hwnd hwnd =
            win::CreateWindowEx(0, kClass, window->Caption(), 0, 0, 0, 400, 300, 0);
        window->hostWindow = hwnd;
        windows.push_back(window);
        return hwnd;
    }
    void UnloadViewWindow(ViewWindow& window) override { pending.push_back(&window); }

    // The user closes the window (or the main window closes it).
    void Close(ViewWindow& window) {
        std::shared_ptr<ViewWindow> keep;
        for (auto it = windows.begin(); it != windows.end(); ++it)
            if (it->get() == &window) {
                keep = *it;
                windows.erase(it);
                break;
            }
        if (!keep) return;
        if (designer != nullptr) designer->ViewWindowUnloading(window);
        if (win::IsWindow(window.hostWindow)) win::DestroyWindow(window.hostWindow);
        ++closedWindows;
    }
    void Settle() {
        while (!pending.empty()) {
            ViewWindow* w = pending.front();
            pending.pop_front();
            Close(*w);
        }
    }

    Designer* designer = nullptr;
    bool shown = false, closed = false, minimized = false;
    Placement placed;
    Bounds bounds{200, 300, 14000, 9000};
    std::vector<MenuAction> arranged;
    int frameChanges = 0;
    int closedWindows = 0;
    std::vector<std::shared_ptr<ViewWindow>> windows;
    std::deque<ViewWindow*> pending;
};

class ShellTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(com::Succeeded(cvo::Start()));
        ASSERT_TRUE(com::Succeeded(tools::RegisterToolClasses()));
    }

    void SetUp() override {
        host_ = std::make_unique<win::HeadlessHost>();
        dir_ = vesk::testing::MakeTempDir("designer_shell");
        const fs::path samples = vesk::testing::SourceDir() / "samples" / "session";
        vesk::testing::CopySampleSession(dir_);
        data::Options options;
        options.create = true;
        auto db = data::Connection::Open("sqlite:" + (dir_ / "plant.db").string(), options);
        samples::RunSqlScript(*db, samples / "plant.sql");
        session_ = text::FromUtf8((dir_ / "plant.ini").string());
    }

    void TearDown() override {
        designer_.reset();
        host_.reset();
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(dir_, ec);
    }

    // A designer whose commands wrapper records (or the real one).
    Designer& Make(bool realWrapper = false) {
        ApplicationParts parts = ApplicationParts::FromRegistry();
        if (!realWrapper) {
            wrapper_ = com::Make<RecordingWrapper>();
            parts.wrapper = [w = wrapper_] { return com::Ptr<com::IDispatch>(w); };
        }
        designer_ = std::make_unique<Designer>(ui_, settings_, std::move(parts));
        ui_.designer = designer_.get();
        return *designer_;
    }

    cvo::ICvWorkspace& Workspace() { return *designer_->App()->Workspace(); }
    bool SessionOpen() {
        cvo::VariantBool open = 0;
        Workspace().IsSessionOpen(&open);
        return open != 0;
    }
    forms::MenuItem& Item(std::u16string_view name) { return designer_->GetFrame().Item(name); }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const win::UiCall& c : boxes_.Calls())
            if (c.kind == win::UiKind::MessageBox) out.push_back(U8(c.text));
        return out;
    }

    std::unique_ptr<win::HeadlessHost> host_;
    win::ScriptedUi boxes_;
    fs::path dir_;
    std::u16string session_;
    FakeUi ui_;
    MemorySettings settings_;
    com::Ptr<RecordingWrapper> wrapper_;
    std::unique_ptr<Designer> designer_;
};

} // namespace vesk::designer::shell::testing
