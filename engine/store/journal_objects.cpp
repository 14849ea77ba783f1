#include "store/journal.h"

#include "platform/text/format.h"
#include "store/record.h"
#include "store/registry.h"
#include "store/type_order.h"

namespace vesk {

void AppendJournalObject(std::u16string& out, const void* object) {
    // Only a live record is read; one off its type's list has no place to name.
    const int type = RecRegisteredType(object);
    const int index = type != 0 ? TypeOrderIndex(static_cast<const Record*>(object)) : 0;
    if (index == 0) {
        out.append(u"NULL");
        return;
    }
    const char16_t* name = g_types[type].name;
    out.append(name != nullptr ? name : u"");
    out.push_back(u'(');
    text::AppendDecimal(out, index);
    out.push_back(u')');
}

} // namespace vesk
