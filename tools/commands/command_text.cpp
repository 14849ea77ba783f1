/*
 * Cuts, classifies and folds command texts; the two parts from SplitCommandText are views into the
 * caller's text and must not outlive it.
 */
#include "commands/command_text.h"

#include "platform/text/path.h"

namespace vesk::tools {

CommandText SplitCommandText(std::u16string_view text) {
    const std::size_t hash = text.find(u'#');
    // Without a `#` the whole text is the name and the parameter is empty.
    if (hash == std::u16string_view::npos) return {text, {}};
    return {text.substr(0, hash), text.substr(hash + 1)};
}

bool IsLayoutCommand(std::u16string_view text) {
    return text.starts_with(u"Algo");
}

std::u16string CommandKey(std::u16string_view text) {
    return text::FoldCase(text);
}

} // namespace vesk::tools
