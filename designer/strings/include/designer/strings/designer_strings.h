// The designer's string table: its captions, value words, titles and messages by id, built into
// the program from the table's data file.
#pragma once

#include "platform/forms/string_table.h"

namespace vesk::designer {

// Read once, on first use. A text asked for by an id the table lacks is an error naming the id
// (FormsErrorCode::NotFound), never a blank.
const forms::StringTable& DesignerStrings();

} // namespace vesk::designer
