// The input is a net file (.RES), loaded with FLoadNet into a new net. A net that loads is saved
// and the saved set loaded again: whatever the engine writes must read back. After every input
// the engine must still create a node and find it.
#include "engine_session.h"
#include "fuzz_support.h"
#include "platform/text/utf.h"
#include "vesk/vesk.h"

#include <cstdint>
#include <string>

namespace {

std::u16string Name(const std::filesystem::path& path) {
    return vesk::text::FromUtf8(path.string());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::EngineSession& session = vesk::fuzz::EngineSession::Get();
    const std::filesystem::path& scratch = vesk::fuzz::Scratch();
    vesk::fuzz::WriteFile(scratch / "input.RES", {data, size});
    FSetVeskDefault(1074, 0, 0); // no journal: the scratch folder stays small
    const std::u16string input = Name(scratch / "input");
    void* net = FLoadNet(input.c_str(), FTopology, FDrawings, FRerouters, 0);
    if (net != nullptr && FErrorCode == 0) {
        const std::u16string saved = Name(scratch / "saved");
        FSaveNet(net, saved.c_str(), FTopology, FDrawings, FDependency, FKeyType, 2083, 0);
        if (FErrorCode == 0 &&
            FLoadNet(saved.c_str(), FTopology, FDrawings, FDependency, 0) == nullptr)
            vesk::fuzz::Fail("a saved net does not load again");
    }
    session.EndInput();
    return 0;
}
