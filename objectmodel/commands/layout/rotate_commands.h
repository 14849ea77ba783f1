// Turning and mirroring the symbols of the flags, nodes and drawings of a
// view: the selected ones, or every one of the view's net.
#pragma once

#include "commands/layout/command_hooks.h"

namespace vesk::objectmodel::commands {

// Mirroring modes; the engine's symmetry attribute holds the first three or is unset.
enum SymmetryMode {
    kNoSymmetry = 1,
    kSymmetryHorizontal = 2039,
    kSymmetryVertical = 2040,
    kSymmetryCentered = 2041
};

// The mirroring after composing the current one (none: unset) with the mode; none: unset.
std::optional<int> ComposeSymmetry(std::optional<int> current, int mode);

class RotateCommand : public CommandSurface {
  public:
    static constexpr std::u16string_view kName = u"CVGCommandRotate";
    bool Initialize(std::u16string_view parameters) override;
    bool IsEnabled() override;
    void Execute() override;
    std::u16string GetCommandText() const override;

  private:
    double angle_ = 0.0;
};

class SymmetryCommand : public CommandSurface {
  public:
    static constexpr std::u16string_view kName = u"CVGCommandSymmetry";
    bool Initialize(std::u16string_view parameters) override;
    bool IsEnabled() override;
    void Execute() override;
    std::u16string GetCommandText() const override;
    std::u16string GetToolTipText() const override;
    std::u16string GetStatusText() const override;

  private:
    int mode_ = kSymmetryHorizontal;
};

} // namespace vesk::objectmodel::commands
