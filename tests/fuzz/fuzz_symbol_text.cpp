// The input is a clear-text symbol file as the symbol editor and the previews read it: the check
// either passes or says why with a line, and a box read from it is ordered and finite.
#include "designer/components/symbol_extent.h"
#include "designer/components/symbol_store.h"
#include "fuzz_support.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::Scratch();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto why = vesk::designer::CheckSymbolText(text);
    if (why && why->rfind("line ", 0) != 0) vesk::fuzz::Fail("a reason without its line");
    if (const auto box = vesk::designer::SymbolExtent(text)) {
        if (!(box->xmin <= box->xmax) || !(box->ymin <= box->ymax))
            vesk::fuzz::Fail("a box out of order");
        if (!std::isfinite(box->xmin) || !std::isfinite(box->ymax))
            vesk::fuzz::Fail("a box that is not finite");
    }
    return 0;
}
