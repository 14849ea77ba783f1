// Opening and closing the session, and saving and restoring the arrangement
// of its views in the view-state file.
#pragma once

#include "commands/command_base.h"

#include <string>
#include <string_view>

namespace vesk::objectmodel::commands {

class OpenSessionCommand : public RegisteredCommand {
  public:
    OpenSessionCommand() : RegisteredCommand(u"CVGCommandOpenSession") {}
    // After a successful open, restore the views of the view-state file.
    void SetRestoreViews(bool on) { restoreViews_ = on; }
    // Ask for a file when the workspace's name names no readable file.
    void SetSelectWhenNotSet(bool on) { selectWhenNotSet_ = on; }
    void Execute() override;
    bool IsEnabled() override;

  private:
    bool restoreViews_ = true;
    bool selectWhenNotSet_ = true;
};

class CloseSessionCommand : public RegisteredCommand {
  public:
    CloseSessionCommand() : RegisteredCommand(u"CVGCommandCloseSession") {}
    void Execute() override;
};

// Empty file name: the session file's name with ".ses".
class SaveSessionCommand : public RegisteredCommand {
  public:
    SaveSessionCommand() : RegisteredCommand(u"CVGCommandSaveSession") {}
    void SetFileName(std::u16string_view name) { fileName_ = name; }
    void Execute() override;
    bool IsEnabled() override;

  private:
    std::u16string fileName_;
};

class LoadSessionCommand : public RegisteredCommand {
  public:
    LoadSessionCommand() : RegisteredCommand(u"CVGCommandLoadSession") {}
    void SetFileName(std::u16string_view name) { fileName_ = name; }
    void Execute() override;

  private:
    std::u16string fileName_;
};

// A name whose last path component has no "." gets ".ini".
std::u16string SessionFileWithExtension(std::u16string_view name);

} // namespace vesk::objectmodel::commands
