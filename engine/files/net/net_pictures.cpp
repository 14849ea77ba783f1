// The private pictures of a saved net: symbols without a name that drawings, nodes or flags draw
// on their own. They travel in the set's CGM file under temporary names.
#include <string>
#include <unordered_set>

#include "files/net/net_writers.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/symbols_default.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "store/type_list.h"

namespace vesk {

std::vector<Record*> NamePictures(const std::vector<Record*>& objects) {
    std::vector<Record*> pictures;
    std::unordered_set<Record*> taken;
    unsigned counter = 0;
    for (Record* common : objects) {
        Record* g = FindObjectGraphic(common, GetDefaultSpace());
        Record* symbol = g != nullptr ? RecGetOwner(R_FIGURINE_OBJGRAPH, g) : nullptr;
        if (symbol == nullptr || taken.count(symbol) != 0) continue;
        const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
        if ((name != nullptr && name[0] != 0) ||
            FirstMemberOrNull(R_FIGURINE_ITEM, symbol) == nullptr)
            continue;
        // A counter rather than the handle: a second save gives the same names.
        std::u16string temporary;
        do {
            temporary = u"0x";
            const unsigned n = ++counter;
            for (int shift = 28; shift >= 0; shift -= 4)
                if ((n >> shift) != 0 || shift == 0)
                    temporary.push_back(u"0123456789ABCDEF"[(n >> shift) & 15u]);
        } while (FindSymbolByName(temporary) != nullptr);
        RegisterSymbolName(symbol, temporary);
        taken.insert(symbol);
        pictures.push_back(symbol);
    }
    return pictures;
}

void UnnamePictures(std::vector<Record*>& pictures) {
    for (Record* symbol : pictures)
        if (IsRecordOfType(T_FIGURINE, symbol)) RecSetString(symbol, A_FIGURINE_NOM, u"");
    pictures.clear();
}

std::vector<Record*> SymbolsSince(Record* newest) {
    std::vector<Record*> made;
    for (Record* s = RecFirstOfType(T_FIGURINE);
         s != nullptr && s != newest && s != RecTypeHead(T_FIGURINE);
         s = RecNextOfType(T_FIGURINE, s))
        made.push_back(s);
    return made;
}

} // namespace vesk
