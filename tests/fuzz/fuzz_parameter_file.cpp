// The input is a whole parameter file, opened through FOpenVesk. A file that
// opens is saved, opened again and saved again: the second open must succeed
// and both saves must write the same bytes. After every input the engine,
// opened without a file, must still create a node and find it.
#include "display/colour_table.h"
#include "display/font_table.h"
#include "engine_probe.h"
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

// The engine opens the log files a parameter file names wherever they are; an
// input naming one outside the scratch folder is left out.
bool LogsStayInScratch(const std::u16string& name) {
    vesk::TextFile* file = vesk::OpenTextFile(name, vesk::kTextFileRead);
    if (file == nullptr) vesk::fuzz::Fail("the input file cannot be opened");
    vesk::SetParameterFileStream(file, name);
    const bool parsed = vesk::ParseParameterFile() == 0;
    vesk::SetParameterFileStream(nullptr, {});
    vesk::CloseTextFile(file);
    const bool inside =
        !parsed || (InScratch(vesk::GetErrorFileName()) && InScratch(vesk::GetJournalFileName()));
    ResetSettings();
    return inside;
}

void CheckRoundTrip(const std::filesystem::path& scratch) {
    const std::u16string first = Name(scratch / "first.par");
    const std::u16string second = Name(scratch / "second.par");
    FSaveParameterFile(first.c_str());
    FCloseVesk();
    if (FOpenVesk(first.c_str()) != VESK_VERSION)
        vesk::fuzz::Fail("a saved parameter file does not open again");
    FSaveParameterFile(second.c_str());
    FCloseVesk();
    if (vesk::fuzz::ReadFile(scratch / "first.par") != vesk::fuzz::ReadFile(scratch / "second.par"))
        vesk::fuzz::Fail("saving a saved parameter file again changes it");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& scratch = vesk::fuzz::Scratch();
    ResetSettings();
    vesk::fuzz::WriteFile(scratch / "input.par", {data, size});
    const std::u16string input = Name(scratch / "input.par");
    if (!LogsStayInScratch(input)) return 0;
    if (FOpenVesk(input.c_str()) == VESK_VERSION) CheckRoundTrip(scratch);
    vesk::fuzz::CheckEngineStillWorks();
    return 0;
}
