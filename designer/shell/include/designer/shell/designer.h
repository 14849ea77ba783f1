// The designer's main window without widgets: its start-up, the sessions it opens and closes,
// the recent sessions, what its menu items and toolbar buttons do, the command-state refresh,
// and the pointer over its toolbars and view windows. The Qt layer binds the frame's menus,
// toolbars and status bar and calls in here; ShellUi is all it asks of the widgets.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "designer/shell/application.h"
#include "designer/shell/command_calls.h"
#include "designer/shell/frame.h"
#include "designer/shell/shell_ui.h"

namespace vesk::designer::shell {

class Designer final : public ApplicationHost {
  public:
    Designer(ShellUi& ui, SettingsStore& settings,
             ApplicationParts parts = ApplicationParts::FromRegistry());
    ~Designer() override;
    Designer(const Designer&) = delete;
    Designer& operator=(const Designer&) = delete;

    Frame& GetFrame() { return frame_; }
    // Null before the load and after Quit, or when the object model could not start.
    Application* App() const { return app_.get(); }
    // The process's application object, for the pages and dialogs; null when none.
    static ObjApp* CurrentApplication();

    void SetModelTree(ModelTreeWindow* tree) { tree_ = tree; }
    // Null restores the designer's own.
    void SetWorkspaceCommands(WorkspaceCommands* commands);

    // The start-up, ending with the session of the command line when it names one. False when
    // that session did not open: the message was shown and the main window closed.
    bool Load(std::u16string_view commandLine);
    // Opens a session: the one named, or (empty) the workspace's own or one the user picks.
    // The failure's description when a step failed.
    std::optional<std::u16string> OpenSessionFile(std::u16string_view fileName);
    void UpdateSetting(std::u16string_view fileName);
    void RefreshCommandStates() override;

    // The main window closing: the session first, then the settings. False when the window
    // stays open: the user kept a modified workspace (no answer, or a save that failed).
    bool QueryUnload();
    void Unload();
    // Closes the main window and lets the application object go.
    void Quit();

    void ToolbarPointerMoved(ToolbarId toolbar, int x, int y);
    // The pointer at (x, y) twips in a view window whose client area is w by h twips.
    void ViewPointerMoved(const ViewWindow& window, float x, float y, float w, float h);
    // The user closed the view window (or the main window closes it).
    void ViewWindowUnloading(ViewWindow& window);
    // Whether the command line's session locked the designer to itself.
    bool LockedToSession() const { return locked_; }

    // ApplicationHost.
    void UpdateRecent(std::u16string_view sessionFile) override { UpdateSetting(sessionFile); }
    void ShowStatus(std::u16string_view text) override;
    win::Hwnd CreateViewWindow(const std::shared_ptr<ViewWindow>& window) override;
    void UnloadViewWindow(ViewWindow& window) override;
    void UnloadModelTree() override;

  private:
    class OwnWorkspaceCommands;

    void OnMenu(forms::MenuItem& item);
    void OnButton(ToolbarId toolbar, const forms::ToolButton& button);
    void RunCommand(std::u16string_view command);
    void CloseAndTerminate();
    static void ShowFailure(std::u16string_view description);
    void ShowRecentEntries();
    CommandCalls Calls() const;
    cvo::ICvWorkspace* Workspace() const;
    std::optional<bool> SessionOpen() const;
    void SetCaptions(std::u16string_view menu, std::int32_t textId);

    ShellUi& ui_;
    SettingsStore& settings_;
    ApplicationParts parts_;
    Frame frame_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<OwnWorkspaceCommands> ownCommands_;
    WorkspaceCommands* commands_ = nullptr;
    ModelTreeWindow* tree_ = nullptr;
    bool locked_ = false;
};

} // namespace vesk::designer::shell
