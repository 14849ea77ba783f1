// What the session asks of the current workspace: its events, the host's
// answers, its save mode and hidden window. The workspace control installs
// itself; with none current the session skips these uses.
#pragma once

#include "platform/win/types.h"

#include <string_view>

namespace vesk::objectmodel {

// Save modes of documents and of the session: the session asks, never asks,
// or asks the host whether to ask.
inline constexpr int kSaveByHost = 0;
inline constexpr int kNotSaveByHost = 1;
inline constexpr int kSaveUndefined = 2;

class Workspace {
  public:
    virtual ~Workspace() = default;
    virtual void FireOnStatusChange(std::u16string_view text) { (void)text; }
    // Exceptions of the host's handlers are the workspace's to swallow.
    virtual void FireOnCloseSession() {}
    // The host's answer; true when no host answers.
    virtual bool FireIsSessionSaveByCorvane() { return true; }
    // Whether the session asks about saving the document; true when no host answers.
    virtual bool FireIsDocumentSaveByCorvane(std::u16string_view typeName,
                                             std::u16string_view documentName) {
        (void)typeName, (void)documentName;
        return true;
    }
    virtual int SaveMode() const { return kSaveByHost; }
    // The hidden window that owns the session's questions; 0 when none.
    virtual win::Hwnd HiddenWindow() const { return 0; }
    // The host's main window; 0 when the host named none.
    virtual win::Hwnd MainWindow() const { return 0; }
    // The session file name hosts set and read through the workspace.
    virtual void SetSessionFileName(std::u16string_view name) { (void)name; }
};

// Installs the current workspace (nullptr: none) and returns the previous one.
Workspace* SetCurrentWorkspace(Workspace* workspace);
Workspace* CurrentWorkspace();

} // namespace vesk::objectmodel
