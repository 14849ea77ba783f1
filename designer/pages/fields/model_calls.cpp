/*
 * Turns a failed object model call into a CallError whose text is the pending error description,
 * or for example "Count failed" when there is none.
 */
#include "designer/fields/model_calls.h"

#include "platform/com/error_info.h"
#include "platform/text/utf.h"

namespace vesk::designer::fields {

void Check(com::HResult hr, std::string_view what) {
    if (!com::Failed(hr)) return;
    const auto info = com::TakeErrorInfo();
    if (info && !info->description.empty()) throw CallError(text::ToUtf8(info->description));
    throw CallError(std::string(what) + " failed");
}

} // namespace vesk::designer::fields
