// The model tree window and the tree's workspace commands, installed in the designer's logic:
// Edit Workspace shows the open session's model modally, New Workspace makes a session and
// shows its model, Save Workspace saves. Uninstalled when it goes.
#pragma once

#include <memory>

#include "designer/shell/designer.h"
#include "designer/shell/model_dialogs.h"
#include "designer/tree/commands/workspace_commands.h"
#include "designer/tree/qt/model_tree_dialog.h"

class QWidget;

namespace vesk::win {
class QtHost;
}

namespace vesk::designer::shell::qt {

class ModelTree final : public ModelTreeWindow, public WorkspaceCommands {
  public:
    // The tree window's parent is `parent`; `host` shows the symbol browser's and editor's
    // pictures.
    ModelTree(Designer& designer, win::QtHost& host, QWidget* parent);
    ~ModelTree() override;
    ModelTree(const ModelTree&) = delete;
    ModelTree& operator=(const ModelTree&) = delete;

    tree::qt::ModelTreeDialog& Dialog() { return dialog_; }
    // The dialogs the tree's context menus open.
    ModelDialogs& Dialogs() { return dialogs_; }

    // ModelTreeWindow.
    void ShowModal() override;
    void Unload() override;
    // WorkspaceCommands.
    bool IsEnabled(std::u16string_view command) override;
    bool Run(std::u16string_view command) override;

  private:
    class Flag;
    // What the tree's panel reads besides its pages: the session's defaults and names, the
    // fonts, the symbols; made afresh each time the window loads.
    struct PanelSources;

    Designer& designer_;
    win::QtHost& host_;
    std::unique_ptr<Flag> flag_;
    std::unique_ptr<PanelSources> sources_;
    tree::qt::ModelTreeDialog dialog_;
    ModelDialogs dialogs_;
    tree::WorkspaceCommands commands_;
};

} // namespace vesk::designer::shell::qt
