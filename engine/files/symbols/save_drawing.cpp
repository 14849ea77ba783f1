// FSaveDrawing: a drawing's symbol saved as a symbol file of the symbol folder.
#include <cstdarg>
#include <string>
#include <unordered_set>

#include "files/symbols/cgm_writer.h"
#include "files/text/text_file.h"
#include "graph/drawings/drawing_symbol.h"
#include "graph/drawings/symbol_bounds.h"
#include "graph/object_record.h"
#include "graph/open/symbols_default.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The reference point: two doubles after a code without keyword.
constexpr int kReferencePoint = 1153;
constexpr AttrExtraCode kSaveDrawingCodes[] = {{kReferencePoint, AttrForm::POINT}};

const AttrDecodeRules& SaveDrawingRules() {
    static const AttrCodeSet none;
    static const AttrDecodeRules rules{.accepted = &none, .extra = kSaveDrawingCodes};
    return rules;
}

// Symbols drawing this one as a subsymbol get their boxes again, each once.
void RecomputeParentBounds(Record* symbol) {
    std::unordered_set<Record*> done;
    for (Record* sub = RecFirstMember(R_FIGURINE_SOUSFIG, symbol); sub != nullptr && sub != symbol;
         sub = RecNextMember(R_FIGURINE_SOUSFIG, sub)) {
        Record* item = RecGetOwner(R_ITEM_SOUSFIG, sub);
        Record* parent = item != nullptr ? RecGetOwner(R_FIGURINE_ITEM, item) : nullptr;
        if (parent != nullptr && done.insert(parent).second) ComputeSymbolBounds(nullptr, parent);
    }
}

// Writes the file aside and puts it in place; false when it could not, the old file kept.
bool SaveSymbolFile(const std::u16string& path, Record* drawing, std::u16string_view name, double x,
                    double y) {
    TextFile* file = OpenTextFile(path, kTextFileWrite);
    if (file == nullptr) return false;
    WriteCgmFile(drawing, {}, name, *file, x, y);
    return CloseTextFile(file);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FSaveDrawing(void* drawing, const FChar* name, ...) {
    va_list args;
    va_start(args, name);
    const AttrList list = DecodeAttrListArgs(args, SaveDrawingRules());
    va_end(args);
    return RunExport<int>(u"FSaveDrawing", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.CheckRecord(T_HABILLAGE, drawing, FERR_NO_SUCH_DRAWING)) return 0;
        if (!IsRecordOfType(T_HABILLAGE, drawing)) return 0;
        const std::u16string_view fileName = name != nullptr ? name : u"";
        if (!f.Check(fileName != kDefaultSymbolName, FERR_FILE_NAME_NULL) ||
            fileName == kDefaultSymbolName)
            return 0;
        if (!f.Check(!fileName.empty(), FERR_FILE_NAME_EMPTY) || fileName.empty()) return 0;
        f.Journal({JournalObject(drawing), JournalString(name)});

        Record* d = static_cast<Record*>(drawing);
        Record* common = GetObjectCommonRecord(d);
        double x = RecGetDouble(common, A_OBJAPP_X);
        double y = RecGetDouble(common, A_OBJAPP_Y);
        if (!list.entries.empty() && list.entries[0].code == kReferencePoint &&
            list.entries[0].accepted) {
            x = list.entries[0].values[0].d;
            y = list.entries[0].values[1].d;
        }
        // A failed save is reported whatever the checking: the caller's old file stays.
        std::u16string path;
        if (!SymbolFilePath(fileName, u".CGM", path) || !SaveSymbolFile(path, d, fileName, x, y)) {
            f.Report(FERR_IO);
            return 0;
        }
        Record* symbol = GetDrawingSymbol(d);
        if (symbol == nullptr) return 1;
        const char16_t* own = RecGetString(symbol, A_FIGURINE_NOM);
        if (own != nullptr && fileName == own) {
            RecomputeParentBounds(symbol);
            return 1;
        }
        // The symbol takes the file's name; one that others draw too (the default symbol, a
        // library symbol) keeps its own, and the drawing takes a copy under the new name.
        RegisterSymbolName(DrawingSymbolForEdit(d), fileName);
        return 1;
    });
}
