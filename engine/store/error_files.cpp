#include "store/error_files.h"

#include "files/text/text_file.h"
#include "platform/text/utf.h"
#include "store/error_report.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

#include <cstdio>
#include <vector>

namespace vesk {
namespace {

struct ErrorFiles {
    std::u16string errorName{kDefaultLogFileName};
    std::u16string journalName{kDefaultLogFileName};
    TextFilePtr error;
    TextFilePtr journal; // null when the journal shares the error stream
    bool journalShared = false;
};

// Never destroyed: the journal goes on to the end, through a close made by an exit handler
// that runs after the statics made since it was registered are gone.
ErrorFiles& State() {
    static ErrorFiles& files = *new ErrorFiles;
    return files;
}

// The parameter file is the user's own configuration: a log may go wherever it
// says. Only an empty name falls back to the default.
std::u16string_view UsableName(std::u16string_view name) {
    return name.empty() ? kDefaultLogFileName : name;
}

// Opens a log, noting what the user should hear of it: a file another engine holds (this one
// then writes a name of its own), or one that is no file to write to.
TextFile* OpenNoting(std::u16string_view name, std::vector<std::u16string>& notes) {
    LogOpening opening;
    TextFile* file = OpenLogFile(name, &opening);
    if (opening.notAFile) {
        notes.push_back(std::u16string(name) +
                        u" is neither a regular file nor a character device: nothing is written "
                        u"to it");
        FErrorCode = FERR_CANNOT_OPEN_FILE;
    } else if (file != nullptr && opening.name != name) {
        notes.push_back(std::u16string(name) + u" is written by another engine: this one writes " +
                        opening.name);
    }
    return file;
}

// The notes go to the error file as message lines, or to standard error when there is none.
void Tell(TextFile* error, const std::vector<std::u16string>& notes) {
    for (const std::u16string& note : notes) {
        if (error != nullptr)
            WriteText(*error, FormatErrorLine(note, FERR_MESSAGE));
        else
            std::fprintf(stderr, "vesk: %s\n", text::ToUtf8(note).c_str());
    }
}

} // namespace

void SetErrorFileName(std::u16string_view name) {
    State().errorName = name;
}
void SetJournalFileName(std::u16string_view name) {
    State().journalName = name;
}
const std::u16string& GetErrorFileName() {
    return State().errorName;
}
const std::u16string& GetJournalFileName() {
    return State().journalName;
}

void OpenErrorStreams() {
    CloseErrorStreams();
    ErrorFiles& s = State();
    s.errorName = UsableName(s.errorName);
    s.journalName = UsableName(s.journalName);
    std::vector<std::u16string> notes;
    if (s.errorName != kNoLogFileName) s.error.reset(OpenNoting(s.errorName, notes));
    if (s.journalName == s.errorName)
        s.journalShared = s.journalName != kNoLogFileName;
    else if (s.journalName != kNoLogFileName)
        s.journal.reset(OpenNoting(s.journalName, notes));
    Tell(s.error.get(), notes);
}

void CloseErrorStreams() {
    ErrorFiles& s = State();
    s.journal.reset();
    s.error.reset();
    s.journalShared = false;
}

void ResetErrorReporting() {
    CloseErrorStreams();
    ErrorFiles& s = State();
    s.errorName = kDefaultLogFileName;
    s.journalName = kDefaultLogFileName;
    FErrorCode = 0;
}

TextFile* ErrorStream() {
    return State().error.get();
}

TextFile* JournalStream() {
    const ErrorFiles& s = State();
    return s.journalShared ? s.error.get() : s.journal.get();
}

} // namespace vesk
