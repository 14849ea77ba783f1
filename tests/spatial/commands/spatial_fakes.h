// Stand-ins around the map commands: a workspace whose commands answer from a table, a
// layout-algorithm object that records its calls, a host application with a document, and a
// document builder that records what it is asked. The commands wrapper is the real one.
#pragma once

#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/events.h"
#include "platform/text/utf.h"
#include "spatial/commands/application.h"
#include "spatial/commands/host.h"
#include "spatial/commands/session.h"
#include "spatial/commands/spatial_document.h"
#include "stubs.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vesk::spatial::testing {

// Logs are kept in UTF-8 so that tests can compare them with plain string literals.
inline std::string Utf8(std::u16string_view text) {
    return text::ToUtf8(text);
}

class FakeWorkspace;

// Hands out the document set by the test and records each request to come to the top with its
// flag, so a test can tell "raised as topmost" from "not raised at all".
struct FakeView final : com::Object<FakeView, cvo::testing::StubView> {
    // Detach passes one reference to the caller, who must release it; the field keeps its own.
    // With no document set the call still succeeds and gives null.
    com::HResult GetDocument(cvo::ICvDocument** out) override {
        *out = com::Ptr<cvo::ICvDocument>(document).Detach();
        return com::S_OK;
    }
    com::HResult BringToTop(cvo::VariantBool topMost) override {
        broughtToTop.push_back(topMost != 0);
        return com::S_OK;
    }
    com::Ptr<cvo::ICvDocument> document;
    std::vector<bool> broughtToTop;
};

// Adds nothing to its stub: a document that serves as a distinct object to pass around and
// compare.
struct FakeDocument final : com::Object<FakeDocument, cvo::testing::StubDocument> {};
struct FakeGraphic final : com::Object<FakeGraphic, cvo::testing::StubGraphic> {};

// Commands answer by whole text ("name" or "name#parameter"): enabled when listed in enabled,
// checked when the text is the current mode; running one logs it and, for a mode command,
// makes it the current mode. Texts: "tip <text>" and "status <text>".
class FakeWorkspace final : public com::Object<FakeWorkspace, cvo::testing::StubWorkspace,
                                               cvo::testing::StubWorkspaceBuilder> {
  public:
    // Holds no state of its own beyond name and parameter. Enabled, checked and executed are
    // looked up in the workspace at each call, so a test can change the workspace after the
    // command was made.
    struct Command final : com::Object<Command, cvo::testing::StubCommand> {
        // Keeps a plain reference and does not hold the workspace alive, so the command must not
        // outlive it.
        explicit Command(FakeWorkspace& w) : ws(w) {}
        com::HResult PutName(std::u16string_view n) override {
            // Checked before the name is stored, so a refused name leaves the previous one in
            // place. The lookup uses the bare name, without "#parameter".
            if (ws.unknownNames.count(std::u16string(n)) != 0)
                return com::ReportError(u"CVO", u"Unknown command name", 0x80040201);
            name = n;
            return com::S_OK;
        }
        com::HResult PutParameter(std::u16string_view p) override {
            parameter = p;
            return com::S_OK;
        }
        // This is the key for every lookup: name "ZoomMode" with parameter "2" gives "ZoomMode#2",
        // and with an empty parameter just "ZoomMode".
        std::u16string Text() const { return parameter.empty() ? name : name + u"#" + parameter; }
        // True is -1 here, the COM convention for VARIANT_BOOL, not 1.
        com::HResult IsEnabled(cvo::VariantBool* out) override {
            *out = ws.enabled.count(Text()) != 0 ? -1 : 0;
            return com::S_OK;
        }
        com::HResult IsChecked(cvo::VariantBool* out) override {
            *out = ws.mode == Text() ? -1 : 0;
            return com::S_OK;
        }
        com::HResult Execute() override {
            ws.executed.push_back(Utf8(Text()));
            // "Mode" is looked for in the name, but the whole text is stored. After running
            // "ZoomMode#2", "ZoomMode#2" is checked while "ZoomMode#3" is not.
            if (name.find(u"Mode") != std::u16string::npos) ws.mode = Text();
            return com::S_OK;
        }
        com::HResult GetToolTipText(std::u16string* out) override {
            *out = u"tip " + Text();
            return com::S_OK;
        }
        com::HResult GetStatusText(std::u16string* out) override {
            *out = u"status " + Text();
            return com::S_OK;
        }
        FakeWorkspace& ws;
        std::u16string name, parameter;
    };

    // Each call gives a new command with empty name and parameter, so settings do not carry over
    // from one command to the next.
    com::HResult CreateCommand(cvo::ICvCommand** out) override {
        *out = com::Ptr<cvo::ICvCommand>(com::Make<Command>(*this)).Detach();
        return com::S_OK;
    }
    com::HResult PutSessionFileName(cvo::Text name) override {
        // Stored before the refusal is decided, so a test can see which name was tried even when
        // the call fails.
        sessionFiles.push_back(std::u16string(name));
        sessionFile = name;
        return refuseSessionFile ? com::ReportError(u"CVO", u"Refused", com::E_FAIL) : com::S_OK;
    }
    com::HResult GetSessionFileName(std::u16string* out) override {
        *out = sessionFile;
        return com::S_OK;
    }
    com::HResult IsSessionOpen(cvo::VariantBool* out) override {
        *out = open ? -1 : 0;
        return com::S_OK;
    }
    com::HResult PutHelpFile(cvo::Text name) override {
        helpFile = name;
        return com::S_OK;
    }
    // Ends the session without raising an event, unlike CloseSession().
    com::HResult Terminate() override {
        ++terminated;
        open = false;
        return com::S_OK;
    }
    com::HResult CloseSession() override {
        ++closed;
        // Cleared before the event goes out, so a sink that asks IsSessionOpen() while handling it
        // is told the session is closed.
        open = false;
        Fire(cvo::WorkspaceEvent::OnCloseSession, {});
        return com::S_OK;
    }
    com::HResult Advise(com::Ptr<cvo::ICvWorkspaceEvents> sink, std::uint32_t* cookie) override {
        return events.Advise(std::move(sink), cookie);
    }
    com::HResult Unadvise(std::uint32_t cookie) override { return events.Unadvise(cookie); }
    com::HResult GetActiveView(cvo::ICvView** out) override {
        // A closed session is an error, while an open one without an active view succeeds and
        // gives null.
        if (!open) return com::ReportError(u"CVO", u"Session not open", com::E_FAIL);
        *out = com::Ptr<cvo::ICvView>(activeView).Detach();
        return com::S_OK;
    }
    // The number is put in the text, as in "string 12" for message 12, so a test can see which
    // message was asked for.
    com::HResult LoadString(std::int32_t message, std::u16string* out) override {
        *out = u"string " + text::FromUtf8(std::to_string(message));
        return com::S_OK;
    }
    com::HResult SaveWorkspace(cvo::Text folder, cvo::Text name) override {
        // Recorded as "folder|name" even when refuseSave makes the call fail.
        saves.push_back(Utf8(folder) + "|" + Utf8(name));
        return refuseSave ? com::ReportError(u"CVO", u"Disk full", com::E_FAIL) : com::S_OK;
    }

    // Raises an event to every connected sink; the answer (or empty).
    com::Variant Fire(cvo::WorkspaceEvent event, std::vector<com::Variant> args) {
        // The event must be one the lookup knows, since the result is used without a check.
        const cvo::WorkspaceEventInfo* info = cvo::FindWorkspaceEvent(static_cast<int>(event));
        // Starting from the event's default means that with no sink connected, or none that writes
        // an answer, the caller gets this default back.
        com::Variant answer = cvo::DefaultAnswer(*info);
        // Every sink receives the same answer variable, so a later sink sees and may replace what
        // an earlier one wrote.
        events.Fire(
            [&](cvo::ICvWorkspaceEvents& sink) { sink.Invoke(info->dispId, args, &answer); });
        return answer;
    }
    // Lets a test check that a session connected to this workspace or let go of it.
    std::size_t Sinks() const { return events.Count(); }

    // Holds whole texts, so "name" and "name#parameter" must be listed separately.
    std::set<std::u16string> enabled;
    std::set<std::u16string> unknownNames;
    std::u16string mode;
    std::vector<std::string> executed;
    // Every name put, in order, while sessionFile holds the last one. A test may also set
    // sessionFile directly without adding an entry here.
    std::vector<std::u16string> sessionFiles;
    std::u16string sessionFile, helpFile;
    // The refuse flags affect the returned result, not what is recorded.
    bool open = false, refuseSessionFile = false, refuseSave = false;
    int terminated = 0, closed = 0;
    std::vector<std::string> saves;
    com::Ptr<cvo::ICvView> activeView;
    com::EventSource<cvo::ICvWorkspaceEvents> events;
};

// The layout-algorithm object and its nine command objects: every call is logged as
// "<who> <member>"; the numbered parameters are kept with their values.
class FakeAlgo final : public com::DispatchObject<FakeAlgo, com::IDispatch> {
  public:
    // The log is held by reference and must outlive this object and all its children.
    FakeAlgo(std::vector<std::string>& log, std::string who) : log_(log), who_(std::move(who)) {}
    static const com::DispatchTable<FakeAlgo>& Table();

    // In call order, with repeated numbers kept as separate entries.
    std::vector<std::pair<std::int32_t, com::Variant>> parameters;
    com::Ptr<cvo::ICvWorkspace> workspace;
    std::u16string helpFile;
    bool enabled = true;
    // Not passed on to children, which start unchecked; set it on the child itself.
    bool dialogChecked = false;

  private:
    using Args = std::span<const com::Variant>;
    static com::HResult Child(FakeAlgo& self, Args, com::Variant* r);
    static com::HResult Logged(FakeAlgo& self, std::u16string_view member, com::Variant* r);

    std::vector<std::string>& log_;
    std::string who_;
    // Keeps the children alive after the caller drops them, and its size supplies the next child's
    // number.
    std::map<std::string, com::Ptr<FakeAlgo>> children_;
};

// The map application: its status bar, its document's selection and commands, its tiling
// setting and its document's close notification.
class FakeHost final : public HostApplication, public HostDocument {
  public:
    // One object plays both roles, so the document returned is this host itself and lives as long
    // as it does.
    HostDocument* Document() override { return hasDocument ? this : nullptr; }
    com::HResult DocumentFileName(std::u16string* out) override {
        if (fileUnknown) return com::ReportError(u"Host", u"No project", com::E_FAIL);
        *out = documentFile;
        return com::S_OK;
    }
    com::HResult SetStatusMessage(int pane, std::u16string_view text) override {
        // Pane and text are joined, so "Drawing" in pane 0 is kept as "0 Drawing".
        status.push_back(std::to_string(pane) + " " + Utf8(text));
        return com::S_OK;
    }
    com::HResult SetTileSetting(bool on) override {
        tileSetting.push_back(on);
        return com::S_OK;
    }
    bool IsMapDocument() override { return mapDocument; }
    std::optional<std::size_t> FocusMapSelectionCount() override { return selected; }
    bool ExecuteCommand(const Uid& uid) override {
        hostCommands.push_back(Utf8(uid.value));
        return true;
    }
    // The returned token is the only lasting owner of the callback; the host keeps a weak pointer.
    // Dropping the token ends the subscription, with no call back to the host.
    std::shared_ptr<void> SubscribeClosed(std::function<void()> closed) override {
        auto token = std::make_shared<std::function<void()>>(std::move(closed));
        listeners.push_back(token);
        return token;
    }
    // Calls the listeners still subscribed.
    void CloseDocument() {
        // Works on a copy because a callback may subscribe again, and growing the vector during
        // the loop would invalidate its iterators. The locked pointer keeps a callback alive while
        // it runs, even if it drops its own token.
        std::vector<std::weak_ptr<std::function<void()>>> now = listeners;
        for (auto& l : now)
            if (auto f = l.lock()) (*f)();
    }
    // Ended subscriptions stay in the list as expired entries, so they have to be skipped here;
    // the list's size would count them too.
    int Listening() const {
        int n = 0;
        for (const auto& l : listeners)
            n += l.expired() ? 0 : 1;
        return n;
    }

    bool hasDocument = true, fileUnknown = false;
    std::u16string documentFile;
    std::optional<std::size_t> selected = 0; // nullopt: no focus map
    bool mapDocument = true;
    std::vector<std::string> status, hostCommands;
    std::vector<bool> tileSetting;
    std::vector<std::weak_ptr<std::function<void()>>> listeners;
};

// Records the actions it is asked for and answers the enabled questions without recording them, so
// polling for state does not disturb the expected calls.
class FakeBuilder final : public ICvSpatialDocument {
  public:
    com::HResult CreateAndDisplayNewDocument(bool fromSelection,
                                             com::Ptr<cvo::ICvDocument>* out) override {
        // Reports success but gives no document, so callers meet the case of a null result with
        // S_OK.
        calls.push_back(fromSelection ? "create selection" : "create trace");
        *out = nullptr;
        return com::S_OK;
    }
    com::HResult IsDocumentBySelectionEnabled(bool* out) override {
        *out = true;
        return com::S_OK;
    }
    com::HResult IsDocumentByTracingEnabled(bool* out) override {
        *out = true;
        return com::S_OK;
    }
    com::HResult IsDocumentDeleteEnabled(cvo::ICvDocument*, bool* out) override {
        *out = true;
        return com::S_OK;
    }
    com::HResult RefreshDocument(cvo::ICvDocument* d) override {
        // A null document gets its own entry, which lets a test see that a refresh came without
        // one.
        calls.push_back(d != nullptr ? "refresh" : "refresh nothing");
        return com::S_OK;
    }
    com::HResult DeleteDocument(cvo::ICvDocument*) override {
        calls.push_back("delete");
        return com::S_OK;
    }
    com::HResult IsRemoveObjectsEnabled(cvo::ICvDocument*, bool* out) override {
        *out = removeEnabled;
        return com::S_OK;
    }
    // The request is recorded whether or not the graphic is refused; the refusal shows in the
    // output flag, not in the result code.
    com::HResult RemoveObject(cvo::ICvGraphic* g, bool* out) override {
        *out = refused.count(g) == 0;
        calls.push_back("remove");
        return com::S_OK;
    }
    bool removeEnabled = true;
    // Compared by address and not owned, so the test must keep these graphics alive while they are
    // listed.
    std::set<cvo::ICvGraphic*> refused;
    std::vector<std::string> calls;
};

} // namespace vesk::spatial::testing
