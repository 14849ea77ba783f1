/*
 * Passes values between callers and the state that State() returns. Plain values go straight in
 * and out, while members that need the workspace, the layout algorithms or the commands wrapper
 * first call framework::GetCVO, which creates the session on first use, so even a getter can start
 * one. Setters change the state or session first and then pass the value on by member name,
 * stopping at the first failure without undoing what was already set.
 */
#include "spatial/commands/application.h"

#include "spatial/commands/framework.h"
#include "state.h"

namespace vesk::spatial {
namespace {

// A null object becomes a Null variant, so clearing a member sends Null and not a dispatch variant
// around a null pointer.
com::Variant ObjectValue(com::IUnknown* object) {
    return object != nullptr ? com::Variant::Dispatch(com::Ptr<com::IUnknown>(object))
                             : com::Variant::Null();
}

com::HResult Put(com::IDispatch* object, std::u16string_view member, com::Variant value) {
    const com::Variant args[] = {std::move(value)};
    return com::CallByName(object, member, args, nullptr);
}

} // namespace

std::u16string Application::HelpFile() const {
    return State().helpFile;
}

// The name is kept before the workspace and the layout object hear of it, so a failure further on
// returns an error with the new name already in the state.
com::HResult Application::PutHelpFile(std::u16string_view file) {
    Session* session = nullptr;
    com::HResult hr = framework::GetCVO(&session);
    if (com::Failed(hr)) return hr;
    State().helpFile = file;
    hr = session->Workspace()->PutHelpFile(file);
    if (com::Succeeded(hr) && session->Algo())
        hr = Put(session->Algo().Get(), u"HelpFile", com::Variant(file));
    return hr;
}

com::HResult Application::SessionFileName(std::u16string* out) const {
    // Emptied before anything can fail, so an error never leaves the caller's old text in place.
    out->clear();
    Session* session = nullptr;
    com::HResult hr = framework::GetCVO(&session);
    if (com::Failed(hr)) return hr;
    cvo::VariantBool open = 0;
    hr = session->Workspace()->IsSessionOpen(&open);
    if (com::Failed(hr)) return hr;
    // Compared with 0 because a true VariantBool is by convention -1, not 1.
    if (open != 0) return session->Workspace()->GetSessionFileName(out);
    *out = State().sessionFileName;
    return com::S_OK;
}

void Application::PutSessionFileName(std::u16string_view file) {
    State().sessionFileName = file;
}

com::HResult Application::CvAlgo(com::Ptr<com::IDispatch>* out) const {
    *out = nullptr;
    Session* session = nullptr;
    const com::HResult hr = framework::GetCVO(&session);
    if (com::Succeeded(hr)) *out = session->Algo();
    return hr;
}

com::HResult Application::PutCvAlgo(com::Ptr<com::IDispatch> algo) {
    Session* session = nullptr;
    const com::HResult hr = framework::GetCVO(&session);
    if (com::Failed(hr)) return hr;
    session->PutAlgo(algo);
    // By now the session already holds the new algorithms; a failure here means only that the
    // wrapper did not take them.
    return Put(session->Commands().Get(), u"CvAlgo", ObjectValue(algo.Get()));
}

std::shared_ptr<HostApplication> Application::osApp() const {
    return State().osApp;
}

void Application::PutOsApp(std::shared_ptr<HostApplication> app) {
    State().osApp = std::move(app);
}

std::shared_ptr<ICvSpatialDocument> Application::ISpatialDocument() const {
    return State().builder;
}

void Application::PutISpatialDocument(std::shared_ptr<ICvSpatialDocument> builder) {
    State().builder = std::move(builder);
}

com::HResult Application::CvWorkspace(com::Ptr<cvo::ICvWorkspace>* out) const {
    *out = nullptr;
    Session* session = nullptr;
    const com::HResult hr = framework::GetCVO(&session);
    if (com::Succeeded(hr)) *out = session->Workspace();
    return hr;
}

com::HResult Application::PutCvWorkspace(com::Ptr<cvo::ICvWorkspace> workspace) {
    Session* session = nullptr;
    com::HResult hr = framework::GetCVO(&session);
    if (com::Failed(hr)) return hr;
    // The session takes the workspace before the wrapper and the algorithms do, and a refusal here
    // keeps it from both.
    hr = session->PutWorkspace(workspace);
    if (com::Succeeded(hr))
        hr = Put(session->Commands().Get(), u"CvWorkspace", ObjectValue(workspace.Get()));
    // The layouts too work on the workspace in use.
    if (com::Succeeded(hr) && session->Algo())
        hr = Put(session->Algo().Get(), u"Workspace", ObjectValue(workspace.Get()));
    return hr;
}

bool Application::TopMostCVViews() const {
    return State().topMostViews;
}

void Application::PutTopMostCVViews(bool topMost) {
    State().topMostViews = topMost;
}

bool Application::UseHostTools() const {
    return State().useHostTools;
}

void Application::Reset() {
    SharedState& state = State();
    // Ended first, while the other fields still hold their values; the flags and names are emptied
    // only afterwards.
    EndSession(state);
    state.helpFile.clear();
    state.sessionFileName.clear();
    state.useHostTools = false;
    state.topMostViews = false;
}

} // namespace vesk::spatial
