// The commands wrapper's five members called by name, each answer typed, a failure kept with
// its description. The wrapper is held for the whole call: a refresh raised inside a command
// cannot end it under its own call.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/com/dispatch.h"

namespace vesk::designer::shell {

class CommandCalls {
  public:
    explicit CommandCalls(com::Ptr<com::IDispatch> wrapper) : wrapper_(std::move(wrapper)) {}

    std::optional<std::u16string> ToolTip(std::u16string_view command) const;
    std::optional<std::u16string> Status(std::u16string_view command) const;
    std::optional<bool> Enabled(std::u16string_view command) const;
    std::optional<bool> Checked(std::u16string_view command) const;
    // Runs the command; the failure's description when it failed.
    std::optional<std::u16string> Execute(std::u16string_view command) const;

  private:
    std::optional<com::Variant> Ask(std::u16string_view member, std::u16string_view command) const;

    com::Ptr<com::IDispatch> wrapper_;
};

// The description of the thread's pending error, cleared; a generic text naming the code when
// there is none.
std::u16string TakeFailure(com::HResult hr);

} // namespace vesk::designer::shell
