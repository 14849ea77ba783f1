// The session named on the designer's command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::designer::shell {

// The arguments after the program's name joined by one blank: the whole command line is one
// path, blanks and all.
std::u16string CommandLineText(const std::vector<std::u16string>& arguments);

// The session path of a command line: the text as it stands, less one double quote at each end
// when it has one at both; a quote at one end only stays. Empty for none.
std::u16string SessionPathOf(std::u16string_view commandLine);

} // namespace vesk::designer::shell
