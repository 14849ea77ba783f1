/*
 * Opens, closes, saves and restores a session. OpenSessionCommand does most of the work: it takes
 * the file name from the workspace, asks the user when that file is not there and the command
 * allows it, then opens the session between two hook notifications, the second sent only on
 * success. Success is judged by asking the session whether it is open. The other commands hand
 * over directly to the session or to the view-state functions.
 */
#include "commands/session_commands.h"

#include "commands/command_hooks.h"
#include "commands/command_strings.h"
#include "commands/engine_view.h"
#include "commands/view_state.h"
#include "platform/win/ui_services.h"
#include "session/session.h"
#include "session/trace.h"
#include "session/unicode_file.h"
#include "session/workspace.h"

namespace vesk::objectmodel::commands {
namespace {

constexpr std::u16string_view kSessionFilter = u"Session Files (*.ini)|*.ini|All Files (*.*)|*.*||";

bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

// Scans back from the end to the last separator, so "plant.v2/main" has no dot in its last part
// and gets ".ini", while "main.txt" is left alone.
bool LastComponentHasDot(std::u16string_view name) {
    for (std::size_t i = name.size(); i > 0 && !IsSeparator(name[i - 1]); --i)
        if (name[i - 1] == u'.') return true;
    return false;
}

// False only when the file or its folder is not there.
bool Readable(std::u16string_view name) {
    if (name.empty()) return false;
    UnicodeFile file;
    FileError error;
    if (file.Open(SessionFileWithExtension(name), UnicodeFile::Mode::Read, error)) return true;
    // Other failures count as readable, so the dialog is skipped and the name goes on to
    // OpenSession.
    return error.cause != FileCause::FileNotFound && error.cause != FileCause::BadPath;
}

std::u16string WorkspaceSessionFile() {
    const auto& get = Hooks().workspace.sessionFileName;
    return get ? get() : std::u16string();
}

void SetWorkspaceSessionFile(std::u16string_view name) {
    if (Workspace* workspace = CurrentWorkspace()) workspace->SetSessionFileName(name);
}

} // namespace

std::u16string SessionFileWithExtension(std::u16string_view name) {
    std::u16string out(name);
    if (!out.empty() && !LastComponentHasDot(out)) out += u".ini";
    return out;
}

bool OpenSessionCommand::IsEnabled() {
    if (Session::GetInstance().IsOpen()) return false;
    const auto& ready = Hooks().workspace.isReady;
    return ready ? ready() : CurrentWorkspace() != nullptr;
}

void OpenSessionCommand::Execute() {
    if (!IsEnabled()) return;
    const auto& ws = Hooks().workspace;
    Notify(ws.beforeInitSession);
    std::u16string name = WorkspaceSessionFile();
    // Without a hook the name is empty, which counts as not readable and so leads to the dialog if
    // the command allows it.
    if (selectWhenNotSet_ && !Readable(name)) {
        win::FileDialogRequest request;
        request.filter = kSessionFilter;
        request.fileName = name;
        request.flags = win::OFN_PATHMUSTEXIST | win::OFN_FILEMUSTEXIST;
        const std::optional<win::FileDialogResult> chosen = win::GetOpenFileName(request);
        if (!chosen) return;
        name = chosen->path;
    }
    name = SessionFileWithExtension(name);
    Session& session = Session::GetInstance();
    {
        // Starts after the dialog, so the wait cursor covers the opening alone.
        const WaitCursor wait;
        // Set before onInitSession is notified, so the workspace has been given the name by then.
        SetWorkspaceSessionFile(name);
        Trace(kTraceNote, u"Open session file : " + name);
        session.SetStatusText(CommandString(kOpeningSession));
        Notify(ws.onInitSession);
        session.OpenSession(name);
        if (session.IsOpen()) {
            Notify(ws.onOpenSession);
            if (restoreViews_) LoadSessionState();
        }
        // Reached after a failed open as well, so the status text does not stay at opening.
        session.SetStatusText(CommandString(kReady));
        Notify(ws.onRefreshToolbar);
    }
}

void CloseSessionCommand::Execute() {
    Session& session = Session::GetInstance();
    const WaitCursor wait;
    session.SetStatusText(CommandString(kClosingSession));
    // The session object stays, with its layers, and closes as deleting it would.
    session.CloseSession();
}

bool SaveSessionCommand::IsEnabled() {
    const Session& session = Session::GetInstance();
    return session.IsOpen() && !session.GetSessionFileName().empty();
}

void SaveSessionCommand::Execute() {
    SaveSessionState(fileName_);
}

void LoadSessionCommand::Execute() {
    LoadSessionState(fileName_);
}

} // namespace vesk::objectmodel::commands
