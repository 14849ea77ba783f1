// Digitising: commands that let the user draw nodes, links and drawings of a chosen graphic
// type with the engine's creating tools, and the command that asks for the type first.
#pragma once

#include "commands/interactor.h"

#include <string>
#include <string_view>

namespace vesk::objectmodel::commands {

// The graphic type the last digitising command started; empty at first.
const std::u16string& CurrentDigitType();

// Switches to its interactor mode after making its graphic type the current digit type; the
// subclasses first check the type and give the creating tool the type's engine group.
class DigitCommand : public SetInteractorCommand {
  public:
    DigitCommand() : DigitCommand(u"CVGCommandDigit", u"cvModeSelect", 0) {}
    DigitCommand(std::u16string_view className, std::u16string_view modeName, int toolMask)
        : SetInteractorCommand(className, modeName), toolMask_(toolMask) {}

    // The whole text is the graphic type name.
    bool Initialize(std::u16string_view parameters) override;
    std::u16string GetCommandText() const override;
    bool IsEnabled() override;
    void Execute() override;
    const std::u16string& TypeName() const { return typeName_; }

  private:
    void Start();

    int toolMask_;
    std::u16string typeName_;
};

// Asks the host whether the object model digitises, then the user for the kind and the type,
// and runs the library's digitising command of that kind.
class SetDigitModeCommand : public RegisteredCommand {
  public:
    SetDigitModeCommand() : RegisteredCommand(u"CVGCommandSetDigitMode") {}
    bool IsEnabled() override;
    bool IsChecked() override;
    void Execute() override;
};

// The library's own command of a digitising kind (0 node, 1 connected link, 2 link,
// 3 drawing); null for another kind.
DigitCommand* OwnDigitCommand(int kind);

void ProvideDigitCommands();

} // namespace vesk::objectmodel::commands
