/*
 * Runs a designer session around one workspace object: it creates the workspace, answers its
 * events through a sink and keeps a host window for each view. Events arrive while a workspace
 * call is still running, so work that must wait for the end of the call is flagged there and done
 * in AfterWorkspaceCall. The windows are kept in views_ under their folded names, which is how the
 * event handlers and the sweep find them. modified_ is shared by MayCloseSession and
 * OnCloseSession, so a question answered in the first is not put again in the second.
 */
#include "designer/shell/application.h"

#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cvo/document.h"
#include "cvo/views.h"
#include "designer/shell/texts.h"
#include "platform/com/registry.h"
#include "platform/win/box_watch.h"
#include "platform/win/ui_services.h"

namespace vesk::designer::shell {
namespace {

using cvo::WorkspaceEvent;

// Folds only the letters A to Z: "PLAN" becomes "plan", while accented letters stay as they are.
// Every key of views_ passes through here, so lookups must fold the same way.
std::u16string Folded(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
}

// A value that cannot be turned into text counts as empty, so an event with an odd argument is
// still handled.
std::u16string TextOf(const com::Variant& v) {
    if (v.Type() == com::VarType::Bstr) return v.Text();
    com::Variant text;
    return com::Succeeded(com::ChangeType(v, com::VarType::Bstr, text)) ? text.Text()
                                                                        : std::u16string();
}

// A value that cannot be converted counts as false.
bool TrueOf(const com::Variant& v) {
    com::Variant b;
    return com::Succeeded(com::ChangeType(v, com::VarType::Bool, b)) && b.IntegerValue() != 0;
}

// Callers must test the result for null before they use it.
template <typename I> com::Ptr<I> ObjectOf(const com::Variant& v) {
    return com::Ptr<com::IUnknown>(v.Object()).As<I>();
}

// The member's return value is dropped. The callers here ignore the HResult too, so a layout
// object that refuses a setting does not stop the designer.
com::HResult Call(com::IDispatch* object, std::u16string_view member,
                  std::initializer_list<com::Variant> args) {
    const std::vector<com::Variant> list(args);
    com::Variant ignored;
    return com::CallByName(object, member, list, &ignored);
}

} // namespace

// Forwards the workspace's events to the application; holds it weakly, so that the workspace,
// which keeps its sinks, never keeps the application alive.
class Application::Sink final : public com::Object<Sink, cvo::ICvWorkspaceEvents> {
  public:
    explicit Sink(Application* app) : app_(app) {}
    // The workspace may hold the sink longer than the application lives. Once detached, the sink
    // answers S_OK to every event.
    void Detach() { app_ = nullptr; }
    com::HResult Invoke(std::int32_t dispId, std::span<const com::Variant> args,
                        com::Variant* result) override {
        return app_ != nullptr ? app_->OnEvent(dispId, args, result) : com::S_OK;
    }

  private:
    // Not counted as a reference; valid until Detach.
    Application* app_;
};

// Nothing is created here. The application's constructor calls the workspace and algo makers,
// while the wrapper waits for the first PrepareWrapper.
ApplicationParts ApplicationParts::FromRegistry() {
    ApplicationParts parts;
    parts.workspace = [] { return com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace"); };
    parts.algo = [] { return com::Create<com::IDispatch>(u"CvToolsComp.CvAlgo"); };
    parts.wrapper = [] { return com::Create<com::IDispatch>(u"CvToolsComp.CvCommandsWrapper"); };
    return parts;
}

Application::Application(ApplicationHost& host, ApplicationParts parts)
    : host_(host), parts_(std::move(parts)) {
    workspace_ = parts_.workspace ? parts_.workspace() : nullptr;
    // Thrown before the sink is connected, because a constructor that throws never reaches the
    // destructor's Unadvise. The layout object below is optional by contrast.
    if (!workspace_) throw std::runtime_error("the object model's workspace cannot be made");
    sink_ = com::Make<Sink>(this);
    workspace_->Advise(sink_, &cookie_);
    algo_ = parts_.algo ? parts_.algo() : nullptr;
    if (algo_) {
        Call(algo_.Get(), u"Workspace", {com::Variant::Dispatch(workspace_)});
        // The layout parameters the designer starts with, in this order and with these types.
        const std::pair<std::int32_t, com::Variant> parameters[] = {
            {52, com::Variant(std::int32_t{0})},
            {50, com::Variant::Boolean(false)},
            {51, com::Variant::Boolean(true)},
            {60, com::Variant::Integer(com::VarType::I2, 50)},
            {61, com::Variant::Integer(com::VarType::I2, 10)},
            {44, com::Variant::Integer(com::VarType::I2, 400)},
            {45, com::Variant::Integer(com::VarType::I2, 450)},
        };
        for (const auto& [id, value] : parameters)
            Call(algo_.Get(), u"SetParameter", {com::Variant(id), value});
    }
    traceOn_ = false;
}

// The order matters. Closing and terminating can still raise events, so the sink stays connected
// until both are done, and the host must still be alive to unload windows. The log line needs
// logFile_ before it is cleared. The wrapper and the layout object, which were given the
// workspace, are released before it.
Application::~Application() {
    if (workspace_) {
        cvo::VariantBool open = 0;
        if (com::Succeeded(workspace_->IsSessionOpen(&open)) && open != 0) CloseSession();
        workspace_->Terminate();
    }
    AppendLogLine(logFile_, u"Class Terminate");
    if (workspace_ && cookie_ != 0) workspace_->Unadvise(cookie_);
    if (sink_) sink_->Detach();
    views_.clear();
    wrapper_ = nullptr;
    algo_ = nullptr;
    workspace_ = nullptr;
    logFile_.clear();
    traceOn_ = false;
}

// Returns null when there is no workspace or the wrapper cannot be made; a failed attempt is tried
// again on the next call.
com::Ptr<com::IDispatch> Application::PrepareWrapper() {
    if (!workspace_) return nullptr;
    if (!wrapper_) {
        wrapper_ = parts_.wrapper ? parts_.wrapper() : nullptr;
        if (!wrapper_) return nullptr;
        // Done once, when the wrapper is first made; later calls only hand it the workspace and
        // layout object again.
        workspace_->AddUserProcedures(wrapper_.Get(), kWrapperSetName);
    }
    // Setting them again empties the wrapper's caches: answers come fresh from the workspace.
    com::Ptr<com::IDispatch> wrapper = wrapper_;
    Call(wrapper.Get(), u"CvWorkspace", {com::Variant::Dispatch(workspace_)});
    Call(wrapper.Get(), u"CvAlgo", {com::Variant::Dispatch(algo_)});
    return wrapper;
}

// True means the close may go on: nothing was modified, the user declined to save, or the save
// succeeded. A failed save returns false and leaves modified_ set, so the question comes again
// next time.
bool Application::MayCloseSession() {
    if (!modified_ || !workspace_) return true;
    const int answer =
        win::MessageBox(0, ShellText(kSaveWorkspaceQuestion), kProgramTitle, win::MB_YESNO);
    if (answer == win::IDNO) {
        // Answered: the close that follows asks no more.
        modified_ = false;
        return true;
    }
    // Covers whatever is neither yes nor no, such as a box that could not be shown: the session
    // stays open.
    if (answer != win::IDYES) return false;
    const auto builder = workspace_.As<cvo::ICvWorkspaceBuilder>();
    // Must exist before the save starts, so that it can count the boxes shown during it.
    win::BoxWatch watch;
    const com::HResult hr = builder ? builder->SaveWorkspace(u"", u"") : com::E_NOINTERFACE;
    if (com::Failed(hr)) {
        // Taken straight after the failed call, before another call can replace the error
        // information.
        const auto info = com::TakeErrorInfo();
        // The object model may have said why in a box of its own: once is enough.
        if (watch.Shown() == 0)
            win::MessageBox(0, info ? info->description : u"The workspace could not be saved",
                            kProgramTitle, win::MB_OK | win::MB_ICONEXCLAMATION);
        return false;
    }
    modified_ = false;
    return true;
}

com::HResult Application::CloseSession() {
    // This pointer holds the workspace for the whole call, even if an event handler should clear
    // workspace_.
    const com::Ptr<cvo::ICvWorkspace> workspace = workspace_;
    if (!workspace) return com::E_POINTER;
    const com::HResult hr = workspace->CloseSession();
    // Runs after a failed close as well, since events may already have arrived and left work
    // behind.
    AfterWorkspaceCall();
    return hr;
}

com::HResult Application::OpenSession(cvo::VariantBool restore, cvo::VariantBool selectIfNotSet) {
    const com::Ptr<cvo::ICvWorkspace> workspace = workspace_;
    if (!workspace) return com::E_POINTER;
    const com::HResult hr = workspace->OpenSession(restore, selectIfNotSet);
    AfterWorkspaceCall();
    return hr;
}

void Application::AfterWorkspaceCall() {
    SweepViewWindows();
    // The flag is cleared before the deletion starts, so one close leads to one deletion, even if
    // that call comes back here.
    if (!std::exchange(dropDataSources_, false) || !workspace_) return;
    if (auto builder = workspace_.As<cvo::ICvWorkspaceBuilder>()) builder->DeleteDataSources();
}

// Unloads the windows whose view is no longer among the workspace's opened views.
void Application::SweepViewWindows() {
    if (views_.empty() || !workspace_) return;
    // Without a session no view is open.
    cvo::VariantBool session = 0;
    if (com::Failed(workspace_->IsSessionOpen(&session))) return;
    com::Ptr<cvo::ICvViews> views;
    // A failed query is not read as "no views open", which would close every window. Only a
    // missing session leaves the list empty on purpose.
    if (session != 0 && (com::Failed(workspace_->GetOpenedViews(views.Put())) || !views)) return;
    std::int32_t count = 0;
    if (views) views->Count(&count);
    std::unordered_set<std::u16string> open;
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvView> view;
        std::u16string name;
        if (com::Succeeded(views->GetItem(i, view.Put())) && view &&
            com::Succeeded(view->GetName(&name)))
            open.insert(Folded(name));
    }
    // Collected first, because ForgetViewWindow erases from views_ and would break the loop over
    // it. The shared pointers also keep each window alive after its entry is gone.
    std::vector<std::shared_ptr<ViewWindow>> gone;
    for (const auto& [name, window] : views_)
        if (!open.contains(name)) gone.push_back(window);
    for (const std::shared_ptr<ViewWindow>& window : gone) {
        // Set before the host unloads the window, so that it can already be read during the
        // unload.
        window->unloadByCvo = true;
        ForgetViewWindow(*window);
        host_.UnloadViewWindow(*window);
    }
}

com::HResult Application::Terminate() {
    return workspace_ ? workspace_->Terminate() : com::E_POINTER;
}

std::shared_ptr<ViewWindow> Application::FindViewWindow(std::u16string_view viewName) const {
    const auto found = views_.find(Folded(viewName));
    return found != views_.end() ? found->second : nullptr;
}

void Application::ForgetViewWindow(const ViewWindow& window) {
    const auto found = views_.find(Folded(window.ViewName()));
    // The address is compared as well as the name, so a newer window under the same name keeps its
    // entry.
    if (found != views_.end() && found->second.get() == &window) views_.erase(found);
}

// Turns the event's loose arguments into typed calls. Events not listed are accepted with S_OK.
com::HResult Application::OnEvent(std::int32_t dispId, std::span<const com::Variant> args,
                                  com::Variant* result) {
    const auto arg = [&](std::size_t i) -> const com::Variant& {
        // Static, because the lambda returns a reference that must outlive its call. A missing
        // argument therefore reads as an empty variant.
        static const com::Variant kEmpty;
        return i < args.size() ? args[i] : kEmpty;
    };
    switch (static_cast<WorkspaceEvent>(dispId)) {
    case WorkspaceEvent::GetViewHandle:
        return GetViewHandle(TextOf(arg(0)), TextOf(arg(1)), result);
    case WorkspaceEvent::IsViewDestroyedByCorvane:
        return IsViewDestroyedByCorvane(arg(0), TrueOf(arg(1)), result);
    case WorkspaceEvent::OnCloseSession:
        return OnCloseSession();
    case WorkspaceEvent::OnOpenDocument:
        return OnOpenDocument(arg(0));
    case WorkspaceEvent::OnOpenSession:
        return OnOpenSession();
    case WorkspaceEvent::OnRefreshToolbar:
    case WorkspaceEvent::OnSelectionChange:
        host_.RefreshCommandStates();
        return com::S_OK;
    case WorkspaceEvent::OnStatusChange:
        return OnStatusChange(TextOf(arg(0)));
    case WorkspaceEvent::OnTrace: {
        com::Variant level;
        // The level decides what happens to the message, so one that is no number is refused
        // rather than replaced by a default.
        if (com::Failed(com::ChangeType(arg(0), com::VarType::I4, level))) return com::E_INVALIDARG;
        return OnTrace(static_cast<int>(level.IntegerValue()), TextOf(arg(1)));
    }
    default:
        return com::S_OK;
    }
}

com::HResult Application::GetViewHandle(std::u16string_view title, std::u16string_view name,
                                        com::Variant* result) {
    std::u16string key = Folded(name);
    // Checked before the host makes a window, so a duplicate name, in any case of A to Z, leaves
    // nothing to undo.
    if (views_.contains(key))
        return com::ReportError(u"CvDesigner",
                                u"Key is already associated with an element of "
                                u"this collection",
                                com::E_INVALIDARG);
    auto window = std::make_shared<ViewWindow>(std::u16string(title), std::u16string(name));
    const win::Hwnd hwnd = host_.CreateViewWindow(window);
    if (hwnd == 0) return com::ReportError(u"CvDesigner", u"No view window", com::E_FAIL);
    window->hostWindow = hwnd;
    // Entered only once the host has returned a handle; a failed creation leaves no entry behind.
    views_.emplace(std::move(key), window);
    if (result != nullptr) *result = com::Variant(static_cast<std::int32_t>(hwnd));
    return com::S_OK;
}

com::HResult Application::IsViewDestroyedByCorvane(const com::Variant& view, bool fromApi,
                                                   com::Variant* result) {
    // Answered first, so each way out below reports false.
    if (result != nullptr) *result = com::Variant::Boolean(false);
    std::u16string name;
    if (auto v = ObjectOf<cvo::ICvView>(view)) v->GetName(&name);
    // A view the designer holds no window for is none of its business.
    const std::shared_ptr<ViewWindow> window = FindViewWindow(name);
    if (!window) return com::S_OK;
    window->unloadByCvo = true;
    ForgetViewWindow(*window);
    // Whether the object model closes it by request or on its own, the window has nothing left
    // to show.
    (void)fromApi;
    host_.UnloadViewWindow(*window);
    return com::S_OK;
}

com::HResult Application::OnCloseSession() {
    std::u16string session;
    // Read first, because the name is emptied at the end of this handler and the recent list needs
    // it.
    workspace_->GetSessionFileName(&session);
    host_.UpdateRecent(session);
    if (modified_) {
        // Unlike in MayCloseSession, the answer cannot stop the close, which is already under way;
        // it decides only whether to save.
        const int answer =
            win::MessageBox(0, ShellText(kSaveWorkspaceQuestion), kProgramTitle, win::MB_YESNO);
        if (answer == win::IDYES) {
            if (auto builder = workspace_.As<cvo::ICvWorkspaceBuilder>())
                builder->SaveWorkspace(u"", u"");
        }
    }
    modified_ = false;
    // The model stays as it is until the close is over: the object model may still save it.
    dropDataSources_ = true;
    host_.UnloadModelTree();
    workspace_->PutSessionFileName(u"");
    return com::S_OK;
}

com::HResult Application::OnOpenDocument(const com::Variant& document) {
    if (auto d = ObjectOf<cvo::ICvDocument>(document)) return d->PutSaveMode(1);
    return com::S_OK;
}

// Tracing is on only when the recording effect can be read and equals 1. The log is started
// whenever the session yields a file name; traceOn_ decides merely whether status and trace lines
// go into it.
com::HResult Application::OnOpenSession() {
    com::Variant recording;
    traceOn_ = com::Succeeded(workspace_->GetEffect(kLogRecordingEffect, &recording)) && [&] {
        com::Variant n;
        return com::Succeeded(com::ChangeType(recording, com::VarType::I4, n)) &&
               n.IntegerValue() == 1;
    }();
    std::u16string session;
    workspace_->GetSessionFileName(&session);
    logFile_ = LogFileName(session);
    if (!logFile_.empty()) StartLog(logFile_);
    return workspace_->PutSaveMode(1);
}

com::HResult Application::OnStatusChange(std::u16string_view status) {
    // The host and the log get the same converted text, not the raw status.
    const std::u16string text = StatusText(status);
    host_.ShowStatus(text);
    if (traceOn_) Log(u"Status " + text);
    return com::S_OK;
}

com::HResult Application::OnTrace(int level, std::u16string_view message) {
    // The filter is asked first, so it sees empty messages too before they are dropped.
    if (!traceFilter_.Accept(level, message) || message.empty()) return com::S_OK;
    // Level 0 is shown even when tracing is off. The box does not pass through Log, so the message
    // is masked here separately.
    if (level == 0)
        win::MessageBox(0, MaskSecrets(message), kProgramTitle, win::MB_OK | win::MB_SYSTEMMODAL);
    if (traceOn_) Log(TraceLine(level, message));
    return com::S_OK;
}

// Status and trace lines are written through here, so they are masked in one place. A new caller
// should log this way rather than call AppendLogLine directly.
void Application::Log(std::u16string_view line) {
    AppendLogLine(logFile_, MaskSecrets(line));
}

} // namespace vesk::designer::shell
