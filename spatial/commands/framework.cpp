/*
 * Carries the commands' questions and actions to the session's commands wrapper and to the host
 * application. The wrapper calls go through AskWrapper, which gets the session from GetCVO and
 * calls a member by name with the command text as its one argument; AskBool and AskText convert
 * the answer. Host tools take a separate path through the document of the shared state's osApp,
 * and their failures are not returned.
 */
#include "spatial/commands/framework.h"

#include "platform/com/error_info.h"
#include "state.h"

namespace vesk::spatial::framework {
namespace {

com::HResult AskWrapper(std::u16string_view member, std::u16string_view text,
                        com::Variant* answer) {
    Session* session = nullptr;
    const com::HResult hr = GetCVO(&session);
    if (com::Failed(hr)) return hr;
    const com::Variant args[] = {com::Variant(text)};
    return com::CallByName(session->Commands().Get(), member, args, answer);
}

com::HResult AskBool(std::u16string_view member, std::u16string_view text, bool* out) {
    *out = false;
    com::Variant answer;
    const com::HResult hr = AskWrapper(member, text, &answer);
    // Any nonzero answer counts as true, so -1 and 1 are alike; on failure the false set above
    // stands.
    if (com::Succeeded(hr)) *out = answer.IntegerValue() != 0;
    return hr;
}

com::HResult AskText(std::u16string_view member, std::u16string_view text, std::u16string* out) {
    out->clear();
    com::Variant answer;
    const com::HResult hr = AskWrapper(member, text, &answer);
    if (com::Succeeded(hr)) *out = answer.Text();
    return hr;
}

} // namespace

// The state owns the session and the caller only borrows the pointer, which must not be deleted or
// kept past the end of the session.
com::HResult GetCVO(Session** out) {
    SharedState& state = State();
    if (!state.session) {
        std::unique_ptr<Session> session;
        const com::HResult hr = Session::Create(&session);
        if (com::Failed(hr)) {
            *out = nullptr;
            return hr;
        }
        // Stored only after creation succeeded, so a failed attempt leaves the slot empty and the
        // next call tries again.
        state.session = std::move(session);
    }
    *out = state.session.get();
    return com::S_OK;
}

com::HResult IsCommandEnabled(std::u16string_view text, bool* out) {
    return AskBool(u"IsCommandEnabled", text, out);
}

com::HResult IsCommandChecked(std::u16string_view text, bool* out) {
    return AskBool(u"IsCommandChecked", text, out);
}

com::HResult GetCommandToolTip(std::u16string_view text, std::u16string* out) {
    return AskText(u"GetCommandToolTip", text, out);
}

com::HResult GetCommandStatus(std::u16string_view text, std::u16string* out) {
    return AskText(u"GetCommandStatus", text, out);
}

// The wrapper runs an object-model command only while it is enabled; a layout command runs
// whenever it is asked to.
com::HResult ExecuteCommand(std::u16string_view text) {
    return AskWrapper(u"ExecuteCommand", text, nullptr);
}

void ExecuteHostCommand(const Uid& uid) {
    const std::shared_ptr<HostApplication> app = State().osApp;
    if (!app) return;
    // Without an application or an open document the request is dropped silently.
    if (HostDocument* document = app->Document()) document->ExecuteCommand(uid);
    // Takes the thread's error information and discards it, so an error left by the host's tool
    // does not show up as that of a later call.
    com::TakeErrorInfo();
}

} // namespace vesk::spatial::framework
