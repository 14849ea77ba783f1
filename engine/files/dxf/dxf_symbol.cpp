#include "files/dxf/dxf_symbol.h"

#include <string>

#include "files/dxf/dxf_reader.h"
#include "files/symbols/symbol_files.h"
#include "files/text/text_file.h"
#include "graph/open/symbols_default.h"
#include "store/call_frame.h"
#include "store/error_report.h"
#include "vesk/errors.h"

namespace vesk {

bool IsDxfSymbolName(std::u16string_view name) {
    return name.ends_with(u".dxf") || name.ends_with(u".DXF");
}

namespace {

// The file of that name in the symbol folder; a file that does not open is reported as a symbol
// file that does not is.
TextFile* OpenDxfSymbolFile(std::u16string_view name, std::u16string& path) {
    TextFile* file = OpenSymbolFile(name, u"", path);
    if (file == nullptr && GetArgumentChecking())
        SetEngineError(path, FERR_CGM_FILE_CANNOT_BE_OPENED);
    return file;
}

void ReadAndClose(TextFile* file, const std::u16string& path, Record* symbol) {
    ReadDxfStream(*file, path, symbol);
    CloseTextFile(file);
}

} // namespace

bool FillDxfSymbol(Record* symbol, std::u16string_view name) {
    std::u16string path;
    TextFile* file = OpenDxfSymbolFile(name, path);
    if (file == nullptr) return false;
    ReadAndClose(file, path, symbol);
    return true;
}

Record* LoadDxfSymbol(std::u16string_view name) {
    if (Record* symbol = FindSymbolByName(name)) return symbol;
    std::u16string path;
    TextFile* file = OpenDxfSymbolFile(name, path);
    if (file == nullptr) return nullptr;
    Record* symbol = CreateNamedSymbol(name);
    ReadAndClose(file, path, symbol);
    return symbol;
}

} // namespace vesk
