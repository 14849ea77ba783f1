#include "designer/shell/model_tree.h"

#include "designer/components/symbol_store.h"
#include "designer/pages/filter/qt/filter_window_dialog.h"
#include "designer/pages/page_factory.h"
#include "designer/panel/cvo_panel.h"
#include "designer/panel/engine_fonts.h"
#include "designer/shell/texts.h"
#include "designer/tree/checks/filter_checks.h"
#include "designer/tree/model/object_model.h"
#include "platform/win/ui_services.h"

#include <QApplication>

namespace vesk::designer::shell::qt {

// What the tree's pages ask of the application, answered by the designer's application object
// of the moment (there is none before the load or after Quit).
class ModelTree::Flag final : public panel::Application, public tree::ModifiedFlag {
  public:
    explicit Flag(Designer& designer) : designer_(designer) {}

    bool Modified() const override {
        const ObjApp* app = designer_.App();
        return app != nullptr && app->Modified();
    }
    void SetModified(bool modified) override {
        if (ObjApp* app = designer_.App()) app->SetModified(modified);
    }
    bool IsVisible(std::u16string_view page, std::u16string_view caption) override {
        ObjApp* app = designer_.App();
        return app == nullptr || app->IsVisible(page, caption);
    }
    bool IsEditable(std::u16string_view page, std::u16string_view caption) override {
        ObjApp* app = designer_.App();
        return app == nullptr || app->IsEditable(page, caption);
    }

  private:
    Designer& designer_;
};

struct ModelTree::PanelSources {
    std::unique_ptr<panel::CvoPanelWorkspace> workspace;
    panel::EngineFonts fonts;
    std::unique_ptr<SymbolStore> symbols;
};

namespace {

com::Ptr<cvo::ICvWorkspace> WorkspaceOf(const Designer& designer) {
    return com::Ptr<cvo::ICvWorkspace>(designer.App() != nullptr ? designer.App()->Workspace()
                                                                 : nullptr);
}

// Every kind that has a page of its own gets it in place of the placeholder.
void InstallPages(tree::PanelHost& host, const pages::PageContext& context) {
    for (int i = 1; i < tree::kPageCount; ++i) {
        const auto page = static_cast<tree::Page>(i);
        if (auto made = pages::MakePage(tree::InfoName(page), context))
            host.SetPage(page, std::move(made));
    }
}

} // namespace

ModelTree::ModelTree(Designer& designer, QWidget* parent)
    : designer_(designer), flag_(std::make_unique<Flag>(designer)),
      sources_(std::make_unique<PanelSources>()),
      dialog_([this] { return WorkspaceOf(designer_); }, *flag_, *flag_, parent,
              [this](tree::PanelHost& host) {
                  panel::ControlManager& m = host.CtrlManager();
                  sources_->workspace =
                      std::make_unique<panel::CvoPanelWorkspace>(WorkspaceOf(designer_));
                  m.SetCvWorkspace(sources_->workspace.get());
                  m.SetCvFont(&sources_->fonts);
                  sources_->symbols = std::make_unique<SymbolStore>(SymbolStore::OfEngine());
                  m.SetSymbolStore(sources_->symbols.get());
                  InstallPages(host, pages::PageContext{
                                         .application = *flag_,
                                         .workspace = [this] { return WorkspaceOf(designer_); },
                                         .checkDiscreteFilter = tree::CheckDiscreteFilter,
                                         .checkBoundedFilter = tree::CheckBoundedFilter,
                                         .showFilterWindow =
                                             [](pages::filter::FilterEffectWindow& window) {
                                                 pages::filter::qt::ShowFilterWindow(
                                                     window, QApplication::activeModalWidget());
                                             },
                                         .modelDialogs = &dialogs_,
                                     });
              }),
      dialogs_([this] { return WorkspaceOf(designer_); }, *flag_, dialog_, parent),
      commands_(tree::WorkspaceCommands::Host{
          .workspace = [this] { return WorkspaceOf(designer_); },
          .app = flag_.get(),
          .showTree =
              [this](bool modal) {
                  if (modal)
                      dialog_.ShowModal();
                  else
                      dialog_.Show();
              },
      }) {
    dialog_.SetDialogOpener(&dialogs_);
    designer_.SetModelTree(this);
    designer_.SetWorkspaceCommands(this);
}

ModelTree::~ModelTree() {
    designer_.SetModelTree(nullptr);
    designer_.SetWorkspaceCommands(nullptr);
}

void ModelTree::ShowModal() {
    try {
        dialog_.ShowModal();
    } catch (const tree::ModelError& e) {
        win::MessageBox(0, e.description, kProgramTitle, win::MB_OK);
    }
}

void ModelTree::Unload() {
    dialog_.Unload();
}

bool ModelTree::IsEnabled(std::u16string_view command) {
    return commands_.IsEnabled(command);
}

bool ModelTree::Run(std::u16string_view command) {
    const bool done = commands_.Run(command);
    // The command went to the workspace itself: what a closed session or view leaves is
    // cleared now, and the states follow the session it leaves open.
    if (Application* app = designer_.App()) app->AfterWorkspaceCall();
    designer_.RefreshCommandStates();
    return done;
}

} // namespace vesk::designer::shell::qt
