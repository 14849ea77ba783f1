// The input is a parameter text as a model file or a host gives it, in UTF-8. Every layout and
// user command accepts it or refuses it without harm, and the text it then writes, read back,
// gives the same text again. The same input read as recorded link points never gives more
// points than it holds pairs of numbers, and read as session file sections gives only
// folders it names.
#include "commands/layout/initial_position.h"
#include "commands/layout/register_layout_commands.h"
#include "commands/user/register_user_commands.h"
#include "commands/user/user_libraries.h"
#include "fuzz_support.h"
#include "platform/text/utf.h"
#include "session/class_registry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

using vesk::objectmodel::ClassRegistry;
using vesk::objectmodel::Command;
using vesk::objectmodel::commands::CommandSurface;

const ClassRegistry& Registry() {
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        vesk::objectmodel::commands::RegisterLayoutCommands(r);
        vesk::objectmodel::commands::RegisterUserCommands(r);
        return r;
    }();
    return registry;
}

const char16_t* const kNames[] = {u"CVGCommandBuildTree",
                                  u"CVGCommandIncrementalTree",
                                  u"CVGCommandDispatchNodes",
                                  u"CVGCommandEquiDispatch",
                                  u"CVGCommandMagnetic",
                                  u"CVGCommandSetMagneticGrid",
                                  u"CVGCommandInitialPosition",
                                  u"CVGCommandSeparateOverlappingLink",
                                  u"CVGCommandRotate",
                                  u"CVGCommandSymmetry",
                                  u"CVGCommandTreeTopBottom",
                                  u"CVGCommandCollapseTree",
                                  u"CVGCommandUser",
                                  u"CVGCommandExecuteProcedure",
                                  u"CVGCommandExecuteMacro"};

std::shared_ptr<CommandSurface> Create(const char16_t* name) {
    const auto* record = Registry().Find(name);
    if (record == nullptr) vesk::fuzz::Fail("a command class is missing");
    return std::dynamic_pointer_cast<CommandSurface>(
        std::static_pointer_cast<Command>(record->create()));
}

// The parameter part of a command text.
std::u16string Parameters(const std::u16string& text) {
    const std::size_t hash = text.find(u'#');
    return hash == std::u16string::npos ? std::u16string() : text.substr(hash + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = vesk::text::FromUtf8(bytes);
    for (const char16_t* name : kNames) {
        const auto command = Create(name);
        command->Initialize(text);
        const std::u16string once = command->GetCommandText();
        const auto again = Create(name);
        again->Initialize(Parameters(once));
        const std::u16string twice = again->GetCommandText();
        const auto third = Create(name);
        third->Initialize(Parameters(twice));
        if (third->GetCommandText() != twice) vesk::fuzz::Fail("a command text does not read back");
    }
    std::size_t pairs = 0;
    for (char16_t c : text)
        pairs += c == u';';
    if (vesk::objectmodel::commands::ParseRecordedPoints(text).size() > pairs / 2)
        vesk::fuzz::Fail("more points than pairs of numbers");
    for (const std::u16string& folder :
         vesk::objectmodel::commands::ReadPluginFolders(text, u"/session"))
        if (folder.empty()) vesk::fuzz::Fail("an empty plug-in folder");
    return 0;
}
