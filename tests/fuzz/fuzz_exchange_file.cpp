// The input is an exchange file, imported with ';' between fields and '#' before comments into
// an engine with a current net; user records go to a procedure that reads every field. After
// every input the engine, opened again, must still create a node and find it.
#include "engine_probe.h"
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
    const std::filesystem::path& scratch = vesk::fuzz::Scratch();
    vesk::fuzz::WriteFile(scratch / "import.txt", std::span<const std::uint8_t>(data, size));
    if (FOpenVesk(nullptr) != VESK_VERSION) vesk::fuzz::Fail("the engine does not open");
    FSetVeskDefault(1074, 0, 0);
    FSetCurrentNet(FCreateNet(FObjectName, u"main", 0));
    const std::u16string name = vesk::text::FromUtf8((scratch / "import.txt").string());
    FLoadExchangeFile(name.c_str(), u';', u'#', ReadUserRecord);
    vesk::fuzz::CheckEngineStillWorks();
    return 0;
}
