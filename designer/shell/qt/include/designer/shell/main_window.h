// The designer's main window on Qt Widgets: an MDI frame whose menus, toolbars and status bar
// show the frame of the designer's logic, with a child window per view in which the engine
// draws. Everything it decides is the logic's; this only shows and passes input on.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>

#include "designer/shell/designer.h"

class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace vesk::win {
class QtHost;
}
namespace vesk::forms::qt {
class MenuBarBinding;
class StatusBarBinding;
class ToolbarBinding;
} // namespace vesk::forms::qt

namespace vesk::designer::shell::qt {

class ModelTree;
class ViewSubWindow;

class MainWindow final : public QMainWindow, public ShellUi {
  public:
    MainWindow(win::QtHost& host, SettingsStore& settings,
               ApplicationParts parts = ApplicationParts::FromRegistry());
    ~MainWindow() override;

    Designer& Logic() { return *designer_; }
    // The model tree window and the workspace commands the logic runs.
    ModelTree& Tree() const { return *tree_; }
    QMdiArea* Area() const { return area_; }
    QToolBar* Toolbar(ToolbarId id) const {
        return id == ToolbarId::Standard ? standard_ : select_;
    }
    forms::qt::MenuBarBinding& Menus() const { return *menus_; }
    forms::qt::ToolbarBinding& Buttons(ToolbarId id) const {
        return id == ToolbarId::Standard ? *standardButtons_ : *selectButtons_;
    }
    // The child windows, in the order they were made.
    std::vector<ViewSubWindow*> ViewWindows() const;

    // ShellUi.
    void ShowMain() override;
    bool CloseMain() override;
    void Place(const Placement& placement) override;
    Bounds CurrentBounds() override;
    bool IsMinimized() override;
    void Arrange(MenuAction how) override;
    void FrameChanged() override;
    win::Hwnd CreateViewWindow(const std::shared_ptr<ViewWindow>& window) override;
    void UnloadViewWindow(ViewWindow& window) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void WatchToolbar(ToolbarId id);

    win::QtHost& host_;
    std::unique_ptr<Designer> designer_;
    std::unique_ptr<ModelTree> tree_;
    QMdiArea* area_ = nullptr;
    QToolBar* standard_ = nullptr;
    QToolBar* select_ = nullptr;
    forms::qt::MenuBarBinding* menus_ = nullptr;
    forms::qt::ToolbarBinding* standardButtons_ = nullptr;
    forms::qt::ToolbarBinding* selectButtons_ = nullptr;
    forms::qt::StatusBarBinding* status_ = nullptr;
    bool closing_ = false;
};

// A view window: the engine's host window filling an MDI child, the pointer over it reported
// to the logic, closing it reported before it goes.
class ViewSubWindow final : public QWidget {
  public:
    ViewSubWindow(win::QtHost& host, Designer& designer, std::shared_ptr<ViewWindow> window);
    ~ViewSubWindow() override;

    ViewWindow& Logic() const { return *window_; }
    win::Hwnd HostWindow() const { return hwnd_; }
    QWidget* Surface() const;
    // Closes the child window once the current event is over; nothing when it already closes.
    void CloseSoon();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class MainWindow;
    void Unloading();
    void RedrawSoon();

    win::QtHost& host_;
    Designer& designer_;
    std::shared_ptr<ViewWindow> window_;
    win::Hwnd hwnd_ = 0;
    bool unloaded_ = false;
    bool redrawDue_ = false;
};

// The toolbar pictures by image key, their grey (192, 192, 192) transparent.
std::map<std::u16string, QIcon> ToolbarPictures();

// The cvdesigner program: the desktop, the object model and the tool components started, the
// main window loaded with the command line and shown; `shown` runs once it is (tests drive the
// window from there). The exit status: 0, 1 when the session of the command line did not open
// or a part did not start, 2 without a desktop.
int RunDesigner(int argc, char** argv, std::function<void(MainWindow&)> shown = {});

} // namespace vesk::designer::shell::qt
