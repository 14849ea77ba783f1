// The designer's three commands on the workspace as a whole: "WorkspaceNew" makes a session
// file and its model filled with the default behaviours, "WorkspaceEdit" shows the model tree
// window, "WorkspaceSave" saves. They do not go through the commands wrapper.
#pragma once

#include "cvo/workspace.h"
#include "designer/tree/window/pages.h"

#include <functional>
#include <span>
#include <string_view>

namespace vesk::designer::tree {

// A behaviour every new workspace starts with.
struct DefaultBehavior {
    std::u16string_view event;
    std::int32_t metaType;
    std::u16string_view command;
    std::u16string_view parameter; // empty: none
};
std::span<const DefaultBehavior> DefaultBehaviors();

class WorkspaceCommands {
  public:
    struct Host {
        // The designer's workspace; null when there is none.
        std::function<com::Ptr<cvo::ICvWorkspace>()> workspace;
        ModifiedFlag* app = nullptr;
        // Shows the model tree window, modally or not.
        std::function<void(bool modal)> showTree;
    };
    explicit WorkspaceCommands(Host host) : host_(std::move(host)) {}

    bool IsEnabled(std::u16string_view command);
    // Runs the command; a failure left at its end is shown in a message box. False when the
    // command failed.
    bool Run(std::u16string_view command);

  private:
    void NewWorkspace();
    // False, with the failure pending, when the save did not happen.
    bool Save();

    Host host_;
};

} // namespace vesk::designer::tree
