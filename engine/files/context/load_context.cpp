// FLoadContext: a context file of the engine file folder read into the engine.
#include <string>
#include <vector>

#include "files/context/context_reader.h"
#include "files/net/net_writers.h"
#include "files/text/journal_pause.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "store/call_frame.h"
#include "store/file_abort.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

using namespace vesk;

// Loads one context file. The name is checked and journaled first, the file is opened and read,
// and any failure after that goes through AbortFileOperation with the streams and names gathered
// so far.
extern "C" VESK_API int FLoadContext(const FChar* name) {
    return RunExport<int>(u"FLoadContext", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        // A null name becomes an empty one for the length check and the two opens, while the
        // journal gets the pointer as it came.
        const std::u16string_view base = name != nullptr ? name : u"";
        f.Check(base.size() <= kMaxSavedNameLength, FERR_FILE_NAME_TOO_LONG);
        if (f.Rejected()) return 0;
        f.Journal({JournalString(name)});
        if (!IsEngineOpen()) return 0;
        SavedFileStreams files;
        SavedFileNames names;
        std::vector<Record*> symbols;
        std::u16string buffer;
        // The upper-case extension is tried first and the lower-case one only when that gives
        // null, which matters on file systems that tell case apart.
        TextFile* file = OpenNetFile(buffer, base, u".CTX", kTextFileRead, &names, &files);
        if (file == nullptr)
            file = OpenNetFile(buffer, base, u".ctx", kTextFileRead, &names, &files);
        if (file == nullptr) {
            AbortFileOperation(u"FLoadContext", FERR_IO, files, names, symbols);
            return 0;
        }
        long line = 1;
        int failed = 0;
        {
            // The pause lives only in this block, so it ends once the reader returns, before an
            // error is reported or the files are closed.
            const JournalPause pause;
            failed = ReadContextFile(*file, line);
        }
        if (failed != 0) {
            // Reported with its line even with checks off: a half-read context never passes.
            const std::u16string location =
                FormatLoadErrorLocation(u"FLoadContext", base, u".CTX", line);
            AbortFileOperation(location, FERR_SAVE_FILES, files, names, symbols);
            return 0;
        }
        CloseFileList(files);
        return 0;
    });
}
