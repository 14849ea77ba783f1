// The input is a context file (.CTX), loaded with FLoadContext. A context that loads is saved
// and loaded again into a fresh engine: whatever the engine writes must read back. After every
// input the engine must still create a node and find it.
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
    vesk::fuzz::WriteFile(scratch / "input.CTX", {data, size});
    FSetVeskDefault(1074, 0, 0); // no journal: the scratch folder stays small
    const std::u16string input = Name(scratch / "input");
    FLoadContext(input.c_str());
    if (FErrorCode == 0) {
        const std::u16string saved = Name(scratch / "saved.CTX");
        FSaveContext(saved.c_str(), 0, FKeyType, 2082, 0);
        if (FErrorCode == 0) {
            session.Reset(); // the saved context loads into a fresh engine
            FSetVeskDefault(1074, 0, 0);
            FLoadContext(Name(scratch / "saved").c_str());
            if (FErrorCode == 1506) vesk::fuzz::Fail("a saved context does not load again");
        }
    }
    session.EndInput();
    return 0;
}
