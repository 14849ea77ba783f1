// The thread's current error information: what a failing method leaves for
// its caller beside the result code. One object per thread; each report
// replaces the previous one.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/result.h"

#include <optional>
#include <string>

namespace vesk::com {

struct ErrorInfo {
    Guid guid;
    std::u16string source;
    std::u16string description;
};

// Installs info as the thread's error information (nullopt clears it).
void SetErrorInfo(std::optional<ErrorInfo> info);

// Hands the current error information to the caller and clears it.
std::optional<ErrorInfo> TakeErrorInfo();

// The current error information without clearing it; null when there is none.
const ErrorInfo* PeekErrorInfo();

// Installs {null guid, source, description} and returns hr.
HResult ReportError(std::u16string source, std::u16string description, HResult hr);

} // namespace vesk::com
