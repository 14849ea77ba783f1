// The input is a DXF plan, read into a new symbol whose bounds are then worked out. The reader
// must keep the store sound and within a small multiple of the input's size; the engine must
// then still create a node and find it, and closing it, now and then, must leave no record.
#include "engine_session.h"
#include "files/dxf/dxf_reader.h"
#include "fuzz_support.h"
#include "graph/drawings/symbol_bounds.h"
#include "platform/text/utf.h"
#include "store/constructors.h"
#include "store/registry.h"
#include "vesk/vesk.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::EngineSession& session = vesk::fuzz::EngineSession::Get();
    const std::filesystem::path& scratch = vesk::fuzz::Scratch();
    vesk::fuzz::WriteFile(scratch / "a.dxf", {data, size});
    const std::size_t before = vesk::GetStoreMemory().slab_bytes;
    vesk::Record* symbol = vesk::RecCreateFIGURINE();
    const int result =
        vesk::ReadDxfFile(vesk::text::FromUtf8((scratch / "a.dxf").string()), symbol);
    if (result != 0 && result != 2) vesk::fuzz::Fail("a written file was not read");
    // Slabs come in steps; past the first ones the records stay within a small multiple of the
    // bytes that made them.
    constexpr std::size_t kSlack = 1 << 20;
    if (vesk::GetStoreMemory().slab_bytes > before + kSlack + 64 * size)
        vesk::fuzz::Fail("the records outgrow the file");
    vesk::ComputeSymbolBounds(nullptr, symbol);
    session.EndInput();
    return 0;
}
