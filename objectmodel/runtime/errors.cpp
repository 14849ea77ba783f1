/*
 * Turns a message number or a ready text into a COM error that carries the class's program
 * identifier, a description and a result code. ReportErrorDetail hands the cases it cannot extend
 * to ReportError, which settles numbers out of range.
 */
#include "cvo/errors.h"

#include "platform/com/error_info.h"
#include "platform/com/registry.h"

namespace vesk::cvo {

com::HResult ReportError(const com::Guid& clsid, std::int32_t number) {
    // The code part of an HRESULT has sixteen bits, so a number outside 0 to 65535 is reported as
    // a plain E_FAIL.
    if (number < 0 || number > 0xFFFF) {
        return com::ReportError(com::ProgIdOf(clsid), kUnknownError, com::E_FAIL);
    }
    // Always the library's own text: a translation never becomes an error description.
    const std::optional<std::u16string_view> text = OwnMessageText(number);
    return com::ReportError(com::ProgIdOf(clsid), std::u16string(text ? *text : kUnknownError),
                            MessageResult(number));
}

com::HResult ReportErrorDetail(const com::Guid& clsid, std::int32_t number,
                               std::u16string_view detail) {
    // A number out of range loses its detail too. Otherwise text "A" with detail "B" is described
    // as "A : B".
    if (detail.empty() || number < 0 || number > 0xFFFF) return ReportError(clsid, number);
    std::u16string text(OwnMessageText(number).value_or(kUnknownError));
    text += u" : ";
    text += detail;
    return com::ReportError(com::ProgIdOf(clsid), text, MessageResult(number));
}

com::HResult ReportErrorText(const com::Guid& clsid, std::u16string_view text) {
    return com::ReportError(com::ProgIdOf(clsid), std::u16string(text), com::DISP_E_EXCEPTION);
}

} // namespace vesk::cvo
