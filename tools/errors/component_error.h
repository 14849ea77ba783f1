// How the components report their own failures: a result numbered from the component error
// base, with the text of that number from the component's strings as its description.
#pragma once

#include "platform/com/result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::tools {

inline constexpr char16_t kComponentSource[] = u"CvToolsComp";

// The result of component error n.
constexpr com::HResult ComponentResult(std::int32_t n) {
    return com::kInterfaceErrorBase + n;
}

// Unknown command texts and a missing workspace are reported under this number.
inline constexpr com::HResult kCommandError = com::kInterfaceErrorBase + 0x201;

// Installs the error information of component error n (string n, or "Unknown error" and n
// when there is no string n; then a blank and the added text when one is given) and returns
// its result.
com::HResult RaiseComponentError(std::int32_t n, std::u16string_view added = {});

// Installs the description under the command error number and returns it.
com::HResult RaiseCommandError(std::u16string_view description);

// The description of the thread's current error (empty when none), taken and cleared.
std::u16string TakeErrorDescription();

// Re-raises the current error of a failed call with " on " and the text after its description.
com::HResult AddErrorContext(com::HResult failure, std::u16string_view text);

} // namespace vesk::tools
