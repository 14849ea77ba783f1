/*
 * Joins an operation's prefix to a UTF-8 failure description for an information box, and passes
 * questions to the same message box call, returning the button pressed.
 */
#include "report.h"

#include "platform/text/utf.h"
#include "platform/win/ui_services.h"

namespace vesk::spatial::docgen {

void Report(std::u16string_view prefix, std::string_view description) {
    std::u16string text(prefix);
    text += text::FromUtf8(description);
    win::MessageBox(0, text, kTitle, win::MB_OK | win::MB_ICONINFORMATION);
}

int Ask(std::u16string_view text, std::uint32_t buttons, std::u16string_view title) {
    return win::MessageBox(0, text, title, buttons);
}

} // namespace vesk::spatial::docgen
