// The input is an exchange file, imported with ';' between fields and '#' before comments into
// an engine with a current net; user records go to a procedure that reads every field. After
// every input the engine must still create a node and find it. The bytes are read where they
// lie, as the import reads a file's.
#include "engine_session.h"
#include "files/exchange/exchange_import.h"
#include "vesk/vesk.h"

#include <cstdint>
#include <string_view>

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
    FSetVeskDefault(1074, 0, 0);
    FSetCurrentNet(FCreateNet(FObjectName, u"main", 0));
    vesk::LoadExchangeBytes(std::string_view(reinterpret_cast<const char*>(data), size), u';', u'#',
                            ReadUserRecord);
    session.EndInput();
    return 0;
}
