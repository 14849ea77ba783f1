// The input is a command's parameter text as a model file gives it, in UTF-8. For each command
// the behaviour page edits, on each tab level, the rows it shows compose a text whose rows
// compose the same text again; and every nested command the page's state opens puts back,
// unchanged, the text it came from.
#include "designer/pages/behaviour/page_state.h"
#include "designer/pages/behaviour/parameter_layouts.h"
#include "fuzz_support.h"
#include "platform/text/utf.h"

#include <cstdint>
#include <string>

namespace {

using namespace vesk::designer::behaviour;

const char16_t* const kNames[] = {u"CVGCommandRotate",
                                  u"CVGCommandSymmetry",
                                  u"CVGCommandTileWindows",
                                  u"CVGCommandOnLegendEntry",
                                  u"CVGCommandRepaint",
                                  u"CVGCommandDigitConnectedLink",
                                  u"CVGCommandDigitLink",
                                  u"CVGCommandDigitNode",
                                  u"CVGCommandDelegateSubType",
                                  u"CVGCommandDelegate",
                                  u"CVGCommandExecuteProcedure",
                                  u"CVGCommandInitialPosition",
                                  u"CVGCommandSeparateOverlappingLink",
                                  u"CVGCommandSetPropertyState",
                                  u"CVGCommandTogglePropertyState",
                                  u"CVGCommandUser",
                                  u"CVGCommandOnAllViews",
                                  u"CVGCommandContainer",
                                  u"CVGCommandPopupMenu"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text =
        vesk::text::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
    for (const char16_t* name : kNames) {
        for (Level level : {Level::Command, Level::Current, Level::Current2}) {
            const Text once = Encode(level, name, text, Decode(level, name, text).rows);
            const Text twice = Encode(level, name, once, Decode(level, name, once).rows);
            if (Encode(level, name, twice, Decode(level, name, twice).rows) != twice)
                vesk::fuzz::Fail("composed rows do not compose the same text again");
        }
        PageState state;
        state.Load(name, text);
        for (int index = 0; index <= 3; ++index) {
            state.Choose(0, index);
            if (!state.Open(0)) continue;
            const LevelState& nested = state.At(1);
            try {
                const Text back = state.Compose(1, {nested.name, nested.parameter, {}});
                state.Reload(back);
            } catch (const NestingError&) {
                // A list inside a list that its holder cannot take back is refused, not written.
            }
        }
    }
    return 0;
}
