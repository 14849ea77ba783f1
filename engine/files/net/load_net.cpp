// FLoadNet: a saved set read back, the net file first, then the dependency and property files
// that name its objects.
#include <algorithm>
#include <cstdarg>
#include <string>
#include <vector>

#include "files/net/net_readers.h"
#include "files/net/net_writers.h"
#include "files/symbols/cgm_reader.h"
#include "files/text/journal_pause.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "graph/open/symbols_default.h"
#include "store/call_frame.h"
#include "store/error_report.h"
#include "store/file_abort.h"
#include "store/object_state.h"
#include "store/store.h"
#include "store/type_list.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {

namespace {

// Filled by ReadLoadOptions before the export proper begins. netGiven tells FNet passed with a
// null value from FNet left out, which read.net alone cannot show.
struct LoadOptions {
    NetReadOptions read;
    bool netGiven = false;
    // The files in the order the options asked for them.
    std::vector<const char16_t*> extensions;
    std::vector<JournalArg> journal;
};

// Keeps each extension once, comparing the text and not the pointers: FTopology and FDrawings both
// ask for .RES, which is then opened and read a single time. Only the pointer is stored, so
// callers pass literals.
void AddFile(LoadOptions& o, const char16_t* extension) {
    for (const char16_t* e : o.extensions)
        if (std::u16string_view(e) == extension) return;
    o.extensions.push_back(extension);
}

// Walks the zero-ended option list. The code decides whether a value follows and of what type, so
// an option that carries one must take it here with exactly that type; otherwise the value would
// be read as the next code and the rest of the list would shift.
LoadOptions ReadLoadOptions(va_list args) {
    LoadOptions o;
    for (int code = va_arg(args, int); code != 0; code = va_arg(args, int)) {
        o.journal.push_back(JournalInt(code));
        switch (code) {
        case FTopology:
            o.read.topology = true;
            AddFile(o, u".RES");
            break;
        case FDrawings:
            o.read.drawings = true;
            AddFile(o, u".RES");
            break;
        case FRerouters:
            o.read.rerouters = true;
            AddFile(o, u".RES");
            break;
        // Sets no flag in read, unlike the other file options: asking for the .DEP file is the
        // whole of its effect here.
        case FDependency:
            AddFile(o, u".DEP");
            break;
        case FPropertyValues:
            o.read.propertyValues = true;
            AddFile(o, u".VAR");
            break;
        case kLabelsOption:
            o.read.labels = true;
            AddFile(o, u".VAR");
            break;
        case FNet:
            o.read.net = va_arg(args, void*);
            o.netGiven = true;
            o.journal.push_back(JournalObject(o.read.net));
            break;
        case FSpace:
            o.read.space = va_arg(args, void*);
            o.journal.push_back(JournalObject(o.read.space));
            break;
        case FKeyType: // ignored, with its value
            o.journal.push_back(JournalInt(va_arg(args, int)));
            break;
        case kCallerNameOption:
            o.journal.push_back(JournalString(va_arg(args, const char16_t*)));
            break;
        default:
            break;
        }
    }
    // The zero that ended the caller's list is journaled too, so the journaled arguments have the
    // same shape as the call.
    o.journal.push_back(JournalInt(0));
    return o;
}

// Changes the ASCII capitals only, which is enough for the extensions used here: .RES becomes
// .res, for the second try at opening a file.
std::u16string Lower(std::u16string_view extension) {
    std::u16string lower(extension);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return lower;
}

} // namespace

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FLoadNet(const FChar* name, ...) {
    va_list args;
    va_start(args, name);
    // The variable arguments can only be walked in this function, so they are turned into options
    // before the lambda, which then works on the result by reference.
    LoadOptions options = ReadLoadOptions(args);
    va_end(args);
    return RunExport<void*>(u"FLoadNet", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        const std::u16string_view base = name != nullptr ? name : u"";
        std::vector<JournalArg> journal{JournalString(name)};
        journal.insert(journal.end(), options.journal.begin(), options.journal.end());
        f.Journal(journal);
        if (!IsEngineOpen()) return nullptr;

        // Kept because the load works on the current net: FNet makes the given net current, and
        // the net file reader does the same with a net it creates.
        Record* remembered = GetCurrentNet();
        NetReadOptions& read = options.read;
        if (options.netGiven) {
            // A bad net ends the call before anything is opened or made current, so there is
            // nothing to undo on this path.
            if (!IsRecordOfType(T_RESEAU, read.net) || IsObjectAbsent(read.net)) {
                f.Check(false, FERR_NO_SUCH_NETWORK);
                return nullptr;
            }
            if (read.net != remembered) FSetCurrentNet(read.net);
        }
        if (read.space != nullptr &&
            (!IsRecordOfType(T_ESPACE, read.space) || IsObjectAbsent(read.space))) {
            // A bad space is reported but does not stop the load. With the pointer cleared, the
            // reader still parses the space block without applying it, and the zoom step at the
            // end is skipped.
            f.Check(false, FERR_NO_SUCH_SPACE);
            read.space = nullptr;
        }
        // Restored before an error is reported: the call would clear it.
        const auto restore = [&] {
            if (remembered != nullptr && GetCurrentNet() != remembered &&
                IsRecordOfType(T_RESEAU, remembered) && !IsObjectAbsent(remembered))
                FSetCurrentNet(remembered);
        };

        SavedFileStreams files;
        SavedFileNames names;
        std::vector<Record*> symbols;
        std::vector<std::pair<const char16_t*, TextFile*>> opened;
        // Every file asked for is opened before any is read, so a missing one stops the load
        // before it has made a single object. The upper-case extension is tried first, then the
        // lower-case one.
        for (const char16_t* extension : options.extensions) {
            std::u16string buffer;
            TextFile* file = OpenNetFile(buffer, base, extension, kTextFileRead, &names, &files);
            if (file == nullptr) {
                const std::u16string lower = Lower(extension);
                file = OpenNetFile(buffer, base, lower.c_str(), kTextFileRead, &names, &files);
            }
            if (file == nullptr) {
                // A missing file of the set loads nothing, checks or not.
                restore();
                AbortFileOperation(u"FLoadNet", FERR_IO, files, names, symbols);
                return nullptr;
            }
            // The extension kept is the upper-case one from the options even when the lower-case
            // file was opened, so the comparisons below need only one spelling.
            opened.emplace_back(extension, file);
        }

        Record* loaded = nullptr;
        bool readNetFile = false;
        {
            const JournalPause pause;
            // The pictures first, whatever the options: the net file names them.
            std::u16string buffer;
            TextFile* cgm = OpenNetFile(buffer, base, u".CGM", kTextFileRead, &names, &files);
            // A set without a picture file is accepted, unlike the files the options ask for.
            if (cgm == nullptr)
                cgm = OpenNetFile(buffer, base, u".cgm", kTextFileRead, &names, &files);
            if (cgm != nullptr) {
                // Marks where the symbol list stood before parsing, so that SymbolsSince can tell
                // what the parser added.
                Record* newest = RecFirstOfType(T_FIGURINE);
                CgmRead pictures;
                const int failed = ParseCgmFile(*cgm, pictures);
                // Done before the failure test, so that the abort also receives the symbols of a
                // half-read file. Those the parser lists as new subsymbols are left out, and so
                // they are not unnamed at the end either.
                for (Record* s : SymbolsSince(newest)) {
                    const bool library =
                        std::find(pictures.newSubsymbols.begin(), pictures.newSubsymbols.end(),
                                  s) != pictures.newSubsymbols.end();
                    if (!library) symbols.push_back(s);
                }
                if (failed != 0) {
                    const std::u16string location =
                        FormatLoadErrorLocation(u"FLoadNet", base, u".CGM", pictures.line);
                    restore();
                    AbortFileOperation(location, FERR_SAVE_FILES, files, names, symbols);
                    return nullptr;
                }
                for (Record* s : pictures.newSubsymbols)
                    if (IsRecordOfType(T_FIGURINE, s)) LoadSymbolContents(s);
            }
            // The net file first: the others name its objects.
            for (const char16_t* wanted : {u".RES", u".DEP", u".VAR"}) {
                for (const auto& [extension, file] : opened) {
                    if (std::u16string_view(extension) != wanted) continue;
                    // The parser overwrites this with the line it reached, which goes into the
                    // error location.
                    long line = 1;
                    const bool netFile = std::u16string_view(extension) == u".RES";
                    const int failed = netFile ? ReadNetFile(*file, read, line)
                                               : ReadDependencyFile(*file, read, line);
                    if (netFile) {
                        readNetFile = true;
                        // Taken at once, while the net just read is still current; restore may put
                        // another one back.
                        loaded = GetCurrentNet();
                    }
                    if (failed != 0) {
                        // Reported with its file and line even with checks off: a load that
                        // stopped half-way never passes for a good one.
                        const std::u16string location =
                            FormatLoadErrorLocation(u"FLoadNet", base, extension, line);
                        restore();
                        AbortFileOperation(location, FERR_SAVE_FILES, files, names, symbols);
                        return nullptr;
                    }
                }
            }
        }
        // Must come before restore. With only FDependency and FNet given, no net file is read and
        // the result is the given net, which is current at this point.
        void* result = readNetFile ? loaded : GetCurrentNet();
        restore();
        // The pictures read become private to what draws them again.
        UnnamePictures(symbols);
        // The label scaling read already holds the label zoom it was saved with.
        if (read.space != nullptr && IsRecordOfType(T_ESPACE, read.space) &&
            !IsObjectAbsent(read.space))
            RecSetDouble(static_cast<Record*>(read.space), A_ESPACE_ZOOMP, 1.0);
        CloseFileList(files);
        return result;
    });
}
