// The pole and sub-graphic windows on Qt widgets: modal dialogs over the controllers, with the
// panel's widgets in place of the tab strip and grid. The show functions return when the window
// has closed.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "cvo/types.h"
#include "cvo/workspace.h"
#include "designer/pages/poles/pole_window.h"
#include "designer/pages/poles/subgraphic_window.h"

class QGroupBox;
class QPushButton;

namespace vesk::designer::panel::qt {
class PanelWidget;
}
namespace vesk::designer::qt {
class EngineBox;
}

namespace vesk::designer::pages::poles::qt {

class PoleDialog final : public QDialog {
  public:
    // The window is loaded by the caller after the dialog is made.
    PoleDialog(PoleWindow& window, QWidget* parent = nullptr);
    QPushButton* CloseButton() const { return close_; }
    panel::ControlManager& Manager() { return window_.CtrlManager(); }
    panel::qt::PanelWidget* Panel() const { return panel_; }

  protected:
    // Escape and the Close button: the opener shows itself again.
    void reject() override;
    // The close box: the window just goes.
    void closeEvent(QCloseEvent* event) override;

  private:
    PoleWindow& window_;
    panel::qt::PanelWidget* panel_;
    QPushButton* close_;
    bool closeBox_ = false;
};

class SubGraphicDialog final : public QDialog {
  public:
    SubGraphicDialog(SubGraphicWindow& window, QWidget* parent = nullptr);
    ~SubGraphicDialog() override;
    QPushButton* OkButton() const { return ok_; }
    panel::ControlManager& Manager() { return window_.CtrlManager(); }
    panel::qt::PanelWidget* Panel() const { return panel_; }
    // The box the preview draws in.
    designer::qt::EngineBox* Picture() const { return picture_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

  private:
    void Place();

    SubGraphicWindow& window_;
    panel::qt::PanelWidget* panel_;
    QGroupBox* frame_;
    designer::qt::EngineBox* picture_;
    QPushButton* ok_;
};

// Called with the dialog before it runs (tests drive it from there).
using DialogHook = std::function<void(QDialog&)>;

void ShowPoleWindow(QWidget* parent, panel::IContainer& host,
                    com::Ptr<cvo::ICvGraphicType> graphicType, std::u16string flagModel,
                    panel::IInformation& caller, const DialogHook& hook = {});
void ShowSubGraphicWindow(QWidget* parent, panel::IContainer& host, com::Ptr<com::IUnknown> owner,
                          std::u16string subSymbol, std::int16_t ownerKind,
                          panel::IInformation& caller,
                          std::function<com::Ptr<cvo::ICvWorkspace>()> workspace,
                          const DialogHook& hook = {});

} // namespace vesk::designer::pages::poles::qt
