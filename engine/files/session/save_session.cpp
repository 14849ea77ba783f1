// FSaveSession: every net, the context and the user's legends under one base name. The six
// files (the nets' private pictures in the sixth) are written aside together and replace the old
// ones only when every part of the session was written.
#include <cstdarg>
#include <string>
#include <vector>

#include "files/context/context_save.h"
#include "files/net/net_writers.h"
#include "files/symbols/cgm_writer.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "graph/open/predefined.h"
#include "store/call_frame.h"
#include "store/error_report.h"
#include "store/file_abort.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

using namespace vesk;

extern "C" VESK_API void FSaveSession(const FChar* name, ...) {
    int keyType = kKeyTypeName;
    std::vector<JournalArg> journal{JournalString(name)};
    va_list args;
    va_start(args, name);
    for (int code = va_arg(args, int); code != 0; code = va_arg(args, int)) {
        journal.push_back(JournalInt(code));
        if (code == FKeyType) {
            keyType = va_arg(args, int) == kKeyTypeNumber ? kKeyTypeNumber : kKeyTypeName;
            journal.push_back(JournalInt(keyType));
        }
    }
    va_end(args);
    journal.push_back(JournalInt(0));
    RunExport(u"FSaveSession", [&](CallFrame& f) {
        if (!f.Enter()) return;
        const std::u16string_view base = name != nullptr ? name : u"";
        f.Check(base.size() <= kMaxSavedNameLength, FERR_IO);
        if (f.Rejected()) return;
        f.Journal(journal);
        if (!IsEngineOpen()) return;

        SavedFileStreams files;
        SavedFileNames names;
        std::vector<Record*> symbols;
        // Held open: the nets and legends append to the new files, not to the old ones.
        TextFile* opened[6] = {};
        constexpr const char16_t* kFiles[] = {u".RES", u".DEP", u".VAR", u".LEG", u".CGM", u".CTX"};
        for (std::size_t i = 0; i < std::size(kFiles); ++i) {
            std::u16string buffer;
            opened[i] = OpenNetFile(buffer, base, kFiles[i], kTextFileWrite, &names, &files);
            if (opened[i] == nullptr) {
                AbortFileOperation(u"FSaveSession", FERR_IO, files, names, symbols);
                return;
            }
        }
        TextFile* pictureFile = opened[4];
        TextFile* context = opened[5];
        SessionPictures pictures;
        const auto failed = [&] {
            if (FErrorCode == 0) return false;
            // Reported already by the part that failed; the set is dropped whole.
            names.clear();
            for (TextFile* file : files)
                DiscardTextFile(file);
            files.clear();
            return true;
        };
        for (Record* net : LiveRecordsOldestFirst(T_RESEAU)) {
            FSaveNet(net, name, FCallerName, u"FSaveSession", FTopology, FRerouters, FDrawings,
                     FDependency, FPropertyValues, FLabels, FKeyType, keyType, 0);
            if (failed()) return;
        }
        // Every picture under the name its net file gives it, none left from an older save.
        const std::size_t slash = base.find_last_of(u'/');
        WriteCgmFile(nullptr, pictures.Pictures(),
                     slash == base.npos ? base : base.substr(slash + 1), *pictureFile, 0.0, 0.0);
        // The context goes with the set, so that it too stays as it was when a part fails.
        NetOut out(context, keyType);
        const bool keyed = WriteContext(out, GetArgumentChecking() != 0) && !out.Unreadable();
        const int refused = !keyed            ? FERR_NO_IDENTIFIER
                            : out.BadNumber() ? FERR_SAVE_FILES
                            : !out.Flush()    ? FERR_IO
                                              : 0;
        if (refused != 0) {
            AbortFileOperation(u"FSaveSession", refused, files, names, symbols);
            return;
        }
        Record* contextLegend = GetDefaultLegend();
        for (Record* legend : LiveRecordsOldestFirst(T_LEGENDE)) {
            if (legend == contextLegend) continue;
            FSaveLegend(legend, name, FCallerName, u"FSaveSession", FKeyType, keyType, 0);
            if (failed()) return;
        }
        names.clear();
        if (!CommitFileList(files)) SetEngineError(u"FSaveSession", FERR_IO);
    });
}
