// The input is a whole parameter file, read into the open engine's settings as
// FOpenVesk reads it. A file that reads is saved, read again and saved again, twice:
// every read must succeed and the last two saves must write the same bytes (the first
// save leaves out a style without a word, whose reread takes the default). One such file
// in eight (by its bytes, so that a run replays alike) is instead opened through
// FOpenVesk itself, which also opens the log files and loads the symbols it names,
// and goes round through whole opens. After every input the engine must still
// create a node and find it.
#include "display/colour_table.h"
#include "display/font_table.h"
#include "engine_session.h"
#include "files/text/parameter_file.h"
#include "files/text/text_file.h"
#include "fuzz_support.h"
#include "graph/open/engine_defaults.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "store/error_files.h"
#include "vesk/vesk.h"

#include <cstdint>
#include <string>

namespace {

std::u16string Name(const std::filesystem::path& path) {
    return vesk::text::FromUtf8(path.string());
}

// Every setting back to what a fresh process has, so that no input leaves
// anything to the next (some settings outlive an engine close).
void ResetSettings() {
    vesk::ResetErrorReporting();
    vesk::ResetAllEngineDefaults();
    vesk::ResetColorTable();
    vesk::ResetFontTable();
    vesk::SetParameterFileName(u"");
    vesk::TakePendingDefaultSymbols();
}

bool InScratch(const std::u16string& logName) {
    return logName == u"stdout" ||
           (!logName.empty() && logName[0] != u'/' && !vesk::text::HasParentReference(logName));
}

// Reads the file into the settings as the open does; false when it does not follow its
// grammar (nothing applied then).
bool Read(const std::u16string& name) {
    vesk::TextFile* file = vesk::ReadTextFile(name, vesk::kMaxParameterFileBytes);
    if (file == nullptr) vesk::fuzz::Fail("a parameter file in scratch cannot be opened");
    vesk::SetParameterFileStream(file, name);
    const bool parsed = vesk::ParseParameterFile() == 0;
    vesk::SetParameterFileStream(nullptr, {});
    vesk::CloseTextFile(file);
    return parsed;
}

// The engine opens the log files a parameter file names wherever they are; an
// input naming one outside the scratch folder is left out.
bool LogsStayInScratch() {
    return InScratch(vesk::GetErrorFileName()) && InScratch(vesk::GetJournalFileName());
}

constexpr const char* kSaves[] = {"first.par", "second.par", "third.par"};

// Saves, then twice reads the saved file into fresh settings and saves again: the last two
// saves alike.
void CheckSavedFileReads(const std::filesystem::path& scratch) {
    FSaveParameterFile(Name(scratch / kSaves[0]).c_str());
    for (int i = 1; i < 3; ++i) {
        ResetSettings();
        if (!Read(Name(scratch / kSaves[i - 1])))
            vesk::fuzz::Fail("a saved parameter file does not read again");
        FSaveParameterFile(Name(scratch / kSaves[i]).c_str());
    }
    if (vesk::fuzz::ReadFile(scratch / kSaves[1]) != vesk::fuzz::ReadFile(scratch / kSaves[2]))
        vesk::fuzz::Fail("saving a saved parameter file again changes it");
}

// As above through whole opens, the engine closed before and after.
void CheckOpenedFileOpens(const std::filesystem::path& scratch, const std::u16string& input) {
    FCloseVesk();
    ResetSettings();
    if (FOpenVesk(input.c_str()) != VESK_VERSION) return;
    FSaveParameterFile(Name(scratch / kSaves[0]).c_str());
    FCloseVesk();
    for (int i = 1; i < 3; ++i) {
        if (FOpenVesk(Name(scratch / kSaves[i - 1]).c_str()) != VESK_VERSION)
            vesk::fuzz::Fail("a saved parameter file does not open again");
        FSaveParameterFile(Name(scratch / kSaves[i]).c_str());
        FCloseVesk();
    }
    if (vesk::fuzz::ReadFile(scratch / kSaves[1]) != vesk::fuzz::ReadFile(scratch / kSaves[2]))
        vesk::fuzz::Fail("saving a saved parameter file again changes it");
}

// Picks the inputs that go through whole opens: a function of the bytes alone.
bool OpensWhole(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return (hash & 7u) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::EngineSession& session = vesk::fuzz::EngineSession::Get();
    const std::filesystem::path& scratch = vesk::fuzz::Scratch();
    ResetSettings();
    vesk::fuzz::WriteFile(scratch / "input.par", {data, size});
    const std::u16string input = Name(scratch / "input.par");
    if (Read(input) && LogsStayInScratch()) {
        if (OpensWhole(data, size)) {
            CheckOpenedFileOpens(scratch, input);
            ResetSettings();
            session.Restart();
        } else {
            CheckSavedFileReads(scratch);
        }
    }
    ResetSettings();
    session.EndInput();
    return 0;
}
