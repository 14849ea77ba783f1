#include "store/journal.h"

#include "store/journal_held.h"
#include "store/journal_text.h"
#include "store/record.h"
#include "store/registry.h"
#include "store/type_order.h"

namespace vesk {

JournalObjectName NameJournalObject(const void* object) {
    // Only a live record is read; one off its type's list has no place to name.
    const int type = RecRegisteredType(object);
    const int index = type != 0 ? TypeOrderIndex(static_cast<const Record*>(object)) : 0;
    if (index == 0) return {};
    return {g_types[type].name, static_cast<std::uint64_t>(index)};
}

void AppendJournalObjectName(JournalText& out, JournalObjectName name) {
    if (name.place == 0) {
        out.Append(u"NULL");
        return;
    }
    if (name.type != nullptr) out.Append(name.type);
    out.Put(u'(');
    out.AppendUnsigned(name.place);
    out.Put(u')');
}

void AppendJournalObject(JournalText& out, const void* object) {
    AppendJournalObjectName(out, NameJournalObject(object));
}

} // namespace vesk
