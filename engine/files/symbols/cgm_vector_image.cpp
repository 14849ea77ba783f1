#include "files/symbols/cgm_vector_image.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "files/symbols/cgm_reader.h"
#include "files/text/text_file.h"
#include "graph/drawings/symbol_items.h"
#include "graph/open/symbols_default.h"
#include "platform/text/path.h"
#include "store/destructors.h"
#include "store/error_report.h"
#include "store/record_attribute.h"
#include "store/relation.h"
#include "store/store.h"
#include "vesk/errors.h"

namespace vesk {
namespace {

// The files being drawn, outermost first: a file naming itself, directly or through others, is
// not drawn again inside itself.
std::unordered_set<std::u16string>& BeingDrawn() {
    static std::unordered_set<std::u16string> paths;
    return paths;
}

// The placement of a subsymbol item: its anchor, its (ro, teta) pair and its flag.
PlacementTransform SubsymbolPlacement(const Record* sub) {
    PlacementTransform p;
    p.tx = RecGetDouble(sub, A_SOUSFIG_XACCRO);
    p.ty = RecGetDouble(sub, A_SOUSFIG_YACCRO);
    p.m11 = p.m22 = RecGetDouble(sub, A_SOUSFIG_RO);
    p.m21 = RecGetDouble(sub, A_SOUSFIG_TETA);
    p.m12 = -p.m21;
    p.mode = RecGetInt(sub, A_SOUSFIG_FLAG);
    return p;
}

// The temporary symbol a drawn subsymbol item refers to: one the reader made for it, outside the
// name lookup; null for any other item.
Record* TemporaryOf(Record* item, Record* owner) {
    Record* sub = GetItemRecord(item);
    Record* symbol = sub != nullptr ? RecGetOwner(R_FIGURINE_SOUSFIG, sub) : nullptr;
    if (symbol == nullptr || symbol == owner) return nullptr;
    const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
    return FindSymbolByName(name != nullptr ? name : u"") == symbol ? nullptr : symbol;
}

// The subsymbol items that draw a temporary symbol, in drawing order.
std::vector<Record*> SubsymbolItems(Record* symbol) {
    std::vector<Record*> items;
    for (Record* i = RecLastMember(R_FIGURINE_ITEM, symbol); i != nullptr && i != symbol;
         i = RecPrevMember(R_FIGURINE_ITEM, i))
        if (RecGetInt(i, A_ITEM_CODE) == kItemSubsymbol && TemporaryOf(i, symbol) != nullptr)
            items.push_back(i);
    return items;
}

// Removes a temporary symbol with what a failed drawing of its file left in it.
void DropTemporary(Record* temporary) {
    for (Record* item : SubsymbolItems(temporary)) {
        Record* inner = TemporaryOf(item, temporary);
        RecDeleteRecord(item);
        DropTemporary(inner);
    }
    RecDeleteRecord(temporary);
}

int DrawFile(const std::u16string& path, Record* symbol, const PlacementTransform& t,
             unsigned overrides) {
    TextFile* file = OpenTextFile(path, kTextFileRead);
    if (file == nullptr) {
        SetEngineError(path, FERR_CGM_FILE_CANNOT_BE_OPENED);
        return 1;
    }
    CgmRead read;
    read.symbol = symbol;
    read.direct = true;
    read.transform = t;
    read.overrides = overrides;
    const int result = ParseCgmFile(*file, read);
    CloseTextFile(file);
    if (result != 0) {
        SetEngineError(path, FERR_CGM_FILE_NOT_VALID);
        return 2;
    }
    const std::u16string folder = path.substr(0, path.rfind(u'/') + 1);
    // Each subsymbol item is drawn from its file, then removed with its temporary symbol.
    for (Record* item : SubsymbolItems(symbol)) {
        Record* sub = GetItemRecord(item);
        Record* temporary = TemporaryOf(item, symbol);
        const char16_t* own = RecGetString(temporary, A_FIGURINE_NOM);
        const std::u16string name = own != nullptr ? own : u"";
        const std::u16string subPath = folder + name + u".CGM";
        if (text::StaysInsideFolder(name) && !BeingDrawn().contains(subPath))
            LoadCgmVectorImage(subPath, temporary, ComposeTransforms(t, SubsymbolPlacement(sub)),
                               overrides);
        RecDeleteRecord(item);
        DropTemporary(temporary);
    }
    return 0;
}

} // namespace

int LoadCgmVectorImage(std::u16string_view path, Record* symbol, const PlacementTransform& t,
                       unsigned overrides) {
    std::u16string key(path);
    BeingDrawn().insert(key);
    const int result = DrawFile(key, symbol, t, overrides);
    BeingDrawn().erase(key);
    return result;
}

} // namespace vesk
