// A session file written again keeps what its user wrote: the comment and blank lines where
// they stood, the keys of the connections, and every line whose value did not change.
#pragma once

#include <string>
#include <string_view>

namespace vesk::objectmodel {

// The text to write in place of previous, from written (the text the writer made, "\n" line
// ends). The result reads back as written does; when previous cannot be followed line by line
// (a continued line, a section met twice) written comes back unchanged.
std::u16string KeepUserText(std::u16string_view written, std::u16string_view previous);

} // namespace vesk::objectmodel
