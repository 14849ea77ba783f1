/*
 * Builds the text that tells where a load failed, with the extension set straight after the name.
 */
#include "files/text/saved_files.h"

#include "platform/text/format.h"

namespace vesk {

std::u16string FormatLoadErrorLocation(std::u16string_view functionName, std::u16string_view name,
                                       std::u16string_view extension, long line) {
    return text::Format(u"%s, %s%s: %ld", functionName, name, extension, line);
}

} // namespace vesk
