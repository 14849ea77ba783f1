// What the layout and user commands need of the layers around them: the
// command surface hosts call, and the session, documents and wait cursor
// reached through hooks with safe defaults, so that each layer can install
// its own.
#pragma once

#include "session/command.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::objectmodel::commands {

// An open document as the commands see it.
struct LayoutDocument {
    std::u16string key; // the name of its engine net
    std::u16string name;
    std::u16string typeName;
};

struct LayoutHooks {
    // Whether a session is open; by default the session object's answer.
    std::function<bool()> isSessionOpen;
    // The open document of a key (a net name, or a view name that resolves to
    // its document); none by default.
    std::function<std::optional<LayoutDocument>(std::u16string_view key)> findDocument;
    // The open document of that type and name; none by default.
    std::function<std::optional<LayoutDocument>(std::u16string_view typeName,
                                                std::u16string_view name)>
        findDocumentByTypeAndName;
    // Marks the document of the key modified; nothing by default.
    std::function<void(std::u16string_view key)> markModified;
    // Shows or ends the wait cursor; by default through the session.
    std::function<void(bool on)> waitCursor;
};

// Installs the hooks (empty members keep their defaults) and returns the
// previous ones.
LayoutHooks SetLayoutHooks(LayoutHooks hooks);

bool IsSessionOpen();
std::optional<LayoutDocument> FindDocument(std::u16string_view key);
std::optional<LayoutDocument> FindDocument(std::u16string_view typeName, std::u16string_view name);
// Marks the document of the key modified when there is one.
void MarkModified(std::u16string_view key);

// Holds the wait cursor for its lifetime.
class LayoutWaitCursor {
  public:
    LayoutWaitCursor();
    ~LayoutWaitCursor();
    LayoutWaitCursor(const LayoutWaitCursor&) = delete;
    LayoutWaitCursor& operator=(const LayoutWaitCursor&) = delete;
};

// A context value of the operation being handled.
std::u16string ContextValue(std::u16string_view key);

// The least of the command contract hosts use, on top of the session's base.
class CommandSurface : public Command {
  public:
    // The base rule: a session is open.
    virtual bool IsEnabled() { return IsSessionOpen(); }
    virtual bool IsChecked() { return false; }
    // The class name and, for a command with parameters, "#" and its text.
    virtual std::u16string GetCommandText() const = 0;
    virtual std::u16string GetToolTipText() const { return {}; }
    virtual std::u16string GetStatusText() const { return {}; }
};

// Compares two texts ignoring the case of ASCII letters.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);

} // namespace vesk::objectmodel::commands
