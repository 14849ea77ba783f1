// FLoadSession: a session's context, nets, dependencies, property values and legends read back,
// each file with its own reader and line counter.
#include <cstdarg>
#include <string>
#include <vector>

#include "files/context/context_reader.h"
#include "files/legend/legend_file.h"
#include "files/net/net_readers.h"
#include "files/net/net_writers.h"
#include "files/text/journal_pause.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "store/call_frame.h"
#include "store/file_abort.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {

namespace {

// Option of FLoadSession: the net the nets load into.
constexpr int kIntoNetOption = 1138;

// The order is used twice: files are opened by this index, and the switch in the read loop picks
// the reader by it. A change here needs the same change in the cases and in the test for 1 to 3.
constexpr const char16_t* kSessionFiles[] = {u".CTX", u".RES", u".DEP", u".VAR", u".LEG"};

// Changes ASCII letters only: ".RES" becomes ".res".
std::u16string Lower(std::u16string_view extension) {
    std::u16string lower(extension);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return lower;
}

bool IsLiveNet(Record* net) {
    return net != nullptr && IsRecordOfType(T_RESEAU, net) && !IsObjectAbsent(net);
}

} // namespace

} // namespace vesk

using namespace vesk;

// Opens the whole set, then reads pictures, context, net, dependencies, property values and
// legends in that order. A reader that fails stops the load, and the net that was current before
// is made current again.
extern "C" VESK_API void FLoadSession(const FChar* name, ...) {
    void* into = nullptr;
    bool intoGiven = false;
    std::vector<JournalArg> journal{JournalString(name)};
    va_list args;
    va_start(args, name);
    // The list ends with 0. A code other than kIntoNetOption is taken as standing alone, so the
    // next argument is read as a code again.
    for (int code = va_arg(args, int); code != 0; code = va_arg(args, int)) {
        journal.push_back(JournalInt(code));
        if (code == kIntoNetOption) {
            into = va_arg(args, void*);
            // Kept apart from into, because a null net that was passed is an error while a missing
            // option is not.
            intoGiven = true;
            journal.push_back(JournalObject(into));
        }
    }
    va_end(args);
    journal.push_back(JournalInt(0));
    RunExport(u"FLoadSession", [&](CallFrame& f) {
        if (!f.Enter()) return;
        const std::u16string_view base = name != nullptr ? name : u"";
        f.Check(base.size() <= kMaxSavedNameLength, FERR_IO);
        if (f.Rejected()) return;
        f.Journal(journal);
        if (!IsEngineOpen()) return;
        // Taken before anything can change the current net, so that restore can go back to it.
        Record* remembered = GetCurrentNet();
        if (intoGiven && !IsLiveNet(static_cast<Record*>(into))) {
            f.Check(false, FERR_NO_SUCH_NETWORK);
            return;
        }

        SavedFileStreams files;
        SavedFileNames names;
        std::vector<Record*> symbols;
        TextFile* opened[std::size(kSessionFiles)] = {};
        // Every file of the set is there before anything is read.
        for (std::size_t i = 0; i < std::size(kSessionFiles); ++i) {
            std::u16string buffer;
            opened[i] = OpenNetFile(buffer, base, kSessionFiles[i], kTextFileRead, &names, &files);
            if (opened[i] == nullptr) {
                // Second try for file systems that tell upper from lower case.
                const std::u16string lower = Lower(kSessionFiles[i]);
                opened[i] = OpenNetFile(buffer, base, lower.c_str(), kTextFileRead, &names, &files);
            }
            if (opened[i] == nullptr) {
                // The files opened so far are in the list, so the abort is given them too.
                AbortFileOperation(u"FLoadSession", FERR_IO, files, names, symbols);
                return;
            }
        }
        const auto restore = [&] {
            // The liveness test comes first, so a net that is gone is not made current, and the
            // comparison spares a needless switch.
            if (IsLiveNet(remembered) && GetCurrentNet() != remembered) FSetCurrentNet(remembered);
        };
        NetReadOptions read;
        read.topology = read.drawings = read.rerouters = true;
        read.propertyValues = read.labels = true;
        if (intoGiven) {
            const JournalPause pause;
            // The target has to be current as well as named in read.net before the files are read.
            if (into != remembered) FSetCurrentNet(into);
            read.net = into;
        }
        // The pictures first, when the set has them: the net and dependency files name them.
        {
            const JournalPause pause;
            // The symbols read are gathered in symbols, which the abort calls below need as well
            // as UnnamePictures at the end.
            if (int line = 1; ReadSetPictures(base, names, files, symbols, line) != 0) {
                const std::u16string location =
                    FormatLoadErrorLocation(u"FLoadSession", base, u".CGM", line);
                restore();
                AbortFileOperation(location, FERR_SAVE_FILES, files, names, symbols);
                return;
            }
        }
        for (std::size_t i = 0; i < std::size(kSessionFiles); ++i) {
            // Starts again for each file, so the error location gives a line of the file that
            // failed.
            long line = 1;
            int failed = 0;
            const JournalPause pause;
            switch (i) {
            case 0:
                failed = ReadContextFile(*opened[i], line);
                break;
            case 1:
                failed = ReadNetFile(*opened[i], read, line);
                break;
            case 2:
            // The .DEP and .VAR files share one reader.
            case 3:
                failed = ReadDependencyFile(*opened[i], read, line);
                break;
            default: {
                Record* last = nullptr;
                failed = ReadLegendFile(*opened[i], line, last);
                break;
            }
            }
            // The context file (0) may change the current net without being undone here; after
            // files 1 to 3 the remembered net is put back before the next one is read.
            if (i >= 1 && i <= 3) restore();
            if (failed != 0) {
                // Nothing is deleted and what was read stays.
                const std::u16string location =
                    FormatLoadErrorLocation(u"FLoadSession", base, kSessionFiles[i], line);
                restore();
                AbortFileOperation(location, FERR_SAVE_FILES, files, names, symbols);
                return;
            }
        }
        restore();
        // The pictures read become private to what draws them again.
        UnnamePictures(symbols);
        CloseFileList(files);
    });
}
