// The designer's one model tree window: loaded on first use over the designer's workspace,
// shown modally to edit the workspace and modelessly after a new one was made, unloaded when
// the session closes (its place is saved then).
#pragma once

#include "designer/panel/application.h"
#include "designer/tree/menus/tree_menus.h"
#include "designer/tree/window/panel_host.h"
#include "designer/tree/window/tree_window.h"

#include <functional>
#include <memory>

class QWidget;

namespace vesk::designer::tree::qt {

class TreeWindowWidget;

class ModelTreeDialog {
  public:
    // Gives the panel its pages when the window loads; kinds left alone keep a placeholder.
    using PageInstaller = std::function<void(PanelHost&)>;

    ModelTreeDialog(std::function<com::Ptr<cvo::ICvWorkspace>()> workspace,
                    panel::Application& application, ModifiedFlag& modified,
                    QWidget* parent = nullptr, PageInstaller installPages = {});
    ~ModelTreeDialog();

    // Loads the window when it is not loaded; an object-model failure reaches the caller.
    TreeWindow& Window();
    // Returns when the user closes the window.
    void ShowModal();
    void Show();
    // Saves the place and drops the window; the next use loads it afresh.
    void Unload();
    bool Loaded() const { return widget_ != nullptr; }
    TreeWindowWidget* Widget() const { return widget_.get(); }
    // Opens the dialogs the context menus ask for; none: those items do nothing.
    void SetDialogOpener(menus::DialogOpener* opener) { opener_ = opener; }
    // The context menus' items, over the loaded window.
    menus::TreeMenus& Menus();

  private:
    std::function<com::Ptr<cvo::ICvWorkspace>()> workspace_;
    panel::Application& application_;
    ModifiedFlag& modified_;
    QWidget* parent_;
    PageInstaller installPages_;
    std::unique_ptr<PanelHost> host_;
    std::unique_ptr<TreeWindow> window_;
    std::unique_ptr<TreeWindowWidget> widget_;
    menus::DialogOpener* opener_ = nullptr;
    std::unique_ptr<menus::TreeMenus> menus_;
};

} // namespace vesk::designer::tree::qt
