// The input is a query definition as a model file gives it, in UTF-8: the source and the query
// must put the query piece back together, and a values text never gives more values than asked.
#include "data/query_definition.h"
#include "fuzz_support.h"
#include "platform/text/utf.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = vesk::text::FromUtf8(bytes);
    const auto definition = vesk::objectmodel::ParseQueryDefinition(text);
    const std::u16string joined =
        definition.source ? *definition.source + u"::" + definition.query : definition.query;
    if (joined != definition.queryPiece) vesk::fuzz::Fail("source and query lose text");
    if (definition.source && definition.source->find(u"::") != std::u16string::npos)
        vesk::fuzz::Fail("the source holds the separator");
    for (int count = 0; count < 4; ++count)
        if (vesk::objectmodel::SplitParameterValues(text, count).size() >
            static_cast<std::size_t>(count))
            vesk::fuzz::Fail("more values than parameters");
    return 0;
}
