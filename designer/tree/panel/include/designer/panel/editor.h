// The in-place editors of the information panel, as pages name them.
#pragma once

namespace vesk::designer::panel {

enum class Editor {
    None,
    CmbList,    // drop-down list: the entries are the only choices
    CmbEdit,    // editable combo: free text with a list of choices
    TxtAscii,   // text box of plain text and numbers
    TxtUnicode, // Unicode text box
};

} // namespace vesk::designer::panel
