// The input is a title-block configuration file of the tool components. Reading it must end
// at the first line that stops the read, give text zones only inside a block, and take only
// alignments of the table; a block's name holds none of its delimiters.
#include "fuzz_support.h"
#include "print/title_block_file.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kind = vesk::tools::ConfigStep::Kind;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = vesk::tools::DecodeTextFile(bytes);
    const auto steps = vesk::tools::ReadConfigSteps(text);
    bool inBlock = false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        const bool stops = step.kind != Kind::TypeName && step.kind != Kind::TitleBlock &&
                           step.kind != Kind::Attribut;
        if (stops && i + 1 != steps.size()) vesk::fuzz::Fail("a step after the read stopped");
        if (step.kind == Kind::TitleBlock) inBlock = true;
        if (step.kind == Kind::Attribut) {
            if (!inBlock) vesk::fuzz::Fail("a text zone outside any block");
            const std::int32_t a = step.attribut.textAlignment;
            if (a % 10 < 2 || a % 10 > 4 || a / 10 < 1 || a / 10 > 3)
                vesk::fuzz::Fail("an alignment outside the table");
        }
        if (step.kind == Kind::TitleBlock && (step.block.name.find(u',') != std::u16string::npos ||
                                              step.block.name.find(u'[') != std::u16string::npos))
            vesk::fuzz::Fail("a delimiter inside a block's name");
    }
    return 0;
}
