// A context menu whose items are commands created by name. Running the
// command makes its menu pending; the next release of a mouse button or key
// in a view shows it, and the host hands the chosen item back.
#pragma once

#include "commands/list_commands.h"
#include "platform/win/types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel::commands {

// Identifier of the first menu item; the others follow in order.
inline constexpr int kFirstMenuItem = 50000;

class PopupMenuCommand : public CommandListCommand {
  public:
    PopupMenuCommand() : CommandListCommand(u"CVGCommandPopupMenu") {}
    // A menu that goes away stops being pending or shown.
    ~PopupMenuCommand() override;

    bool Initialize(std::u16string_view parameters) override;
    std::u16string GetCommandText() const override;
    void Execute() override;
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;

    // Shows the menu at the context's pixel position in the window.
    void Show(win::Hwnd window);
    // Runs the item of that identifier; other identifiers do nothing.
    void Choose(int id);

  private:
    struct Event {
        int metaType = 0;
        std::u16string typeName, objectName, eventName;
    };

    void MakePending();

    Event event_;
    bool hasEvent_ = false;
};

PopupMenuCommand* PendingPopupMenu();
PopupMenuCommand* ShownPopupMenu();
// Shows the pending menu, if any, for a release in the window.
void ShowPendingPopupMenu(win::Hwnd window);
// The host's choice in the shown menu, if any.
void ChoosePopupItem(int id);

} // namespace vesk::objectmodel::commands
