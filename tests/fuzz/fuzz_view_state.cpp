// The input is a whole view-state file. Whatever it holds, reading it gives
// text in the file's own form that reads back to itself, and every view read
// from it gives restore values that a view can take.
#include "commands/view_state.h"
#include "fuzz_support.h"
#include "platform/text/utf.h"
#include "session/split.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

std::vector<std::u16string> Lines(std::u16string_view text) {
    vesk::objectmodel::StringList lines;
    vesk::objectmodel::SplitStringBySeparator(lines, text, u"\n", 0);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk::objectmodel::commands;
    const auto in = vesk::fuzz::Scratch() / "input.ses";
    vesk::fuzz::WriteFile(in, {data, size});
    const std::u16string text = ReadSessionState(vesk::text::FromUtf8(in.string()));
    if (text.empty()) return 0;
    if (text.size() < 4 || text.substr(text.size() - 4) != u"END\n")
        vesk::fuzz::Fail("the text read does not end with END");
    const ViewStateText parsed = ParseViewState(Lines(text));
    if (!parsed.ended) vesk::fuzz::Fail("the text read has no END line");
    if (ViewStateFileText(parsed.firstLine, parsed.views) != text)
        vesk::fuzz::Fail("the text read does not read back to itself");
    for (const ViewStateBlock& block : parsed.views) {
        const ViewRestore restore = RestoreOf(block);
        if (!(restore.symbolScaling > 0) || !(restore.labelScaling > 0) ||
            !std::isfinite(restore.symbolScaling) || !std::isfinite(restore.labelScaling))
            vesk::fuzz::Fail("a scaling a view cannot take");
        if (restore.placement && restore.placement->showCmd == 2)
            vesk::fuzz::Fail("a view restored minimised");
        if (restore.area)
            for (double v : *restore.area)
                if (!std::isfinite(v)) vesk::fuzz::Fail("an area that is not finite");
    }
    return 0;
}
