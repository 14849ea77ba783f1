// Loading symbols by name from their CGM files, with the subsymbols they draw.
#include <deque>
#include <string>
#include <vector>

#include "files/dxf/dxf_symbol.h"
#include "files/symbols/cgm_reader.h"
#include "files/symbols/symbol_files.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/symbols_default.h"
#include "platform/text/format.h"
#include "platform/text/path.h"
#include "store/call_frame.h"
#include "store/error_report.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "vesk/codes.h"
#include "vesk/errors.h"

namespace vesk {
namespace {} // namespace

TextFile* OpenSymbolFile(std::u16string_view name, std::u16string_view extension,
                         std::u16string& path) {
    const std::u16string relative = text::NormalizeSeparators(name) + std::u16string(extension);
    const std::u16string& folder = DefaultString(FSymbolPath);
    path = text::JoinPath(folder, relative);
    if (!text::StaysInsideFolder(name)) return nullptr;
    if (TextFile* file = OpenTextFile(path, kTextFileRead)) return file;
    if (relative.find(u'/') != std::u16string::npos) return nullptr;
    return FindFileInDirectoryTree(folder, relative, kTextFileRead);
}

namespace {

// The upper-case extension first, then the lower-case one; `path` names the last tried.
TextFile* OpenCgmSymbolFile(std::u16string_view name, std::u16string& path) {
    if (TextFile* file = OpenSymbolFile(name, u".CGM", path)) return file;
    return OpenSymbolFile(name, u".cgm", path);
}

std::u16string NameOf(const Record* symbol) {
    const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
    return name != nullptr ? name : u"";
}

// Reads the file of that name into the given symbol (none: a new symbol per picture). False when
// it does not open (error 1, argument checking on) or parse (error 2, with checking on unless
// always reported).
bool ReadSymbolFile(std::u16string_view name, CgmRead& read, bool alwaysReportInvalid) {
    std::u16string path;
    TextFile* file = OpenCgmSymbolFile(name, path);
    if (file == nullptr) {
        if (GetArgumentChecking()) SetEngineError(path, FERR_CGM_FILE_CANNOT_BE_OPENED);
        return false;
    }
    const int result = ParseCgmFile(*file, read);
    CloseTextFile(file);
    if (result == 0) return true;
    if (alwaysReportInvalid || GetArgumentChecking()) SetEngineError(path, FERR_CGM_FILE_NOT_VALID);
    return false;
}

// Fills each symbol from its own file, and the new subsymbols each file names in turn, newest
// first. A name already in memory is never read again, so files naming each other end.
void FillSymbols(const std::vector<Record*>& symbols) {
    std::deque<Record*> pending(symbols.rbegin(), symbols.rend());
    while (!pending.empty()) {
        Record* symbol = pending.front();
        pending.pop_front();
        if (!IsRecordOfType(T_FIGURINE, symbol)) continue;
        if (IsDxfSymbolName(NameOf(symbol))) {
            FillDxfSymbol(symbol, NameOf(symbol));
            continue;
        }
        CgmRead read;
        read.symbol = symbol;
        if (ReadSymbolFile(NameOf(symbol), read, false))
            pending.insert(pending.end(), read.newSubsymbols.rbegin(), read.newSubsymbols.rend());
    }
}

} // namespace

Record* LoadSymbol(const char16_t* name) {
    if (name == nullptr || name[0] == 0) return GetEngineDefaultSymbol();
    if (Record* symbol = FindSymbolByName(name)) return symbol;
    CgmRead read;
    if (!ReadSymbolFile(name, read, true)) return GetEngineDefaultSymbol();
    // A valid file without a picture still names a symbol: an empty one.
    Record* symbol = read.symbol != nullptr ? read.symbol : CreateNamedSymbol(name);
    RegisterSymbolName(symbol, name);
    FillSymbols(read.newSubsymbols);
    return symbol;
}

void LoadSymbolContents(Record* symbol) {
    if (IsRecordOfType(T_FIGURINE, symbol)) FillSymbols({symbol});
}

} // namespace vesk
