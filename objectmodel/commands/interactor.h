// Interactor modes: one process-wide mode decides which built-in engine tool
// every view uses. Changing it installs the tool on every view; views opened
// later take the tool of the current mode.
#pragma once

#include "commands/command_base.h"

#include <string>
#include <string_view>

namespace vesk::objectmodel::commands {

inline constexpr int kModeSelect = 0;
inline constexpr int kModePan = 3;
inline constexpr int kModeMoveLabel = 4;
inline constexpr int kDigitNode = 9;
inline constexpr int kDigitConnectedLink = 12;

struct InteractorMode {
    std::u16string_view name;
    int tool;       // the engine's built-in tool mask
    int zoomMode;   // the zoom tool's FZoomMode preference; 0 for none
    int generation; // the engine default FVeskEventGeneration
};

// The row of a mode value; nullptr outside 0 to 12.
const InteractorMode* FindInteractorMode(int mode);
// "cvModeSelect" for a value outside 1 to 12.
std::u16string_view InteractorModeName(int mode);

int CurrentInteractorMode();
// Installs the mode's tool on every view and stores the mode; a value outside
// the table is only stored.
void InstallInteractorMode(int mode);
// Gives a new view the tool of the current mode.
void ApplyInteractorModeToSpace(void* space);

class SetInteractorCommand : public RegisteredCommand {
  public:
    SetInteractorCommand() : SetInteractorCommand(u"CVGCommandSetInteractor", u"cvModeSelect") {}
    SetInteractorCommand(std::u16string_view className, std::u16string_view modeName);

    int Mode() const { return mode_; }
    void Execute() override;
    bool IsEnabled() override;
    bool IsChecked() override;
    std::u16string GetCommandText() const override;

  private:
    int mode_;
};

// Gives the interactor classes of the table their creators.
void ProvideInteractorCommands();

} // namespace vesk::objectmodel::commands
