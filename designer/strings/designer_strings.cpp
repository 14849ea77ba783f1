#include "designer/strings/designer_strings.h"

#include <string>

#include "platform/forms/forms_error.h"

namespace vesk::designer {

namespace {

constexpr std::string_view kText =
#include "designer_strings_text.inc"
    ;

forms::StringTable Read() {
    forms::StringTable table = forms::StringTable::Parse(kText);
    // The table is built in: a line that does not read is a fault of the build, not of a user.
    if (!table.Errors().empty())
        throw forms::FormsError(forms::FormsErrorCode::BadData,
                                "designer string table: " + table.Errors().front());
    return table;
}

} // namespace

const forms::StringTable& DesignerStrings() {
    static const forms::StringTable table = Read();
    return table;
}

} // namespace vesk::designer
