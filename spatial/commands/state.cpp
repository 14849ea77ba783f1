/*
 * Keeps one shared state per thread, made by the first State() call and ended with its session
 * when the thread exits, and shows failures together with the pending error description.
 */
#include "state.h"

#include "platform/com/error_info.h"
#include "platform/win/ui_services.h"

namespace vesk::spatial {

SharedState::~SharedState() {
    EndSession(*this);
}

void EndSession(SharedState& state) {
    if (state.session) {
        state.sessionFileName.clear();
        // Moved out first: releasing its parts may call back into the shared state.
        std::unique_ptr<Session> session = std::move(state.session);
        session.reset();
    }
    // Released after the session, and also when there was none.
    state.osApp.reset();
    state.builder.reset();
}

SharedState& State() {
    thread_local SharedState state;
    return state;
}

void ShowFailure(std::u16string_view caption, std::u16string_view text) {
    std::u16string message(text);
    // Taking the error also clears it, so a description is shown once.
    if (const std::optional<com::ErrorInfo> error = com::TakeErrorInfo();
        error && !error->description.empty())
        message += u"\n" + error->description;
    win::MessageBox(0, message, caption, win::MB_OK | win::MB_ICONEXCLAMATION);
}

} // namespace vesk::spatial
