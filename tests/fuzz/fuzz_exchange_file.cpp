// The input is an exchange file, imported with ';' between fields and '#' before comments into
// an engine with a current net; user records go to a procedure that reads every field. After
// every input the engine must still create a node and find it.
#include "engine_session.h"
#include "fuzz_support.h"
#include "platform/text/utf.h"
#include "vesk/vesk.h"

#include <cstdint>
#include <string>

namespace {

std::size_t g_units = 0;

void ReadUserRecord(const FChar** fields, int count) {
    for (int i = 0; i < count; ++i)
        for (const FChar* f = fields[i]; *f != 0; ++f)
            ++g_units;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::EngineSession& session = vesk::fuzz::EngineSession::Get();
    const std::filesystem::path& scratch = vesk::fuzz::Scratch();
    vesk::fuzz::WriteFile(scratch / "import.txt", std::span<const std::uint8_t>(data, size));
    FSetVeskDefault(1074, 0, 0);
    FSetCurrentNet(FCreateNet(FObjectName, u"main", 0));
    const std::u16string name = vesk::text::FromUtf8((scratch / "import.txt").string());
    FLoadExchangeFile(name.c_str(), u';', u'#', ReadUserRecord);
    session.EndInput();
    return 0;
}
