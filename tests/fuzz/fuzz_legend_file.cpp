// The input is a legend file (.LEG) loaded with FLoadLegend over a small context: a discrete
// and a bounded property with named entries and a pattern model. Every legend it made is saved
// again. After every input the engine must still create a node and find it.
#include "engine_session.h"
#include "fuzz_support.h"
#include "platform/text/utf.h"
#include "vesk/vesk.h"

#include <cstdint>
#include <string>

namespace {

// Properties "state" (1) and "load" (2), pattern model "dash" (3), legend "old" (4).
void MakeContext() {
    void* group = FCreateGroup(F_NODE_TYPE, FObjectName, u"pumps", 0);
    FCreateProperty(group, F_DISCRETE, 1, FObjectName, u"state", FObjectNumber, 1, FDiscreteFilter,
                    u"on", 1, FDiscreteFilter, u"off", 0, 0);
    FCreateProperty(group, F_BOUNDED, 2, FObjectName, u"load", FObjectNumber, 2, FBoundedFilter,
                    u"low", 0.0, 10.0, FBoundedFilter, u"high", 10.0, 20.0, 0);
    FCreatePatternModel(FText, u"-", FObjectName, u"dash", FObjectNumber, 3, 0);
    FCreateLegend(FObjectName, u"old", FObjectNumber, 4, 0);
    if (FErrorCode != 0) vesk::fuzz::Fail("the fixture context is refused");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::EngineSession& session = vesk::fuzz::EngineSession::Get();
    const std::filesystem::path& scratch = vesk::fuzz::Scratch();
    FSetVeskDefault(1074, 0, 0);
    MakeContext();
    vesk::fuzz::WriteFile(scratch / "set.LEG", {data, size});
    const std::u16string base = vesk::text::FromUtf8((scratch / "set").string());
    const std::u16string copy = vesk::text::FromUtf8((scratch / "copy").string());
    if (void* legend = FLoadLegend(base.c_str())) {
        FSaveLegend(legend, copy.c_str(), FKeyType, 2083, 0);
        FSetCurrentLegend(legend);
    }
    session.EndInput();
    return 0;
}
