// The input is a dependency file and a property file (.DEP, .VAR) of a small saved net, loaded
// with FLoadNet. After every input the engine must still create a node and find
// it.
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

const std::u16string& SetName() {
    static const std::u16string name = Name(vesk::fuzz::Scratch() / "set");
    return name;
}

// The net the input's lines name, current while it loads: nodes "a" (1) and "b" (2), link "ab"
// (3), drawing "d" (4).
void* g_net = nullptr;

// The net, and its net file saved beside the input's files. Kept from one input to the next
// while no input changed it: an input only writes the other two files of the set.
void MakeNamedNet() {
    FSetVeskDefault(1074, 0, 0);
    g_net = FCreateNet(FObjectName, u"n", FObjectNumber, 1, 0);
    FSetCurrentNet(g_net);
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", FObjectNumber, 1, 0);
    void* b = FCreateNode(10.0, 0.0, FObjectName, u"b", FObjectNumber, 2, 0);
    FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"ab", FObjectNumber, 3, 0);
    FCreateDrawing(5.0, 5.0, FObjectName, u"d", FObjectNumber, 4, 0);
    FSaveNet(g_net, SetName().c_str(), FTopology, FDrawings, 0);
    if (FErrorCode != 0) vesk::fuzz::Fail("the fixture net does not save");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::EngineSession& session = vesk::fuzz::EngineSession::Get({MakeNamedNet, nullptr});
    const std::filesystem::path& scratch = vesk::fuzz::Scratch();
    FSetVeskDefault(1074, 0, 0);
    FSetCurrentNet(g_net);
    vesk::fuzz::WriteFile(scratch / "set.DEP", {data, size});
    vesk::fuzz::WriteFile(scratch / "set.VAR", {data, size});
    FLoadNet(SetName().c_str(), FTopology, FDrawings, FDependency, FPropertyValues, FLabels, 0);
    session.EndInput();
    return 0;
}
