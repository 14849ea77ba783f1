// How the object model's methods report failure: a result code built from a
// message number, and the thread's error information with the class's
// programmatic identifier as source and the message text as description.
#pragma once

#include "cvo/library.h"
#include "platform/com/guid.h"
#include "platform/com/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::cvo {

// Description of a number with no text.
inline constexpr char16_t kUnknownError[] = u"Unknown Error";

// The result code of message number n.
constexpr com::HResult MessageResult(std::int32_t n) {
    return com::kInterfaceErrorBase + n;
}

// The library's own text of a number (never a translation); nullopt when none.
VESK_CVO_API std::optional<std::u16string_view> OwnMessageText(std::int32_t number);

// Installs the error information of message number for the class and returns
// its result code. A number outside 0..65535 gives E_FAIL and "Unknown Error".
VESK_CVO_API com::HResult ReportError(const com::Guid& clsid, std::int32_t number);

// The same, the text followed by " : " and the detail (the cause in another's words, such as a
// data source's message); an empty detail adds nothing.
VESK_CVO_API com::HResult ReportErrorDetail(const com::Guid& clsid, std::int32_t number,
                                            std::u16string_view detail);

// The same with a ready text; the result is DISP_E_EXCEPTION.
VESK_CVO_API com::HResult ReportErrorText(const com::Guid& clsid, std::u16string_view text);

} // namespace vesk::cvo
