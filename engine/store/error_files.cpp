#include "store/error_files.h"

#include "files/text/text_file.h"
#include "vesk/vesk.h"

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
    if (s.errorName != kNoLogFileName) s.error.reset(OpenLogFile(s.errorName));
    if (s.journalName == kNoLogFileName) return;
    if (s.journalName == s.errorName) {
        s.journalShared = true;
    } else {
        s.journal.reset(OpenLogFile(s.journalName));
    }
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
