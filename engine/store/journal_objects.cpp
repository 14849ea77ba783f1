#include "store/journal.h"

#include "platform/text/format.h"
#include "store/record.h"
#include "store/registry.h"

namespace vesk {

void AppendJournalObject(std::u16string& out, const void* object) {
    // Only a live record is looked for on its type's list; nothing else is read.
    const int type = RecRegisteredType(object);
    if (type != 0) {
        const TypeInfo& info = g_types[type];
        if (info.head != nullptr && info.list != ListForm::None) {
            int count = 0;
            int position = -1;
            for (Record* r = RecNextOfType(type, info.head); r != info.head;
                 r = RecNextOfType(type, r)) {
                if (r == object) position = count;
                ++count;
            }
            if (position >= 0) {
                out.append(info.name != nullptr ? info.name : u"");
                out.append(text::Format(u"(%d)", count - position));
                return;
            }
        }
    }
    out.append(u"NULL");
}

} // namespace vesk
