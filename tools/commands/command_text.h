// Command texts: "CVGCommandTileWindows#cvTileCascade" names a workspace command and its
// parameter text; texts that begin with "Algo" name layout commands.
#pragma once

#include <string>
#include <string_view>

namespace vesk::tools {

struct CommandText {
    std::u16string_view name;
    std::u16string_view parameter;
};

// Splits at the first "#": the parameter keeps any later "#".
CommandText SplitCommandText(std::u16string_view text);

// True for layout commands: the text begins with "Algo", letter case included.
bool IsLayoutCommand(std::u16string_view text);

// The cache key of a command text: texts that differ only in letter case share one.
std::u16string CommandKey(std::u16string_view text);

} // namespace vesk::tools
