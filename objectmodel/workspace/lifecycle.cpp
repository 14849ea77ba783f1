/*
 * Brings a workspace up, opens and closes its session and takes it down again. Initialize stores
 * the session file name, makes the hidden window and declares the workspace current, and
 * RunOpenSession does nothing until that has happened. Opening then runs as a fixed series of
 * events around the session layer's own open. Terminate undoes the setup, and the destructor calls
 * it if the workspace is still current. The window procedure and the trace sink hold no workspace
 * of their own but look up the current one at each call.
 */
#include "cvo/library.h"
#include "platform/text/utf.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/ui_services.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"
#include "session/session.h"
#include "session/trace.h"
#include "workspace/cv_workspace.h"
#include "workspace/notify.h"
#include "workspace/workspace_support.h"
#include "workspace/workspace_texts.h"

#include <filesystem>
#include <fstream>
#include <new>

namespace vesk::objectmodel {

namespace {

constexpr std::u16string_view kHiddenClass = u"CvWorkspaceHiddenDialog";
constexpr int kFirstMenuId = 50000;
constexpr int kLastMenuId = 50020;

win::LResult HiddenProc(win::Hwnd hwnd, std::uint32_t msg, win::WParam w, win::LParam l) {
    // The high word is 0 for a menu choice and 1 for an accelerator, so accelerators are passed
    // on. Both ends of the range belong to it: 50020 is handled here and 50021 goes to
    // DefWindowProc.
    if (msg == win::WM_COMMAND && win::HiWord(w) == 0 && win::LoWord(w) >= kFirstMenuId &&
        win::LoWord(w) <= kLastMenuId) {
        if (const auto& hook = GetWorkspaceLayers().popupMenuCommand) hook(win::LoWord(w));
        return 0;
    }
    if (msg == win::WM_DESTROY) {
        // Covers a window destroyed from outside, so that its dead handle is not used again. When
        // the workspace destroys the window itself it has already zeroed its handle, and the
        // comparison fails.
        if (CvWorkspace* current = CvWorkspace::Current();
            current != nullptr && current->HiddenWindow() == hwnd)
            current->ForgetHiddenWindow();
    }
    return win::DefWindowProc(hwnd, msg, w, l);
}

win::Hwnd CreateHiddenWindow() {
    // Registered each time: a host that resets the window layer takes its classes with it.
    win::WndClass cls;
    win::WndClass found;
    cls.proc = HiddenProc;
    cls.name = std::u16string(kHiddenClass);
    // Registering a name that already exists would fail, so the class is looked up first. A result
    // of 0 means there is no window, and Initialize stores it as such.
    if (!win::GetClassInfo(kHiddenClass, &found) && win::RegisterClass(cls) == 0) return 0;
    return win::CreateWindowEx(0, kHiddenClass, u"Dialog",
                               win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU, 0, 0, 372, 190,
                               0);
}

// Traces of the session layer go to the current workspace.
void InstallTraceSink() {
    // The static makes the installation happen once, however many workspaces are constructed.
    // Since the sink looks up the current workspace for each message, it can outlive any of them;
    // with none current the message is dropped.
    static const bool installed = [] {
        SetTraceSink([](int level, std::u16string_view text) {
            if (CvWorkspace* current = CvWorkspace::Current()) current->FireOnTrace(level, text);
        });
        return true;
    }();
    (void)installed;
}

bool HasSeparator(std::u16string_view name) {
    return name.find_first_of(u"/\\") != std::u16string_view::npos;
}

// The last part of the path holds no ".".
bool LacksExtension(std::u16string_view name) {
    // Dots in folder names must not count: for "v1.2/plant" the last part is "plant" and the
    // answer is true. An empty name also lacks an extension, so callers that append one test for
    // empty first.
    const std::size_t slash = name.find_last_of(u"/\\");
    const std::u16string_view last =
        slash == std::u16string_view::npos ? name : name.substr(slash + 1);
    return last.find(u'.') == std::u16string_view::npos;
}

bool CanRead(std::u16string_view name) {
    // Opening the file is the whole test and nothing is read, so an empty file passes.
    std::ifstream in(std::filesystem::path(text::ToUtf8(name)));
    return in.good();
}

} // namespace

CvWorkspace* CvWorkspace::Current() {
    // The cast gives null both when no workspace is current and when the current one is of another
    // class, so callers have a single case to test.
    return dynamic_cast<CvWorkspace*>(CurrentWorkspace());
}

CvWorkspace::CvWorkspace() {
    PutHelpFile(texts::kHelpFileName);
    InstallTraceSink();
    // The first workspace becomes current on construction; a later one takes over when it is
    // initialised. Being current is not enough to open a session, which also needs Initialize.
    if (CurrentWorkspace() == nullptr) SetCurrentWorkspace(this);
}

CvWorkspace::~CvWorkspace() {
    // A workspace that is not current must leave the session alone, as it may belong to another
    // one.
    if (CurrentWorkspace() == this) Terminate();
    // Reached with a live window when Terminate was not run above. The handle is zeroed before the
    // call because DestroyWindow sends WM_DESTROY before it returns.
    if (hidden_ != 0) win::DestroyWindow(std::exchange(hidden_, 0));
}

com::HResult CvWorkspace::Initialize(cvo::Text sessionFileName) {
    sessionFileName_ = sessionFileName;
    if (!dialogCreated_) {
        // Set before the window is made, so a failed creation is not tried again until Terminate
        // clears the flag, and the workspace still counts as initialised.
        dialogCreated_ = true;
        hidden_ = CreateHiddenWindow();
    }
    SetCurrentWorkspace(this);
    FireOnTrace(2, std::u16string(texts::kInitTrace) + sessionFileName_);
    return com::S_OK;
}

com::HResult CvWorkspace::Terminate() {
    Session::GetInstance();
    Session::Delete();
    if (hidden_ != 0) win::DestroyWindow(std::exchange(hidden_, 0));
    dialogCreated_ = false;
    DeleteDataSources();
    DeleteAttributeSets();
    DeleteProcedureSets();
    // Cleared last, because event and trace delivery find the workspace through Current(), and
    // whatever the steps above report can still reach its hosts.
    SetCurrentWorkspace(nullptr);
    return com::S_OK;
}

com::HResult CvWorkspace::OpenSession(cvo::VariantBool restore, cvo::VariantBool selectIfNotSet) {
    RunOpenSession(restore != 0, selectIfNotSet != 0);
    return com::S_OK;
}

void CvWorkspace::RunOpenSession(bool restore, bool selectIfNotSet) {
    // The open command works for the current, initialised workspace only.
    if (Session::GetInstance().IsOpen() || Current() != this || !dialogCreated_) return;
    Deliver(cvo::WorkspaceEvent::BeforeInitSession, {});
    std::u16string name = sessionFileName_;
    if (selectIfNotSet) {
        // The extension is added to a copy for the read test, so the file dialog still starts with
        // the name as it was set.
        std::u16string tried = name;
        if (!tried.empty() && LacksExtension(tried)) tried += u".ini";
        if (tried.empty() || !CanRead(tried)) {
            win::FileDialogRequest request;
            request.filter = std::u16string(texts::kSessionFilter);
            request.fileName = name;
            request.flags = win::OFN_FILEMUSTEXIST | win::OFN_PATHMUSTEXIST;
            const auto chosen = win::GetOpenFileName(request);
            // Cancelling leaves the stored name and the wait cursor as they were, but the hosts
            // have already received BeforeInitSession.
            if (!chosen) return;
            name = chosen->path;
        }
    }
    // The final name, stored or chosen, gets the same extension: "plant" becomes "plant.ini",
    // "plant.cfg" stays, and an empty name stays empty.
    if (!name.empty() && LacksExtension(name)) name += u".ini";

    Session& session = Session::GetInstance();
    // Paired with the EndWaitCursor at the end; an early return in between would leave the wait
    // cursor on.
    session.BeginWaitCursor();
    // Stored before the events, so a host that asks for the session file name while handling them
    // gets the one being opened.
    sessionFileName_ = name;
    FireOnTrace(2, std::u16string(texts::kOpenTrace) + name);
    session.SetStatusText(texts::kOpeningSession);
    Deliver(cvo::WorkspaceEvent::OnInitSession, {});
    session.OpenSession(name);
    // Success is read from the session itself. The hosts get OnOpenSession after a successful
    // open, whereas the status text and the toolbar refresh follow in both cases.
    if (session.IsOpen()) {
        Deliver(cvo::WorkspaceEvent::OnOpenSession, {});
        if (restore) {
            if (const auto& hook = GetWorkspaceLayers().restoreViews) hook(u"");
        }
    }
    session.SetStatusText(texts::kReady);
    Deliver(cvo::WorkspaceEvent::OnRefreshToolbar, {});
    session.EndWaitCursor();
}

com::HResult CvWorkspace::CloseSession() {
    RunCloseSession();
    return com::S_OK;
}

void CvWorkspace::RunCloseSession() {
    // The session's reset empties the workspace's session name; the workspace keeps naming the
    // session it closed, so that OpenSession opens that one again, not an empty one.
    const std::u16string name = sessionFileName_;
    Session::GetInstance().BeginWaitCursor();
    Session::GetInstance().SetStatusText(texts::kClosingSession);
    Session::Delete();
    // Put back only if it was emptied, so that a name set while the session was closing is kept.
    if (sessionFileName_.empty()) sessionFileName_ = name;
    if (CvWorkspace* current = Current()) current->EndWaitCursor();
}

// A given name is used unchanged. Otherwise the session file's extension is replaced,
// "data/plant.ini" giving "data/plant.ses", and without a session file the result is empty.
std::u16string CvWorkspace::ViewStateFile(cvo::Text name) const {
    if (!name.empty()) return std::u16string(name);
    std::u16string file = sessionFileName_;
    if (file.empty()) return file;
    // The test ensures that the last dot lies in the file name, so resizing cannot cut into a
    // folder name.
    if (!LacksExtension(file)) file.resize(file.rfind(u'.'));
    return file + u".ses";
}

com::HResult CvWorkspace::SaveSession(cvo::Text viewStateFile) {
    if (const auto& hook = GetWorkspaceLayers().saveViews) hook(ViewStateFile(viewStateFile));
    return com::S_OK;
}

com::HResult CvWorkspace::RestoreSession(cvo::Text viewStateFile) {
    if (const auto& hook = GetWorkspaceLayers().restoreViews) hook(ViewStateFile(viewStateFile));
    return com::S_OK;
}

com::HResult CvWorkspace::IsSessionOpen(cvo::VariantBool* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = SessionIsOpen() ? -1 : 0;
    return com::S_OK;
}

com::HResult CvWorkspace::BeginWaitCursor() {
    // With no session open the call succeeds and does nothing, without asking for the session
    // instance.
    if (SessionIsOpen()) Session::GetInstance().BeginWaitCursor();
    return com::S_OK;
}

com::HResult CvWorkspace::EndWaitCursor() {
    if (SessionIsOpen()) Session::GetInstance().EndWaitCursor();
    return com::S_OK;
}

com::HResult CvWorkspace::SetTraceLevel(std::int32_t level) {
    traceLevel_ = level;
    return com::S_OK;
}

com::HResult CvWorkspace::GetSaveMode(std::int32_t* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = saveMode_;
    return com::S_OK;
}

com::HResult CvWorkspace::PutSaveMode(std::int32_t mode) {
    saveMode_ = mode;
    return com::S_OK;
}

com::HResult CvWorkspace::GetSessionFileName(std::u16string* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = sessionFileName_;
    return com::S_OK;
}

// Setting the property is a full Initialize: it also creates the hidden window if needed and makes
// this workspace the current one.
com::HResult CvWorkspace::PutSessionFileName(cvo::Text name) {
    return Initialize(name);
}

com::HResult CvWorkspace::GetHelpFile(std::u16string* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = helpFile_;
    return com::S_OK;
}

com::HResult CvWorkspace::PutHelpFile(cvo::Text name) {
    // A bare file name is placed in the module's folder, and a name with a separator is taken as
    // given. The two parts are joined without adding a separator.
    helpFile_ =
        HasSeparator(name) ? std::u16string(name) : cvo::ModuleFolder() + std::u16string(name);
    return com::S_OK;
}

com::HResult CvWorkspace::SetHostWindow(win::Hwnd window) {
    hostWindow_ = window;
    return com::S_OK;
}

win::Hwnd CvWorkspace::MainWindow() const {
    // The host may have destroyed its window since SetHostWindow, so the handle is tested at each
    // use and 0 is returned for one that is gone.
    if (hostWindow_ == 0 || !win::IsWindow(hostWindow_)) return 0;
    win::Hwnd top = hostWindow_;
    while (const win::Hwnd parent = win::GetParent(top))
        top = parent;
    return top;
}

com::HResult CvWorkspace::GetMainWindow(win::Hwnd* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = MainWindow();
    return com::S_OK;
}

com::HResult CvWorkspace::InterfaceSupportsErrorInfo(const com::Guid& iid) {
    return iid == cvo::ICvWorkspace::kIid ? com::S_OK : com::S_FALSE;
}

void CvWorkspace::FireOnStatusChange(std::u16string_view text) {
    Deliver(cvo::WorkspaceEvent::OnStatusChange, {com::Variant(text)});
}

void CvWorkspace::FireOnCloseSession() {
    Deliver(cvo::WorkspaceEvent::OnCloseSession, {}, OnThrow::Ignore);
}

bool CvWorkspace::FireIsSessionSaveByCorvane() {
    // A sink that throws counts as a yes, so a failing host is answered the same way here as in
    // the notify function for this question.
    return Ask(cvo::WorkspaceEvent::IsSessionSaveByCorvane, {}, OnThrow::Answer);
}

bool CvWorkspace::FireIsDocumentSaveByCorvane(std::u16string_view typeName,
                                              std::u16string_view documentName) {
    // The two names swap places in this call. The question then goes to the workspace that is
    // current, which need not be this one.
    return notify::IsDocumentSaveByCorvane(documentName, typeName);
}

com::IUnknown* NewWorkspace() {
    // A failed allocation gives null rather than an exception, and the cast keeps it null.
    return static_cast<cvo::ICvWorkspace*>(new (std::nothrow) CvWorkspace);
}

} // namespace vesk::objectmodel
