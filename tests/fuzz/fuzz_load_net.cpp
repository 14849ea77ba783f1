// The input is a whole saved set: a net file, a dependency file, a property file and, after a
// third byte 0x1E, a pictures file, split at the bytes 0x1E. FLoadNet reads it into a new net and
// again into that net. After every input the engine must still create a node and
// find it.
#include "engine_session.h"
#include "fuzz_support.h"
#include "platform/text/utf.h"
#include "vesk/vesk.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::EngineSession& session = vesk::fuzz::EngineSession::Get();
    const std::filesystem::path& scratch = vesk::fuzz::Scratch();
    const std::uint8_t* end = data + size;
    const std::uint8_t* first = std::find(data, end, 0x1E);
    const std::uint8_t* second = first == end ? end : std::find(first + 1, end, 0x1E);
    const auto piece = [&](const std::uint8_t* from, const std::uint8_t* to) {
        return std::span<const std::uint8_t>(from, static_cast<std::size_t>(to - from));
    };
    vesk::fuzz::WriteFile(scratch / "set.RES", piece(data, first));
    vesk::fuzz::WriteFile(scratch / "set.DEP", piece(first == end ? end : first + 1, second));
    const std::uint8_t* third = second == end ? end : std::find(second + 1, end, 0x1E);
    vesk::fuzz::WriteFile(scratch / "set.VAR", piece(second == end ? end : second + 1, third));
    std::filesystem::remove(scratch / "set.CGM");
    if (third != end) vesk::fuzz::WriteFile(scratch / "set.CGM", piece(third + 1, end));
    FSetVeskDefault(1074, 0, 0);
    const std::u16string base = vesk::text::FromUtf8((scratch / "set").string());
    void* net = FLoadNet(base.c_str(), FTopology, FDrawings, FRerouters, FDependency,
                         FPropertyValues, FLabels, FKeyType, 2082, FCallerName, u"ignored", 0);
    if (net != nullptr) FLoadNet(base.c_str(), FTopology, FDependency, FNet, net, 0);
    session.EndInput();
    return 0;
}
