#include "store/file_abort.h"

#include "files/text_file.h"
#include "store/error_report.h"
#include "store/record_attribute.h"
#include "store/registry.h"

namespace vesk {
namespace {

bool IsLoader(std::u16string_view function_name) {
    // Compared over the length of the loaders' names.
    for (std::u16string_view loader :
         {u"FLoadNet", u"FLoadContext", u"FLoadLegend", u"FLoadSession"})
        if (function_name.starts_with(loader)) return true;
    return false;
}

} // namespace

void CloseFileList(SavedFileStreams& streams) {
    for (TextFile* stream : streams)
        CloseTextFile(stream);
    streams.clear();
}

void AbortFileOperation(std::u16string_view function_name, int code, SavedFileStreams& streams,
                        SavedFileNames& written, std::vector<Record*>& symbols) {
    SetEngineError(function_name, code);
    CloseFileList(streams);
    if (!IsLoader(function_name))
        for (const std::u16string& name : written)
            DeleteSavedFile(name);
    written.clear();
    for (Record* symbol : symbols)
        if (IsRecordOfType(T_FIGURINE, symbol)) RecSetString(symbol, A_FIGURINE_NOM, u"");
    symbols.clear();
}

} // namespace vesk
