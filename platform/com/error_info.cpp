/*
 * Keeps the latest error information apart for each thread: a report overwrites it, taking empties
 * it and peeking leaves it in place.
 */
#include "platform/com/error_info.h"

#include <utility>

namespace vesk::com {

namespace {

thread_local std::optional<ErrorInfo> current;

} // namespace

void SetErrorInfo(std::optional<ErrorInfo> info) {
    current = std::move(info);
}

std::optional<ErrorInfo> TakeErrorInfo() {
    return std::exchange(current, std::nullopt);
}

// The pointer refers into the thread's slot, so use it before the next set, take or report there.
const ErrorInfo* PeekErrorInfo() {
    return current ? &*current : nullptr;
}

HResult ReportError(std::u16string source, std::u16string description, HResult hr) {
    current = ErrorInfo{kNullGuid, std::move(source), std::move(description)};
    return hr;
}

} // namespace vesk::com
