#include "store/file_abort.h"

#include "files/text/text_file.h"
#include "store/error_report.h"
#include "store/record_attribute.h"
#include "store/registry.h"

namespace vesk {

void CloseFileList(SavedFileStreams& streams) {
    for (TextFile* stream : streams)
        CloseTextFile(stream);
    streams.clear();
}

void AbortFileOperation(std::u16string_view function_name, int code, SavedFileStreams& streams,
                        SavedFileNames& written, std::vector<Record*>& symbols) {
    SetEngineError(function_name, code);
    // A save's files were written aside: dropping them leaves the files of the last good save
    // as they were, and no file of a set half-written. Nothing is deleted by name, since a
    // file of that name is the previous one.
    for (TextFile* stream : streams)
        DiscardTextFile(stream);
    streams.clear();
    written.clear();
    for (Record* symbol : symbols)
        if (IsRecordOfType(T_FIGURINE, symbol)) RecSetString(symbol, A_FIGURINE_NOM, u"");
    symbols.clear();
}

} // namespace vesk
