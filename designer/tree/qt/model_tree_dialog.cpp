/*
 * Owns the tree window's logic, its panel host and its Qt widget as one set, built on first use by
 * Window and dropped by Unload. Showing the window and asking for the menus both go through
 * Window, so either can trigger the load. The menus are made later, on the first Menus call, over
 * the same window.
 */
#include "model_tree_dialog.h"

#include "qt_tree_window.h"

namespace vesk::designer::tree::qt {

ModelTreeDialog::ModelTreeDialog(std::function<com::Ptr<cvo::ICvWorkspace>()> workspace,
                                 panel::Application& application, ModifiedFlag& modified,
                                 QWidget* parent, PageInstaller installPages)
    : workspace_(std::move(workspace)), application_(application), modified_(modified),
      parent_(parent), installPages_(std::move(installPages)) {}

ModelTreeDialog::~ModelTreeDialog() {
    Unload();
}

TreeWindow& ModelTreeDialog::Window() {
    if (!window_) {
        auto host = std::make_unique<PanelHost>(application_);
        if (installPages_) installPages_(*host);
        auto window =
            std::make_unique<TreeWindow>(workspace_ ? workspace_() : nullptr, *host, modified_);
        host->Attach(*window);
        window->Load();
        auto widget = std::make_unique<TreeWindowWidget>(*window, *host, parent_);
        // The members are filled once the steps above went through: if one of them throws, the
        // locals are destroyed, window_ stays null and the next call starts over.
        host_ = std::move(host);
        window_ = std::move(window);
        widget_ = std::move(widget);
        widget_->runItem = [this](std::u16string_view item) { Menus().Run(item); };
    }
    return *window_;
}

menus::TreeMenus& ModelTreeDialog::Menus() {
    Window();
    if (!menus_) menus_ = std::make_unique<menus::TreeMenus>(*window_, modified_, opener_);
    // The opener may have come after the window loaded.
    menus_->SetOpener(opener_);
    return *menus_;
}

void ModelTreeDialog::ShowModal() {
    Window();
    // Shown modelessly after a new workspace: the modality takes only on a hidden window.
    if (widget_->isVisible()) widget_->hide();
    widget_->setWindowModality(Qt::ApplicationModal);
    widget_->exec();
}

void ModelTreeDialog::Show() {
    Window();
    widget_->setWindowModality(Qt::NonModal);
    widget_->show();
    widget_->raise();
}

void ModelTreeDialog::Unload() {
    if (!widget_) return;
    widget_->SavePlacement();
    widget_->hide();
    // Users go before what they refer to: the widget's destructor still calls into the window and
    // the host, and the menus were built over the window.
    widget_.reset();
    menus_.reset();
    window_.reset();
    host_.reset();
}

} // namespace vesk::designer::tree::qt
