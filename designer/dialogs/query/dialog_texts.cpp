#include "designer/query/dialog_texts.h"

#include "designer/strings/designer_strings.h"

namespace vesk::designer::query {

std::u16string DialogText(std::int32_t id) {
    const forms::StringTable& table = DesignerStrings();
    if (table.Has(id)) return table.Text(id);
    if (id == text_id::kOK) return u"OK";
    if (id == text_id::kCancel) return u"Cancel";
    return table.Text(id); // a missing id is an error naming it
}

} // namespace vesk::designer::query
