// The input is a binary net image. FLoadBinaryNet reads it into a new net in an engine that
// knows a node group with a property of each value type and a pattern model, and hands its
// display settings to a space. A net that loads is saved again, and that image must load too.
// After every input the engine must still create a node and find it.
#include "engine_session.h"
#include "fuzz_support.h"
#include "platform/text/utf.h"
#include "vesk/vesk.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::EngineSession& session = vesk::fuzz::EngineSession::Get();
    const std::filesystem::path& scratch = vesk::fuzz::Scratch();
    vesk::fuzz::WriteFile(scratch / "net.bin", std::span<const std::uint8_t>(data, size));
    FSetVeskDefault(1074, 0, 0);
    void* group = FCreateGroup(F_NODE_TYPE, FObjectName, u"G", 0);
    FCreateProperty(group, F_TEXTUAL, 1, FObjectName, u"load", 0);
    FCreateProperty(group, F_TEXTUAL, 2, FObjectName, u"ratio", 0);
    FCreateProperty(group, F_TEXTUAL, 3, FObjectName, u"label", 0);
    FCreatePatternModel(FSymbol, u"NULL", FObjectName, u"stripes", 0);
    void* space = FCreateSpace(0.0, 100.0, 0.0, 100.0, 0);
    const std::u16string in = vesk::text::FromUtf8((scratch / "net.bin").string());
    const std::u16string out = vesk::text::FromUtf8((scratch / "again.bin").string());
    void* net = FLoadBinaryNet(FFileName, in.c_str(), FSpace, space, FTopology, 0);
    if (net != nullptr) {
        FSaveBinaryNet(net, out.c_str(), FSpace, space, 0);
        if (FLoadBinaryNet(FFileName, out.c_str(), 0) == nullptr)
            vesk::fuzz::Fail("a saved image does not load");
        void* block = FSaveBinaryNet(net, nullptr, 0);
        if (block == nullptr) vesk::fuzz::Fail("no memory image");
        FFree(block);
    }
    session.EndInput();
    return 0;
}
