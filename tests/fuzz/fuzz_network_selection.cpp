// The input is a stored schema's selection text as the network provider reads it back on a
// refresh: only positive element ids come out, and writing them reads back the same.
#include "fuzz_support.h"
#include "spatial/plugin/network_provider.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto part = vesk::plugin::ParseNetworkPart(text);
    for (const auto* ids : {&part.junctions, &part.edges})
        for (std::int32_t id : *ids)
            if (id <= 0) vesk::fuzz::Fail("an element id that is not one");
    const auto again = vesk::plugin::ParseNetworkPart(vesk::plugin::FormatNetworkPart(part));
    if (again.junctions != part.junctions || again.edges != part.edges)
        vesk::fuzz::Fail("written ids do not read back");
    return 0;
}
