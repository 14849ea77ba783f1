/*
 * Joins the program's arguments into one command line and takes the session path from such a line.
 */
#include "designer/shell/command_line.h"

namespace vesk::designer::shell {

std::u16string CommandLineText(const std::vector<std::u16string>& arguments) {
    std::u16string text;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) text += u' ';
        text += arguments[i];
    }
    return text;
}

std::u16string SessionPathOf(std::u16string_view commandLine) {
    // A lone quote would be front and back at once, hence the size test; a bare pair of quotes
    // gives an empty path.
    if (commandLine.size() >= 2 && commandLine.front() == u'"' && commandLine.back() == u'"')
        commandLine = commandLine.substr(1, commandLine.size() - 2);
    return std::u16string(commandLine);
}

} // namespace vesk::designer::shell
