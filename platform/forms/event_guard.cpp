/*
 * Runs event handlers so that no exception leaves them: AnswerEvent catches it, builds a message
 * and passes it to the installed notice. Without a notice, or when the notice itself throws, the
 * message goes to stderr.
 */
#include "platform/forms/event_guard.h"

#include "platform/text/utf.h"

#include <cstdio>
#include <exception>
#include <string>

namespace vesk::forms {

namespace {

// Built on first use, so that it is ready even for a call made during static initialisation
// elsewhere.
FailureNotice& Notice() {
    static FailureNotice notice;
    return notice;
}

void Show(std::u16string_view message) noexcept {
    try {
        if (const FailureNotice& notice = Notice()) {
            notice(message);
            return;
        }
    } catch (...) {
        // A notice that fails itself still leaves a line behind.
    }
    try {
        std::fprintf(stderr, "%s\n", text::ToUtf8(message).c_str());
    } catch (...) {
    }
}

} // namespace

FailureNotice SetFailureNotice(FailureNotice notice) {
    FailureNotice previous = std::move(Notice());
    Notice() = std::move(notice);
    return previous;
}

std::u16string FailureMessage(std::u16string_view what, std::u16string_view why) {
    std::u16string message(what);
    // "Save" with no reason gives "Save failed."; with "disk full" it gives "Save failed: disk
    // full".
    if (why.empty()) return message + u" failed.";
    message += u" failed: ";
    message += why;
    return message;
}

bool AnswerEvent(std::u16string_view what, const std::function<void()>& answer) noexcept {
    try {
        // An empty answer counts as success.
        if (answer) answer();
        return true;
    } catch (const std::exception& e) {
        std::u16string why;
        // If the text cannot be converted, why stays empty and the message still names what
        // failed.
        try {
            why = text::FromUtf8(e.what());
        } catch (...) {
        }
        try {
            Show(FailureMessage(what, why));
        } catch (...) {
        }
    } catch (...) {
        try {
            Show(FailureMessage(what, {}));
        } catch (...) {
        }
    }
    return false;
}

} // namespace vesk::forms
