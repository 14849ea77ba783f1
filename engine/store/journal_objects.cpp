#include "store/journal.h"

#include "store/journal_text.h"
#include "store/record.h"
#include "store/registry.h"
#include "store/type_order.h"

namespace vesk {

JournalPen AppendJournalObject(JournalText& text, JournalPen pen, const void* object) {
    // Only a live record is read; one off its type's list has no place to name.
    const int type = RecRegisteredType(object);
    const int index = type != 0 ? TypeOrderIndex(static_cast<const Record*>(object)) : 0;
    if (index == 0) return JournalAppend(text, pen, u"NULL");
    if (const char16_t* name = g_types[type].name)
        pen = JournalAppend(text, pen, std::u16string_view(name));
    pen = JournalPut(text, pen, u'(');
    pen = JournalAppendUnsigned(text, pen, static_cast<std::uint64_t>(index));
    return JournalPut(text, pen, u')');
}

} // namespace vesk
