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

JournalPen AppendJournalObjectName(JournalText& text, JournalPen pen, JournalObjectName name) {
    if (name.place == 0) return JournalAppend(text, pen, u"NULL");
    if (name.type != nullptr) pen = JournalAppend(text, pen, std::u16string_view(name.type));
    pen = JournalPut(text, pen, u'(');
    pen = JournalAppendUnsigned(text, pen, name.place);
    return JournalPut(text, pen, u')');
}

JournalPen AppendJournalObject(JournalText& text, JournalPen pen, const void* object) {
    return AppendJournalObjectName(text, pen, NameJournalObject(object));
}

} // namespace vesk
