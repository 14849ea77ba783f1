// The legend of the current view: shown or hidden, and the actions on a
// clicked legend entry (select its objects, or toggle a display effect of
// its group).
#pragma once

#include "commands/command_base.h"

#include <string>
#include <string_view>

namespace vesk::objectmodel::commands {

class LegendCommand : public RegisteredCommand {
  public:
    LegendCommand() : RegisteredCommand(u"CVGCommandLegend") {}
    void Execute() override;
    bool IsEnabled() override;
    bool IsChecked() override;
};

// Graphic type effects a legend entry command applies; 0 selects.
inline constexpr int kEffectSelect = 0;

// "cvSelect" ... "cvGraphicTypeSelectability"; "cvSelect" outside 0 to 5.
std::u16string_view GraphicTypeEffectName(int effect);

class LegendEntryCommand : public RegisteredCommand {
  public:
    LegendEntryCommand() : RegisteredCommand(u"CVGCommandOnLegendEntry") {}
    bool Initialize(std::u16string_view parameters) override;
    std::u16string GetCommandText() const override;
    void Execute() override;
    bool IsEnabled() override;
    bool IsChecked() override;

  private:
    int effect_ = kEffectSelect;
};

} // namespace vesk::objectmodel::commands
