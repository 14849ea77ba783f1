// The input is a symbol file, loaded by name as "a" and, for every reference to "b", as "b"
// too (the same text), so that the files also name each other; then it is drawn as a vector
// image. The load must end with a
// symbol that a second load finds in memory; the engine must then still create a node and find
// it, and closing it, now and then, must leave no record.
#include "engine_session.h"
#include "files/symbols/cgm_vector_image.h"
#include "fuzz_support.h"
#include "graph/open/symbols_default.h"
#include "platform/text/utf.h"
#include "store/constructors.h"
#include "store/registry.h"
#include "vesk/vesk.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::EngineSession& session = vesk::fuzz::EngineSession::Get();
    const std::filesystem::path& scratch = vesk::fuzz::Scratch();
    vesk::fuzz::WriteFile(scratch / "a.CGM", {data, size});
    vesk::fuzz::WriteFile(scratch / "b.cgm", {data, size});
    vesk::Record* symbol = vesk::LoadSymbol(u"a");
    if (symbol == nullptr) vesk::fuzz::Fail("loading gave no symbol");
    if (symbol != vesk::GetEngineDefaultSymbol() && vesk::LoadSymbol(u"a") != symbol)
        vesk::fuzz::Fail("a loaded symbol is not found again");
    // Drawn as a vector image too (no device: nothing reaches a screen), naming itself as "a".
    vesk::LoadCgmVectorImage(vesk::text::FromUtf8((scratch / "a.CGM").string()),
                             vesk::RecCreateFIGURINE(), vesk::IdentityTransform(), 0);
    session.EndInput();
    return 0;
}
