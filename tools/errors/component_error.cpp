/*
 * Builds the failures that the components report themselves, pairing a description with a result
 * and handing both to com::ReportError. AddErrorContext instead takes the pending error, extends
 * its description and reports it again under the same result.
 */
#include "errors/component_error.h"

#include "errors/tool_strings.h"
#include "platform/com/error_info.h"
#include "platform/text/utf.h"

#include <optional>
#include <string>

namespace vesk::tools {

com::HResult RaiseComponentError(std::int32_t n, std::u16string_view added) {
    std::u16string description;
    if (const std::optional<std::u16string_view> text = ToolString(n)) {
        description = *text;
    } else {
        // The number keeps the missing string identifiable: without string 1000 either, an n of 77
        // reads "Unknown error 77".
        description = std::u16string(ToolString(1000).value_or(u"Unknown error")) + u" " +
                      text::FromUtf8(std::to_string(n));
    }
    if (!added.empty()) description += u" " + std::u16string(added);
    return com::ReportError(kComponentSource, std::move(description), ComponentResult(n));
}

com::HResult RaiseCommandError(std::u16string_view description) {
    return com::ReportError(kComponentSource, std::u16string(description), kCommandError);
}

std::u16string TakeErrorDescription() {
    const std::optional<com::ErrorInfo> info = com::TakeErrorInfo();
    return info ? info->description : std::u16string();
}

com::HResult AddErrorContext(com::HResult failure, std::u16string_view text) {
    std::optional<com::ErrorInfo> info = com::TakeErrorInfo();
    // The original source is kept; the component's name stands in only when there is no error
    // information.
    std::u16string source = info ? info->source : std::u16string(kComponentSource);
    std::u16string description = info ? info->description : std::u16string();
    description += u" on ";
    description += text;
    return com::ReportError(std::move(source), std::move(description), failure);
}

} // namespace vesk::tools
