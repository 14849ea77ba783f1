#include "designer/shell/model_tree.h"

#include "designer/components/preview.h"
#include "designer/components/qt_symbol_dialogs.h"
#include "designer/components/symbol_store.h"
#include "designer/pages/filter/qt/filter_window_dialog.h"
#include "designer/pages/page_factory.h"
#include "designer/pages/poles/qt_windows.h"
#include "designer/panel/control_manager.h"
#include "designer/panel/cvo_panel.h"
#include "designer/panel/engine_fonts.h"
#include "designer/query/qt/data_forms.h"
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
    // The symbol browser and editor the panel's buttons open, over the session's symbols.
    std::unique_ptr<vesk::designer::qt::QtSymbolDialogs> symbolDialogs;
    // The panel's preview: its frame and picture box, which the pages show or hide.
    forms::Placement frame;
    forms::Placement picture;
    std::unique_ptr<Preview> preview;
};

namespace {

using DataSourceOpener = decltype(ModelDialogs::openDataSource);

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

// The data source dialog on Qt over the one model tree window, which it refreshes and where it
// selects the source it made.
DataSourceOpener SourceDialogOf(panel::Application& flag, Designer& designer,
                                tree::qt::ModelTreeDialog& tree) {
    return [&flag, &designer, &tree](com::Ptr<cvo::ICvDataSource> source, bool select) {
        query::qt::UiDataSourceHost ui(
            flag, [&designer] { return WorkspaceOf(designer); },
            [&tree] {
                std::u16string none;
                tree.Window().Refresh(none);
            },
            [&tree](std::u16string_view name) { tree.Window().EditDataSource(name); }, nullptr);
        return query::qt::RunDataSourceDialog(ui, std::move(source), select, nullptr);
    };
}

// The pages' context, with the data dialogs the pages open on Qt over the one model tree window.
pages::PageContext PageContextOf(panel::Application& flag, Designer& designer,
                                 tree::qt::ModelTreeDialog& tree) {
    pages::PageContext context{
        .application = flag,
        .workspace = [&designer] { return WorkspaceOf(designer); },
    };
    auto workspace = context.workspace;
    DataSourceOpener sourceDialog = SourceDialogOf(flag, designer, tree);
    context.openDataSourceDialog =
        [sourceDialog](panel::IContainer&, com::Ptr<cvo::ICvDataSource> source, bool select) {
            return sourceDialog(source, select);
        };
    auto queryEditor = [&flag, workspace, sourceDialog](panel::IContainer& host,
                                                        com::Ptr<cvo::ICvElementType> type,
                                                        com::Ptr<cvo::ICvAttributeQuery> query) {
        query::qt::RunQueryEditor(
            flag, workspace,
            [sourceDialog](cvo::ICvDataSource* s) {
                return sourceDialog(com::Ptr<cvo::ICvDataSource>(s), false);
            },
            [&host](bool written) {
                host.Refresh(u"");
                if (written && host.CtrlManager().Info() != nullptr)
                    host.CtrlManager().Info()->Display();
            },
            std::move(type), std::move(query), nullptr);
    };
    context.openQueryEditor = [queryEditor](panel::IContainer& host,
                                            com::Ptr<cvo::ICvAttributeQuery> query) {
        queryEditor(host, nullptr, std::move(query));
    };
    context.openElementQueryEditor = [queryEditor](panel::IContainer& host,
                                                   com::Ptr<cvo::ICvElementType> type) {
        queryEditor(host, std::move(type), nullptr);
    };
    context.openIdentifierEditor = [&flag](panel::IContainer& host,
                                           com::Ptr<cvo::ICvElementType> type,
                                           com::Ptr<cvo::ICvAttributeField> field) {
        panel::ControlManager& m = host.CtrlManager();
        query::qt::RunIdentifierEditor(
            flag, [&m] { return m.grid.TextMatrix(m.grid.RowSel(), 1); },
            [&m] {
                if (m.Info() != nullptr) m.Info()->Display();
            },
            std::move(type), std::move(field), nullptr);
    };
    context.openPoleWindow = [](panel::IContainer& host, com::Ptr<cvo::ICvGraphicType> type,
                                std::u16string flagModel, panel::IInformation& caller) {
        pages::poles::qt::ShowPoleWindow(QApplication::activeWindow(), host, std::move(type),
                                         std::move(flagModel), caller);
    };
    context.openSubGraphicWindow = [workspace](panel::IContainer& host,
                                               com::Ptr<com::IUnknown> owner,
                                               std::u16string subSymbol, std::int16_t kind,
                                               panel::IInformation& caller) {
        pages::poles::qt::ShowSubGraphicWindow(QApplication::activeWindow(), host, std::move(owner),
                                               std::move(subSymbol), kind, caller, workspace);
    };
    return context;
}

} // namespace

ModelTree::ModelTree(Designer& designer, win::QtHost& host, QWidget* parent)
    : designer_(designer), host_(host), flag_(std::make_unique<Flag>(designer)),
      sources_(std::make_unique<PanelSources>()),
      dialog_(
          [this] { return WorkspaceOf(designer_); }, *flag_, *flag_, parent,
          [this](tree::PanelHost& host) {
              panel::ControlManager& m = host.CtrlManager();
              sources_->workspace =
                  std::make_unique<panel::CvoPanelWorkspace>(WorkspaceOf(designer_));
              m.SetCvWorkspace(sources_->workspace.get());
              m.SetCvFont(&sources_->fonts);
              sources_->symbolDialogs.reset();
              sources_->symbols = std::make_unique<SymbolStore>(SymbolStore::OfEngine());
              m.SetSymbolStore(sources_->symbols.get());
              sources_->symbolDialogs =
                  std::make_unique<vesk::designer::qt::QtSymbolDialogs>(host_, *sources_->symbols);
              sources_->preview = std::make_unique<Preview>(*sources_->symbols);
              sources_->frame.SetVisible(false);
              sources_->picture.SetVisible(false);
              m.SetFrame(&sources_->frame);
              m.SetPicturePreview(&sources_->picture);
              m.SetCvPreview(sources_->preview.get());
              pages::PageContext context = PageContextOf(*flag_, designer_, dialog_);
              context.checkDiscreteFilter = tree::CheckDiscreteFilter;
              context.checkBoundedFilter = tree::CheckBoundedFilter;
              context.showFilterWindow = [](pages::filter::FilterEffectWindow& window) {
                  pages::filter::qt::ShowFilterWindow(window, QApplication::activeModalWidget());
              };
              context.modelDialogs = &dialogs_;
              context.openAttachFlagModel = [this](panel::IContainer&,
                                                   com::Ptr<cvo::ICvGraphicType> type) {
                  dialogs_.AddModel(panel::AddModelRequest{.what = 3, .graphicType = type});
                  return true;
              };
              InstallPages(host, context);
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
    // The tree's data source items open the dialog the data source page opens.
    dialogs_.openDataSource = SourceDialogOf(*flag_, designer_, dialog_);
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
