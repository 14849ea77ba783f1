// The input is a property state command's parameter text as a model file gives it, in UTF-8:
// a text a command accepts must give back a command text that reads to the same command.
#include "fuzz_support.h"
#include "platform/text/utf.h"
#include "property_state_commands.h"

#include <cstdint>
#include <string>

namespace {

template <typename C> void RoundTrip(const std::u16string& text) {
    C command;
    if (!command.Initialize(text)) return;
    const std::u16string written = command.GetCommandText();
    const std::size_t hash = written.find(u'#');
    if (hash == std::u16string::npos) vesk::fuzz::Fail("command text without parameters");
    C back;
    if (!back.Initialize(written.substr(hash + 1))) vesk::fuzz::Fail("own text refused");
    if (back.GetCommandText() != written) vesk::fuzz::Fail("own text reads differently");
}

} // namespace

// The commands come from their static library, which the object-model library this target
// also links carries too: the same definitions twice, which the sanitizer would stop on. (The
// replay main of other builds sets the options itself.)
#ifdef VESK_LIBFUZZER
extern "C" const char* __asan_default_options() {
    return "detect_odr_violation=0";
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = vesk::text::FromUtf8(bytes);
    RoundTrip<vesk::objectmodel::SetPropertyStateCommand>(text);
    RoundTrip<vesk::objectmodel::TogglePropertyStateCommand>(text);
    return 0;
}
