/*
 * Runs a menu in two steps through two static pointers, Pending and Shown. Execute or ExecuteEvent
 * marks the menu pending, ShowPendingPopupMenu later builds its items and moves it to shown, and
 * ChoosePopupItem runs the picked command and clears shown. The pointers don't own the menu, so
 * the destructor resets those that still point to it. hasEvent_ records which entry started the
 * menu and decides whether the items get event or plain calls.
 */
#include "commands/popup_menu.h"

#include "commands/command_exception.h"
#include "commands/command_hooks.h"
#include "commands/command_registry.h"
#include "commands/context_keys.h"
#include "commands/list_commands.h"
#include "commands/numbers.h"
#include "platform/win/window.h"
#include "session/context_store.h"

namespace vesk::objectmodel::commands {
namespace {

// A label longer than this is cut when the menu's text is written.
constexpr std::size_t kMaxLabel = 1024;

PopupMenuCommand*& Pending() {
    static PopupMenuCommand* menu = nullptr;
    return menu;
}

PopupMenuCommand*& Shown() {
    static PopupMenuCommand* menu = nullptr;
    return menu;
}

} // namespace

PopupMenuCommand::~PopupMenuCommand() {
    if (Pending() == this) Pending() = nullptr;
    if (Shown() == this) Shown() = nullptr;
}

bool PopupMenuCommand::Initialize(std::u16string_view parameters) {
    return ReadItems(parameters, true);
}

std::u16string PopupMenuCommand::GetCommandText() const {
    std::u16string text = ClassName();
    if (commands_.empty()) return text;
    text += u'#';
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (i > 0) text += u"&&";
        // The cut applies to the written text alone; Show uses the full label.
        text.append(kContinuation).append(labels_[i].substr(0, kMaxLabel));
        text.append(u"#").append(commands_[i]->GetCommandText());
    }
    return text;
}

// Forgetting the shown menu means that a choice arriving late for it is ignored. An empty menu
// changes neither pointer.
void PopupMenuCommand::MakePending() {
    if (commands_.empty()) return;
    Shown() = nullptr;
    Pending() = this;
}

void PopupMenuCommand::Execute() {
    if (commands_.empty()) return;
    hasEvent_ = false;
    MakePending();
}

void PopupMenuCommand::ExecuteEvent(int metaType, std::u16string_view typeName,
                                    std::u16string_view objectName, std::u16string_view eventName) {
    // Copies the names because the views may be gone by the time Show and Choose use them.
    event_ = {metaType, std::u16string(typeName), std::u16string(objectName),
              std::u16string(eventName)};
    hasEvent_ = true;
    MakePending();
}

void PopupMenuCommand::Show(win::Hwnd window) {
    // A coordinate that does not parse counts as 0.
    const ContextStore& context = ContextStore::GetInstance();
    // The context holds client pixels of the window.
    win::Point at{ParseInteger(context.GetValue(keys::kXScreen)).value_or(0),
                  ParseInteger(context.GetValue(keys::kYScreen)).value_or(0)};
    win::ClientToScreen(window, &at);
    std::vector<MenuItem> shown;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        Command& c = *commands_[i];
        const Event& e = event_;
        // The identifier carries the item's index, which Choose recovers by subtracting
        // kFirstMenuItem.
        MenuItem item{labels_[i], kFirstMenuItem + static_cast<int>(i)};
        item.enabled = hasEvent_
                           ? c.IsEnabledEvent(e.metaType, e.typeName, e.objectName, e.eventName)
                           : c.IsEnabled();
        item.checked = hasEvent_
                           ? c.IsCheckedEvent(e.metaType, e.typeName, e.objectName, e.eventName)
                           : c.IsChecked();
        shown.push_back(std::move(item));
    }
    Notify(Hooks().workspace.trackPopupMenu, shown, at);
    // No longer pending, so the next release does not open it again.
    Pending() = nullptr;
    Shown() = this;
}

void PopupMenuCommand::Choose(int id) {
    const int index = id - kFirstMenuItem;
    // With three items, 50000 to 50002 are valid; 50003 gives index 3 and returns, leaving the
    // menu shown.
    if (index < 0 || index >= static_cast<int>(commands_.size())) return;
    // Copies: the item may delete this menu while it runs.
    const std::shared_ptr<Command> command = commands_[index];
    const Event event = event_;
    const bool hasEvent = hasEvent_;
    // Cleared before the item runs, as no member may be touched once it has started.
    Shown() = nullptr;
    RunGuarded(u"Popup menu item", [&] {
        if (hasEvent)
            command->ExecuteEvent(event.metaType, event.typeName, event.objectName,
                                  event.eventName);
        else
            command->Execute();
    });
}

PopupMenuCommand* PendingPopupMenu() {
    return Pending();
}

PopupMenuCommand* ShownPopupMenu() {
    return Shown();
}

void ShowPendingPopupMenu(win::Hwnd window) {
    if (PopupMenuCommand* menu = Pending()) menu->Show(window);
}

void ChoosePopupItem(int id) {
    if (PopupMenuCommand* menu = Shown()) menu->Choose(id);
}

} // namespace vesk::objectmodel::commands
