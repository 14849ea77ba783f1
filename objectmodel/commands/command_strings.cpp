/*
 * Finds a text by number, asking the installed source first and then a table built at compile time
 * from an include list. There is one shared source, which SetStringSource swaps and CommandString
 * consults afresh on every call.
 */
#include "commands/command_strings.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace vesk::objectmodel::commands {
namespace {

struct Entry {
    int number;
    std::u16string_view text;
};

constexpr Entry kStrings[] = {
#define VESK_COMMAND_STRING(number, text) {number, text},
#include "commands/command_strings.inc"
#undef VESK_COMMAND_STRING
};
// CommandString does a binary search, so a row out of number order in the include list stops the
// build rather than being missed at run time.
static_assert(std::ranges::is_sorted(kStrings, {}, &Entry::number));

StringSource& Source() {
    static StringSource source;
    return source;
}

} // namespace

std::u16string CommandString(int number) {
    if (Source())
        if (std::optional<std::u16string> text = Source()(number)) return *text;
    // For a number in a gap this lands on the next higher entry, hence the equality test that
    // follows.
    const auto found = std::ranges::lower_bound(kStrings, number, {}, &Entry::number);
    if (found == std::end(kStrings) || found->number != number) return {};
    return std::u16string(found->text);
}

StringSource SetStringSource(StringSource source) {
    return std::exchange(Source(), std::move(source));
}

} // namespace vesk::objectmodel::commands
