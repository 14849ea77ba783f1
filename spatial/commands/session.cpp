/*
 * Builds, runs and tears down one session: a workspace, an algorithm object and a commands object
 * that are wired to each other by property puts made by name. Create makes the parts in the order
 * they need each other and hands out the session only when every step succeeded. Initialize then
 * gives the workspace its session file and listens for the closing of the host's document.
 * Workspace events arrive through a sink and are answered from the thread's shared state. The part
 * factories, by contrast, are shared by all threads behind a mutex.
 */
#include "spatial/commands/session.h"

#include "cvo/library.h"
#include "library/tool_classes.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "spatial/commands/application.h"
#include "state.h"

#include <filesystem>
#include <mutex>

namespace vesk::spatial {

// Holds its session by a bare pointer, because a workspace may keep the sink referenced after the
// session has gone. Once Detach has cleared the pointer, events are answered with S_OK and the
// result is left untouched.
class Session::Events final : public com::Object<Events, cvo::ICvWorkspaceEvents> {
  public:
    explicit Events(Session* owner) : owner_(owner) {}
    com::HResult Invoke(std::int32_t dispId, std::span<const com::Variant> args,
                        com::Variant* result) override {
        return owner_ != nullptr ? owner_->OnWorkspaceEvent(dispId, args, result) : com::S_OK;
    }
    void Detach() { owner_ = nullptr; }

  private:
    Session* owner_;
};

namespace {

constexpr char16_t kSessionSource[] = u"CvSpatial";

template <typename I> com::HResult CreateByProgId(std::u16string_view progId, com::Ptr<I>* out) {
    *out = com::Create<I>(progId);
    if (*out) return com::S_OK;
    // Why the object could not be made is not known here, so each failure is reported as a class
    // that is not registered, with the identifier in the text.
    return com::ReportError(kSessionSource, u"Can't create " + std::u16string(progId),
                            com::REGDB_E_CLASSNOTREG);
}

// Starting the library and registering the tool classes happen inside the factories, so they run
// when a part is made and not when the factories are installed.
SessionParts DefaultParts() {
    return {
        [](com::Ptr<cvo::ICvWorkspace>* out) {
            cvo::Start();
            return CreateByProgId(u"CVO.CvWorkspace", out);
        },
        [](com::Ptr<com::IDispatch>* out) {
            tools::RegisterToolClasses();
            return CreateByProgId(u"CvToolsComp.CvAlgo", out);
        },
        [](com::Ptr<com::IDispatch>* out) {
            tools::RegisterToolClasses();
            return CreateByProgId(u"CvToolsComp.CvCommandsWrapper", out);
        },
    };
}

std::mutex& PartsMutex() {
    static std::mutex mutex;
    return mutex;
}

SessionParts& InstalledParts() {
    static SessionParts parts = DefaultParts();
    return parts;
}

// Returns a copy so that the factories run outside the lock; a factory that called SetSessionParts
// would otherwise block on the mutex its own thread holds.
SessionParts CurrentParts() {
    std::lock_guard lock(PartsMutex());
    return InstalledParts();
}

com::Variant SessionObjectValue(com::IUnknown* object) {
    return object != nullptr ? com::Variant::Dispatch(com::Ptr<com::IUnknown>(object))
                             : com::Variant::Null();
}

com::HResult SessionPut(com::IDispatch* object, std::u16string_view member, com::Variant value) {
    const com::Variant args[] = {std::move(value)};
    return com::CallByName(object, member, args, nullptr);
}

// The layout-algorithm object's numbered parameters, in the order they are given.
struct NumberedParameter {
    std::int32_t number;
    com::Variant value;
};

std::vector<NumberedParameter> AlgorithmParameters() {
    using V = com::Variant;
    return {
        {14, V(std::int32_t{1})},
        {17, V::Boolean(true)},
        {13, V::Boolean(true)},
        {12, V::Boolean(true)},
        {44, V(5.0)},
        {45, V(3.0)},
        {42, V(std::int32_t{3})},
        {72, V(3.0)},
        {73, V(3.0)},
        {30, V(5.0)},
        {31, V(3.0)},
        {33, V(1.0)},
        {32, V(0.5)},
        {33, V(1.0)},
    };
}

// Null stands for an argument that is absent, holds no object or holds one without the interface.
template <typename I> com::Ptr<I> ArgumentAs(std::span<const com::Variant> args, std::size_t i) {
    if (i >= args.size() || args[i].Object() == nullptr) return nullptr;
    return com::Ptr<com::IUnknown>(args[i].Object()).As<I>();
}

} // namespace

// An empty member falls back to its default, so passing an empty SessionParts restores all three.
// The former set is returned for putting back later; sessions already created keep their parts.
SessionParts SetSessionParts(SessionParts parts) {
    std::lock_guard lock(PartsMutex());
    SessionParts previous = InstalledParts();
    const SessionParts defaults = DefaultParts();
    InstalledParts() = {parts.workspace ? parts.workspace : defaults.workspace,
                        parts.algo ? parts.algo : defaults.algo,
                        parts.wrapper ? parts.wrapper : defaults.wrapper};
    return previous;
}

// On an early return the half-built session is destroyed here, so the destructor has to cope with
// parts that were not made.
com::HResult Session::Create(std::unique_ptr<Session>* out) {
    out->reset();
    std::unique_ptr<Session> session(new Session);
    const SessionParts parts = CurrentParts();
    com::Ptr<cvo::ICvWorkspace> workspace;
    com::HResult hr = parts.workspace(&workspace);
    // This also subscribes to the workspace's events, so a refused subscription ends the creation.
    // The local pointer is moved from; the steps below use workspace_.
    if (com::Succeeded(hr)) hr = session->PutWorkspace(std::move(workspace));
    if (com::Succeeded(hr)) hr = parts.algo(&session->algo_);
    if (com::Succeeded(hr))
        hr = SessionPut(session->algo_.Get(), u"Workspace",
                        SessionObjectValue(session->workspace_.Get()));
    // Comes after the algorithm object, which the commands object is given next.
    if (com::Succeeded(hr)) hr = parts.wrapper(&session->commands_);
    if (com::Succeeded(hr))
        hr = SessionPut(session->commands_.Get(), u"CvAlgo",
                        SessionObjectValue(session->algo_.Get()));
    if (com::Succeeded(hr))
        hr = SessionPut(session->commands_.Get(), u"CvWorkspace",
                        SessionObjectValue(session->workspace_.Get()));
    if (com::Failed(hr)) return hr;

    // Touched only once the parts are wired, so a failure before this point leaves the shared
    // state as it was.
    SharedState& state = State();
    state.useHostTools = true;
    state.topMostViews = true;
    state.helpFile = kHelpFile;
    hr = session->workspace_->PutHelpFile(state.helpFile);
    if (com::Succeeded(hr)) hr = SessionPut(session->algo_.Get(), u"HelpFile", state.helpFile);
    for (const NumberedParameter& p : AlgorithmParameters()) {
        // Catches a failed help file put as well as a failed parameter of the previous round.
        if (com::Failed(hr)) break;
        const com::Variant args[] = {com::Variant(p.number), p.value};
        hr = com::CallByName(session->algo_.Get(), u"SetParameter", args, nullptr);
        // What each number means is the algorithm library's; one it has no use for is no
        // reason to refuse the session.
        if (hr == com::E_INVALIDARG) {
            // Dropped so that a later ShowFailure does not print the description of a failure that
            // was ignored.
            com::TakeErrorInfo();
            hr = com::S_OK;
        }
    }
    if (com::Failed(hr)) return hr;
    *out = std::move(session);
    return com::S_OK;
}

// The order matters: unsubscribing needs workspace_ for Unadvise, so it comes before that pointer
// is released.
Session::~Session() {
    algo_.Reset();
    Unsubscribe();
    workspace_.Reset();
    commands_.Reset();
    documentSubscription_.reset();
}

// Having no workspace is no failure: there is nothing to listen to.
com::HResult Session::Subscribe() {
    if (!workspace_) return com::S_OK;
    events_ = com::Make<Events>(this);
    const com::HResult hr = workspace_->Advise(events_, &cookie_);
    if (com::Failed(hr)) {
        // The workspace may have kept a reference to the sink in spite of the failure, so it is
        // cut off from the session before it is released.
        events_->Detach();
        events_.Reset();
        cookie_ = 0;
    }
    return hr;
}

void Session::Unsubscribe() {
    if (!events_) return;
    // Detached before Unadvise, so an event sent in the meantime no longer reaches the session.
    events_->Detach();
    if (workspace_ && cookie_ != 0) workspace_->Unadvise(cookie_);
    events_.Reset();
    cookie_ = 0;
}

com::HResult Session::PutWorkspace(com::Ptr<cvo::ICvWorkspace> workspace) {
    // The cookie belongs to the old workspace, so it must be given back before the pointer is
    // replaced.
    Unsubscribe();
    workspace_ = std::move(workspace);
    return Subscribe();
}

// For example, plans/city.mxd gives plans/city.ini, and a name without an extension gains one.
std::u16string SessionFileOf(std::u16string_view documentFile) {
    if (documentFile.empty()) return {};
    std::filesystem::path path(documentFile);
    path.replace_extension(".ini");
    return path.u16string();
}

// A session file name already in the shared state wins over one derived from the host's document.
// Failures are shown and the method goes on, so the name may still be empty when the workspace
// gets it. A workspace must be set.
void Session::Initialize() {
    SharedState& state = State();
    std::u16string name = state.sessionFileName;
    if (name.empty()) {
        if (state.osApp) {
            std::u16string documentFile;
            if (com::Failed(state.osApp->DocumentFileName(&documentFile)))
                ShowFailure(u"Open Schematic Session",
                            u"The map document's file is not known, so the session has no file.");
            else
                name = SessionFileOf(documentFile);
        }
        // Kept until the OnCloseSession event or EndSession clears it, after which the next
        // Initialize derives it anew.
        state.sessionFileName = name;
    }
    if (com::Failed(workspace_->PutSessionFileName(name)))
        ShowFailure(u"Open Schematic Session",
                    u"The workspace did not take the session file \"" + name + u"\".");
    if (state.osApp) {
        if (HostDocument* document = state.osApp->Document()) {
            // The old token goes first, so that one closing is not handled twice.
            documentSubscription_.reset();
            documentSubscription_ = document->SubscribeClosed([this] {
                if (com::Failed(DocumentClosed()))
                    ShowFailure(u"Close Schematic Session", u"The session did not close.");
            });
        }
    }
    // Whatever failed above was shown or tolerated, so its error information must not linger.
    com::TakeErrorInfo();
}

com::HResult Session::Terminate() {
    return workspace_->Terminate();
}

// Closes the session before terminating the workspace. If either fails, the subscription is kept
// and the failure goes to the callback, which shows it.
com::HResult Session::DocumentClosed() {
    com::HResult hr = workspace_->CloseSession();
    if (com::Succeeded(hr)) hr = workspace_->Terminate();
    if (com::Failed(hr)) return hr;
    // Last: this may be running inside the notification the token stands for.
    std::shared_ptr<void> subscription = std::move(documentSubscription_);
    return com::S_OK;
}

// Events without a case here are accepted with S_OK. A failure of the builder is returned to the
// workspace, and the result is then not written.
com::HResult Session::OnWorkspaceEvent(std::int32_t dispId, std::span<const com::Variant> args,
                                       com::Variant* result) {
    SharedState& state = State();
    switch (static_cast<cvo::WorkspaceEvent>(dispId)) {
    case cvo::WorkspaceEvent::OnStatusChange:
        if (state.osApp && !args.empty()) {
            com::Variant text;
            if (com::Succeeded(com::ChangeType(args[0], com::VarType::Bstr, text)))
                state.osApp->SetStatusMessage(0, text.Text());
            // A status that will not convert to text is skipped, and its error is dropped.
            com::TakeErrorInfo();
        }
        return com::S_OK;
    case cvo::WorkspaceEvent::IsGraphicRemoved: {
        // Without a builder the answer stays false.
        bool removed = false;
        if (state.builder) {
            const com::HResult hr =
                state.builder->RemoveObject(ArgumentAs<cvo::ICvGraphic>(args, 0).Get(), &removed);
            if (com::Failed(hr)) return hr;
        }
        if (result != nullptr) *result = com::Variant::Boolean(removed);
        return com::S_OK;
    }
    case cvo::WorkspaceEvent::IsRemoveEnabledOnDocument: {
        bool enabled = false;
        if (state.builder) {
            const com::HResult hr = state.builder->IsRemoveObjectsEnabled(
                ArgumentAs<cvo::ICvDocument>(args, 0).Get(), &enabled);
            if (com::Failed(hr)) return hr;
        }
        if (result != nullptr) *result = com::Variant::Boolean(enabled);
        return com::S_OK;
    }
    case cvo::WorkspaceEvent::OnCloseSession:
        state.sessionFileName.clear();
        return com::S_OK;
    case cvo::WorkspaceEvent::OnOpenView:
        if (state.topMostViews) {
            if (const auto view = ArgumentAs<cvo::ICvView>(args, 0)) return view->BringToTop(-1);
        }
        return com::S_OK;
    default:
        return com::S_OK;
    }
}

} // namespace vesk::spatial
