// Where a program answers what a user did (a click, a key, a menu command): an error thrown
// while answering becomes a message naming what failed, and the program goes on.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vesk::forms {

// Shows the message of a failed answer. The host installs its message box; without one the
// message goes to the standard error stream.
using FailureNotice = std::function<void(std::u16string_view message)>;
// Installs the notice (empty restores the default) and returns the previous one.
FailureNotice SetFailureNotice(FailureNotice notice);

// "<what> failed: <why>", or "<what> failed." when there is no reason to give.
std::u16string FailureMessage(std::u16string_view what, std::u16string_view why);

// Runs answer; an error it throws is shown through the notice. True when it ended normally.
bool AnswerEvent(std::u16string_view what, const std::function<void()>& answer) noexcept;

} // namespace vesk::forms
