#include "store/journal.h"

#include "store/journal_text.h"
#include "store/record.h"
#include "store/registry.h"
#include "store/type_order.h"

namespace vesk {

void AppendJournalObject(JournalText& out, const void* object) {
    // Only a live record is read; one off its type's list has no place to name.
    const int type = RecRegisteredType(object);
    const int index = type != 0 ? TypeOrderIndex(static_cast<const Record*>(object)) : 0;
    if (index == 0) {
        out.Append(u"NULL");
        return;
    }
    const char16_t* name = g_types[type].name;
    if (name != nullptr) out.Append(name);
    out.Put(u'(');
    out.AppendUnsigned(static_cast<std::uint64_t>(index));
    out.Put(u')');
}

} // namespace vesk
