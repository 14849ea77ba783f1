// The input is a symbol file, loaded by name as "a" and, for every reference to "b", as "b"
// too (the same text), so that the files also name each other. The load must end with a
// symbol; after the engine closes no record is left, and the engine, opened again, still
// creates a node and finds it.
#include "engine_probe.h"
#include "files/symbols/cgm_reader.h"
#include "fuzz_support.h"
#include "graph/open/symbols_default.h"
#include "store/registry.h"
#include "vesk/vesk.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& scratch = vesk::fuzz::Scratch();
    vesk::fuzz::WriteFile(scratch / "a.CGM", {data, size});
    vesk::fuzz::WriteFile(scratch / "b.cgm", {data, size});
    if (FOpenVesk(nullptr) != VESK_VERSION) vesk::fuzz::Fail("the engine does not open");
    if (vesk::LoadSymbol(u"a") == nullptr) vesk::fuzz::Fail("loading gave no symbol");
    if (vesk::LoadSymbol(u"a") != vesk::LoadSymbol(u"a")) vesk::fuzz::Fail("a symbol loaded twice");
    FCloseVesk();
    if (vesk::GetStoreMemory().live_records != 0) vesk::fuzz::Fail("records left after close");
    vesk::fuzz::CheckEngineStillWorks();
    return 0;
}
