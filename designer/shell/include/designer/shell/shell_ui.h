// What the designer's logic asks of its windows. The Qt layer does it with widgets; tests record
// it. Everything else the windows show comes from the frame.
#pragma once

#include <memory>

#include "designer/shell/command_table.h"
#include "designer/shell/settings.h"
#include "designer/shell/view_window.h"
#include "platform/win/types.h"

namespace vesk::designer::shell {

struct Bounds {
    float left = 0, top = 0, width = 0, height = 0;
};

class ShellUi {
  public:
    virtual ~ShellUi() = default;
    virtual void ShowMain() = 0;
    // Closes the main window as its close box does: the designer's query-unload and unload run,
    // then the program ends. False when the query-unload kept the window open.
    virtual bool CloseMain() = 0;
    // The main window's edges and size in twips; absent values keep the window's own.
    virtual void Place(const Placement& placement) = 0;
    virtual Bounds CurrentBounds() = 0;
    virtual bool IsMinimized() = 0;
    // Cascades or tiles the view windows.
    virtual void Arrange(MenuAction how) = 0;
    // The frame's captions, states and texts are shown again.
    virtual void FrameChanged() = 0;
    // A new child window for the view window, shown; the window the object model draws in, or
    // 0 when none could be made.
    virtual win::Hwnd CreateViewWindow(const std::shared_ptr<ViewWindow>& window) = 0;
    // Closes the view window's child window, once the current event is over.
    virtual void UnloadViewWindow(ViewWindow& window) = 0;
};

// The model tree window, which another part of the designer provides.
class ModelTreeWindow {
  public:
    virtual ~ModelTreeWindow() = default;
    virtual void ShowModal() = 0;
    virtual void Unload() = 0;
};

// The designer's own workspace commands ("WorkspaceNew", "WorkspaceEdit", "WorkspaceSave").
class WorkspaceCommands {
  public:
    virtual ~WorkspaceCommands() = default;
    virtual bool IsEnabled(std::u16string_view command) = 0;
    // False when the command failed (its failure was shown).
    virtual bool Run(std::u16string_view command) = 0;
};

} // namespace vesk::designer::shell
