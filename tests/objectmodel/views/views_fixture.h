// An open engine on a headless host, the view-window class registered, and
// fake hooks that stand for the host, the documents and the command layer
// and record what they are told.
#pragma once

#include "views/document_views.h"
#include "views/view_hooks.h"
#include "views/view_windows.h"

#include "session/context_store.h"

#include "platform/win/headless_host.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "vesk/vesk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vesk::objectmodel::testing {

// Derived tests steer the fake host by assigning the fields at the end of the class and check the
// callbacks through log_. A derived SetUp has to call this one first, since root_ and the engine
// do not exist before it.
class ViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The headless host comes first because the engine and the window class are set up on top
        // of it, and it is the last thing released in TearDown.
        host_ = std::make_unique<win::HeadlessHost>();
        previous_ = std::filesystem::current_path();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's directory.
        root_ =
            std::filesystem::temp_directory_path() / ("vesk_views_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        std::filesystem::current_path(root_);
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        RegisterViewWindowClass();
        SetViewHooks(Fakes());
    }
    void TearDown() override {
        // The windows go while the hooks, the engine and the host still exist. The hooks are
        // cleared next because their callbacks hold a pointer to this fixture.
        DestroyAllViewWindows();
        UnsetTileArea();
        SetViewHooks({});
        FCloseVesk();
        ContextStore::Release();
        // The working directory is moved back before root_ is deleted, so the process is not left
        // in a directory that no longer exists.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
        host_.reset();
    }

    // Hooks that answer from the fields below and log what happens.
    ViewHooks Fakes() {
        ViewHooks hooks;
        // The callbacks read the fields at the time of the call, so a test can assign hostParent_
        // or hostView_ after SetUp and the next window created sees it.
        hooks.getParentViewHandle = [this](std::u16string_view, std::u16string_view) {
            return hostParent_;
        };
        hooks.getViewHandle = [this](std::u16string_view, std::u16string_view) {
            return hostView_;
        };
        hooks.isViewDestroyedByHost = [this](const DocumentKey&, std::u16string_view, bool) {
            return hostDestroysViews_;
        };
        hooks.onCloseView = [this](const DocumentKey&, std::u16string_view view, bool fromApi) {
            // A line reads "close V api" when the close came from the API for a view named V, and
            // "close V user" otherwise.
            Log(u"close " + std::u16string(view) + (fromApi ? u" api" : u" user"));
        };
        hooks.onOpenView = [this](const DocumentKey&, std::u16string_view view) {
            Log(u"open " + std::u16string(view));
        };
        hooks.onSelectionChange = [this](const DocumentKey&, std::u16string_view view) {
            Log(u"selection " + std::u16string(view));
        };
        hooks.findDocumentByNet =
            [this](std::u16string_view netName) -> std::optional<DocumentKey> {
            const auto found = documents_.find(std::u16string(netName));
            if (found == documents_.end()) return std::nullopt;
            return found->second;
        };
        hooks.closeDocument = [this](const DocumentKey& key, bool) {
            Log(u"close document " + key.documentName);
        };
        hooks.onViewCreated = [this](std::u16string_view view) {
            Log(u"procedures " + std::u16string(view));
        };
        hooks.fitAll = [this] {
            // The hook gets no view name, so the line shows which view was current in the context
            // when the fit was asked for.
            Log(u"fit " + ContextStore::GetInstance().GetValue(u"CVG_ViewName"));
        };
        return hooks;
    }

    void Log(std::u16string line) { log_.push_back(std::move(line)); }

    // An open document of type T named D over a new net.
    DocumentViewState Document(std::u16string type = u"T", std::u16string name = u"D") {
        DocumentViewState document;
        document.key = {std::move(type), std::move(name)};
        const std::u16string netName = DocumentNetName(document.key);
        document.net = FCreateNet(FObjectName, netName.c_str(), 0);
        EXPECT_NE(document.net, nullptr);
        // This entry is what lets the findDocumentByNet hook map the net's name back to the
        // document. Calling again with the same type and name writes over the entry.
        documents_[netName] = document.key;
        return document;
    }

    static void* Space(std::u16string_view name) {
        // The engine call takes a pointer to a terminated string, which a view does not promise,
        // so the name is copied first.
        const std::u16string terminated(name);
        return FGetObjectByName(2015, terminated.c_str());
    }
    static double Real(void* space, int code) {
        FEventParameter value{};
        EXPECT_EQ(FGetSpaceAttribute(space, code, &value), 1) << code;
        // Only kind 1 is read as an integer, and any other kind is taken as a real.
        return value.kind == 1 ? value.integer : value.real;
    }
    static int SpaceCount(void* net) {
        // A null list counts as no spaces. The caller owns a list it receives and deletes it after
        // reading the count.
        FObjectList* list = FGetSpacesAssociatedWithNet(net);
        const int count = list != nullptr ? list->count : 0;
        if (list != nullptr) FDeleteList(list);
        return count;
    }
    // The pixels of the window that differ from its top-left corner.
    static int DrawnPixels(win::Hwnd hwnd) {
        // Pending messages are handled first so that outstanding painting reaches the framebuffer
        // before it is read.
        win::Pump();
        win::Framebuffer* fb = win::GetWindowFramebuffer(hwnd);
        // -1 means there was nothing to read, which keeps it apart from 0 for a window with a
        // uniform picture.
        if (fb == nullptr || fb->width == 0) return -1;
        // The corner pixel stands for the background, so the count is meaningful only while
        // nothing is drawn in that corner.
        const std::uint32_t background = fb->Row(0)[0];
        int drawn = 0;
        for (int y = 0; y < fb->height; ++y)
            for (int x = 0; x < fb->width; ++x)
                drawn += fb->Row(y)[x] != background;
        return drawn;
    }
    static win::Rect Normal(win::Hwnd hwnd) {
        win::WindowPlacement placement;
        EXPECT_TRUE(win::GetWindowPlacement(hwnd, &placement));
        // This is the restored position, so it can be compared even when the window is minimised
        // or maximised.
        return placement.normalPosition;
    }

    std::unique_ptr<win::HeadlessHost> host_;
    std::filesystem::path previous_, root_;
    win::Hwnd hostParent_ = 0;
    win::Hwnd hostView_ = 0;
    bool hostDestroysViews_ = true;
    std::map<std::u16string, DocumentKey> documents_;
    std::vector<std::u16string> log_;
};

} // namespace vesk::objectmodel::testing
